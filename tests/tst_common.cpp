// The shared text tools: the text decoder, the A-Z fold and atomic writes.

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FoldAZ.h"
#include "common/TextDecoding.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

class TestCommon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodeText_data();
    void decodeText();
    void equalsFoldedAZ_data();
    void equalsFoldedAZ();
    void atomicWrite_data();
    void atomicWrite();
    void atomicWriteFullDisk();
    void atomicWritePassesExceptions();
};

// Each row pairs raw bytes with the text DecodeText must return. A leading BOM is dropped. Input
// that is valid UTF-8 decodes as UTF-8. Anything else is read byte by byte as Windows-1252, even
// after a dropped BOM.
void TestCommon::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("BOM alone") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("ASCII") << QByteArray("Ann & Bob total 5") << QStringLiteral("Ann & Bob total 5");
    QTest::newRow("UTF-8") << QByteArray("\xC3\x89mile") << QStringLiteral("\u00C9mile");
    QTest::newRow("UTF-8 after BOM") << QByteArray("\xEF\xBB\xBF\xC3\xA9") << QStringLiteral("\u00E9");
    QTest::newRow("not UTF-8: Windows-1252") << QByteArray("\xC9mile \x80") << QStringLiteral("\u00C9mile \u20AC");
    QTest::newRow("BOM, then not UTF-8") << QByteArray("\xEF\xBB\xBF\x93x\x94") << QStringLiteral("\u201Cx\u201D");
    // A BOM only counts at the very start; after other text it decodes to U+FEFF like any
    // character.
    QTest::newRow("a BOM later is text") << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF");
    // Bytes that Windows-1252 leaves undefined come out as the code point of the same number.
    QTest::newRow("undefined byte keeps its number") << QByteArray("\x81\x8D") << QStringLiteral("\u0081\u008D");
    // Both sides are built with an explicit length of 3, because the char-pointer and literal
    // forms would stop at the embedded NUL.
    QTest::newRow("NUL is a character") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
    // A lone lead byte is not valid UTF-8, so the whole input takes the Windows-1252 path and the
    // byte maps to U+00C3.
    QTest::newRow("UTF-8 cut in the middle") << QByteArray("\xC3") << QStringLiteral("\u00C3");
}

void TestCommon::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

// EqualsFoldedAZ compares whole strings and treats only A–Z and a–z as equal pairs. '[' and '{'
// are 32 apart, as case pairs are, yet must stay unequal, and É/é are not folded either.
void TestCommon::equalsFoldedAZ_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "clRed" << "clRed" << true;
    QTest::newRow("other case") << "CLRED" << "clRed" << true;
    QTest::newRow("mixed") << "ClReD" << "clRed" << true;
    QTest::newRow("longer") << "clReds" << "clRed" << false;
    QTest::newRow("shorter") << "clRe" << "clRed" << false;
    QTest::newRow("empty") << "" << "clRed" << false;
    QTest::newRow("32 apart, not letters") << "[" << "{" << false;
    QTest::newRow("letters beyond Z not folded") << QStringLiteral("\u00C9") << QStringLiteral("\u00E9") << false;
}

void TestCommon::equalsFoldedAZ()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, equal);
    // QLatin1StringView only refers to bytes, so the Latin-1 copy is held in a named array that
    // lives past the call.
    const QByteArray latin1 = name.toLatin1();
    QCOMPARE(EqualsFoldedAZ(text, QLatin1StringView(latin1)), equal);
    // These checks do not depend on the row: upper case is lowered, lower case is kept, and '@',
    // the code just below 'A', is unchanged.
    QCOMPARE(FoldAZ(u'Q'), u'q');
    QCOMPARE(FoldAZ(u'q'), u'q');
    QCOMPARE(FoldAZ(u'@'), u'@');
}

// Every test first creates old.bin, so rows aimed at it check replacement. "missing/out.bin" has
// no parent folder, so the open step is expected to fail.
void TestCommon::atomicWrite_data()
{
    QTest::addColumn<QString>("target");     // relative to a fresh folder
    QTest::addColumn<bool>("writes");        // what the write step returns
    QTest::addColumn<QString>("failure");    // empty: success; else the step named
    QTest::newRow("new file") << "out.bin" << true << "";
    QTest::newRow("replaces an old file") << "old.bin" << true << "";
    QTest::newRow("short write keeps the old file") << "old.bin" << false << "write";
    QTest::newRow("short write creates nothing") << "out.bin" << false << "write";
    QTest::newRow("folder missing") << "missing/out.bin" << true << "open";
}

// The write callback ANDs the real write with the row's flag, so a false flag turns a full write
// into a reported Write failure. The failure callback turns each step into its name, and that name
// must come back as the QvError message.
void TestCommon::atomicWrite()
{
    QFETCH(QString, target);
    QFETCH(bool, writes);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old content");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("old.bin")), old));
    const QString path = dir.filePath(target);
    // Read with a fallback value, so a target that does not exist yet compares equal before and
    // after a failed write.
    const QByteArray before = readFile(path, "<missing>");

    const QByteArray data("new content\n");
    QString raised;
    try {
        WriteFileAtomically(
            path, [&](QIODevice &out) { return WriteAll(out, data) && writes; },
            [](AtomicWriteStep step, const QFileDevice &) {
                return QString::fromLatin1(step == AtomicWriteStep::Open    ? "open"
                                           : step == AtomicWriteStep::Write ? "write"
                                                                            : "commit");
            });
    } catch (const QvError &e) {
        raised = e.message();
    }
    QCOMPARE(raised, failure);
    // On success the target holds the new bytes. On any failure it holds exactly what it held
    // before, whether that was the old content or nothing.
    QCOMPARE(readFile(path, "<missing>"), failure.isEmpty() ? data : before);
    // No temporary file is left behind.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // Only old.bin and the target may remain, for example 2 files for "new file" and just old.bin
    // for "missing/out.bin". A leftover temporary file would raise the count.
    QVERIFY2(left.size() <= 2, qPrintable(left.join(u' ')));
}

// The file size limit exists only inside the inner block. The 64 KiB write therefore fails in the
// Write step, and the reads and listing afterwards run without the limit.
void TestCommon::atomicWriteFullDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(writeFile(path, "old"));
    QString raised;
    {
        FileSizeLimit limit(4096);
        try {
            WriteFileAtomically(
                path, [](QIODevice &out) { return WriteAll(out, QByteArray(64 * 1024, 'x')); },
                [](AtomicWriteStep step, const QFileDevice &) {
                    return step == AtomicWriteStep::Write ? QStringLiteral("full") : QStringLiteral("other");
                });
        } catch (const QvError &e) {
            raised = e.message();
        }
    }
    QCOMPARE(raised, QStringLiteral("full"));
    QCOMPARE(readFile(path), QByteArray("old"));
    // Only out.bin remains, still holding "old": the partly written temporary file was removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.bin")});
}

// An exception thrown inside the write callback must come out as the same std::runtime_error. The
// failure callback must not be asked, and the old file must be left alone.
void TestCommon::atomicWritePassesExceptions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(writeFile(path, "old"));
    bool failureAsked = false;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             WriteFileAtomically(
                                 path,
                                 [](QIODevice &out) -> bool {
                                     // Some bytes are written before the throw, so a partly filled
                                     // temporary file exists and must still be removed.
                                     WriteAll(out, "partial");
                                     throw std::runtime_error("stop");
                                 },
                                 [&](AtomicWriteStep, const QFileDevice &) {
                                     failureAsked = true;
                                     return QString();
                                 }));
    QVERIFY(!failureAsked);
    QCOMPARE(readFile(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.bin")});
}

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
