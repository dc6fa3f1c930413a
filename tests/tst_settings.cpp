/*
 * Qt Test cases for TSettings, which keeps the program's options in the [Settings] section of an
 * INI file. Each case writes raw bytes into a fresh temporary folder, loads them with LoadSettings
 * and checks the public fields or the percentage(n, p) accessor. Other cases set fields, call
 * SaveSettings and compare the bytes written. Together they pin down parsing (8-bit percentages,
 * quoting, encodings, zero bytes), in-place rewriting that leaves other lines untouched, the
 * QvError raised when a save cannot be done, and how DefaultPath chooses between the file beside
 * the executable and the XDG configuration folder. A new object holds zeros and empty text until
 * LoadSettings fills in defaults, so every save here follows a load.
 */
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "common/Error.h"
#include "settings/ColorText.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The twenty keys in the order a save writes them. Six text and flag keys come first, then the
// fourteen percentage keys for two to five agents (2+3+4+5), so index 6 is TwoAgents_Per1 and
// index 19 is FiveAgents_Per5. Tests that check appended lines depend on this order.
const QStringList kKeysInOrder = {
    "AgentsSeparator", "AskForPercentages", "clrAgentsColumn", "clrAgentsRow",
    "clrHighlightedSplitRows", "clrTotalsRow", "TwoAgents_Per1", "TwoAgents_Per2",
    "ThreeAgents_Per1", "ThreeAgents_Per2", "ThreeAgents_Per3", "FourAgents_Per1",
    "FourAgents_Per2", "FourAgents_Per3", "FourAgents_Per4", "FiveAgents_Per1",
    "FiveAgents_Per2", "FiveAgents_Per3", "FiveAgents_Per4", "FiveAgents_Per5",
};


} // namespace

// Each private slot is one test. A slot named X_data supplies the rows that QtTest runs X with,
// one row at a time.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newObjectIsEmpty();
    void defaultsWithoutFile();
    void defaultsWithoutSection();
    void percentageValues_data();
    void percentageValues();
    void askForPercentages_data();
    void askForPercentages();
    void textValues_data();
    void textValues();
    void valueCappedAt2047();
    void loadsEveryPercentageKey();
    void saveFromScratch();
    void saveRoundTrip();
    void saveKeepsOtherLinesAndPositions();
    void saveAddsMissingKeysToSection();
    void saveCreatesMissingFolder();
    void saveFailsWhenPathIsFolder();
    void saveFailsBelowRegularFile();
    void failedWriteKeepsOldFile();
    void readsWindows1252File();
    void valueSurvivesSaveAndReload_data();
    void valueSurvivesSaveAndReload();
    void quotedValuesRead_data();
    void quotedValuesRead();
    void lineBreakRefused_data();
    void lineBreakRefused();
    void otherLinesKeptByteForByte_data();
    void otherLinesKeptByteForByte();
    void percentageAccessors_data();
    void percentageAccessors();
    void defaultPath();
    void safeSettingsFolder_data();
    void safeSettingsFolder();
    void danglingLinkIsMissingFile();
    void defaultPathOfInstalledProgram_data();
    void defaultPathOfInstalledProgram();
    void decimalMark_data();
    void decimalMark();
    void decimalMarkSaved_data();
    void decimalMarkSaved();

private:
    // Every test uses this one file name inside its own temporary folder.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("quorvane.ini")); }
    // Writes content to iniPath, then returns a TSettings loaded from that file.
    TSettings loadFrom(const QByteArray &content);
    // Replaced in init, so every test starts in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest calls this before each test function and each data row, so no file from an earlier case
// reaches the next one.
void TestSettings::init()
{
    // Assigning drops the previous QTemporaryDir, whose destructor removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

TSettings TestSettings::loadFrom(const QByteArray &content)
{
    // qFail only records the failure; the load below still runs on whatever file is there.
    if (!writeFile(iniPath(), content))
        QTest::qFail("cannot write the settings file", __FILE__, __LINE__);
    TSettings s(iniPath());
    s.LoadSettings();
    return s;
}

// Construction alone, with no load: every field is zero or empty until LoadSettings runs.
void TestSettings::newObjectIsEmpty()
{
    const TSettings s(iniPath());
    // n is the number of agents and p the share's position, from 1 to n; the two loops visit all
    // fourteen percentage fields.
    for (int n = 2; n <= 5; ++n)
        for (int p = 1; p <= n; ++p)
            QCOMPARE(s.percentage(n, p), quint8(0));
    QVERIFY(!s.AskForPercentages);
    QVERIFY(s.AgentsSeparator.isEmpty());
    QVERIFY(s.clrTotalsRow.isEmpty());
}

// With no file at all, LoadSettings supplies the defaults and must not create the file.
void TestSettings::defaultsWithoutFile()
{
    TSettings s(iniPath());
    s.LoadSettings();
    QCOMPARE(s.AgentsSeparator, QStringLiteral("&"));
    QCOMPARE(s.AskForPercentages, false);
    QCOMPARE(s.clrAgentsColumn, QStringLiteral("clWhite"));
    QCOMPARE(s.clrAgentsRow, QStringLiteral("clWhite"));
    QCOMPARE(s.clrHighlightedSplitRows, QStringLiteral("clRed"));
    QCOMPARE(s.clrTotalsRow, QStringLiteral("clGreen"));
    // Indexed [n][p]; rows 0 and 1 and column 0 are unused. Each share is 100/n rounded down, so
    // three agents get 33 each and their sum is 99.
    const int expected[6][6] = {{}, {}, {0, 50, 50}, {0, 33, 33, 33}, {0, 25, 25, 25, 25},
                                {0, 20, 20, 20, 20, 20}};
    for (int n = 2; n <= 5; ++n)
        for (int p = 1; p <= n; ++p)
            QCOMPARE(int(s.percentage(n, p)), expected[n][p]);
    QVERIFY(!QFile::exists(iniPath()));  // reading creates nothing
}

// Keys under a different section are ignored: [Other] holds | and 70, yet both fields keep their
// defaults.
void TestSettings::defaultsWithoutSection()
{
    const TSettings s = loadFrom("[Other]\nAgentsSeparator=|\nTwoAgents_Per1=70\n");
    QCOMPARE(s.AgentsSeparator, QStringLiteral("&"));
    QCOMPARE(s.TwoAgents_Per1, quint8(50));
}

// Percentages are read as integers and only the low 8 bits are kept. Text that does not read as a
// number falls back to the default of 50.
void TestSettings::percentageValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("loaded");
    QTest::newRow("plain") << QByteArray("60") << 60;
    // 300 - 256 = 44.
    QTest::newRow("300 keeps low 8 bits") << QByteArray("300") << 44;
    QTest::newRow("256") << QByteArray("256") << 0;
    // -1 is 0xFFFFFFFF in 32 bits, and its low byte is 255.
    QTest::newRow("-1") << QByteArray("-1") << 255;
    // The $ and 0x prefixes are read as hexadecimal: $FF is 255 and 0x32 is 50.
    QTest::newRow("$FF") << QByteArray("$FF") << 255;
    QTest::newRow("0x32") << QByteArray("0x32") << 50;
    QTest::newRow("blanks around") << QByteArray("  70  ") << 70;
    QTest::newRow("abc") << QByteArray("abc") << 50;
    QTest::newRow("50%") << QByteArray("50%") << 50;
    QTest::newRow("empty") << QByteArray("") << 50;
    // 2^32 does not fit in 32 bits, so the value counts as unreadable and the default stays; it
    // does not wrap to 0.
    QTest::newRow("out of 32-bit range") << QByteArray("4294967296") << 50;
    // The literal is split so that the 0 after the zero byte stays its own character, and the
    // length of 3 keeps all three bytes. A line holding a zero byte counts as a missing key.
    QTest::newRow("zero byte: the key reads as absent") << QByteArray("6\0" "0", 3) << 50;
}

// Only TwoAgents_Per1 is in the file, so TwoAgents_Per2 checks that the remaining keys still get
// their defaults.
void TestSettings::percentageValues()
{
    QFETCH(QByteArray, value);
    QFETCH(int, loaded);
    const TSettings s = loadFrom("[Settings]\nTwoAgents_Per1=" + value + "\n");
    QCOMPARE(int(s.TwoAgents_Per1), loaded);
    QCOMPARE(int(s.TwoAgents_Per2), 50);
}

// Any integer other than zero reads as true, 256 included. Words and empty text read as false,
// just as a missing key does.
void TestSettings::askForPercentages_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("1") << QByteArray("AskForPercentages=1") << true;
    QTest::newRow("2") << QByteArray("AskForPercentages=2") << true;
    QTest::newRow("-1") << QByteArray("AskForPercentages=-1") << true;
    QTest::newRow("256 is not 0") << QByteArray("AskForPercentages=256") << true;
    QTest::newRow("0") << QByteArray("AskForPercentages=0") << false;
    QTest::newRow("true") << QByteArray("AskForPercentages=true") << false;
    QTest::newRow("yes") << QByteArray("AskForPercentages=yes") << false;
    QTest::newRow("empty") << QByteArray("AskForPercentages=") << false;
    QTest::newRow("missing") << QByteArray("") << false;
}

void TestSettings::askForPercentages()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, loaded);
    const TSettings s = loadFrom("[Settings]\n" + line + "\n");
    QCOMPARE(s.AskForPercentages, loaded);
}

// Each row gives the file content, the expected separator and the expected clrTotalsRow.
void TestSettings::textValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("totalsColour");
    QTest::newRow("empty separator kept")
        << QByteArray("[Settings]\nAgentsSeparator=\n") << "" << "clGreen";
    QTest::newRow("several characters")
        << QByteArray("[Settings]\nAgentsSeparator=&&\n") << "&&" << "clGreen";
    // Only the first = splits key from value, so AgentsSeparator== yields =.
    QTest::newRow("value after the first equals sign")
        << QByteArray("[Settings]\nAgentsSeparator==\n") << "=" << "clGreen";
    QTest::newRow("colour text unchanged")
        << QByteArray("[Settings]\nclrTotalsRow=clgreen\n") << "&" << "clgreen";
    // Colour text is not checked on load; whatever is written comes back.
    QTest::newRow("bad colour text loads as it is")
        << QByteArray("[Settings]\nclrTotalsRow=pink\n") << "&" << "pink";
    // Section and key names match regardless of case.
    QTest::newRow("names in any case")
        << QByteArray("[SETTINGS]\nagentsseparator=+\nCLRTOTALSROW=$00FF00\n") << "+" << "$00FF00";
    QTest::newRow("CR LF lines")
        << QByteArray("[Settings]\r\nAgentsSeparator=/\r\nclrTotalsRow=clRed\r\n") << "/" << "clRed";
    // A UTF-8 byte order mark is skipped and the rest is read as UTF-8, so C2 A7 becomes U+00A7.
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF[Settings]\nAgentsSeparator=\xC2\xA7\n") << QString(QChar(0xA7)) << "clGreen";
    // When the section appears twice, keys are taken from the first one.
    QTest::newRow("first of two sections wins")
        << QByteArray("[Settings]\nAgentsSeparator=1\n[Settings]\nAgentsSeparator=2\n") << "1" << "clGreen";
    QTest::newRow("comment line ignored")
        << QByteArray("[Settings]\n;AgentsSeparator=#\n") << "&" << "clGreen";
    // The length of 50 keeps the bytes after the zero byte. Only the line that holds it is lost,
    // and the later clrTotalsRow line still reads.
    QTest::newRow("key line with a zero byte reads as absent, others read")
        << QByteArray("[Settings]\nAgentsSeparator=/\0/\nclrTotalsRow=clRed\n", 50) << "&" << "clRed";
    // Here the header line holds a zero byte, yet the section is still found and the separator
    // reads. The first clrTotalsRow line also holds one and reads as absent, and the later clRed
    // line is not used, so the default stays.
    QTest::newRow("zero byte after the header")
        << QByteArray("[Settings]\0\nAgentsSeparator=/\nclrTotalsRow=\0\nclrTotalsRow=clRed\n", 64) << "/" << "clGreen";
}

void TestSettings::textValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, separator);
    QFETCH(QString, totalsColour);
    const TSettings s = loadFrom(content);
    QCOMPARE(s.AgentsSeparator, separator);
    QCOMPARE(s.clrTotalsRow, totalsColour);
}

// Values longer than 2047 characters are cut to 2047.
void TestSettings::valueCappedAt2047()
{
    const QByteArray longValue(3000, 'a');
    const TSettings s = loadFrom("[Settings]\nAgentsSeparator=" + longValue + "\n");
    QCOMPARE(s.AgentsSeparator, QString(2047, QLatin1Char('a')));
}

// Key i gets the value i, from 6 to 19, so a field read from the wrong key shows up as a mismatch
// in the loop below.
void TestSettings::loadsEveryPercentageKey()
{
    QByteArray content = "[Settings]\n";
    for (int i = 6; i < kKeysInOrder.size(); ++i)
        content += kKeysInOrder[i].toLatin1() + '=' + QByteArray::number(i) + '\n';
    const TSettings s = loadFrom(content);
    int i = 6;
    for (int n = 2; n <= 5; ++n)
        for (int p = 1; p <= n; ++p, ++i)
            QCOMPARE(int(s.percentage(n, p)), i);
}

// Loading with no file and then saving writes the header and all twenty keys in table order, with
// LF breaks, and the flag written as 0.
void TestSettings::saveFromScratch()
{
    TSettings s(iniPath());
    s.LoadSettings();
    s.SaveSettings();
    const QByteArray expected =
        "[Settings]\nAgentsSeparator=&\nAskForPercentages=0\nclrAgentsColumn=clWhite\n"
        "clrAgentsRow=clWhite\nclrHighlightedSplitRows=clRed\nclrTotalsRow=clGreen\n"
        "TwoAgents_Per1=50\nTwoAgents_Per2=50\nThreeAgents_Per1=33\nThreeAgents_Per2=33\n"
        "ThreeAgents_Per3=33\nFourAgents_Per1=25\nFourAgents_Per2=25\nFourAgents_Per3=25\n"
        "FourAgents_Per4=25\nFiveAgents_Per1=20\nFiveAgents_Per2=20\nFiveAgents_Per3=20\n"
        "FiveAgents_Per4=20\nFiveAgents_Per5=20\n";
    QCOMPARE(readFile(iniPath()), expected);
}

void TestSettings::saveRoundTrip()
{
    TSettings s(iniPath());
    s.LoadSettings();
    s.AgentsSeparator = QString::fromUtf8("\u20AC");
    s.AskForPercentages = true;
    s.clrTotalsRow = QStringLiteral("clgreen");
    // ColorToString writes $ and eight hex digits. The expected $0080FF40 puts blue first (0x80 =
    // 128), then green (0xFF), then red (0x40 = 64).
    s.clrAgentsRow = ColorToString(ColorValue::rgb(64, 255, 128));
    // 300 is stored as its low byte, 44, and written that way.
    s.setPercentage(2, 1, 300);
    s.setPercentage(5, 5, 255);
    s.SaveSettings();

    const QByteArray bytes = readFile(iniPath());
    QVERIFY(bytes.contains("AskForPercentages=1\n"));
    QVERIFY(bytes.contains("clrTotalsRow=clgreen\n"));
    QVERIFY(bytes.contains("clrAgentsRow=$0080FF40\n"));
    QVERIFY(bytes.contains("TwoAgents_Per1=44\n"));
    QVERIFY(bytes.contains("FiveAgents_Per5=255\n"));
    // E2 82 AC is the UTF-8 form of the U+20AC set above, so saves write UTF-8.
    QVERIFY(bytes.contains("AgentsSeparator=\xE2\x82\xAC\n"));

    // A second object reads the file back, checking that each written form parses to the same
    // value.
    TSettings t(iniPath());
    t.LoadSettings();
    QCOMPARE(t.AgentsSeparator, s.AgentsSeparator);
    QCOMPARE(t.AskForPercentages, true);
    QCOMPARE(t.clrTotalsRow, QStringLiteral("clgreen"));
    QCOMPARE(StringToColor(t.clrAgentsRow), ColorValue::rgb(64, 255, 128));
    QCOMPARE(t.TwoAgents_Per1, quint8(44));
    QCOMPARE(t.FiveAgents_Per5, quint8(255));
}

// A save rewrites only the keys it owns, in place and with their canonical spelling. Comments,
// other sections, unknown keys and blank lines stay where they were.
void TestSettings::saveKeepsOtherLinesAndPositions()
{
    const QByteArray before =
        "; my settings\n"
        "[Window]\n"
        "Left=10\n"
        "\n"
        "[Settings]\n"
        "TwoAgents_Per1=60\n"
        "Extra=keep me\n"
        "agentsseparator=|\n"
        "\n"
        "[Last]\n"
        "Key=Value\n";
    TSettings s = loadFrom(before);
    QCOMPARE(s.TwoAgents_Per1, quint8(60));
    QCOMPARE(s.AgentsSeparator, QStringLiteral("|"));
    s.TwoAgents_Per1 = 70;
    s.SaveSettings();

    // Splitting on LF leaves an empty last entry after the final break, hence the trailing ""
    // checked below.
    const QStringList lines = QString::fromUtf8(readFile(iniPath())).split(u'\n');
    QCOMPARE(lines.mid(0, 8), QStringList({"; my settings", "[Window]", "Left=10", "",
                                           "[Settings]", "TwoAgents_Per1=70", "Extra=keep me",
                                           "AgentsSeparator=|"}));
    // The other 18 keys follow at the end of the section, in table order.
    QStringList added;
    for (const QString &key : kKeysInOrder)
        if (key != "TwoAgents_Per1" && key != "AgentsSeparator")
            added << key;
    QStringList addedKeys;
    for (int i = 8; i < 8 + added.size(); ++i)
        addedKeys << lines[i].section(u'=', 0, 0);
    QCOMPARE(addedKeys, added);
    QCOMPARE(lines.mid(8 + added.size()), QStringList({"", "[Last]", "Key=Value", ""}));
}

void TestSettings::saveAddsMissingKeysToSection()
{
    // A file without the section gets it at the end, with all twenty keys.
    QVERIFY(writeFile(iniPath(), "[Other]\r\nA=1\r\n"));
    TSettings s(iniPath());
    s.LoadSettings();
    s.SaveSettings();
    const QStringList lines = QString::fromUtf8(readFile(iniPath())).split(QStringLiteral("\r\n"));
    // Two old lines, the new header, twenty keys and the empty entry after the final CR LF; new
    // lines use CR LF like the rest of this file.
    QCOMPARE(lines.size(), 2 + 1 + 20 + 1);  // line breaks of the file kept
    QCOMPARE(lines.mid(0, 3), QStringList({"[Other]", "A=1", "[Settings]"}));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(lines[3 + i].section(u'=', 0, 0), kKeysInOrder[i]);
}

// SaveSettings creates the missing parent folders, config/quorvane here, before writing.
void TestSettings::saveCreatesMissingFolder()
{
    const QString path = m_dir->filePath(QStringLiteral("config/quorvane/quorvane.ini"));
    TSettings s(path);
    s.LoadSettings();
    s.SaveSettings();
    QVERIFY(readFile(path).startsWith("[Settings]\nAgentsSeparator=&\n"));
}

// A folder sitting at the file's path makes the save throw a QvError whose message starts with the
// path; the folder itself is left as it is.
void TestSettings::saveFailsWhenPathIsFolder()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("quorvane.ini")));
    TSettings s(iniPath());
    s.LoadSettings();
    QCOMPARE(s.AgentsSeparator, QStringLiteral("&"));
    try {
        s.SaveSettings();
        QFAIL("no error raised");
    } catch (const QvError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1. ").arg(iniPath())), qPrintable(e.message()));
    }
    QVERIFY(QFileInfo(iniPath()).isDir());
}

// A path below a regular file cannot get its folders made. The save throws, and the blocking file
// keeps its single byte.
void TestSettings::saveFailsBelowRegularFile()
{
    const QString blocker = m_dir->filePath(QStringLiteral("plain"));
    QVERIFY(writeFile(blocker, "x"));
    const QString path = blocker + QStringLiteral("/sub/quorvane.ini");
    TSettings s(path);
    s.LoadSettings();
    try {
        s.SaveSettings();
        QFAIL("no error raised");
    } catch (const QvError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1. ").arg(path)), qPrintable(e.message()));
    }
    QCOMPARE(readFile(blocker), QByteArray("x"));
}

// A save that fails partway leaves the previous file exactly as it was and no extra file beside
// it; the Hidden filter would reveal any leftover.
void TestSettings::failedWriteKeepsOldFile()
{
    const QByteArray before = "[Settings]\nAgentsSeparator=|\n[Other]\nKey=" + QByteArray(100, 'v') + "\n";
    QVERIFY(writeFile(iniPath(), before));
    TSettings s(iniPath());
    s.LoadSettings();
    s.AgentsSeparator = QStringLiteral("+");
    {
        // The limit lasts only for this block. The save is expected to fail with File too large,
        // and the old file is checked after the limit has ended.
        const FileSizeLimit limit(64);  // the new file needs far more
        try {
            s.SaveSettings();
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1. File too large").arg(iniPath()));
        }
    }
    QCOMPARE(readFile(iniPath()), before);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quorvane.ini"});
}

// Bytes that are not valid UTF-8 are read as Windows-1252, so A7 becomes § and 80 becomes €.
void TestSettings::readsWindows1252File()
{
    const TSettings s = loadFrom("[Settings]\nAgentsSeparator=\xA7\x80\n");
    QCOMPARE(s.AgentsSeparator, QString::fromUtf8("\u00A7\u20AC"));
}

// Whatever the settings panel stores reads back the same after a save.
void TestSettings::valueSurvivesSaveAndReload_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");  // the separator's line as written
    // Leading or trailing blanks would be trimmed on load, so values that have them are written
    // inside quotes.
    QTest::newRow("one blank") << " " << QByteArray("AgentsSeparator=\" \"");
    QTest::newRow("blanks around &") << " & " << QByteArray("AgentsSeparator=\" & \"");
    QTest::newRow("blank after") << "& " << QByteArray("AgentsSeparator=\"& \"");
    QTest::newRow("tab before") << "\t/" << QByteArray("AgentsSeparator=\"\t/\"");
    // A trailing U+00A0 is quoted like any other blank.
    QTest::newRow("no-break space after") << QString::fromUtf8("+\u00A0") << QByteArray("AgentsSeparator=\"+\xC2\xA0\"");
    // A value that already starts and ends with a quote gets one more pair, since reading removes
    // exactly one pair.
    QTest::newRow("in quotes") << "\"x\"" << QByteArray("AgentsSeparator=\"\"x\"\"");
    QTest::newRow("two quotes") << "\"\"" << QByteArray("AgentsSeparator=\"\"\"\"");
    // A lone quote, or a quote in the middle, is written bare, because reading removes quotes only
    // as a pair at both ends.
    QTest::newRow("one quote") << "\"" << QByteArray("AgentsSeparator=\"");
    QTest::newRow("quote inside") << "a\"b" << QByteArray("AgentsSeparator=a\"b");
    QTest::newRow("plain") << "&" << QByteArray("AgentsSeparator=&");
    // A byte order mark inside the value is written as its UTF-8 bytes rather than dropped.
    QTest::newRow("byte order mark inside") << QStringLiteral("\uFEFF&") << QByteArray("AgentsSeparator=\xEF\xBB\xBF&");
    QTest::newRow("empty") << "" << QByteArray("AgentsSeparator=");
}

// The value goes into both a text key and a colour key. Only the separator's line is matched as
// text, while both are compared after reloading.
void TestSettings::valueSurvivesSaveAndReload()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    TSettings s(iniPath());
    s.LoadSettings();
    s.AgentsSeparator = value;
    s.clrTotalsRow = value;
    s.SaveSettings();
    const QList<QByteArray> lines = readFile(iniPath()).split('\n');
    // On failure, the whole file is printed as the message.
    QVERIFY2(lines.contains(line), readFile(iniPath()).constData());
    TSettings back(iniPath());
    back.LoadSettings();
    QCOMPARE(back.AgentsSeparator, value);
    QCOMPARE(back.clrTotalsRow, value);
}

// Files written before read as before; one pair of enclosing quotes goes.
void TestSettings::quotedValuesRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("separator");
    // Blanks outside the quotes are trimmed first, and then one enclosing pair is removed.
    QTest::newRow("blanks outside quotes go, inside stay") << QByteArray("AgentsSeparator=  \" & \"  ") << " & ";
    QTest::newRow("unquoted blanks go") << QByteArray("AgentsSeparator= & ") << "&";
    QTest::newRow("one pair only") << QByteArray("AgentsSeparator=\"\"&\"\"") << "\"&\"";
    QTest::newRow("quote at one end only") << QByteArray("AgentsSeparator=\"&") << "\"&";
    QTest::newRow("empty quotes") << QByteArray("AgentsSeparator=\"\"") << "";
}

void TestSettings::quotedValuesRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, separator);
    // The quoted percentage shows that quotes also come off numbers before they are parsed.
    const TSettings s = loadFrom("[Settings]\n" + line + "\nTwoAgents_Per1=\"60\"\n");
    QCOMPARE(s.AgentsSeparator, separator);
    QCOMPARE(int(s.TwoAgents_Per1), 60);
}

// A value with a line break would write lines of its own (a second key, a
// new section): refused, the file stays as it was.
void TestSettings::lineBreakRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("holds");
    const QString lineBreak = QStringLiteral("a line break");
    QTest::newRow("LF and a key") << "&\nTwoAgents_Per1=90" << lineBreak;
    QTest::newRow("CR LF and a section") << "/\r\n[Other]" << lineBreak;
    QTest::newRow("CR alone") << "+\r" << lineBreak;
    QTest::newRow("LF alone") << "\n" << lineBreak;
    // A key line holding a zero byte would read back as absent.
    QTest::newRow("zero character") << "&" + QString(QChar(0)) << QStringLiteral("a zero byte");
}

void TestSettings::lineBreakRefused()
{
    QFETCH(QString, value);
    QFETCH(QString, holds);
    // The file as it stands before the save; a refused save must leave these exact bytes.
    const QByteArray before = "[Settings]\nAgentsSeparator=&\nTwoAgents_Per1=50\n";
    QVERIFY(writeFile(iniPath(), before));
    TSettings s(iniPath());
    s.LoadSettings();
    s.AgentsSeparator = value;
    try {
        s.SaveSettings();
        QFAIL("no error raised");
    } catch (const QvError &e) {
        // The message names the key and what it holds, either a line break or a zero byte.
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1. The value of AgentsSeparator holds %2")
                                  .arg(iniPath(), holds));
    }
    QCOMPARE(readFile(iniPath()), before);
}

// Lines the save does not change keep their bytes: other sections and keys,
// comments, Windows-1252 text, the byte order mark, each line's own break.
void TestSettings::otherLinesKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Every key missing from these rows' [Settings] section, in table order, as a save appends
    // them.
    const QByteArray rest = "AskForPercentages=0\nclrAgentsColumn=clWhite\nclrAgentsRow=clWhite\n"
                            "clrHighlightedSplitRows=clRed\nclrTotalsRow=clGreen\nTwoAgents_Per1=50\n"
                            "TwoAgents_Per2=50\nThreeAgents_Per1=33\nThreeAgents_Per2=33\nThreeAgents_Per3=33\n"
                            "FourAgents_Per1=25\nFourAgents_Per2=25\nFourAgents_Per3=25\nFourAgents_Per4=25\n"
                            "FiveAgents_Per1=20\nFiveAgents_Per2=20\nFiveAgents_Per3=20\nFiveAgents_Per4=20\n"
                            "FiveAgents_Per5=20\n";
    // C9 and 80 are not UTF-8; that line is copied through as raw bytes.
    QTest::newRow("Windows-1252 line in another section")
        << QByteArray("[Other]\nName=\xC9mile \x80\n[Settings]\nAgentsSeparator=&\n")
        << QByteArray("[Other]\nName=\xC9mile \x80\n[Settings]\nAgentsSeparator=/\n") + rest;
    // The byte order mark and the CR LF breaks are kept, and the appended keys take CR LF.
    QTest::newRow("UTF-8 byte order mark and CR LF")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nAgentsSeparator=&\r\n; note\r\n")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nAgentsSeparator=/\r\n; note\r\n") + QByteArray(rest).replace("\n", "\r\n");
    // The rewritten key keeps its own LF and loses its extra spaces. The unterminated last line
    // gets CR LF, as do the appended keys, while x = 1 keeps its spacing.
    QTest::newRow("mixed breaks, last line without one")
        << QByteArray("[A]\r\nx = 1 \n[Settings]\r\nagentsseparator = & \nTail=\xE9")
        << QByteArray("[A]\r\nx = 1 \n[Settings]\r\nAgentsSeparator=/\nTail=\xE9\r\n") + QByteArray(rest).replace("\n", "\r\n");
    // A zero byte outside the keys being written is copied through; 46 is the full length.
    QTest::newRow("zero byte in another section")
        << QByteArray("[Other]\nName=a\0b\n[Settings]\nAgentsSeparator=&\n", 46)
        << QByteArray("[Other]\nName=a\0b\n[Settings]\nAgentsSeparator=/\n", 46) + rest;
    // A key line holding a zero byte is rewritten whole, so &\0junk is gone.
    QTest::newRow("key line with a zero byte replaced")
        << QByteArray("[Settings]\nAgentsSeparator=&\0junk\nTail=1\n", 41)
        << QByteArray("[Settings]\nAgentsSeparator=/\nTail=1\n") + rest;
}

void TestSettings::otherLinesKeptByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(writeFile(iniPath(), before));
    TSettings s(iniPath());
    s.LoadSettings();
    s.AgentsSeparator = QStringLiteral("/");
    s.SaveSettings();
    QCOMPARE(readFile(iniPath()), after);
}

void TestSettings::percentageAccessors_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("p");
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("kept");
    // stored is a 32-bit value and kept is its low byte, for example -1 gives 255 and 256 gives 0.
    QTest::newRow("2/1") << 2 << 1 << 300 << 44;
    QTest::newRow("3/3") << 3 << 3 << 256 << 0;
    QTest::newRow("4/2") << 4 << 2 << -1 << 255;
    QTest::newRow("5/5") << 5 << 5 << 40 << 40;
}

void TestSettings::percentageAccessors()
{
    QFETCH(int, n);
    QFETCH(int, p);
    QFETCH(qint32, stored);
    QFETCH(int, kept);
    // Default-constructed with every field zero, which lets nonZero count just the one field that
    // was set.
    TSettings s;
    s.setPercentage(n, p, stored);
    QCOMPARE(int(s.percentage(n, p)), kept);
    // Only that field changed.
    int nonZero = 0;
    for (int m = 2; m <= 5; ++m)
        for (int q = 1; q <= m; ++q)
            nonZero += s.percentage(m, q) != 0;
    // A kept value of 0 leaves no field non-zero.
    QCOMPARE(nonZero, kept != 0 ? 1 : 0);
    // Places outside the table are ignored and read as 0.
    s.setPercentage(2, 3, 9);
    s.setPercentage(6, 1, 9);
    s.setPercentage(3, 0, 9);
    QCOMPARE(s.percentage(2, 3), quint8(0));
    QCOMPARE(s.percentage(6, 1), quint8(0));
    QCOMPARE(s.percentage(3, 0), quint8(0));
    QCOMPARE(s.percentage(1, 1), quint8(0));
}

void TestSettings::defaultPath()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Without an argument, the result in this test run is the file beside the test executable.
    QCOMPARE(TSettings::DefaultPath(), QDir(exeDir).filePath(QStringLiteral("quorvane.ini")));

    // A folder that cannot be written falls back to the configuration folder.
    const QString missing = m_dir->filePath(QStringLiteral("no-such-folder"));
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // Points XDG_CONFIG_HOME into the temporary folder so that the fallback path is known in
    // advance.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("cfg")).toUtf8());
    QCOMPARE(TSettings::DefaultPath(missing), m_dir->filePath(QStringLiteral("cfg/quorvane/quorvane.ini")));
    qunsetenv("XDG_CONFIG_HOME");
    // When the variable is unset, the fallback is .config under the home folder.
    QCOMPARE(TSettings::DefaultPath(missing), QDir::homePath() + QStringLiteral("/.config/quorvane/quorvane.ini"));
    // Restores the caller's environment; if the variable was unset before, it stays unset from the
    // qunsetenv above.
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
}

// The file beside the program is used only where nobody else can put or
// redirect it; reading and writing follow the same choice.
void TestSettings::safeSettingsFolder_data()
{
    QTest::addColumn<int>("mode");          // of the program's folder
    QTest::addColumn<int>("folderOwner");   // -1: the current user
    QTest::addColumn<QString>("link");      // "", "own", "foreign", "dangling"
    QTest::addColumn<bool>("beside");
    // Modes are octal permissions given to the program's folder.
    QTest::newRow("own folder 0755") << 0755 << -1 << "" << true;
    QTest::newRow("own folder 0700") << 0700 << -1 << "" << true;
    QTest::newRow("group may write") << 0775 << -1 << "" << false;
    QTest::newRow("others may write") << 0757 << -1 << "" << false;
    // 01777 adds the sticky bit, yet a folder that anyone may write still does not qualify.
    QTest::newRow("sticky, everyone may write") << 01777 << -1 << "" << false;
    QTest::newRow("folder of another user") << 0755 << 12345 << "" << false;
    QTest::newRow("own link") << 0755 << -1 << "own" << true;
    QTest::newRow("link of another user") << 0755 << -1 << "foreign" << false;
    // A dangling link owned by the current user still keeps the file beside the program.
    QTest::newRow("own dangling link") << 0755 << -1 << "dangling" << true;
}

void TestSettings::safeSettingsFolder()
{
    QFETCH(int, mode);
    QFETCH(int, folderOwner);
    QFETCH(QString, link);
    QFETCH(bool, beside);
    // chown and lchown to another user need root, so those rows are skipped otherwise.
    if ((folderOwner >= 0 || link == u"foreign") && ::geteuid() != 0)
        QSKIP("giving files to another user needs root");
    const QString exeDir = m_dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(exeDir));
    const QByteArray exeDirName = QFile::encodeName(exeDir);
    const QString file = QDir(exeDir).filePath(QStringLiteral("quorvane.ini"));
    const QByteArray fileName = QFile::encodeName(file);
    const QString target = m_dir->filePath(QStringLiteral("target.ini"));
    QVERIFY(writeFile(target, "[Settings]\nAgentsSeparator=/\n"));
    if (link == u"own" || link == u"foreign")
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), fileName.constData()), 0);
    if (link == u"dangling")
        QCOMPARE(::symlink(QFile::encodeName(m_dir->filePath(QStringLiteral("gone/x.ini"))).constData(),
                           fileName.constData()), 0);
    if (link == u"foreign")
        QCOMPARE(::lchown(fileName.constData(), 12345, 12345), 0);
    if (folderOwner >= 0)
        QCOMPARE(::chown(exeDirName.constData(), uid_t(folderOwner), gid_t(folderOwner)), 0);
    // chmod comes last so that the steps above can still create the link inside the folder.
    QCOMPARE(::chmod(exeDirName.constData(), mode_t(mode)), 0);

    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("cfg")).toUtf8());
    const QString chosen = TSettings::DefaultPath(exeDir);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // The chmod after this restores write permission so that QTemporaryDir can delete bin.
    QCOMPARE(chosen, beside ? file : m_dir->filePath(QStringLiteral("cfg/quorvane/quorvane.ini")));
    ::chmod(exeDirName.constData(), 0700);  // lets the temporary folder go
}

// A link to a settings file that is not there reads as a missing file
// (every default) and saving writes a file in the link's place, so closing
// the window never gets stuck on it.
void TestSettings::danglingLinkIsMissingFile()
{
    const QString target = m_dir->filePath(QStringLiteral("gone/quorvane.ini"));
    // The link points into a folder that does not exist.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(iniPath()).constData()), 0);
    TSettings s(iniPath());
    s.LoadSettings();
    QCOMPARE(s.AgentsSeparator, QStringLiteral("&"));
    QCOMPARE(int(s.TwoAgents_Per1), 50);
    s.AgentsSeparator = QStringLiteral("/");
    try {
        s.SaveSettings();
    } catch (const QvError &e) {
        QFAIL(qPrintable(e.message()));
    }
    // The save replaced the link with a regular file, and the missing target was not created.
    QVERIFY(!QFileInfo(iniPath()).isSymLink());
    QVERIFY(!QFile::exists(target));
    TSettings back(iniPath());
    back.LoadSettings();
    QCOMPARE(back.AgentsSeparator, QStringLiteral("/"));
}

void TestSettings::defaultPathOfInstalledProgram_data()
{
    // The executable's folder: the install folder as configured, written
    // otherwise, reached through a link, or any other writable folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("beside");

    // Every spelling of the install folder leads to the fallback, even when that folder is
    // writable.
    QTest::newRow("install folder") << "install" << false;
    QTest::newRow("install folder, trailing slash") << "install/" << false;
    QTest::newRow("install folder, dot segment") << "install/." << false;
    QTest::newRow("link to the install folder") << "link" << false;
    QTest::newRow("build or unpacked folder") << "other" << true;
}

void TestSettings::defaultPathOfInstalledProgram()
{
    QFETCH(QString, folder);
    QFETCH(bool, beside);
    // The install folder must be writable here, or the fallback would be
    // taken for that reason alone (as it is for every user but root).
    const QString installDir = QStringLiteral(QUORVANE_INSTALL_BINDIR);
    // Rows that expect the fallback need a writable install folder; otherwise the test could not
    // tell the two reasons for the fallback apart.
    if (!beside && !(QFileInfo(installDir).isDir() && QFileInfo(installDir).isWritable()))
        QSKIP("the install folder does not exist or is not writable here");

    QString exeDir;
    if (folder == QLatin1String("link")) {
        exeDir = m_dir->filePath(QStringLiteral("bin-link"));
        // QFile::link makes a symbolic link here, so exeDir resolves to the install folder.
        QVERIFY(QFile::link(installDir, exeDir));
    } else if (folder == QLatin1String("other")) {
        exeDir = m_dir->filePath(QStringLiteral("bin"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("bin")));
    } else {
        // Removes "install" from the row, leaving "", "/" or "/." to append to the install folder.
        exeDir = installDir + folder.mid(int(qstrlen("install")));
    }

    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("cfg")).toUtf8());
    const QString path = TSettings::DefaultPath(exeDir);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");

    QCOMPARE(path, beside ? QDir(exeDir).filePath(QStringLiteral("quorvane.ini"))
                          : m_dir->filePath(QStringLiteral("cfg/quorvane/quorvane.ini")));
}

void TestSettings::decimalMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mark");
    // Only . or , is kept, after trimming. Anything else, as well as an absent or empty value,
    // gives empty text, which the row names call the system's mark.
    QTest::newRow("absent") << QByteArray("[Settings]\nAgentsSeparator=&\n") << "";
    QTest::newRow("empty") << QByteArray("[Settings]\nDecimalMark=\n") << "";
    QTest::newRow("point") << QByteArray("[Settings]\nDecimalMark=.\n") << ".";
    QTest::newRow("comma") << QByteArray("[Settings]\ndecimalmark=,\n") << ",";
    QTest::newRow("blanks around") << QByteArray("[Settings]\nDecimalMark= , \n") << ",";
    QTest::newRow("unknown mark: the system's") << QByteArray("[Settings]\nDecimalMark=;\n") << "";
    QTest::newRow("two marks: the system's") << QByteArray("[Settings]\nDecimalMark=.,\n") << "";
}

void TestSettings::decimalMark()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, mark);
    QCOMPARE(loadFrom(content).DecimalMark, mark);
}

// The key is written when it is set or already in the file; a file without
// it stays without it, and other keys stay as they were.
void TestSettings::decimalMarkSaved_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mark");
    // line is the DecimalMark line expected after the save; empty means no such line at all.
    QTest::addColumn<QString>("line");    // the key's line after saving; empty: none
    QTest::newRow("no file, no mark") << QByteArray() << "" << "";
    QTest::newRow("no file, comma") << QByteArray() << "," << "DecimalMark=,";
    QTest::newRow("kept in place") << QByteArray("[Settings]\nDecimalMark=.\nNewKey=1\n") << "." << "DecimalMark=.";
    // Clearing a mark that is already in the file writes DecimalMark= in place rather than
    // removing the line.
    QTest::newRow("cleared, stays as a key") << QByteArray("[Settings]\nDecimalMark=.\nNewKey=1\n") << "" << "DecimalMark=";
}

void TestSettings::decimalMarkSaved()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, mark);
    QFETCH(QString, line);
    if (!content.isEmpty())
        QVERIFY(writeFile(iniPath(), content));
    TSettings s(iniPath());
    s.LoadSettings();
    s.DecimalMark = mark;
    s.SaveSettings();
    const QString text = QString::fromUtf8(readFile(iniPath()));
    const QStringList lines = text.split(u'\n');
    QStringList markLines;
    for (const QString &l : lines)
        if (l.startsWith(QStringLiteral("DecimalMark")))
            markLines << l;
    QCOMPARE(markLines, line.isEmpty() ? QStringList() : QStringList{line});
    if (!content.isEmpty()) {
        // An existing key is rewritten on its own line, still ahead of NewKey.
        QCOMPARE(lines.mid(0, 3), (QStringList{"[Settings]", line, "NewKey=1"}));
    } else {
        // The header, twenty keys, the optional mark line and the empty entry after the final LF.
        QCOMPARE(lines.size(), 1 + kKeysInOrder.size() + (line.isEmpty() ? 0 : 1) + 1);
    }
    TSettings back(iniPath());
    back.LoadSettings();
    QCOMPARE(back.DecimalMark, mark);
}

// Creates a QCoreApplication without a GUI, which applicationDirPath in defaultPath needs, and
// then runs every slot.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
