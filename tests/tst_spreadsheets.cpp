// The .csv and .xlsx writers. The .xlsx is read back through LibreOffice
// when it is installed (package libreoffice-calc-nogui).

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "ZipEntries.h"

#include "common/Error.h"
#include "engine/SplitEngine.h"
#include "export/CsvWriter.h"
#include "export/XlsxWriter.h"
#include "TestSettings.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Shared month-end input for every test: a grouped amount ("1,250.00"), lines of 1, 2, 3, 4 and 6
// agents, a tiny amount, a negative single-agent amount and amounts with one or two decimals.
const char16_t *const kMonthEnd =
    u"Ann & Bob total 1,250.00\n"
    u"Ann & Bob & Cy total 100\n"
    u"Cy total 40.5\n"
    u"Bob & Dee total 0.05\n"
    u"Ann & Bob & Cy & Dee total 12345.67\n"
    u"Ann & Bob & Cy & Dee & Eve & Fay total 120.50\n"
    u"Dee total -3\n"
    u"Eve & Fay total 1000.5\n";

// Turns a 0-based column and row into an A1-style name. Column 26, for example, runs c = 27 → 'A',
// c = 1 → 'A', giving "AA", and row 0 becomes "1".
QString cellName(int col, int row)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name + QString::number(row + 1);
}

} // namespace

// init() rebuilds the settings and the engine before every test, so each test starts from the full
// kMonthEnd grid and may change it freely.
class TestSpreadsheets : public QObject
{
    Q_OBJECT
private:
    TSettings settings;
    std::unique_ptr<SplitEngine> engine;
    // The path found on PATH, or empty when LibreOffice is not installed, in which case the
    // read-back test skips.
    QString soffice;
    // Passed as LibreOffice's user installation, so each conversion runs on a profile of its own
    // inside this temporary directory.
    QTemporaryDir profile;

    // Runs LibreOffice to convert file into format in outDir; the converted
    // file's path, empty on failure.
    QString convert(const QString &file, const QString &format, const QString &outDir)
    {
        // Fails when LibreOffice runs longer than 240000 ms or exits with a non-zero code.
        QProcess p;
        p.setProgram(soffice);
        p.setArguments({QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(profile.path()).toString()),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
        p.start();
        if (!p.waitForFinished(240000) || p.exitCode() != 0) {
            qWarning() << "soffice failed:" << p.readAllStandardError();
            return {};
        }
        // The output name is the input's complete base name plus the format up to its first ':'.
        // "sums.fods" converted with "csv:Text - ..." therefore becomes "sums.csv" in outDir.
        const QString out = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.'
                                                  + format.section(u':', 0, 0));
        // A zero exit code alone is not trusted: the file must also exist.
        return QFileInfo::exists(out) ? out : QString();
    }

    // Joins every grid row with the separator and no quoting, for comparison with the CSV or
    // LibreOffice output line by line.
    QStringList gridRows(const QString &separator) const
    {
        QStringList rows;
        const SplitGrid &g = engine->grid();
        for (int r = 0; r < g.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.ColCount(); ++c)
                cells << g.cell(c, r);
            rows << cells.join(separator);
        }
        return rows;
    }

private Q_SLOTS:
    // The number format is fixed for the whole run so that the results do not depend on the
    // machine, and it is removed again in cleanupTestCase.
    void initTestCase()
    {
        NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    }
    void cleanupTestCase() { NumberFormat::setOverride(std::nullopt); }
    // Builds, splits and totals the month-end grid with default settings, in that order, as every
    // test expects a finished grid.
    void init()
    {
        settings = TSettings();
        setDefaults(settings);
        engine = std::make_unique<SplitEngine>();
        engine->BuildGrid(kMonthEnd, settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
    }

    // A cell that starts with '=', '+', '-', '@' or a tab gets a leading apostrophe unless it is
    // an amount. A cell holding the separator, a quote, a line feed or a carriage return is
    // quoted. With ',' as the decimal mark the separator is ';', and "-1.5" counts as text.
    void csvCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << "Ann & Bob" << "." << QByteArray("Ann & Bob");
        QTest::newRow("empty") << "" << "." << QByteArray("");
        QTest::newRow("formula") << "=1+2" << "." << QByteArray("'=1+2");
        QTest::newRow("plus formula") << "+SUM(A1:A9)" << "." << QByteArray("'+SUM(A1:A9)");
        QTest::newRow("minus text") << "-abc" << "." << QByteArray("'-abc");
        QTest::newRow("lone minus") << "-" << "." << QByteArray("'-");
        QTest::newRow("at") << "@cmd" << "." << QByteArray("'@cmd");
        QTest::newRow("tab") << "\tx" << "." << QByteArray("'\tx");
        QTest::newRow("carriage return, quoted") << "\rx" << "." << QByteArray("\"'\rx\"");
        QTest::newRow("negative amount stays") << "-12.50" << "." << QByteArray("-12.50");
        QTest::newRow("signed amount stays") << "+3" << "." << QByteArray("+3");
        QTest::newRow("amount with exponent stays") << "-1e5" << "." << QByteArray("-1e5");
        QTest::newRow("equals inside is text") << "a=b" << "." << QByteArray("a=b");
        QTest::newRow("comma quoted") << "a,b" << "." << QByteArray("\"a,b\"");
        QTest::newRow("guarded and quoted") << "=a,b" << "." << QByteArray("\"'=a,b\"");
        QTest::newRow("double quotes doubled") << "say \"hi\"" << "." << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("line feed quoted") << "a\nb" << "." << QByteArray("\"a\nb\"");
        QTest::newRow("non-ASCII as UTF-8") << "\u00C9mile" << "." << QByteArray("\xC3\x89mile");
        QTest::newRow("comma mark: amount") << "-1,5" << "," << QByteArray("-1,5");
        QTest::newRow("comma mark: comma unquoted") << "a,b" << "," << QByteArray("a,b");
        QTest::newRow("comma mark: semicolon quoted") << "a;b" << "," << QByteArray("\"a;b\"");
        QTest::newRow("comma mark: point amount is text") << "-1.5" << "," << QByteArray("'-1.5");
        QTest::newRow("comma mark: formula") << "=1;2" << "," << QByteArray("\"'=1;2\"");
    }
    // The buffer starts with "x", so the expected value shows that the cell is appended and
    // nothing already written is touched.
    void csvCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(QByteArray, expected);
        QByteArray out("x");
        AppendCsvCell(out, text, CsvSeparator(decimal), decimal);
        QCOMPARE(out, "x" + expected);
    }

    // A decimal mark that is neither '.' nor ',' falls back to a comma separator.
    void csvSeparator()
    {
        QCOMPARE(CsvSeparator(u"."), ',');
        QCOMPARE(CsvSeparator(u","), ';');
        QCOMPARE(CsvSeparator(u"\u066B"), ',');
    }

    // Agent names starting with '=' and '-' are guarded in the heading rows as well as in the data
    // rows. The line before Grand Total repeats the column headings under an empty first cell.
    void csvWholeGrid()
    {
        engine->BuildGrid(u"Ann & =Bob total 10\n-x total 5.5", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteGridAsCsv(engine->grid(), buffer, u".");
        QCOMPARE(buffer.data(), QByteArray("Agent,Total,'-x,'=Bob,Ann\n"
                                           "Ann & =Bob,10,,5,5\n"
                                           "'-x,5.5,5.5,,\n"
                                           ",Total,'-x,'=Bob,Ann\n"
                                           "Grand Total,15.5,5.5,5,5\n"));
    }

    // The first save must match the grid row for row, then the failing writes must leave the
    // earlier file alone.
    void csvSavedAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.csv"));
        QVERIFY(SaveGridAsCsv(engine->grid(), path, u"."));
        QCOMPARE(QString::fromUtf8(readFile(path)).split(u'\n').mid(0, engine->grid().RowCount()),
                 gridRows(QStringLiteral(",")));

        // A write that fails part way leaves the old file as it was.
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // Enlarges the grid so that the output outgrows the 4096-byte limit set inside the try
        // block.
        engine->grid().setRowCount(20003);
        try {
            FileSizeLimit limit(4096);
            SaveGridAsCsv(engine->grid(), path, u".");
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot write to \"%1\". File too large").arg(path));
        }
        // The failed save leaves the old bytes in place and no other file, hidden ones included,
        // in the directory.
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grid.csv"});

        // A path in a missing folder must fail with "Cannot create file" followed by the path as
        // given.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/grid.csv"));
        try {
            SaveGridAsCsv(engine->grid(), missing, u".");
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(missing)),
                     qPrintable(e.message()));
        }
    }

    // "Save Grid" as .csv or .xlsx onto a FIFO or a device node writes into
    // it and never puts a regular file in its place (as root too).
    void specialFileWrittenInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::newRow("FIFO, csv") << "fifo" << "csv";
        QTest::newRow("FIFO, xlsx") << "fifo" << "xlsx";
        QTest::newRow("character device, csv") << "device" << "csv";
        QTest::newRow("character device, xlsx") << "device" << "xlsx";
    }
    // makeSpecialFile returns the reason when the node cannot be made. A FIFO must always be made,
    // while a device node may skip the test.
    void specialFileWrittenInPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString node = dir.filePath(kind);
        const QByteArray nodeName = QFile::encodeName(node);
        const QString missing = makeSpecialFile(node, kind);
        QVERIFY2(missing.isEmpty() || kind != u"fifo", qPrintable(missing));
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        // The inode and file type are taken now and compared after the save to show the node
        // itself was written to, not replaced.
        struct stat before {};
        QCOMPARE(::stat(nodeName.constData(), &before), 0);

        // The reading end is open before the save (without waiting for a
        // writer), so a writer that replaced the FIFO leaves it empty rather
        // than hanging; the small grid fits the pipe's buffer.
        int readEnd = -1;
        if (kind == u"fifo") {
            // O_NONBLOCK makes the open return at once instead of waiting for a writer.
            readEnd = ::open(nodeName.constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(readEnd >= 0);
        }
        bool saved = false;
        try {
            saved = format == u"csv" ? SaveGridAsCsv(engine->grid(), node, u".")
                                     : SaveGridAsXlsx(engine->grid(), node, u".");
        } catch (const QvError &e) {
            qWarning() << e.message();
        }
        QByteArray received;
        if (readEnd >= 0) {
            char buffer[4096];
            // Reads until read() returns 0 or -1, so everything the save wrote is drained before
            // the end is closed.
            for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;)
                received.append(buffer, qsizetype(n));
            ::close(readEnd);
        }
        // Checked only after the reading end is closed, so a failed check does not leave the
        // descriptor open.
        QVERIFY(saved);
        if (kind == u"fifo" && format == u"csv")
            QCOMPARE(QString::fromUtf8(received).split(u'\n').mid(0, engine->grid().RowCount()),
                     gridRows(QStringLiteral(",")));
        if (kind == u"fifo" && format == u"xlsx")
            QVERIFY(readZipEntries(received).contains(QStringLiteral("xl/worksheets/sheet1.xml")));
        struct stat after {};
        QCOMPARE(::stat(nodeName.constData(), &after), 0);
        // The same inode and type show that the node was written in place.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // The directory must hold nothing but the node, so no temporary or replacement file is
        // left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{kind});
    }

    // Each row gives the grid size, the length of cell (2, 1) and the expected error, empty when
    // the grid fits. The "fits" row sits on the column and cell-length limits at once.
    void xlsxLimits_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cellChars");
        QTest::addColumn<QString>("message");
        QTest::newRow("fits") << 16384 << 5 << 32767 << "";
        QTest::newRow("too many columns") << 16385 << 5 << 0
                                          << "The grid has 16385 columns; a workbook sheet holds at most 16384.";
        QTest::newRow("too many rows") << 5 << 1048577 << 0
                                       << "The grid has 1048577 rows; a workbook sheet holds at most 1048576.";
        QTest::newRow("cell too long") << 5 << 5 << 32768
                                       << "Cell (2, 1) holds 32768 characters; a workbook cell holds at most 32767.";
    }
    void xlsxLimits()
    {
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(int, cellChars);
        QFETCH(QString, message);
        SplitGrid g;
        g.setColCount(cols);
        g.setRowCount(rows);
        // With cellChars of 0 the cell is set to an empty string, so only the column and row
        // counts are tested.
        g.setCell(2, 1, QString(cellChars, u'x'));
        QString got;
        try {
            CheckXlsxLimits(g);
        } catch (const QvError &e) {
            got = e.message();
        }
        QCOMPARE(got, message);
    }

    // The same failure and leftover checks as for CSV, then a real save, then the stream writer,
    // then two paths that cannot be created.
    void xlsxSavedAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // A write that fails part way leaves the old file as it was.
        try {
            FileSizeLimit limit(1024);
            SaveGridAsXlsx(engine->grid(), path, u".");
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot write to \"%1\". File too large").arg(path));
        }
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grid.xlsx"});

        QVERIFY(SaveGridAsXlsx(engine->grid(), path, u"."));
        const QByteArray bytes = readFile(path);
        // A zip file starts with the local file header signature "PK\x03\x04".
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grid.xlsx"});

        // Standard output gets the same kind of file.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteGridAsXlsx(engine->grid(), buffer, u".");
        QVERIFY(buffer.data().startsWith("PK\x03\x04"));
        // The stream and the saved file are built from the same grid, so their sizes may differ by
        // less than 64 bytes.
        QVERIFY(qAbs(buffer.data().size() - bytes.size()) < 64);

        // A missing folder and an existing directory both fail, and the message carries the
        // absolute path.
        for (const QString &bad : {dir.filePath(QStringLiteral("no/such/grid.xlsx")), dir.path()}) {
            try {
                SaveGridAsXlsx(engine->grid(), bad, u".");
                QFAIL("no error raised");
            } catch (const QvError &e) {
                QVERIFY2(e.message().startsWith(
                             QStringLiteral("Cannot create file \"%1\". ").arg(QFileInfo(bad).absoluteFilePath())),
                         qPrintable(e.message()));
            }
        }
    }

    // The workbook's own parts, read back from the zip: number cells with
    // the amounts' values and decimals, text cells, bold rows, the frozen
    // header row, the column widths.
    void xlsxContent()
    {
        // The workbook parts are read straight from the zip, without LibreOffice, so this test
        // always runs.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("month.xlsx"));
        QVERIFY(SaveGridAsXlsx(engine->grid(), path, u"."));
        const QMap<QString, QByteArray> zip = readZipEntries(readFile(path));
        const QString sheet = QString::fromUtf8(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        const QString styles = QString::fromUtf8(zip.value(QStringLiteral("xl/styles.xml")));
        QVERIFY2(!sheet.isEmpty() && !styles.isEmpty(), qPrintable(QStringList(zip.keys()).join(u' ')));

        QVERIFY2(sheet.contains(QStringLiteral("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>")),
                 "header row not frozen");

        const SplitGrid &g = engine->grid();
        // Column widths: one <col> per grid column, in pixels about 7 per character.
        const QRegularExpression colRe(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\""));
        int cols = 0;
        for (auto it = colRe.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The min and max attributes must be equal, so each <col> element covers exactly one
            // grid column.
            const int c = m.captured(1).toInt() - 1;
            QCOMPARE(m.captured(2).toInt() - 1, c);
            // Widths are in characters; about 7 pixels each, within 12 pixels of the grid's column
            // width.
            const double pixels = m.captured(3).toDouble() * 7;
            QVERIFY2(qAbs(pixels - g.colWidth(c)) <= 12,
                     qPrintable(QStringLiteral("column %1: %2 px, grid %3").arg(c).arg(pixels).arg(g.colWidth(c))));
            ++cols;
        }
        QCOMPARE(cols, g.ColCount());

        // Styles: fonts (bold or not), number formats, and the cell formats using them.
        QList<bool> fontBold;
        const QString fonts = styles.section(QStringLiteral("<fonts"), 1).section(QStringLiteral("</fonts>"), 0, 0);
        // The fonts are kept in file order, so the list index equals the fontId that a cell format
        // refers to.
        for (const QString &font : fonts.split(QStringLiteral("</font>")).mid(0, fonts.count(QStringLiteral("</font>"))))
            fontBold << font.contains(QStringLiteral("<b/>"));
        // Ids 0, 1 and 2 are the spreadsheet's built-in formats General, 0 and 0.00; any custom
        // <numFmt> is added to them or replaces them.
        QMap<int, QString> numFmts{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
        const QRegularExpression numFmtRe(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\""));
        for (auto it = numFmtRe.globalMatch(styles); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            numFmts.insert(m.captured(1).toInt(), m.captured(2));
        }
        struct Xf { bool bold; QString format; };
        QList<Xf> xfs;
        const QString cellXfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
        const QRegularExpression xfRe(QStringLiteral("<xf numFmtId=\"(\\d+)\" fontId=\"(\\d+)\""));
        // The formats are kept in file order, so the index is the cell's s attribute. A cell
        // without s reads index 0.
        for (auto it = xfRe.globalMatch(cellXfs); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            xfs << Xf{fontBold.value(m.captured(2).toInt()), numFmts.value(m.captured(1).toInt())};
        }
        QVERIFY(xfs.size() >= 2);

        // Every non-empty grid cell, and nothing else.
        const QRegularExpression cellRe(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"(?: s=\"(\\d+)\")?(?: t=\"(\\w+)\")?>(.*?)</c>"));
        int cells = 0;
        const int totalRow = g.RowCount() - 1;
        for (auto it = cellRe.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            int c = 0;
            // Converts the column letters back to a 0-based index: "AA" is 1 * 26 + 1 = 27, minus
            // 1 gives 26.
            for (QChar ch : m.captured(1))
                c = c * 26 + (ch.unicode() - u'A' + 1);
            c -= 1;
            const int r = m.captured(2).toInt() - 1;
            const QString text = g.cell(c, r);
            const Xf xf = xfs.value(m.captured(3).toInt());
            const QString where = QStringLiteral("cell (%1, %2) %3").arg(c).arg(r).arg(text);
            QVERIFY2(!text.isEmpty(), qPrintable(where));
            QCOMPARE(xf.bold, r == 0 || r == totalRow);
            // Amounts are every cell from column 1 on, outside the header row and outside the
            // repeated heading row just before Grand Total.
            const bool amount = r > 0 && r != g.RowCount() - 2 && c >= 1;
            if (amount) {
                QVERIFY2(m.captured(4).isEmpty(), qPrintable(where));
                // The cell body must be exactly <v>value</v>, with no other content around it.
                QCOMPARE(m.captured(5), QStringLiteral("<v>%1</v>").arg(m.captured(5).mid(3).chopped(4)));
                QCOMPARE(m.captured(5).mid(3).chopped(4).toDouble(), text.toDouble());
                const qsizetype point = text.indexOf(u'.');
                // The format keeps the amount's decimals: "40.50" needs "0.00" and "100" needs
                // "0".
                QCOMPARE(xf.format, point < 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(text.size() - point - 1, u'0'));
            } else {
                QCOMPARE(m.captured(4), QStringLiteral("inlineStr"));
                QString t = m.captured(5).section(QStringLiteral("<t>"), 1).section(QStringLiteral("</t>"), 0, 0);
                t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                QCOMPARE(t, text);
            }
            ++cells;
        }
        int nonEmpty = 0;
        for (int r = 0; r < g.RowCount(); ++r)
            g.forEachInRow(r, [&](int, const QString &text) { nonEmpty += !text.isEmpty(); });
        QCOMPARE(cells, nonEmpty);
    }

    void xlsxAmountsThatAreNoNumbersStayText()
    {
        // "12,5" does not parse as a number with '.' as the decimal mark, while "1e-7" does.
        SplitGrid &g = engine->grid();
        g.setCell(2, 1, QStringLiteral("12,5"));
        g.setCell(3, 1, QStringLiteral("1e-7"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.xlsx"));
        QVERIFY(SaveGridAsXlsx(g, path, u"."));
        const QString sheet = QString::fromUtf8(readZipEntries(readFile(path)).value(QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY2(sheet.contains(QStringLiteral("<c r=\"C2\" t=\"inlineStr\"><is><t>12,5</t></is></c>")), qPrintable(sheet.left(3000)));
        const QRegularExpressionMatch d2 =
            QRegularExpression(QStringLiteral("<c r=\"D2\"(?: s=\"\\d+\")?><v>([^<]+)</v></c>")).match(sheet);
        QVERIFY2(d2.hasMatch(), "1e-7 is no number cell");
        QCOMPARE(d2.captured(1).toDouble(), 1e-7);
    }

    // LibreOffice reads the workbook back: the grid's texts, number cells
    // that a =SUM adds up to each Grand Total, bold rows.
    void xlsxReadBackByLibreOffice()
    {
        // Only this test needs LibreOffice; without it the test skips with a hint instead of
        // failing.
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed, so the .xlsx read-back is skipped; "
                  "install libreoffice-calc-nogui to run it.");
        QVERIFY(profile.isValid());
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("month.xlsx"));
        QVERIFY(SaveGridAsXlsx(engine->grid(), xlsx, u"."));

        // Converted to flat XML so that styles, cells and formulas can be read and edited as text.
        const QString fods = convert(xlsx, QStringLiteral("fods"), dir.path());
        QVERIFY2(!fods.isEmpty(), "LibreOffice did not convert the workbook");
        QString xml = QString::fromUtf8(readFile(fods));
        // QV_KEEP_FODS names a path where the converted file is copied for inspection.
        if (qEnvironmentVariableIsSet("QV_KEEP_FODS"))
            QFile::copy(fods, qEnvironmentVariable("QV_KEEP_FODS"));

        // The first cell of the header row and of the Grand Total row are bold.
        for (const QString &label : {QStringLiteral("Agent"), QStringLiteral("Grand Total")}) {
            // The cell's style name is found first, then the bold is searched for inside that
            // style's definition only, as the pattern stops at </style:style>.
            const QRegularExpression cell(QStringLiteral("<table:table-cell table:style-name=\"([^\"]+)\"[^>]*>\\s*<text:p>%1<")
                                              .arg(label));
            const QRegularExpressionMatch m = cell.match(xml);
            QVERIFY2(m.hasMatch(), qPrintable(label));
            const QRegularExpression bold(QStringLiteral("<style:style style:name=\"%1\"[^>]*>(?:(?!</style:style>).)*"
                                                         "fo:font-weight=\"bold\"")
                                              .arg(QRegularExpression::escape(m.captured(1))),
                                          QRegularExpression::DotMatchesEverythingOption);
            QVERIFY2(bold.match(xml).hasMatch(), qPrintable(label + u' ' + m.captured(1)));
        }
        // 1,250.00 must reach LibreOffice as a number, not as the string "1250.00".
        QVERIFY(!xml.contains(QRegularExpression(QStringLiteral("office:value-type=\"string\"[^>]*>\\s*<text:p>1250.00<"))));

        // A row of =SUM formulas right after the Grand Total row, one per
        // column from the amount column on.
        const SplitGrid &g = engine->grid();
        // Data runs from row 1 to three rows before the end, leaving out the repeated heading row
        // and the Grand Total row.
        const int lastData = g.RowCount() - 3;
        QString sums = QStringLiteral("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>sum</text:p></table:table-cell>");
        for (int c = 1; c < g.ColCount(); ++c)
            sums += QStringLiteral("<table:table-cell table:formula=\"of:=SUM([.%1:.%2])\"/>")
                        .arg(cellName(c, 1), cellName(c, lastData));
        sums += QStringLiteral("</table:table-row>");
        const qsizetype grand = xml.indexOf(QStringLiteral("<text:p>Grand Total<"));
        QVERIFY(grand > 0);
        const qsizetype rowEnd = xml.indexOf(QStringLiteral("</table:table-row>"), grand);
        QVERIFY(rowEnd > 0);
        // The sums row goes right after the end of the Grand Total row, so it becomes the last
        // line of the CSV.
        xml.insert(rowEnd + qsizetype(strlen("</table:table-row>")), sums);
        const QString withSums = dir.filePath(QStringLiteral("sums.fods"));
        {
            QFile f(withSums);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml.toUtf8());
        }
        // Comma-separated, UTF-8, cells as shown.
        const QString csv = convert(withSums, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                                    dir.filePath(QStringLiteral("out")));
        QVERIFY2(!csv.isEmpty(), "LibreOffice did not convert the workbook to CSV");
        QStringList lines = QString::fromUtf8(readFile(csv)).split(u'\n');
        // Trailing empty lines are dropped so that the line count is exactly the grid rows plus
        // the sums row.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QCOMPARE(lines.size(), g.RowCount() + 1);
        QCOMPARE(lines.mid(0, g.RowCount()), gridRows(QStringLiteral(",")));

        const QStringList sumCells = lines.last().split(u',');
        QCOMPARE(sumCells.size(), g.ColCount());
        for (int c = 1; c < g.ColCount(); ++c) {
            const QString total = g.cell(c, g.RowCount() - 1);
            bool ok = false;
            const double sum = sumCells[c].toDouble(&ok);
            QVERIFY2(ok, qPrintable(sumCells[c]));
            // A relative tolerance of 1e-9, with at least an absolute 1e-9, allows for
            // floating-point rounding in LibreOffice's SUM.
            QVERIFY2(qAbs(sum - total.toDouble()) <= 1e-9 * qMax(1.0, qAbs(total.toDouble())),
                     qPrintable(QStringLiteral("column %1: SUM %2, Grand Total %3").arg(c).arg(sumCells[c], total)));
        }
        // Requires a non-zero sum in column 1, which the comparison alone would also accept if
        // that Grand Total were 0.
        QVERIFY(sumCells[1].toDouble() != 0);
    }
};

// Builds main() on a non-GUI application object; the writers need no widgets.
QTEST_GUILESS_MAIN(TestSpreadsheets)
#include "tst_spreadsheets.moc"
