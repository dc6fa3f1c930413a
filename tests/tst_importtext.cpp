#include "TestFiles.h"
#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Lines.h"
#include "engine/ImportText.h"

#include <QtTest>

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
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("UTF-16 LE")
        << QByteArray("\xFF\xFE" "A\0n\0n\0 \0t\0o\0t\0a\0l\0 \0" "5\0\r\0\n\0\xAC\x20", 30)
        << QString::fromUtf8("Ann total 5\r\n\u20AC");
    QTest::newRow("UTF-16 BE")
        << QByteArray("\xFE\xFF" "\0A\0n\0n\0 \0t\0o\0t\0a\0l\0 \0" "5\x20\xAC", 26)
        << QString::fromUtf8("Ann total 5\u20AC");
    QTest::newRow("UTF-16 LE ends at NUL")
        << QByteArray("\xFF\xFE" "A\0\0\0B\0", 8) << QStringLiteral("A");
    QTest::newRow("UTF-16 LE surrogate pair")
        << QByteArray("\xFF\xFE" "\x3D\xD8\x00\xDE", 6) << QString::fromUtf8("\U0001F600");
    // Not valid UTF-8: every byte is one Windows-1252 character.
    QTest::newRow("Windows-1252")
        << QByteArray("Jos\xE9 total 1\x80") << QString::fromUtf8("Jos\u00E9 total 1\u20AC");
    QTest::newRow("valid start, invalid later")
        << QByteArray("\xC3\xA9 then \xE9") << QString::fromUtf8("\u00C3\u00A9 then \u00E9");
    QTest::newRow("truncated UTF-8 sequence at end")
        << QByteArray("ab\xE2\x82") << QString::fromUtf8("ab\u00E2\u201A");
    QTest::newRow("BOM with invalid UTF-8") << QByteArray("\xEF\xBB\xBFx\xFF") << QString::fromUtf8("x\u00FF");
    QTest::newRow("NUL ends 8-bit text")
        << QByteArray("Ann total 5\nBob\0 total 7", 24) << QStringLiteral("Ann total 5\nBob");
    QTest::newRow("invalid bytes after NUL ignored")
        << QByteArray("\xC3\xA9\0\xFF", 4) << QString::fromUtf8("\u00E9");
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("tab becomes two spaces")
        << QByteArray("Ann\t&\tBob\ttotal\t10") << QStringLiteral("Ann  &  Bob  total  10");
    QTest::newRow("tabs in UTF-16")
        << QByteArray("\xFF\xFE\t\0x\0", 6) << QStringLiteral("  x");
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
    const QString text = DecodeCp1252(all);
    QCOMPARE(text.size(), 256);
    for (int i = 0; i < 256; ++i) {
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
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("blank lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("trailing break adds no line") << "a\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("two trailing breaks") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("break only") << "\r\n" << QStringList{""};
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
    QTest::newRow("NUL ends the text")
        << QByteArray("a\nb\0\nc\n", 7) << QStringList{"a", "b"};
}

void TestImportText::loadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(SplitLines(LoadImportFile(path)), lines);
}

void TestImportText::loadEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    QVERIFY(writeFile(path));
    QCOMPARE(LoadImportFile(path), QString());
    QVERIFY(SplitLines(LoadImportFile(path)).isEmpty());
}

void TestImportText::missingFile()
{
    QTemporaryDir dir;
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    const QString full = QDir(dir.path()).absoluteFilePath(QStringLiteral("missing.txt"));
    try {
        LoadImportFile(QStringLiteral("missing.txt"));  // relative: the message gives the full path
        QFAIL("no error raised");
    } catch (const QvError &e) {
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
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(dir.path())),
                 qPrintable(e.message()));
        QVERIFY(e.message().size() > QStringLiteral("Cannot open file \"%1\". ").arg(dir.path()).size());
    }
}

QTEST_GUILESS_MAIN(TestImportText)
#include "tst_importtext.moc"
