/*
 * Tests the import's decoding path, using `DecodeImportBytes`, `SplitLines` and `LoadImportFile`.
 * `DecodeImportBytes` turns raw bytes into text: it honours a byte order mark, recognises UTF-16
 * without one by its zero bytes, accepts valid UTF-8 and otherwise reads every byte as
 * Windows-1252. It then drops U+FEFF wherever it stands and widens each tab to two spaces.
 * `SplitLines` breaks the result into lines, and `LoadImportFile` reads a file from disk before
 * the same decoding. The zero-byte rows pass a loaded file to `SplitEngine::BuildGrid` to show
 * that a NUL makes its own line fail with a `QvError` while the earlier grid remains.
 */
#include "TestFiles.h"
#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Lines.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"

#include <QtTest>

namespace {

// The UTF-16 bytes of text, written out unit by unit (no byte order mark).
QByteArray utf16(QStringView text, bool littleEndian)
{
    QByteArray bytes;
    // Each `QChar` is one UTF-16 code unit, so a character above U+FFFF already arrives as two
    // surrogate units and needs no special case. For example, 'A' (0x0041) gives the bytes 41 00
    // little-endian and 00 41 big-endian.
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}
QByteArray utf16le(QStringView text) { return utf16(text, true); }
QByteArray utf16be(QStringView text) { return utf16(text, false); }

// A literal with its zero bytes or characters: every one counts.
template<size_t N> QByteArray bytesOf(const char (&text)[N]) { return QByteArray(text, N - 1); }
// For `u"A\0B"`, N is 4, so the string keeps three characters with the middle one zero; only the
// literal's terminator is cut.
template<size_t N> QString textOf(const char16_t (&text)[N]) { return QStringView(text, N - 1).toString(); }

} // namespace

class TestImportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void cp1252Decode();
    void splitLines_data();
    void splitLines();
    void loadFile_data();
    void loadFile();
    void zeroByteRefusesItsLine_data();
    void zeroByteRefusesItsLine();
    void loadEmptyFile();
    void missingFile();
    void folderIsNoFile();
};

void TestImportText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString annBob = QStringLiteral("Ann & Bob total 10\nBob total 5");
    QTest::newRow("plain ASCII") << QByteArray("Ann & Bob total 10\nBob total 5") << annBob;
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("\xC3\x89mile total 5") << QString::fromUtf8("\u00C9mile total 5");
    QTest::newRow("UTF-8 BOM skipped")
        << QByteArray("\xEF\xBB\xBF\xC3\x89mile total 5") << QString::fromUtf8("\u00C9mile total 5");
    // A file holding nothing but a UTF-8 byte order mark decodes to an empty string, not to a
    // string holding U+FEFF.
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QString();
    // The explicit length is needed because the literal holds zero bytes: 2 BOM bytes plus 14 code
    // units of 2 bytes each make 30.
    QTest::newRow("UTF-16 LE")
        << QByteArray("\xFF\xFE" "A\0n\0n\0 \0t\0o\0t\0a\0l\0 \0" "5\0\r\0\n\0\xAC\x20", 30)
        << QString::fromUtf8("Ann total 5\r\n\u20AC");
    // Twelve characters of 2 bytes each plus the 2-byte mark give the length 26.
    QTest::newRow("UTF-16 BE")
        << QByteArray("\xFE\xFF" "\0A\0n\0n\0 \0t\0o\0t\0a\0l\0 \0" "5\x20\xAC", 26)
        << QString::fromUtf8("Ann total 5\u20AC");
    QTest::newRow("UTF-16 LE keeps NUL")
        << QByteArray("\xFF\xFE" "A\0\0\0B\0", 8) << textOf(u"A\0B");
    // The two little-endian units form one surrogate pair, which must decode to a single character
    // above U+FFFF rather than two separate units.
    QTest::newRow("UTF-16 LE surrogate pair")
        << QByteArray("\xFF\xFE" "\x3D\xD8\x00\xDE", 6) << QString::fromUtf8("\U0001F600");
    // Not valid UTF-8: every byte is one Windows-1252 character.
    QTest::newRow("Windows-1252")
        << QByteArray("Jos\xE9 total 1\x80") << QString::fromUtf8("Jos\u00E9 total 1\u20AC");
    // A valid start does not decide the encoding: one invalid byte later makes all of the input
    // Windows-1252, so the leading two-byte sequence becomes two characters.
    QTest::newRow("valid start, invalid later")
        << QByteArray("\xC3\xA9 then \xE9") << QString::fromUtf8("\u00C3\u00A9 then \u00E9");
    // A sequence cut off by the end of the data counts as invalid UTF-8, so the whole text falls
    // back to Windows-1252.
    QTest::newRow("truncated UTF-8 sequence at end")
        << QByteArray("ab\xE2\x82") << QString::fromUtf8("ab\u00E2\u201A");
    // The leading mark is still dropped when the rest is not UTF-8, and the remaining bytes are
    // read as Windows-1252.
    QTest::newRow("BOM with invalid UTF-8") << QByteArray("\xEF\xBB\xBFx\xFF") << QString::fromUtf8("x\u00FF");
    QTest::newRow("NUL kept in 8-bit text")
        << QByteArray("Ann total 5\nBob\0 total 7", 24) << textOf(u"Ann total 5\nBob\0 total 7");
    // A NUL does not end the UTF-8 check: the invalid byte after it still sends every byte to
    // Windows-1252.
    QTest::newRow("invalid bytes after NUL count")
        << QByteArray("\xC3\xA9\0\xFF", 4) << textOf(u"\u00C3\u00A9\0\u00FF");
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << textOf(u"\0abc");
    QTest::newRow("NUL in UTF-8 text") << bytesOf("\xC3\x89mile\0 total 5\n") << textOf(u"\u00C9mile\0 total 5\n");

    // A byte order mark is dropped wherever it stands.
    QTest::newRow("UTF-8 BOMs of joined files")
        << QByteArray("\xEF\xBB\xBF" "Ann total 5\n\xEF\xBB\xBF" "Bob total 7\n")
        << QStringLiteral("Ann total 5\nBob total 7\n");
    // Mark bytes inside a word or a number vanish, so the later parser sees the name Bob and the
    // amount 12.
    QTest::newRow("UTF-8 BOM mid-name and in an amount")
        << QByteArray("Bo\xEF\xBB\xBF" "b total 1\xEF\xBB\xBF" "2") << QStringLiteral("Bob total 12");
    // The mark is removed only from decoded UTF-8; in Windows-1252 text its three bytes stay as
    // three ordinary characters.
    QTest::newRow("not UTF-8: a BOM's bytes are Windows-1252")
        << QByteArray("\xC9 \xEF\xBB\xBF") << QStringLiteral("\u00C9 \u00EF\u00BB\u00BF");
    // Only U+FEFF is dropped; a zero-width space and a word joiner survive decoding.
    QTest::newRow("other invisible characters stay")
        << QByteArray("a\xE2\x80\x8B" "b\xE2\x81\xA0") << QStringLiteral("a\u200Bb\u2060");
    QTest::newRow("UTF-16 LE BOMs of joined files")
        << QByteArray("\xFF\xFE") + utf16le(u"Ann total 5\n") + QByteArray("\xFF\xFE") + utf16le(u"Bob total 7")
        << QStringLiteral("Ann total 5\nBob total 7");
    QTest::newRow("UTF-16 BE BOM mid-name")
        << QByteArray("\xFE\xFF") + utf16be(u"Bo\uFEFFb total 7") << QStringLiteral("Bob total 7");

    // UTF-16 without a BOM, told by its zero bytes.
    const QString mixed = QString::fromUtf8("\u00C9mile & \u0418\u0432\u0430\u043D total 1\u20AC\r\nZo\u00EB total 2\n");
    QTest::newRow("UTF-16 LE without BOM") << utf16le(mixed) << mixed;
    QTest::newRow("UTF-16 BE without BOM") << utf16be(mixed) << mixed;
    const QString cyrillic = QString::fromUtf8("\u0410\u043B\u0435\u043A\u0441\u0430\u043D\u0434\u0440\u0430 "
                                               "\u0412\u043B\u0430\u0434\u0438\u043C\u0438\u0440\u043E\u0432\u043D\u0430 "
                                               "& \u0418\u0432\u0430\u043D total 5\n");
    // Cyrillic letters have a nonzero high byte, so zero bytes come only from the spaces, '&',
    // 'total', the digit and the break, and the input must still read as UTF-16.
    QTest::newRow("UTF-16 LE without BOM, mostly Cyrillic") << utf16le(cyrillic) << cyrillic;
    QTest::newRow("UTF-16 BE without BOM, mostly Cyrillic") << utf16be(cyrillic) << cyrillic;
    // Two bytes are the smallest UTF-16 input: one zero in the right place is enough to choose the
    // byte order.
    QTest::newRow("UTF-16 LE without BOM, one character") << bytesOf("A\0") << QStringLiteral("A");
    QTest::newRow("UTF-16 BE without BOM, one character") << bytesOf("\0A") << QStringLiteral("A");
    // Even without a leading mark, the inner U+FEFF units are dropped while the NUL character is
    // kept.
    QTest::newRow("UTF-16 LE without BOM, inner BOM and NUL")
        << utf16le(textOf(u"\uFEFFAnn total 5\nB\uFEFFob\0 total 7")) << textOf(u"Ann total 5\nBob\0 total 7");
    // The first 4096 bytes hold no zero, so the input is taken as 8-bit text and each later UTF-16
    // zero byte becomes a NUL character.
    QTest::newRow("UTF-16 LE without BOM, zeros beyond the first 4 KB only")
        << QByteArray(4096, 'x') + utf16le(u" total 5") << QString(4096, u'x') + textOf(u" \0t\0o\0t\0a\0l\0 \0" "5\0");
    // 3000 characters make 6000 bytes, so zero bytes already fall inside the first 4096 and the
    // text is read as UTF-16.
    QTest::newRow("UTF-16 LE without BOM, long text")
        << utf16le(QString(3000, u'x') + QStringLiteral(" total 5")) << QString(3000, u'x') + QStringLiteral(" total 5");
    // 8-bit or UTF-8 text with a stray zero byte stays 8-bit text.
    QTest::newRow("one byte") << QByteArray("A") << QStringLiteral("A");
    // With an odd byte count, UTF-16 is ruled out even when zeros sit where UTF-16 would put them.
    QTest::newRow("odd byte count is no UTF-16") << bytesOf("A\0B") << textOf(u"A\0B");
    // The 11 characters give 22 bytes, and the extra newline makes 23, an odd count, so every zero
    // byte becomes a NUL character.
    QTest::newRow("odd byte count of UTF-16 text")
        << utf16le(u"Ann total 5") + QByteArray("\n") << textOf(u"A\0n\0n\0 \0t\0o\0t\0a\0l\0 \0" "5\0\n");
    // With an even count, a single zero byte near the end is still not taken as a sign of UTF-16.
    QTest::newRow("stray NUL in 8-bit text, even count")
        << bytesOf("Bob total 12\0\n") << textOf(u"Bob total 12\0\n");
    QTest::newRow("stray NUL at an odd place")
        << bytesOf("Ann total 5\0\nBob total 7") << textOf(u"Ann total 5\0\nBob total 7");
    QTest::newRow("stray NUL in UTF-8 text, even count")
        << bytesOf("\xC3\x89mile total 5\0\n") << textOf(u"\u00C9mile total 5\0\n");
    QTest::newRow("two stray NULs on both sides") << bytesOf("A\0\0B total 1") << textOf(u"A\0\0B total 1");
    // "Ann total 5\n" plus 20 zeros is 32 bytes, an even count, yet zeros only at the end keep it
    // 8-bit text.
    QTest::newRow("zero padding after 8-bit text")
        << QByteArray("Ann total 5\n") + QByteArray(20, '\0') << QStringLiteral("Ann total 5\n") + QString(20, QChar(0));
    // A high surrogate followed by 'C' is no valid pair, so the input is not UTF-16 and each byte
    // becomes one Windows-1252 character.
    QTest::newRow("lone surrogate: no UTF-16") << bytesOf("A\0B\0\x3D\xD8" "C\0") << textOf(u"A\0B\0=\u00D8C\0");
    // Each tab becomes exactly two spaces, with no alignment to tab stops.
    QTest::newRow("tab becomes two spaces")
        << QByteArray("Ann\t&\tBob\ttotal\t10") << QStringLiteral("Ann  &  Bob  total  10");
    // Tab widening happens after decoding, so it applies to UTF-16 input too.
    QTest::newRow("tabs in UTF-16")
        << QByteArray("\xFF\xFE\t\0x\0", 6) << QStringLiteral("  x");
    // Decoding leaves CR LF, CR and LF untouched; breaking lines is left to `SplitLines`.
    QTest::newRow("line breaks kept") << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestImportText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeImportBytes(bytes), text);
}

void TestImportText::cp1252Decode()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // Every one of the 256 byte values must decode to exactly one character.
    const QString text = DecodeCp1252(all);
    QCOMPARE(text.size(), 256);
    for (int i = 0; i < 256; ++i) {
        // Outside 0x80 to 0x9F, Windows-1252 agrees with Latin-1, so the code point equals the
        // byte.
        if (i < 0x80 || i >= 0xA0)
            QCOMPARE(text[i].unicode(), char16_t(i));
    }
    QCOMPARE(text[0x80].unicode(), char16_t(0x20AC));
    QCOMPARE(text[0x85].unicode(), char16_t(0x2026));
    QCOMPARE(text[0x9F].unicode(), char16_t(0x0178));
    // The five undefined bytes keep their number.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text[b].unicode(), char16_t(b));
    // Every byte comes back unchanged.
    QCOMPARE(EncodeCp1252(text), all);
}

void TestImportText::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("CR") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\rb\r\nc\nd" << QStringList{"a", "b", "c", "d"};
    // LF followed by CR is not one break: each is its own, so an empty line lies between them.
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("blank lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    // A final break ends the last line rather than starting an empty one.
    QTest::newRow("trailing break adds no line") << "a\nb\r\n" << QStringList{"a", "b"};
    // Only the last break is dropped, so the blank line before it remains.
    QTest::newRow("two trailing breaks") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("break only") << "\r\n" << QStringList{""};
    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no break") << "abc" << QStringList{"abc"};
}

void TestImportText::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void TestImportText::loadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("UTF-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBF\xC3\x89mile total 5\r\nAnn total 7\r\n")
        << QStringList{QString::fromUtf8("\u00C9mile total 5"), "Ann total 7"};
    QTest::newRow("Windows-1252 with tabs")
        << QByteArray("Jos\xE9\ttotal\t1\n")
        << QStringList{QString::fromUtf8("Jos\u00E9  total  1")};
    QTest::newRow("UTF-16 BE, CR")
        << QByteArray("\xFE\xFF\0a\0\r\0b", 8) << QStringList{"a", "b"};
    QTest::newRow("NUL stays in its line")
        << QByteArray("a\nb\0\nc\n", 7) << QStringList{"a", textOf(u"b\0"), "c"};
    QTest::newRow("UTF-16 BE without BOM")
        << utf16be(u"\u00C9mile total 5\r\nAnn total 7") << QStringList{QStringLiteral("\u00C9mile total 5"), "Ann total 7"};
}

void TestImportText::loadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QVERIFY(writeFile(path, bytes));
    // Lines are compared rather than raw text, so CR LF, CR and LF all reduce to the same list.
    QCOMPARE(SplitLines(LoadImportFile(path)), lines);
}

// A file holding a zero byte: the import refuses the line that holds it,
// whatever the encoding, and keeps the grid it had.
void TestImportText::zeroByteRefusesItsLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    // %1 receives the 1-based line number, which must also come back from `QvError::line()`.
    const QString zero = QStringLiteral("Line %1: the line holds a zero byte");
    QTest::newRow("8-bit, middle line")
        << bytesOf("Ann total 1\nJos\xE9\0 total 2\nCy total 3\n") << zero.arg(2) << 2;
    QTest::newRow("UTF-8, middle line")
        << bytesOf("Ann total 1\n\nJos\xC3\xA9 total\0 2\nCy total 3\n") << zero.arg(3) << 3;
    QTest::newRow("UTF-16 LE with BOM, middle line")
        << QByteArray("\xFF\xFE") + utf16le(textOf(u"Ann total 1\r\nJos\u00E9 \0total 2\r\nCy total 3\r\n"))
        << zero.arg(2) << 2;
    QTest::newRow("UTF-16 BE with BOM, middle line")
        << QByteArray("\xFE\xFF") + utf16be(textOf(u"Ann total 1\nJos\u00E9 total 2\0\nCy total 3\n"))
        << zero.arg(2) << 2;
    // Here the NUL is a whole UTF-16 unit, two zero bytes, inside a Cyrillic name.
    QTest::newRow("UTF-16 LE without BOM, middle line")
        << utf16le(textOf(u"Ann total 1\n\u0418\u0432\0\u0430\u043D total 2\nCy total 3\n")) << zero.arg(2) << 2;
    QTest::newRow("UTF-16 BE without BOM, fourth line")
        << utf16be(textOf(u"A total 1\nB total 2\n\nZo\u00EB total 4\0")) << zero.arg(4) << 4;
    QTest::newRow("last line without a break") << bytesOf("Ann total 1\nBob total 2\0") << zero.arg(2) << 2;
    QTest::newRow("zero alone on a line") << bytesOf("Ann total 1\n\0\nBob total 2\n") << zero.arg(2) << 2;
    QTest::newRow("zero first") << bytesOf("\0Ann total 1\n") << zero.arg(1) << 1;
    // The 64 zero bytes after the last break form a third line made only of NUL characters.
    QTest::newRow("zero padding at the end")
        << QByteArray("Ann total 1\nBob total 2\n") + QByteArray(64, '\0') << zero.arg(3) << 3;
    QTest::newRow("one byte, zero") << bytesOf("\0") << zero.arg(1) << 1;
    QTest::newRow("odd count with zeros of UTF-16")
        << utf16le(u"Ann total 5") + QByteArray("\n") << zero.arg(1) << 1;
    QTest::newRow("an earlier bad line comes first")
        << bytesOf("Ann total 1\nBob 2\nCy\0 total 3\n") << QStringLiteral("Line 2: the word \"total\" is missing.") << 2;
}

void TestImportText::zeroByteRefusesItsLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QVERIFY(writeFile(path, bytes));
    SplitRules rules;
    rules.decimalMark = QStringLiteral(".");
    SplitEngine engine;
    // A first build gives a known state: the agent list "Old" and the amount 8 at cell (1, 1).
    engine.BuildGrid(u"Old total 8", rules);
    try {
        // `BuildGrid` must throw; `QFAIL` runs only if it returns.
        engine.BuildGrid(LoadImportFile(path), rules);
        QFAIL("accepted");
    } catch (const QvError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.line(), line);
    }
    // The earlier grid must survive the failed build unchanged.
    QCOMPARE(engine.AgentLists(), QStringList{"Old"});
    QCOMPARE(engine.grid().cell(1, 1), QStringLiteral("8"));
}

void TestImportText::loadEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    QVERIFY(writeFile(path));
    // An empty file loads as an empty string and splits into no lines.
    QCOMPARE(LoadImportFile(path), QString());
    QVERIFY(SplitLines(LoadImportFile(path)).isEmpty());
}

void TestImportText::missingFile()
{
    QTemporaryDir dir;
    const QString oldCurrent = QDir::currentPath();
    // The current folder is switched so the relative name resolves inside the temporary one; the
    // scope guard restores it even when a `QCOMPARE` returns early.
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    const QString full = QDir(dir.path()).absoluteFilePath(QStringLiteral("missing.txt"));
    try {
        LoadImportFile(QStringLiteral("missing.txt"));  // relative: the message gives the full path
        QFAIL("no error raised");
    } catch (const QvError &e) {
        // The message carries the absolute path and ends with the system's reason for the failed
        // open.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(full));
    }
}

void TestImportText::folderIsNoFile()
{
    QTemporaryDir dir;
    try {
        LoadImportFile(dir.path());
        QFAIL("no error raised");
    } catch (const QvError &e) {
        // Only the prefix is fixed, because the reason after it comes from the system; the size
        // check makes sure some reason follows.
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(dir.path())),
                 qPrintable(e.message()));
        QVERIFY(e.message().size() > QStringLiteral("Cannot open file \"%1\". ").arg(dir.path()).size());
    }
}

QTEST_GUILESS_MAIN(TestImportText)
#include "tst_importtext.moc"
