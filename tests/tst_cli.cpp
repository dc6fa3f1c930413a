// Runs the real quorvane-split executable in a temporary folder.

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "ToolRun.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "export/XlsWriter.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Four lines: a thousands comma, a blank line and a three-agent line. The amounts sum to 1640.
const QByteArray SampleInput =
    "Ann & Bob total 1,250.00\n"
    "Bob total 300\n"
    "\n"
    "Cy & Ann & Bob total 90\n";

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    // Every file a test writes goes here, and it is also the tool's working directory in run().
    QTemporaryDir m_dir;
    QString m_defaultIni;  // a settings file without keys: every default
    QString m_slashIni;    // separator "/", two agents 60/40

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A missing file reads as "<missing>", never as an empty one.
    static QByteArray readFile(const QString &fileName) { return ::readFile(fileName, "<missing>"); }

    // Runs the tool with the default settings file unless args name one;
    // prepare may redirect the tool's streams or set up its process.
    Result run(QStringList args, const QByteArray &stdinData = QByteArray(),
               const std::function<void(QProcess &)> &prepare = {})
    {
        // Without an explicit --settings, each run reads the key-less default file.
        if (!args.contains(QStringLiteral("--settings")))
            args = QStringList{QStringLiteral("--settings"), m_defaultIni} + args;
        return runTool(QStringLiteral(QV_SPLIT_PATH), m_dir.path(), args, stdinData, QStringLiteral("C.UTF-8"), prepare);
    }

    QStringList dirEntries() const
    {
        // Sorted names of regular files, hidden ones included. Comparing them before and after a
        // run reveals any file the tool created or left behind.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(QStringLiteral(QV_SPLIT_PATH)), QV_SPLIT_PATH);
        m_defaultIni = path(QStringLiteral("default.ini"));
        m_slashIni = path(QStringLiteral("slash.ini"));
        QVERIFY(writeFile(m_defaultIni, "[Settings]\n"));
        // The [Other] group comes first, so the tool must find the Settings group among others.
        QVERIFY(writeFile(m_slashIni, "[Other]\nKey=1\n[Settings]\nAgentsSeparator=/\nTwoAgents_Per1=60\nTwoAgents_Per2=40\n"));
        QVERIFY(writeFile(path(QStringLiteral("comma.ini")), "[Settings]\nDecimalMark=,\n"));
    }

    // Formats, split modes, settings and one-off percentages, on a file and
    // on standard input.
    void output_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("via");  // "file", "stdin" (no FILE) or "dash" (FILE = -)
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        // At the default 50/50, 1250 gives 625 each, and the three-way line gives 30 apiece. The
        // Total column keeps the text as written ("1250.00"), and the grand totals are Ann 655,
        // Bob 955, Cy 30.
        const QByteArray splitTsv = rows({
            {"Agent", "Total", "Ann", "Bob", "Cy"},
            {"Ann & Bob", "1250.00", "625", "625", ""},
            {"Bob", "300", "", "300", ""},
            {"Cy & Ann & Bob", "90", "30", "30", "30"},
            {"", "Total", "Ann", "Bob", "Cy"},
            {"Grand Total", "1640", "655", "955", "30"},
        });
        QTest::newRow("tsv default, file") << QStringList() << "file" << SampleInput << splitTsv;
        QTest::newRow("tsv default, stdin") << QStringList() << "stdin" << SampleInput << splitTsv;
        QTest::newRow("tsv default, dash") << QStringList() << "dash" << SampleInput << splitTsv;
        QTest::newRow("--format tsv") << QStringList{"--format", "tsv"} << "file" << SampleInput << splitTsv;
        QTest::newRow("totals")
            << QStringList{"--format", "totals"} << "stdin" << SampleInput
            << rows({{"Total", "1640"}, {"Ann", "655"}, {"Bob", "955"}, {"Cy", "30"}});
        // With splitting off, only single-agent lines credit anyone, so Ann and Cy end at 0.
        QTest::newRow("no-split")
            << QStringList{"--no-split"} << "file" << SampleInput
            << rows({
                   {"Agent", "Total", "Ann", "Bob", "Cy"},
                   {"Ann & Bob", "1250.00", "", "", ""},
                   {"Bob", "300", "", "300", ""},
                   {"Cy & Ann & Bob", "90", "", "", ""},
                   {"", "Total", "Ann", "Bob", "Cy"},
                   {"Grand Total", "1640", "0", "300", "0"},
               });
        // 1250 at 60/40 gives Ann 750 and Bob 500. 90 at 50/25/25 gives Cy 45 and 22.5 each to Ann
        // and Bob. With Bob's 300, Ann has 772.5 and Bob 822.5.
        QTest::newRow("percentages 2 and 3 (sum 100: no adjustment)")
            << QStringList{"--percentages", "2=60,40", "--percentages", "3=50,25,25", "--format", "totals"}
            << "file" << SampleInput
            << rows({{"Total", "1640"}, {"Ann", "772.5"}, {"Bob", "822.5"}, {"Cy", "45"}});
        QTest::newRow("percentages hex, 0 and 100")
            << QStringList{"--percentages", "2=$64,0x0", "--percentages", "3=0x22,33,33", "--format", "totals"}
            << "file" << QByteArray("Ann & Bob total 100\nAnn & Bob & Cy total 10\n")
            // $64 = 100, 0x0 = 0; 34/33/33 sums to 100: 3.4, 3.3, 3.3
            << rows({{"Total", "110"}, {"Ann", "103.4"}, {"Bob", "3.3"}, {"Cy", "3.3"}});
        // Two sets for the same count: the later one, 70/30, is used.
        QTest::newRow("percentages, later set for the same count wins")
            << QStringList{"--percentages", "2=10,90", "--percentages", "2=70,30", "--format", "totals"}
            << "stdin" << QByteArray("Ann & Bob total 100\n")
            << rows({{"Total", "100"}, {"Ann", "70"}, {"Bob", "30"}});
        // 100 at 60/40 plus Bob's own 5 gives Ann 60 and Bob 45.
        QTest::newRow("settings file: separator / and 60/40")
            << QStringList{"--settings", m_slashIni, "--format", "totals"} << "file"
            << QByteArray("Ann / Bob total 100\nBob total 5\n")
            << rows({{"Total", "105"}, {"Ann", "60"}, {"Bob", "45"}});
        // Names are cut at "&" and trimmed. Agent columns come in sorted order (O"Neil before
        // Smith, Ann). Fields holding a comma or a quote are quoted, with inner quotes doubled.
        QTest::newRow("csv quoting")
            << QStringList{"--format", "csv"} << "file"
            << QByteArray("Smith, Ann & O\"Neil total 10\n")
            << rows({
                   {"Agent", "Total", "\"O\"\"Neil\"", "\"Smith, Ann\""},
                   {"\"Smith, Ann & O\"\"Neil\"", "10", "5", "5"},
                   {"", "Total", "\"O\"\"Neil\"", "\"Smith, Ann\""},
                   {"Grand Total", "10", "5", "5"},
               }, ',');
        // Empty input still gives both header rows and a grand total of 0.
        QTest::newRow("empty input")
            << QStringList() << "stdin" << QByteArray()
            << rows({{"Agent", "Total"}, {"", "Total"}, {"Grand Total", "0"}});
        // 1.250,5 and 0,25 read as 1250.5 and 0.25, and output keeps the comma: Bob has 625.25
        // plus 0.25.
        QTest::newRow("--decimal-mark ,")
            << QStringList{"--decimal-mark", ",", "--format", "totals"} << "stdin"
            << QByteArray("Ann & Bob total 1.250,5\nBob total 0,25\n")
            << rows({{"Total", "1250,75"}, {"Ann", "625,25"}, {"Bob", "625,5"}});
        // A --decimal-mark on the command line wins over the settings file's DecimalMark.
        QTest::newRow("--decimal-mark . over the file's ,")
            << QStringList{"--settings", path("comma.ini"), "--decimal-mark", ".", "--format", "totals"} << "file"
            << QByteArray("Ann & Bob total 1,250.5\n")
            << rows({{"Total", "1250.5"}, {"Ann", "625.25"}, {"Bob", "625.25"}});
        QTest::newRow("settings file DecimalMark=,")
            << QStringList{"--settings", path("comma.ini"), "--format", "totals"} << "file"
            << QByteArray("Ann & Bob total 1.250,5\n")
            << rows({{"Total", "1250,5"}, {"Ann", "625,25"}, {"Bob", "625,25"}});
        // Bytes that are not UTF-8 are read as Windows-1252, and CRLF ends lines. É and é are one
        // agent, named as first written.
        QTest::newRow("Windows-1252 file, UTF-8 output")
            << QStringList{"--format", "totals"} << "file" << QByteArray("\xC9mile total 5\r\n\xE9mile total 7\r\n")
            << rows({{"Total", "12"}, {"\u00C9mile", "12"}});
        // UTF-16 LE without a byte order mark: "Bjørn & Zoë total 10", "zoë total 1"
        const QByteArray utf16Input("B\0j\0\xF8\0r\0n\0 \0&\0 \0Z\0o\0\xEB\0 \0t\0o\0t\0a\0l\0 \0" "1\0" "0\0\n\0"
                                    "z\0o\0\xEB\0 \0t\0o\0t\0a\0l\0 \0" "1\0", 64);
        // Bjørn gets half of 10, and Zoë half of 10 plus the 1 written as "zoë".
        const QByteArray utf16Totals = rows({{"Total", "11"}, {"Bj\u00F8rn", "5"}, {"Zo\u00EB", "6"}});
        QTest::newRow("UTF-16 without BOM, file") << QStringList{"--format", "totals"} << "file" << utf16Input << utf16Totals;
        QTest::newRow("UTF-16 without BOM, stdin") << QStringList{"--format", "totals"} << "stdin" << utf16Input << utf16Totals;
        // Byte order marks are dropped at the start of each joined file and inside a name, so "ann
        // & B…ob" credits Ann 6 and Bob 8.
        QTest::newRow("BOMs of joined files, stdin")
            << QStringList{"--format", "totals"} << "stdin"
            << QByteArray("\xEF\xBB\xBF" "Ann total 5\n\xEF\xBB\xBF" "Bob total 7\n\xEF\xBB\xBF" "ann & B\xEF\xBB\xBF" "ob total 2\n")
            << rows({{"Total", "14"}, {"Ann", "6"}, {"Bob", "8"}});
    }

    void output()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, via);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);

        QByteArray stdinData;
        // "file" appends the input's path; "dash" passes "-" and the data on standard input;
        // "stdin" passes the data alone.
        if (via == u"file") {
            QVERIFY(writeFile(path("input.txt"), input));
            args << path("input.txt");
        } else {
            stdinData = input;
            if (via == u"dash") args << QStringLiteral("-");
        }
        // Snapshots of both settings files, compared after the run.
        const QByteArray iniBefore = readFile(m_defaultIni);
        const QByteArray slashBefore = readFile(m_slashIni);
        const Result r = run(args, stdinData);
        // Standard error is compared first, so a failing row shows the tool's message.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
        // The settings file is only read.
        QCOMPARE(readFile(m_defaultIni), iniBefore);
        QCOMPARE(readFile(m_slashIni), slashBefore);
    }

    // The output path's extension picks the format; the file is replaced.
    void outputFile_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray tsv = rows({{"Agent", "Total", "Ann"}, {"Ann", "5", "5"}, {"", "Total", "Ann"}, {"Grand Total", "5", "5"}});
        const QByteArray csv = rows({{"Agent", "Total", "Ann"}, {"Ann", "5", "5"}, {"", "Total", "Ann"}, {"Grand Total", "5", "5"}}, ',');
        QTest::newRow(".txt -> tsv") << "-o" << "out.txt" << QStringList() << tsv;
        QTest::newRow(".csv -> csv") << "-o" << "out.csv" << QStringList() << csv;
        QTest::newRow(".CSV -> csv") << "-o" << "OUT.CSV" << QStringList() << csv;
        QTest::newRow("--format wins over .csv") << "-o" << "out2.csv" << QStringList{"--format", "tsv"} << tsv;
        QTest::newRow("--output long form") << "--output" << "out3.tsv" << QStringList() << tsv;
        QTest::newRow(".tab -> tsv") << "-o" << "out.tab" << QStringList() << tsv;
        QTest::newRow("no extension -> tsv") << "-o" << "result" << QStringList() << tsv;
        QTest::newRow(".xlsx with --format tsv") << "-o" << "out.xlsx" << QStringList{"--format", "tsv"} << tsv;
    }

    void outputFile()
    {
        QFETCH(QString, option);
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, expected);
        // Old contents are written first, so the check proves the file is replaced rather than
        // appended to.
        QVERIFY(writeFile(path(name), "old contents\n"));
        const Result r = run(QStringList{option, path(name)} + extra, "Ann total 5\n");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        // With -o nothing goes to standard output.
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readFile(path(name)), expected);
        QFile::remove(path(name));
    }

    // The .xls bytes are those the spreadsheet writer gives for the same grid,
    // to a file (picked by extension) and to standard output.
    void xls()
    {
        // A thousands comma, a Windows-1252 É and a single-agent line.
        const QByteArray input = "Ann & Bob total 1,250.00\n\xC9mile & Ann total 3\nBob total 2\n";
        TSettings settings(m_defaultIni);
        settings.LoadSettings();
        SplitEngine engine;
        // The grid is built in-process with the same settings file, then split and totalled, so
        // its .xls bytes are what the tool must write.
        engine.BuildGrid(DecodeImportBytes(input), settings.splitRules());
        engine.CalculateAllSplits(settings.splitRules());
        engine.CalculateTotals();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteGridAsXls(engine.grid(), buffer);
        const QByteArray expected = buffer.data();
        QVERIFY(expected.startsWith(QByteArray("\x09\x08", 2)));  // BOF

        QVERIFY(writeFile(path("input.txt"), input));
        // The .xls extension alone picks the format here.
        Result r = run({"-o", path("grid.xls"), path("input.txt")});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(path("grid.xls")), expected);

        // --format xls without -o writes the same bytes to standard output.
        r = run({"--format", "xls", path("input.txt")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
        QFile::remove(path("grid.xls"));
    }

    // Percentage sets the popups refuse: exit 1, the popup's message, no output.
    void percentagesRefused_data()
    {
        QTest::addColumn<QString>("set");  // several sets separated by ";"
        QTest::addColumn<QString>("message");
        QTest::newRow("missing value") << "2=50" << "Please enter percent value for Agent 2!";
        QTest::newRow("empty first value") << "2=,100" << "Please enter percent value for Agent 1!";
        QTest::newRow("empty fourth value") << "4=25,25,25,,25" << "Please enter percent value for Agent 4!";
        QTest::newRow("fifth value missing") << "5=20,20,20,20" << "Please enter percent value for Agent5!";
        QTest::newRow("fifth value empty") << "5=20,20,20,20," << "Please enter percent value for Agent5!";
        QTest::newRow("empty beats bad number") << "3=abc,,50" << "Please enter percent value for Agent 2!";
        QTest::newRow("not an integer") << "2=50,abc" << "'abc' is not a valid integer value";
        QTest::newRow("decimal point") << "2=50.5,49.5" << "'50.5' is not a valid integer value";
        QTest::newRow("trailing blank") << "2=50 ,50" << "'50 ' is not a valid integer value";
        QTest::newRow("sum 110") << "2=60,50" << "The sum of the percentages isn't 100%!";
        // Every value from 0 to 100, whatever the sum; the first bad one typed is named.
        QTest::newRow("300,-200 (low bytes 44, 56)") << "2=300,-200" << "'300' is not a percentage from 0 to 100";
        QTest::newRow("200,-100 sums to 100") << "2=200,-100" << "'200' is not a percentage from 0 to 100";
        QTest::newRow("-100,200 sums to 100") << "2=-100,200" << "'-100' is not a percentage from 0 to 100";
        QTest::newRow("101,-1") << "2=101,-1" << "'101' is not a percentage from 0 to 100";
        QTest::newRow("-1,101") << "2=-1,101" << "'-1' is not a percentage from 0 to 100";
        QTest::newRow("255 (stored as 255)") << "2=255,45" << "'255' is not a percentage from 0 to 100";
        // 256 would wrap to 0 as a byte; 0 and 100 would sum to 100 yet are refused.
        QTest::newRow("256 (stored as 0)") << "2=256,100" << "'256' is not a percentage from 0 to 100";
        QTest::newRow("out of range after a good value") << "3=50,150,-100" << "'150' is not a percentage from 0 to 100";
        QTest::newRow("hex $C8 is 200") << "2=$C8,-$64" << "'$C8' is not a percentage from 0 to 100";
        QTest::newRow("hex 0xFFFFFFFF is -1") << "2=0xFFFFFFFF,101" << "'0xFFFFFFFF' is not a percentage from 0 to 100";
        QTest::newRow("out of range beats a later non-integer") << "2=200,abc" << "'200' is not a percentage from 0 to 100";
        QTest::newRow("non-integer beats a later out of range") << "2=abc,200" << "'abc' is not a valid integer value";
        // All emptiness checks come first. Then values are checked in order, each for being an
        // integer and in range, and the sum is checked last.
        QTest::newRow("empty beats out of range") << "3=200,,-100" << "Please enter percent value for Agent 2!";
        QTest::newRow("two sets, the first given named") << "3=150,-50,0;2=200,-100" << "'150' is not a percentage from 0 to 100";
        QTest::newRow("two sets, a good one first") << "2=50,50;3=33,133,-67" << "'133' is not a percentage from 0 to 100";
        QTest::newRow("four agents, sum 99") << "4=25,25,25,24" << "The sum of the percentages isn't 100%!";
        QTest::newRow("five agents, sum 101") << "5=20,20,20,20,21" << "The sum of the percentages isn't 100%!";
        // Three agents accept a sum of 99 or 100, so the message names both.
        QTest::newRow("three agents, sum 90") << "3=30,30,30" << "The sum of the percentages isn't 99% or 100%!";
        QTest::newRow("three agents, sum 101") << "3=34,34,33" << "The sum of the percentages isn't 99% or 100%!";
    }

    void percentagesRefused()
    {
        QFETCH(QString, set);
        QFETCH(QString, message);
        const QStringList before = dirEntries();
        QStringList args;
        // Several sets become one --percentages option each, in the given order.
        for (const QString &one : set.split(u';'))  // several sets: one option each, in order
            args << "--percentages" << one;
        // The -o file must never appear: dirEntries is compared below.
        const Result r = run(args << "-o" << path("refused.tsv"), "Ann & Bob total 100\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(QString::fromUtf8(r.err).trimmed(), message);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(dirEntries(), before);
    }

    void tooManyPercentages()
    {
        // Three values for two agents.
        const Result r = run({"--percentages", "2=50,50,0"}, "Ann & Bob total 100\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Too many percent values"), r.err.constData());
        QCOMPARE(r.out, QByteArray());
    }

    // A refused line: exit 1, the message, and no output file created or changed.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");  // exact, or a prefix ending in ':'
        QTest::newRow("bad amount, blank line counted")
            << QByteArray("Ann total 5\n\nBob total abc\n") << "Line 3: 'abc' is not a valid floating point value";
        QTest::newRow("amount with a colon")
            << QByteArray("Bob total: 100\n") << "Line 1: ': 100' is not a valid floating point value";
        QTest::newRow("last line bad") << QByteArray("Ann total 1\nBob total 2\nCy total 1.2.3") << "Line 3:";
        QTest::newRow("no keyword") << QByteArray("Ann total 1\nAlice 100\n") << "Line 2:";
        QTest::newRow("empty amount") << QByteArray("Ann total\n") << "Line 1:";
        QTest::newRow("doubled separator") << QByteArray("Ann && Bob total 5\n") << "Line 1:";
        QTest::newRow("separator at the end") << QByteArray("Ann & total 5\n") << "Line 1:";
        // Names are matched without regard to case, so "Ann & ann" names one agent twice.
        QTest::newRow("same agent twice") << QByteArray("Ann total 1\nAnn & ann total 10\n") << "Line 2:";
        // When the amount fails, the message carries the hint naming the decimal mark and
        // thousands separator.
        QTest::newRow("comma that does not group")
            << QByteArray("Ann total 1,5\n")
            << "Line 1: '1,5' is not a valid floating point value (amounts are read with '.' as decimal and ',' as thousands separator)";
        QTest::newRow("amount beyond range") << QByteArray("Ann total 2e308\n") << "Line 1: '2e308' is out of range";
        // An explicit length keeps the zero byte in the data: the lines take 12, 13 and 11 bytes,
        // 36 in all.
        QTest::newRow("zero byte in the middle line")
            << QByteArray("Ann total 1\nBob\0 total 2\nCy total 3\n", 36) << "Line 2: the line holds a zero byte";
        QTest::newRow("zero byte on the last line, no break")
            << QByteArray("Ann total 1\n\nCy total 3\0", 24) << "Line 3: the line holds a zero byte";
        // UTF-16 LE with a byte order mark; the second line holds a single zero code unit. The BOM
        // and the 12 units make 26 bytes.
        QTest::newRow("zero byte in UTF-16 with BOM")
            << QByteArray("\xFF\xFE" "A\0 \0t\0o\0t\0a\0l\0 \0" "1\0\n\0\0\0\n\0", 26) << "Line 2: the line holds a zero byte";
        QTest::newRow("10 MB amount quoted short")
            << QByteArray("Ann total ") + QByteArray(10'000'000, '7') + "x\n"
            << "Line 1: '" + QString(60, u'7') + QChar(0x2026) + "' is not a valid floating point value";
    }

    void badInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        QVERIFY(writeFile(path("input.txt"), input));
        const auto check = [&](const Result &r) {
            QCOMPARE(r.code, 1);
            const QString err = QString::fromUtf8(r.err).trimmed();
            // A message ending in ':' is a prefix that must be followed by a space and a reason.
            if (message.endsWith(u':'))
                QVERIFY2(err.startsWith(message + u' '), qPrintable(err));
            else
                QCOMPARE(err, message);
            QCOMPARE(r.out, QByteArray());
        };

        // No output file is created.
        for (const QString &name : {QStringLiteral("new.tsv"), QStringLiteral("new.xls"), QStringLiteral("new.csv")}) {
            const QStringList before = dirEntries();
            check(run({"-o", path(name), path("input.txt")}));
            QCOMPARE(dirEntries(), before);
        }
        // An existing output file is left as it was.
        QVERIFY(writeFile(path("old.xls"), "previous spreadsheet"));
        QVERIFY(writeFile(path("old.tsv"), "previous text"));
        check(run({"-o", path("old.xls"), path("input.txt")}));
        // The second run reads the input from standard input.
        check(run({"--format", "totals", "-o", path("old.tsv")}, input));
        QCOMPARE(readFile(path("old.xls")), QByteArray("previous spreadsheet"));
        QCOMPARE(readFile(path("old.tsv")), QByteArray("previous text"));
        QFile::remove(path("old.xls"));
        QFile::remove(path("old.tsv"));
    }

    void fileErrors()
    {
        Result r = run({path("no-such-input.txt")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("Cannot open file \""), r.err.constData());
        QVERIFY2(r.err.contains("no-such-input.txt"), r.err.constData());

        // The output's folder does not exist, so nothing may be created.
        for (const QString &name : {QStringLiteral("no-such-dir/out.tsv"), QStringLiteral("no-such-dir/out.xls")}) {
            r = run({"-o", path(name)}, "Ann total 5\n");
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.startsWith("Cannot create file \""), r.err.constData());
            QVERIFY(!QFile::exists(path(name)));
        }
    }

    // A write that fails part way (a full disk) is reported and the old
    // file stays as it was, whatever the format.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"full.tsv", "full.csv", "full.xls"})
            QTest::newRow(name) << QString::fromLatin1(name);
        QTest::newRow("totals") << QStringLiteral("full.txt");
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, name);
        // The old file is 17 bytes, under the 20-byte limit, while any full output exceeds it.
        QVERIFY(writeFile(path(name), "previous contents"));
        QVERIFY(writeFile(path("input.txt"), SampleInput));
        const QStringList before = dirEntries();
        QStringList args{"-o", path(name), path("input.txt")};
        // The .txt row also gets totals, in the "--format=totals" form.
        if (name.endsWith(u".txt"))
            args.prepend(QStringLiteral("--format=totals"));
        Result r;
        {
            // The limit lasts only for this block, so the reads below run without it.
            const FileSizeLimit limit(20);  // the tool inherits it
            r = run(args);
        }
        QCOMPARE(r.code, 1);
        QVERIFY2(!r.err.isEmpty(), "no message");
        QCOMPARE(readFile(path(name)), QByteArray("previous contents"));
        // A failed write leaves no temporary file behind.
        QCOMPARE(dirEntries(), before);
        QFile::remove(path(name));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"--bogus"};
        QTest::newRow("unknown format") << QStringList{"--format", "pdf"};
        QTest::newRow("format without value") << QStringList{"--format"};
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"};
        QTest::newRow("percentages without =") << QStringList{"--percentages", "50,50"};
        // Percentages are taken for 2 to 5 agents only.
        QTest::newRow("percentages for 6 agents") << QStringList{"--percentages", "6=20,20,20,20,10,10"};
        QTest::newRow("percentages for 1 agent") << QStringList{"--percentages", "1=100"};
        QTest::newRow("percentages with no-split") << QStringList{"--no-split", "--percentages", "2=50,50"};
        QTest::newRow("empty FILE") << QStringList{""};
        QTest::newRow("empty output name") << QStringList{"-o", ""};
        QTest::newRow("--help-all is not offered") << QStringList{"--help-all"};
        // Names with unsupported spreadsheet or document extensions are refused, not written as
        // text.
        QTest::newRow("-o .xlsm") << QStringList{"-o", "out.xlsm"};
        QTest::newRow("-o .ods") << QStringList{"-o", "out.ods"};
        QTest::newRow("-o .XLSM") << QStringList{"-o", "OUT.XLSM"};
        QTest::newRow("-o .pdf, data from a file") << QStringList{"-o", "out.pdf", "input.txt"};
        QTest::newRow("decimal mark ;") << QStringList{"--decimal-mark", ";"};
        QTest::newRow("decimal mark empty") << QStringList{"--decimal-mark", ""};
        QTest::newRow("decimal mark without value") << QStringList{"--decimal-mark"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const QStringList before = dirEntries();
        const Result r = run(args, "Ann total 5\n");
        // Usage errors exit with 2, not 1. The message points to --help, and no output file is
        // created even when -o names one.
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("--help"), r.err.constData());
        QCOMPARE(dirEntries(), before);
    }

    void helpAndVersion()
    {
        Result r = run({"--help"});
        QCOMPARE(r.code, 0);
        for (const char *word : {"Usage:", "--settings", "--no-split", "--percentages", "--format", "--output", "--version",
                                 "--decimal-mark"})
            QVERIFY2(r.out.contains(word), word);
        // The help must not list --help-all, which usageErrors refuses.
        QVERIFY2(!r.out.contains("--help-all"), "offers an option it does not serve");

        r = run({"--version"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("quorvane-split 1.01\n"));
    }

    // The output names the input file itself (directly, through a link or a
    // second name): refused before anything is read or written.
    void outputIsInput_data()
    {
        QTest::addColumn<QString>("output");   // file name in the folder
        QTest::addColumn<bool>("viaStdin");    // the input comes on standard input
        QTest::newRow("same name") << "data.txt" << false;
        QTest::newRow("symbolic link") << "link.txt" << false;
        QTest::newRow("hard link") << "hard.txt" << false;
        QTest::newRow("input on standard input") << "data.txt" << true;
    }
    void outputIsInput()
    {
        QFETCH(QString, output);
        QFETCH(bool, viaStdin);
        const QByteArray data = "Ann & Bob total 100\n";
        QVERIFY(writeFile(path("data.txt"), data));
        // Links left by an earlier row are removed first, since creating them fails if they exist.
        QFile::remove(path("link.txt"));
        QFile::remove(path("hard.txt"));
        QVERIFY(QFile::link(path("data.txt"), path("link.txt")));
        // QFile offers no hard link, so POSIX link() makes a second name for the same file.
        QCOMPARE(::link(QFile::encodeName(path("data.txt")).constData(),
                        QFile::encodeName(path("hard.txt")).constData()), 0);
        const QStringList before = dirEntries();
        QStringList args{"-o", path(output)};
        if (!viaStdin)
            args << path("data.txt");
        const Result r = run(args, QByteArray(), [&](QProcess &p) {
            // Standard input is the input file itself, opened by QProcess.
            if (viaStdin) p.setStandardInputFile(path("data.txt"));
        });
        // Exit code 2, as for the usage errors, and the input stays unchanged.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("is the input file"), r.err.constData());
        QCOMPARE(readFile(path("data.txt")), data);
        QCOMPARE(dirEntries(), before);
        QFile::remove(path("link.txt"));
        QFile::remove(path("hard.txt"));
    }

    // An output that is not a regular file is written into, never replaced;
    // a device that takes nothing ("full": a node like /dev/full) gives the
    // reason and exit 1.
    void outputToSpecialFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("FIFO, tsv") << "fifo" << QStringList();
        QTest::newRow("FIFO, xls") << "fifo" << QStringList{"--format", "xls"};
        QTest::newRow("FIFO, csv") << "fifo" << QStringList{"--format", "csv"};
        QTest::newRow("FIFO, xlsx") << "fifo" << QStringList{"--format", "xlsx"};
        QTest::newRow("character device, totals") << "device" << QStringList{"--format", "totals"};
        QTest::newRow("character device, xls") << "device" << QStringList{"--format", "xls"};
        QTest::newRow("character device, xlsx") << "device" << QStringList{"--format", "xlsx"};
        QTest::newRow("full device, tsv") << "full" << QStringList();
        QTest::newRow("full device, xls") << "full" << QStringList{"--format", "xls"};
        QTest::newRow("full device, xlsx") << "full" << QStringList{"--format", "xlsx"};
    }
    void outputToSpecialFile()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString node = dir.filePath(kind);
        const QByteArray nodeName = QFile::encodeName(node);
        // makeSpecialFile gives an empty text on success or a reason. A FIFO must always be
        // creatable, while a missing device only skips the row.
        const QString missing = makeSpecialFile(node, kind);
        QVERIFY2(missing.isEmpty() || kind != u"fifo", qPrintable(missing));
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        struct stat before {};
        QCOMPARE(::stat(nodeName.constData(), &before), 0);

        QVERIFY(writeFile(path("input.txt"), SampleInput));
        // The tool is started directly rather than through run(), so this test can open the FIFO's
        // reading end while the tool runs.
        QProcess process;
        process.start(QStringLiteral(QV_SPLIT_PATH),
                      QStringList{"--settings", m_defaultIni, "-o", node, path("input.txt")} + extra);
        QVERIFY(process.waitForStarted(30000));
        QByteArray received;
        if (kind == u"fifo") {
            QFile reader(node);
            // Opening a FIFO for reading blocks until the tool opens it for writing. readAll then
            // ends when the tool closes it.
            QVERIFY(reader.open(QIODevice::ReadOnly));  // waits for the writer
            received = reader.readAll();
        }
        QVERIFY(process.waitForFinished(60000));
        if (kind == u"full") {
            QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(),
                     QStringLiteral("Cannot write to \"%1\". No space left on device").arg(node));
            QCOMPARE(process.exitCode(), 1);
        } else {
            QCOMPARE(process.readAllStandardError(), QByteArray());
            QCOMPARE(process.exitCode(), 0);
        }
        if (kind == u"fifo") {
            // The format name follows "--format" in extra; when extra is empty, tsv is the
            // default.
            const QString format = extra.value(1);
            if (format.isEmpty())
                QVERIFY2(received.startsWith("Agent\tTotal\tAnn\tBob\tCy\n"), received.constData());
            else if (format == u"csv")
                QVERIFY2(received.startsWith("Agent,Total,Ann,Bob,Cy\n"), received.constData());
            else if (format == u"xlsx")
                QVERIFY(received.startsWith("PK\x03\x04"));
            else
                QVERIFY(received.startsWith(QByteArray("\x09\x08\x08\x00", 4)));
        }
        struct stat after {};
        QCOMPARE(::stat(nodeName.constData(), &after), 0);
        // The same inode, file type and device number prove the node was written into, not
        // replaced.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // The folder holds the node alone, so no temporary file was left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{kind});
    }

    // /dev/stdout and /dev/fd/1 are the tool's own standard output.
    void outputToStdoutByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("/dev/stdout") << "/dev/stdout";
        QTest::newRow("/dev/fd/1") << "/dev/fd/1";
        QTest::newRow("/proc/self/fd/1") << "/proc/self/fd/1";
    }
    void outputToStdoutByName()
    {
        QFETCH(QString, name);
        // Each name resolves to the tool's own descriptor 1, the pipe QProcess reads.
        const Result r = run({"--format", "totals", "-o", name}, "Ann total 5\n");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("Total\t5\nAnn\t5\n"));
    }

    // Writing fails (a file-size limit stands in for a full disk): exit 1 and
    // a message naming the file and the reason, also for --help and
    // --version, and never a silent end by SIGXFSZ.
    void writeErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("target");  // "stdout" or a file name in the folder
        QTest::newRow("tsv to standard output") << QStringList() << "stdout";
        QTest::newRow("totals to standard output") << QStringList{"--format", "totals"} << "stdout";
        QTest::newRow("xls to standard output") << QStringList{"--format", "xls"} << "stdout";
        QTest::newRow("--help") << QStringList{"--help"} << "stdout";
        QTest::newRow("--version") << QStringList{"--version"} << "stdout";
        QTest::newRow("tsv to -o") << QStringList() << "limited.tsv";
        QTest::newRow("xls to -o") << QStringList() << "limited.xls";
    }
    void writeErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QVERIFY(writeFile(path("input.txt"), QByteArray("Ann & Bob total 1,250.00\n").repeated(40)));
        // For standard output, the "previous contents" file receives the tool's output in append
        // mode, so its 17 bytes count toward the limit.
        const QString out = path(target == u"stdout" ? QStringLiteral("stdout.bin") : target);
        QVERIFY(writeFile(out, "previous contents"));
        if (target != u"stdout")
            args << "-o" << out;
        args << path("input.txt");
        const Result r = run(args, QByteArray(), [&](QProcess &p) {
            if (target == u"stdout")
                p.setStandardOutputFile(out, QIODevice::Append);
            // This runs in the child before exec. SIGXFSZ is set back to its default, which would
            // end the tool, so only the tool's own handling can produce the message.
            p.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_DFL);
                // getrlimit first keeps the hard limit unchanged while the soft limit drops.
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                // Even --version's 20-byte line fails: appended after 17 bytes, it would end at
                // byte 37.
                limit.rlim_cur = 20;  // "previous contents" is 17 bytes
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        });
        QCOMPARE(r.code, 1);
        const QString what = target == u"stdout" ? QStringLiteral("standard output") : u'"' + out + u'"';
        // The reason is the system's text for EFBIG.
        QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("Cannot write to %1. File too large\n").arg(what));
        if (target != u"stdout")
            QCOMPARE(readFile(out), QByteArray("previous contents"));
        QFile::remove(out);
    }

    // Standard output closed: writing to it fails with a message.
    void closedStdout()
    {
        const Result r = run({"--version"}, QByteArray(), [](QProcess &p) {
            // Descriptor 1 is closed before exec, so writing --version fails with EBADF.
            p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        });
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QByteArray("Cannot write to standard output. Bad file descriptor\n"));
    }

    // Input that cannot be read: exit 1 with a message, nothing written.
    void readErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("stdinFrom");  // "", "folder" or "closed"
        QTest::addColumn<QString>("message");
        QTest::newRow("standard input is a folder") << QStringList() << "folder"
                                                    << "Cannot read standard input. Is a directory";
        QTest::newRow("standard input closed") << QStringList() << "closed"
                                               << "Cannot read standard input. Bad file descriptor";
        QTest::newRow("--settings file missing")
            << QStringList{"--settings", path("absent.ini")} << ""
            << QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path("absent.ini"));
        QTest::newRow("--settings names a folder")
            << QStringList{"--settings", m_dir.path()} << ""
            << QStringLiteral("Cannot open file \"%1\". Is a directory").arg(m_dir.path());
        QTest::newRow("--settings dangling link")
            << QStringList{"--settings", path("dangling.ini")} << ""
            << QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path("dangling.ini"));
        // A folder as the input file may fail with different reasons, so only the prefix is fixed.
        QTest::newRow("input file is a folder")
            << QStringList{m_dir.path()} << "" << QStringLiteral("Cannot open file \"%1\".").arg(m_dir.path());
    }
    void readErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, stdinFrom);
        QFETCH(QString, message);
        QFile::remove(path("dangling.ini"));
        // The dangling link is made anew for each row; its target never exists.
        QVERIFY(QFile::link(path("no-such-target.ini"), path("dangling.ini")));
        QFile::remove(path("out.tsv"));
        const QStringList before = dirEntries();
        const Result r = run(args + QStringList{"-o", path("out.tsv")}, QByteArray(), [&](QProcess &p) {
            if (stdinFrom == u"folder")
                p.setStandardInputFile(m_dir.path());
            else if (stdinFrom == u"closed")
                p.setChildProcessModifier([] { ::close(STDIN_FILENO); });
        });
        QCOMPARE(r.code, 1);
        const QString err = QString::fromUtf8(r.err).trimmed();
        // A message ending in '.' must be followed by a space and a non-empty reason.
        if (message.endsWith(u'.'))
            QVERIFY2(err.startsWith(message + u' ') && err.size() > message.size() + 1, qPrintable(err));
        else
            QCOMPARE(err, message);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(dirEntries(), before);
        QFile::remove(path("dangling.ini"));
    }

    // No option, good or bad, leads to reading standard input: with standard
    // input left open, each run still ends by itself.
    void optionsDoNotReadStdin_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("--help") << QStringList{"--help"} << 0;
        QTest::newRow("-h") << QStringList{"-h"} << 0;
        QTest::newRow("--version") << QStringList{"--version"} << 0;
        QTest::newRow("-v") << QStringList{"-v"} << 0;
        QTest::newRow("--help-all") << QStringList{"--help-all"} << 2;
        QTest::newRow("-?") << QStringList{"-?"} << 2;
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2;
        QTest::newRow("--settings missing") << QStringList{"--settings", path("absent.ini")} << 1;
    }
    void optionsDoNotReadStdin()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        if (!args.contains(QStringLiteral("--settings")))
            args = QStringList{QStringLiteral("--settings"), m_defaultIni} + args;
        QProcess process;
        // QProcess's standard input stays an open pipe. A tool that read it would block until the
        // timeout below.
        process.start(QStringLiteral(QV_SPLIT_PATH), args);  // standard input stays open
        QVERIFY(process.waitForStarted(30000));
        const bool finished = process.waitForFinished(20000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        // On timeout the process is killed first, so the slot fails without leaving it running.
        QVERIFY2(finished, "waits for standard input");
        QCOMPARE(process.exitCode(), code);
    }

    // Killed in the middle of writing a large output: the old file is whole
    // and no temporary file is left behind.
    void killedMidWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xls") << "big.xls";
        QTest::newRow("tsv") << "big.tsv";
    }
    void killedMidWrite()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 30,000 lines over 300 agents: an .xls of about 110 MB, a tsv of about 9 MB.
        QByteArray input;
        // 30,000 lines with names A0 to A299 and B0 to B299 and amounts ending in .25.
        for (int i = 0; i < 30000; ++i)
            input += "A" + QByteArray::number(i % 300) + " & B" + QByteArray::number((i * 7) % 300)
                     + " total " + QByteArray::number(i) + ".25\n";
        QVERIFY(writeFile(path("big-input.txt"), input));
        const QString out = dir.filePath(name);
        QVERIFY(writeFile(out, "old file, whole"));
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QProcess process;
        process.start(QStringLiteral(QV_SPLIT_PATH),
                      QStringList{"--settings", m_defaultIni, "-o", out, path("big-input.txt")});
        QVERIFY(process.waitForStarted(30000));
        // The tool's open descriptors appear as links under /proc.
        const QString procFds = QStringLiteral("/proc/%1/fd").arg(process.processId());
        // Wait until the tool holds a file open in the output folder (named or
        // not), then kill it while it writes.
        bool writing = false;
        QElapsedTimer timer;
        timer.start();
        while (!writing && timer.elapsed() < 60000 && process.state() == QProcess::Running) {
            for (const QFileInfo &fd : QDir(procFds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                // A link into the output folder other than the old file itself is the file being
                // written, whether named or not.
                if (fd.symLinkTarget().startsWith(dir.path() + u'/') && fd.symLinkTarget() != out) {
                    writing = true;
                    break;
                }
            }
            // The poll sleeps 200 microseconds between looks, for up to 60 seconds, while the tool
            // runs.
            if (!writing)
                QThread::usleep(200);
        }
        if (!writing)
            QSKIP("the tool finished before it could be caught writing");
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readFile(out), QByteArray("old file, whole"));
        // The folder's entries match the snapshot, so no temporary file survived.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // The tool starts as it is started: through the dynamic loader and under
    // valgrind it runs in that same process, with its arguments, and gives
    // what a plain start gives.
    void startedThroughAnotherProgram_data()
    {
        QTest::addColumn<QStringList>("launcher");
        QTest::addColumn<QString>("logMarker");  // text the launcher's log must hold at the end
        QTest::newRow("dynamic loader") << QStringList{"/lib64/ld-linux-x86-64.so.2"} << QString();
        QTest::newRow("valgrind")
            << QStringList{"valgrind", "--error-exitcode=99", "--log-file=" + path("valgrind.log")}
            << "ERROR SUMMARY: 0 errors";
    }
    void startedThroughAnotherProgram()
    {
        QFETCH(QStringList, launcher);
        QFETCH(QString, logMarker);
#ifdef QV_SANITIZED
        QSKIP("a sanitized build runs under neither");
#endif
        // An absolute launcher must exist; a bare name must be found on PATH.
        if (launcher.first().startsWith(u'/') ? !QFile::exists(launcher.first())
                                              : QStandardPaths::findExecutable(launcher.first()).isEmpty())
            QSKIP("launcher not installed");
        QVERIFY(writeFile(path("input.txt"), SampleInput));
        // The arguments include settings from a file, percentages and an input path, so the run
        // exercises the full argument path.
        const QStringList args{"--settings", m_slashIni, "--percentages", "2=70,30", "--format", "totals",
                               path("input.txt")};
        const Result plain = run(args);
        QCOMPARE(plain.code, 0);

        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        // The launcher's own options come first, then the tool's path and the same arguments, in
        // the same working directory as run().
        process.start(launcher.first(), launcher.mid(1) + QStringList{QStringLiteral(QV_SPLIT_PATH)} + args);
        QVERIFY(process.waitForStarted(30000));
        process.closeWriteChannel();
        // The limit is generous because valgrind runs the tool far more slowly.
        QVERIFY(process.waitForFinished(240000));
        QCOMPARE(process.readAllStandardError(), plain.err);
        // With --error-exitcode=99, a memory error under valgrind changes the exit code and fails
        // this comparison.
        QCOMPARE(process.exitCode(), plain.code);
        QCOMPARE(process.readAllStandardOutput(), plain.out);
        if (!logMarker.isEmpty()) {
            // Had the tool started itself anew, valgrind would have lost it
            // and never written its summary.
            const QByteArray log = readFile(path("valgrind.log"));
            QVERIFY2(log.contains(logMarker.toUtf8()), log.right(2000).constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
