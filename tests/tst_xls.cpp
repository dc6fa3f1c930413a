/*
 * Tests the export that writes a SplitGrid as binary records: a 12-byte opening record, one LABEL
 * record for every cell in column-major order (empty cells included), then a 4-byte closing
 * record. Expected bytes are built here with label(), kBof and kEof and compared byte for byte
 * with the output of SaveGridAsXls (to a path), WriteGridAsXls (to a QIODevice or a chunk
 * callback) and WriteLabelRecord. Other cases cover CP1252 encoding of cell text, the row, column
 * and cell-size limits, and failures that must leave the directory or an existing file unchanged.
 * Each test works in its own temporary directory made by init().
 */
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "common/Cp1252.h"
#include "common/Error.h"
#include "engine/SplitGrid.h"
#include "export/XlsWriter.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// A LABEL record as the format lays it out.
QByteArray label(int col, int row, const QByteArray &text)
{
    // The record is a 12-byte header followed by the raw text, so an empty cell takes exactly 12
    // bytes and "c0r0" takes 16.
    QByteArray r;
    // Writes the low 16 bits little-endian; anything above 0xFFFF would be silently truncated,
    // which is why the writer must reject oversized cells.
    auto put16 = [&r](qsizetype v) { r += char(v & 0xFF); r += char((v >> 8) & 0xFF); };
    put16(0x0204);
    // The length field counts the eight bytes after it plus the text, not the four-byte opcode and
    // length prefix.
    put16(text.size() + 8);
    put16(row);
    put16(col);
    put16(0);
    put16(text.size());
    return r + text;
}

// Fixed 12-byte record that opens every file, so record offsets in the tests start at 12.
const QByteArray kBof("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
const QByteArray kEof("\x0A\x00\x00\x00", 4);

// Cells start empty, so a grid from here still produces one 12-byte label per cell.
SplitGrid makeGrid(int cols, int rows)
{
    SplitGrid g;
    g.setColCount(cols);
    g.setRowCount(rows);
    return g;
}


} // namespace

class TestXls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emptyGrid();
    void exampleRecord();
    void recordOrder();
    void cellTexts_data();
    void cellTexts();
    void cp1252Encode_data();
    void cp1252Encode();
    void replacesExistingFile();
    void writeToDevice();
    void overLimits_data();
    void overLimits();
    void largestCellAccepted();
    void cannotCreate_data();
    void cannotCreate();
    void writeFailureKeepsOldFile();
    void specialFileWrittenInPlace_data();
    void specialFileWrittenInPlace();
    void streamedInPieces();

private:
    // Lives inside m_dir, so it does not exist until a test creates it.
    QString xlsPath() const { return m_dir->filePath(QStringLiteral("report.xls")); }
    // Replaced before each test, which removes the previous test's directory and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestXls::init()
{
    // QtTest calls init() before every test function, so no test sees files left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestXls::emptyGrid()
{
    const SplitGrid g = makeGrid(5, 5);
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    const QByteArray bytes = readFile(xlsPath());
    // 12 for the opening record, 25 empty labels of 12 bytes (300), and 4 for the closing record:
    // 316.
    QCOMPARE(bytes.size(), 316);
    QByteArray expected = kBof;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            expected += label(c, r, {});
    expected += kEof;
    QCOMPARE(bytes, expected);
}

void TestXls::exampleRecord()
{
    SplitGrid g = makeGrid(3, 2);
    g.setCell(2, 1, QStringLiteral("25.5"));
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    const QByteArray bytes = readFile(xlsPath());
    // Header of 12 bytes plus the four text bytes of "25.5", 16 in all.
    const QByteArray record("\x04\x02\x0C\x00\x01\x00\x02\x00\x00\x00\x04\x00\x32\x35\x2E\x35", 16);
    // Columns 0 and 1 (two rows each) and column 2, row 0 come first.
    QCOMPARE(bytes.mid(12 + 5 * 12, 16), record);
    // One 16-byte filled label, six 12-byte pieces (the opening record and five empty labels) and
    // the 4-byte closing record: 92 bytes.
    QCOMPARE(bytes.size(), 16 + 12 * 6 + 4);
}

void TestXls::recordOrder()
{
    // Three columns by four rows, filled so that empty and non-empty records alternate irregularly
    // and a wrong ordering would shift offsets.
    SplitGrid g = makeGrid(3, 4);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c + r) % 3 != 1)  // a few cells stay empty
                g.setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    QVERIFY(SaveGridAsXls(g, xlsPath()));

    QByteArray expected = kBof;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            expected += label(c, r, g.cell(c, r).toLatin1());
    expected += kEof;
    const QByteArray bytes = readFile(xlsPath());
    // The whole output must match column-major order: all rows of column 0, then column 1, and so
    // on.
    QCOMPARE(bytes, expected);
    QCOMPARE(bytes.mid(12, 16), label(0, 0, "c0r0"));
    // Cell (0, 1) is one of the empty ones ((0 + 1) % 3 == 1), so its record follows the 16-byte
    // c0r0 record and is only 12 bytes.
    QCOMPARE(bytes.mid(12 + 16, 12), label(0, 1, {}));
}

void TestXls::cellTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A numeric-looking value is still written as a text label, not converted to a number.
    QTest::newRow("amount stays text") << "1250.5" << QByteArray("1250.5");
    QTest::newRow("Latin-1") << QString::fromUtf8("Jos\u00E9") << QByteArray("Jos\xE9");
    QTest::newRow("euro sign") << QString::fromUtf8("\u20AC 5") << QByteArray("\x80 5");
    QTest::newRow("outside the code page") << QString::fromUtf8("\u0141\u00F3d\u017A") << QByteArray("?\xF3\x64?");
    // The emoji is two UTF-16 code units but yields a single "?", so replacement counts characters
    // rather than code units.
    QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
}

void TestXls::cellTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    SplitGrid g = makeGrid(1, 1);
    g.setCell(0, 0, text);
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    QCOMPARE(readFile(xlsPath()), kBof + label(0, 0, bytes) + kEof);
}

void TestXls::cp1252Encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << "abc" << QByteArray("abc");
    QTest::newRow("special range") << QString::fromUtf8("\u201C\u2026\u0178\u017E")
                                   << QByteArray("\x93\x85\x9F\x9E");
    // U+0080 has no byte of its own because 0x80 is taken by the euro sign, so it is replaced.
    QTest::newRow("C1 control without a byte") << QString(QChar(0x80)) << QByteArray("?");
    QTest::newRow("undefined byte kept") << QString(QChar(0x81)) << QByteArray("\x81");
    // An unpaired high surrogate becomes "?" and does not swallow the following "x".
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x");
    QTest::newRow("CJK") << QString::fromUtf8("\u4E2D") << QByteArray("?");
}

void TestXls::cp1252Encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeCp1252(text), bytes);
    // The length function must agree with the encoder for every row, since the size limits are
    // checked with it before writing.
    QCOMPARE(Cp1252Length(text), bytes.size());
}

void TestXls::replacesExistingFile()
{
    // The old file is longer than the new output, so any leftover tail would show up in the
    // comparison below.
    QVERIFY(writeFile(xlsPath(), QByteArray(5000, 'z')));
    const SplitGrid g = makeGrid(1, 1);
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    QCOMPARE(readFile(xlsPath()), kBof + label(0, 0, {}) + kEof);
}

void TestXls::writeToDevice()
{
    SplitGrid g = makeGrid(2, 2);
    g.setCell(1, 1, QStringLiteral("x"));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    WriteGridAsXls(g, buffer);
    // Writing to a device gives the same layout as saving to a file, with the filled cell last
    // because it is in the last column and row.
    QCOMPARE(buffer.data(), kBof + label(0, 0, {}) + label(0, 1, {}) + label(1, 0, {}) + label(1, 1, "x") + kEof);

    QBuffer one;
    QVERIFY(one.open(QIODevice::WriteOnly));
    // Column comes before row in the call, yet the record stores row first, as in the expected
    // bytes.
    WriteLabelRecord(one, 2, 1, QStringLiteral("25.5"));
    QCOMPARE(one.data(), QByteArray("\x04\x02\x0C\x00\x01\x00\x02\x00\x00\x00\x04\x00\x32\x35\x2E\x35", 16));
}

void TestXls::overLimits_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellBytes");
    QTest::addColumn<QString>("message");
    // Both dimensions are limited to 65536; 70000 rows goes over with only five columns.
    QTest::newRow("rows") << 5 << 70000 << 0
                          << "The grid has 70000 rows; a spreadsheet file holds at most 65536.";
    QTest::newRow("columns") << 65537 << 5 << 0
                             << "The grid has 65537 columns; a spreadsheet file holds at most 65536.";
    QTest::newRow("cell") << 8 << 5 << 70000
                          << "Cell (3, 4) holds 70000 bytes; a spreadsheet cell holds at most 65527.";
    // 65527 text bytes plus the eight counted header bytes make 65535, the largest 16-bit length,
    // so 65528 is the first size refused.
    QTest::newRow("cell one over") << 8 << 5 << 65528
                                   << "Cell (3, 4) holds 65528 bytes; a spreadsheet cell holds at most 65527.";
}

void TestXls::overLimits()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, cellBytes);
    QFETCH(QString, message);
    // Grid 8 by 5 with the long text in column 3, row 4, which is the pair the message reports.
    SplitGrid g = makeGrid(cols, rows);
    if (cellBytes > 0)
        g.setCell(3, 4, QString(cellBytes, QLatin1Char('a')));
    try {
        SaveGridAsXls(g, xlsPath());
        QFAIL("no error raised");
    } catch (const QvError &e) {
        QCOMPARE(e.message(), message);
    }
    // The limits must be checked before anything is created, so neither the target nor a temporary
    // file may appear in the directory.
    QVERIFY(!QFile::exists(xlsPath()));
    QVERIFY(QDir(m_dir->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY_THROWS_EXCEPTION(QvError, WriteGridAsXls(g, buffer));
    // Same check for the device path: the exception comes before the first byte is written.
    QVERIFY(buffer.data().isEmpty());
}

void TestXls::largestCellAccepted()
{
    SplitGrid g = makeGrid(1, 1);
    g.setCell(0, 0, QString(65527, QLatin1Char('a')));
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    const QByteArray bytes = readFile(xlsPath());
    // Opening record 12 + label header 12 + text 65527 + closing record 4 = 16 + 12 + 65527.
    QCOMPARE(bytes.size(), 16 + 12 + 65527);
    // Bytes 14 and 15 are the length field of the first label, right after its two-byte opcode at
    // offset 12.
    QCOMPARE(bytes.mid(14, 2), QByteArray("\xFF\xFF"));  // data length 65535
}

void TestXls::cannotCreate_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "no-such-folder/report.xls";
    QTest::newRow("below a regular file") << "plain/report.xls";
    QTest::newRow("name of a folder") << "folder";
}

void TestXls::cannotCreate()
{
    QFETCH(QString, relative);
    // Creates a regular file "plain" so that "plain/report.xls" asks for a path below a file.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("plain"))));
    // A directory called "folder" makes the third row try to save onto a name that already is a
    // directory.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QString path = m_dir->filePath(relative);
    const SplitGrid g = makeGrid(2, 2);
    try {
        SaveGridAsXls(g, path);
        QFAIL("no error raised");
    } catch (const QvError &e) {
        const QString start = QStringLiteral("Cannot create file \"%1\". ").arg(path);
        QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
        // A bare prefix is not enough; the message must also carry a reason after it.
        QVERIFY2(e.message().size() > start.size(), "the reason is missing");
    }
    // Failure leaves exactly the two prepared entries, with no temporary file beside them.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"folder", "plain"}));
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("folder"))).isEmpty());
}

void TestXls::writeFailureKeepsOldFile()
{
    const QByteArray old(100, 'o');
    QVERIFY(writeFile(xlsPath(), old));
    // 1000 cells give 1000 labels of at least 12 bytes, far over the 1000-byte limit.
    SplitGrid g = makeGrid(10, 100);
    g.setCell(1, 1, QStringLiteral("data"));
    {
        // The limit holds only inside this block, so the reads below are not affected by it.
        const FileSizeLimit limit(1000);  // the new file needs about 12,000 bytes
        try {
            SaveGridAsXls(g, xlsPath());
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot write to \"%1\". File too large").arg(xlsPath()));
        }
    }
    // The failed save must leave the old contents in place, byte for byte.
    QCOMPARE(readFile(xlsPath()), old);
    // Only the original file remains; a partly written temporary copy must not be left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xls"});
}


// "Save Grid" onto a FIFO or a device node writes into it and never puts a
// regular file in its place (as root too).
void TestXls::specialFileWrittenInPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("character device") << "device";
}

void TestXls::specialFileWrittenInPlace()
{
    QFETCH(QString, kind);
    const QString node = m_dir->filePath(kind);
    const QByteArray nodeName = QFile::encodeName(node);
    const QString missing = makeSpecialFile(node, kind);
    // A FIFO must always be creatable; only the device node may be unavailable, which skips the
    // test.
    QVERIFY2(missing.isEmpty() || kind != u"fifo", qPrintable(missing));
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    struct stat before {};
    QCOMPARE(::stat(nodeName.constData(), &before), 0);

    SplitGrid g = makeGrid(2, 2);
    g.setCell(1, 1, QStringLiteral("25.5"));
    QByteArray received;
    std::thread reader;
    if (kind == u"fifo") {
        // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
        // thread before the save starts.
        reader = std::thread([&] {
            QFile in(node);
            if (in.open(QIODevice::ReadOnly))
                received = in.readAll();
        });
    }
    bool saved = false;
    // Errors are caught and logged rather than left to propagate, so the reader thread is still
    // joined below.
    try {
        saved = SaveGridAsXls(g, node);
    } catch (const QvError &e) {
        qWarning() << e.message();
    }
    // Joined before any check can return early, since destroying a joinable std::thread terminates
    // the program.
    if (reader.joinable())
        reader.join();
    QVERIFY(saved);
    if (kind == u"fifo")
        QCOMPARE(received, kBof + label(0, 0, "") + label(0, 1, "") + label(1, 0, "") + label(1, 1, "25.5") + kEof);
    struct stat after {};
    QCOMPARE(::stat(nodeName.constData(), &after), 0);
    // Same inode and file type prove the node was written into, not replaced by a new regular
    // file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // QDir::System is needed for FIFOs and device nodes to be listed at all.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{kind});
}

// A grid larger than one piece of the stream (16 MB) gives the same bytes as
// the plain cell-by-cell layout: columns split across pieces, and a column
// larger than a piece on its own.
void TestXls::streamedInPieces()
{
    SplitGrid g = makeGrid(40, 3000);
    // Each 6000-character cell is a 6012-byte record, so column 5 alone is about 18 MB, more than
    // one 16 MB piece.
    const QString big(6000, QLatin1Char('b'));  // column 5: 3000 x 6 KB, over one piece
    for (int r = 0; r < 3000; ++r) {
        g.setCell(5, r, big);
        g.setCell((r * 7) % 40, r, QStringLiteral("r%1").arg(r));
        if (r % 3 == 0)
            g.setCell(39, r, QString(300, QChar(0x00E9)));
    }
    QByteArray expected = kBof;
    for (int c = 0; c < 40; ++c)
        for (int r = 0; r < 3000; ++r)
            expected += label(c, r, EncodeCp1252(g.cell(c, r)));
    expected += kEof;
    // Checks that the data really exceeds one piece, so the test cannot pass on a single chunk.
    QVERIFY(expected.size() > 18 << 20);

    QByteArray streamed;
    qsizetype largestPiece = 0;
    // The callback form delivers the output as a series of (data, length) pieces; they are joined
    // here and the largest length is kept.
    WriteGridAsXls(g, [&](const char *data, qsizetype n) {
        streamed.append(data, n);
        largestPiece = std::max(largestPiece, n);
    });
    // Sizes are compared first so a mismatch reports the two lengths before the full comparison.
    QCOMPARE(streamed.size(), expected.size());
    QVERIFY(streamed == expected);
    // No single piece may exceed 16 MB, even though column 5 alone is larger.
    QVERIFY2(largestPiece <= (qsizetype(16) << 20), qPrintable(QString::number(largestPiece)));

    // Saving to a file must give the same bytes as the pieced stream.
    QVERIFY(SaveGridAsXls(g, xlsPath()));
    QVERIFY(readFile(xlsPath()) == expected);
}

QTEST_GUILESS_MAIN(TestXls)
#include "tst_xls.moc"
