// quorvane-split's exact shares, unallocated report, .xlsx and guarded .csv,
// run as a separate process in a temporary folder.

#include "TestFiles.h"
#include "ToolRun.h"
#include "ZipEntries.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Month-end shape: blank lines, a three-agent line at 33/33/33, rounding,
// a line of six agents, a one-agent line.
const QByteArray MonthEnd =
    "Ann & Bob total 1,250.00\n"
    "\n"
    "Ann & Bob & Cy total 100\n"
    "Cy total 40\n"
    "   \n"
    "Ann & Bob & Cy & Dee & Eve & Fay total 120.50\n"
    "Bob & Dee total 0.05\n"
    "Ann & Bob & Cy total 1000\n";

} // namespace

// Each test starts the built tool (QV_SPLIT_PATH) as a new process through runTool and checks its
// standard output, error output and exit code byte for byte.
class TestCliSheets : public QObject
{
    Q_OBJECT

private:
    // Holds the settings files and every output file. Its path goes to runTool with each run, and
    // the xlsx test checks that no .tmp file is left in it.
    QTemporaryDir m_dir;
    QString m_defaultIni;   // no keys: every default
    QString m_exactIni;     // ExactShares=1

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Puts "--settings m_defaultIni" in front of the arguments unless the caller already names
    // --settings. A row that passes m_exactIni therefore replaces the default file instead of
    // adding to it. The locale is C.UTF-8 unless a test asks for another.
    Result run(QStringList args, const QByteArray &input = QByteArray(), const QString &locale = QStringLiteral("C.UTF-8"))
    {
        if (!args.contains(QStringLiteral("--settings")))
            args = QStringList{QStringLiteral("--settings"), m_defaultIni} + args;
        return runTool(QStringLiteral(QV_SPLIT_PATH), m_dir.path(), args, input, locale);
    }

private Q_SLOTS:
    // Runs once before every test slot. A failed QVERIFY here stops the whole run, because later
    // tests depend on both settings files.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_defaultIni = path(QStringLiteral("default.ini"));
        QVERIFY(writeFile(m_defaultIni, "[Settings]\n"));
        m_exactIni = path(QStringLiteral("exact.ini"));
        QVERIFY(writeFile(m_exactIni, "[Settings]\nExactShares=1\n"));
    }

    // Each expected report line holds the input line number, the agents, the line total, the
    // allocated sum, the difference and the reason. The last line holds the summed difference and
    // the number of listed lines.
    void unallocated_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("month end")
            << QStringList{"--format", "unallocated"} << MonthEnd
            << QByteArray("3\tAnn & Bob & Cy\t100\t99.9\t0.1\tthree-agent set\n"
                          "6\tAnn & Bob & Cy & Dee & Eve & Fay\t120.50\t0\t120.5\tmore than five agents\n"
                          "7\tBob & Dee\t0.05\t0.06\t-0.01\trounding\n"
                          "8\tAnn & Bob & Cy\t1000\t999\t1\tthree-agent set\n"
                          "Total unallocated\t121.59\t4\n");
        // Exact shares leave no rounding or three-agent remainder, so only the six-agent line is
        // listed.
        QTest::newRow("exact shares: only six agents are left")
            << QStringList{"--exact-shares", "--format", "unallocated"} << MonthEnd
            << QByteArray("6\tAnn & Bob & Cy & Dee & Eve & Fay\t120.50\t0\t120.5\tmore than five agents\n"
                          "Total unallocated\t120.5\t1\n");
        QTest::newRow("exact shares from the settings file")
            << QStringList{"--settings", m_exactIni, "--format", "unallocated"} << MonthEnd
            << QByteArray("6\tAnn & Bob & Cy & Dee & Eve & Fay\t120.50\t0\t120.5\tmore than five agents\n"
                          "Total unallocated\t120.5\t1\n");
        // With --no-split the two-agent line is listed as not yet split, while the one-agent line
        // is not listed at all.
        QTest::newRow("not split")
            << QStringList{"--no-split", "--format", "unallocated"} << QByteArray("Ann & Bob total 10\nCy total 3\n")
            << QByteArray("1\tAnn & Bob\t10\t0\t10\tnot yet split\nTotal unallocated\t10\t1\n");
        // When every line adds up, only the total line remains, with 0 and a count of 0.
        QTest::newRow("everything adds up")
            << QStringList{"--format", "unallocated"} << QByteArray("Ann & Bob total 10\nCy total 3\n")
            << QByteArray("Total unallocated\t0\t0\n");
        // The upper-case format name is accepted. At 34/33/33 per cent, 0.01 allocates 0 to every
        // agent, so all of 0.01 is reported as rounding.
        QTest::newRow("one-off percentages")
            << QStringList{"--percentages", "3=34,33,33", "--format", "UNALLOCATED"}
            << QByteArray("Ann & Bob & Cy total 0.01\n")
            << QByteArray("1\tAnn & Bob & Cy\t0.01\t0\t0.01\trounding\nTotal unallocated\t0.01\t1\n");
    }
    // An empty error output is required as well as exit code 0, so any warning fails the row.
    void unallocated()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const Result r = run(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
    }

    // With -o, the report goes only to the file and standard output stays empty. The total can be
    // negative: one line of -0.01.
    void unallocatedToAFile()
    {
        const QString report = path(QStringLiteral("report.txt"));
        const Result r = run({"--format", "unallocated", "-o", report}, "Ann & Bob total 0.05\n");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readFile(report), QByteArray("1\tAnn & Bob\t0.05\t0.06\t-0.01\trounding\nTotal unallocated\t-0.01\t1\n"));
    }

    // Rows are built with rows(), which lays out the grid: a header, one row per input line, the
    // header again, then Grand Total.
    void exactShares_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray input = "Ann & Bob & Cy total 100\nAnn & Bob total 0.05\n";
        // By default each share is rounded on its own: 100 gives 33.3 three times, and 0.05 gives
        // 0.03 twice. Ann's grand total is therefore 33.3 + 0.03 = 33.33, and the shares no longer
        // sum to the line totals.
        QTest::newRow("default")
            << QStringList() << rows({{"Agent", "Total", "Ann", "Bob", "Cy"},
                                      {"Ann & Bob & Cy", "100", "33.3", "33.3", "33.3"},
                                      {"Ann & Bob", "0.05", "0.03", "0.03", ""},
                                      {"", "Total", "Ann", "Bob", "Cy"},
                                      {"Grand Total", "100.05", "33.33", "33.33", "33.3"}});
        // Exact shares sum to each line total: 100 becomes 33.34 + 33.33 + 33.33, and 0.05 becomes
        // 0.03 + 0.02. The extra cent goes to Ann both times, so her grand total is 33.37.
        QTest::newRow("--exact-shares")
            << QStringList{"--exact-shares"} << rows({{"Agent", "Total", "Ann", "Bob", "Cy"},
                                                     {"Ann & Bob & Cy", "100", "33.34", "33.33", "33.33"},
                                                     {"Ann & Bob", "0.05", "0.03", "0.02", ""},
                                                     {"", "Total", "Ann", "Bob", "Cy"},
                                                     {"Grand Total", "100.05", "33.37", "33.35", "33.33"}});
    }
    void exactShares()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        const Result r = run(args, "Ann & Bob & Cy total 100\nAnn & Bob total 0.05\n");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
    }

    // A million lines of 0.1: exactly 100000 with exact shares.
    void exactTotalsOfAMillionTenths()
    {
        QByteArray input;
        // Each line "Ann total 0.1\n" is 14 bytes, so 14,000,000 bytes hold all one million lines
        // without growing the buffer.
        input.reserve(14000000);
        for (int i = 0; i < 1000000; ++i)
            input += "Ann total 0.1\n";
        Result r = run({"--exact-shares", "--format", "totals"}, input);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("Total\t100000\nAnn\t100000\n"));
        // Without exact shares the expected text keeps the drift from adding 0.1 a million times
        // in binary floating point. This shows the two modes differ on the same input.
        r = run({"--format", "totals"}, input);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("Total\t100000.000001333\nAnn\t100000.000001333\n"));
    }

    // Rows give the locale the tool runs under, the input, and the expected grid with its field
    // separator.
    void csv_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Texts starting with "-", "=" or "@" get a leading apostrophe in every cell, agent names
        // and headers alike. Amounts such as -10 and -5 are left unquoted, and -10 splits into -5
        // for each agent.
        QTest::newRow("texts that would run as formulas")
            << "C.UTF-8" << QByteArray("-x & =y total -10\n@z total 5\n")
            << rows({{"Agent", "Total", "'-x", "'=y", "'@z"},
                     {"'-x & =y", "-10", "-5", "-5", ""},
                     {"'@z", "5", "", "", "5"},
                     {"", "Total", "'-x", "'=y", "'@z"},
                     {"Grand Total", "-5", "-5", "-5", "5"}}, ',');
        // Under de_DE the input "1.250,50" reads as 1250.50 and the output uses a decimal comma,
        // so fields are separated by ";". The name "Ann, Jr" then needs no quoting, and it sorts
        // between Ann and Bob.
        QTest::newRow("comma decimal mark: semicolons")
            << "de_DE.UTF-8" << QByteArray("Ann & Bob total 1.250,50\nAnn, Jr total 3\n")
            << rows({{"Agent", "Total", "Ann", "Ann, Jr", "Bob"},
                     {"Ann & Bob", "1250,50", "625,25", "", "625,25"},
                     {"Ann, Jr", "3", "", "3", ""},
                     {"", "Total", "Ann", "Ann, Jr", "Bob"},
                     {"Grand Total", "1253,5", "625,25", "3", "625,25"}}, ';');
    }
    void csv()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        Result r = run({"--format", "csv"}, input, locale);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
        // tsv stays raw.
        r = run({"--format", "tsv"}, input, locale);
        QCOMPARE(r.code, 0);
        QVERIFY(!r.out.contains('\''));
    }

    // Covers the extension in either case, --format xlsx overriding a .bin name, and xlsx bytes
    // written to standard output.
    void xlsx_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");   // empty: standard output
        QTest::newRow("-o .xlsx") << QStringList{"-o", "grid.xlsx"} << "grid.xlsx";
        QTest::newRow("-o .XLSX") << QStringList{"-o", "GRID.XLSX"} << "GRID.XLSX";
        QTest::newRow("--format xlsx to a file") << QStringList{"--format", "xlsx", "-o", "grid.bin"} << "grid.bin";
        QTest::newRow("--format xlsx to standard output") << QStringList{"--format", "xlsx"} << "";
    }
    void xlsx()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        // Only the file names in these rows contain a dot, so this turns exactly the output names
        // into paths inside m_dir.
        for (QString &a : args)
            if (a.contains(u'.'))
                a = path(a);
        const Result r = run(args, "Ann & Bob total 1,250.00\nBob total 300\n");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        const QByteArray bytes = file.isEmpty() ? r.out : readFile(path(file));
        // Every zip archive starts with the local file header signature PK\x03\x04.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        const QString sheet = QString::fromUtf8(readZipEntries(bytes).value(QStringLiteral("xl/worksheets/sheet1.xml")));
        // The layout puts Agent in A, Total in B, Ann in C and Bob in D. Row 2 is the first input
        // line, and its total 1,250.00 must be written as the number 1250, with or without a style
        // attribute. On failure the first 2000 characters of the sheet are shown.
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\"(?: s=\"\\d+\")?><v>1250</v></c>"))),
                 qPrintable(sheet.left(2000)));
        // Agent names are inline strings, and "&" must be escaped as XML.
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"inlineStr\"><is><t>Ann &amp; Bob</t></is></c>")));
        // Row 5 is Grand Total. Bob's share of 1250 is 625, and 625 + 300 = 925.
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D5\"(?: s=\"\\d+\")?><v>925</v></c>"))));
        if (!file.isEmpty())
            QFile::remove(path(file));
        // Hidden files are listed too. Any leftover name containing ".tmp" fails the test, since
        // the output file was removed just before.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList());
    }

    // Each bad format exits with code 2 and names the accepted choices. Both a bad --format value
    // and an unknown -o extension are checked, and --help must list the new option and format.
    void unknownFormatsNamed()
    {
        Result r = run({"--format", "ods"}, "Ann total 5\n");
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("(use tsv, csv, xls, xlsx, totals or unallocated)"), r.err.constData());
        r = run({"-o", path(QStringLiteral("out.xlsm"))}, "Ann total 5\n");
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(".xls, .xlsx"), r.err.constData());
        r = run({"--help"});
        QVERIFY(r.out.contains("--exact-shares"));
        QVERIFY(r.out.contains("unallocated"));
    }

    // LibreOffice opens the tool's .xlsx and shows the grid's texts: the same
    // as the tool's own csv.
    void xlsxReadBackByLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed, so the .xlsx read-back is skipped; "
                  "install libreoffice-calc-nogui to run it.");
        const QString xlsx = path(QStringLiteral("month.xlsx"));
        Result r = run({"-o", xlsx}, MonthEnd);
        QCOMPARE(r.code, 0);
        const Result csv = run({"--format", "csv"}, MonthEnd);
        QCOMPARE(csv.code, 0);

        // The fresh profile directory keeps soffice from using or changing any existing user
        // profile.
        QTemporaryDir profile;
        QTemporaryDir out;
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(profile.path()).toString()),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                          QStringLiteral("--outdir"), out.path(), xlsx});
        // Waits up to 240000 ms, four minutes, for the conversion. A timeout fails the test
        // instead of hanging it.
        QVERIFY(p.waitForFinished(240000));
        QCOMPARE(p.exitCode(), 0);
        // soffice names its output after the input, month.xlsx becoming month.csv. The file must
        // match the tool's own csv of the same input byte for byte.
        QCOMPARE(readFile(QDir(out.path()).filePath(QStringLiteral("month.csv"))), csv.out);
    }
};

// A QCoreApplication is enough here, because only processes and files are used.
QTEST_GUILESS_MAIN(TestCliSheets)
#include "tst_cli_sheets.moc"
