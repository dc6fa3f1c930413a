/*
 * Tests the text conversions of colour settings. ReadInteger turns decimal or hex text into an
 * optional 32-bit value. StrToInt and StringToColor raise QvError on bad text. StringToColor
 * accepts colour names, matched without regard to A-Z case, or any integer text. ColorToString
 * gives the name back, or "$" and eight hex digits. The data slots feed rows to the same-named
 * test slots, and several tests check both directions, so each text and value must convert back to
 * itself.
 */
#include "common/Error.h"
#include "settings/ColorText.h"

#include <QtTest>

// Each test slot has a _data slot of the same name that supplies its rows.
class TestColorText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readInteger_data();
    void readInteger();
    void strToIntRaises();
    void names_data();
    void names();
    void stringToColor_data();
    void stringToColor();
    void stringToColorRaises_data();
    void stringToColorRaises();
    void colorToString_data();
    void colorToString();
};

// A decimal number may have leading spaces but no tab and no trailing blank, and at most one sign
// directly before the digits. It must stay within the qint32 range. Hex may be marked by "$", "0x"
// or "x", in either case.
void TestColorText::readInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<qint32>("value");

    QTest::newRow("decimal") << "50" << true << 50;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("leading spaces") << "   12" << true << 12;
    QTest::newRow("plus") << "+12" << true << 12;
    QTest::newRow("minus") << "-1" << true << -1;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int before negation.
    QTest::newRow("min") << "-2147483648" << true << qint32(-2147483647 - 1);
    QTest::newRow("over max") << "2147483648" << false << 0;
    QTest::newRow("under min") << "-2147483649" << false << 0;
    QTest::newRow("huge") << "99999999999999999999" << false << 0;
    QTest::newRow("dollar hex") << "$FF" << true << 255;
    QTest::newRow("lower hex") << "$ff" << true << 255;
    QTest::newRow("0x") << "0x32" << true << 50;
    QTest::newRow("0X") << "0X32" << true << 50;
    QTest::newRow("x") << "x10" << true << 16;
    QTest::newRow("X") << "X10" << true << 16;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    // Eight hex digits fill all 32 bits, so FFFFFFFF reads as the two's-complement value -1.
    QTest::newRow("8 hex digits") << "$FFFFFFFF" << true << -1;
    // Leading zeros do not count toward the eight-digit limit, while a ninth significant digit
    // fails.
    QTest::newRow("leading zero hex digits") << "$000000000001" << true << 1;
    QTest::newRow("9 hex digits") << "$100000000" << false << 0;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("prefix only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    QTest::newRow("trailing blank") << "50 " << false << 0;
    QTest::newRow("percent") << "50%" << false << 0;
    QTest::newRow("word") << "abc" << false << 0;
    QTest::newRow("bad hex digit") << "$FG" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("space after sign") << "- 1" << false << 0;
    QTest::newRow("leading tab") << "\t1" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    // Only ASCII digits count. The Arabic-Indic digit one is rejected.
    QTest::newRow("arabic digit") << QString::fromUtf8("\u0661") << false << 0;
}

void TestColorText::readInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(qint32, value);
    const auto result = ReadInteger(text);
    QCOMPARE(result.has_value(), isNumber);
    // The value is compared only for accepted texts, since a rejected text has no value.
    if (isNumber)
        QCOMPARE(*result, value);
}

// StrToInt returns the value on success ($20 is 32) and throws QvError on failure, naming the text
// in quotes.
void TestColorText::strToIntRaises()
{
    QCOMPARE(StrToInt(QStringLiteral("$20")), 32);
    try {
        StrToInt(QStringLiteral("12a"));
        QFAIL("no error raised");
    } catch (const QvError &e) {
        QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
}

// Fixed colours are given as rgb() values. Scheme colours are 0xFF000000 ORed with their index,
// and index 25 is absent from the list.
void TestColorText::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("value");

    auto rgb = [](int r, int g, int b) { return ColorValue::rgb(r, g, b); };
    const struct { const char *name; qint32 value; } fixed[] = {
        {"clBlack", rgb(0, 0, 0)},          {"clRed", rgb(255, 0, 0)},
        {"clMaroon", rgb(128, 0, 0)},       {"clLime", rgb(0, 255, 0)},
        {"clGreen", rgb(0, 128, 0)},        {"clYellow", rgb(255, 255, 0)},
        {"clOlive", rgb(128, 128, 0)},      {"clBlue", rgb(0, 0, 255)},
        {"clNavy", rgb(0, 0, 128)},         {"clFuchsia", rgb(255, 0, 255)},
        {"clPurple", rgb(128, 0, 128)},     {"clAqua", rgb(0, 255, 255)},
        {"clTeal", rgb(0, 128, 128)},       {"clWhite", rgb(255, 255, 255)},
        {"clGray", rgb(128, 128, 128)},     {"clMoneyGreen", rgb(192, 220, 192)},
        {"clSilver", rgb(192, 192, 192)},   {"clSkyBlue", rgb(166, 202, 240)},
        {"clMedGray", rgb(160, 160, 164)},  {"clCream", rgb(255, 251, 240)},
        {"clNone", 0x1FFFFFFF},             {"clDefault", 0x20000000},
    };
    for (const auto &c : fixed)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.value;

    const struct { const char *name; int index; } scheme[] = {
        {"clScrollBar", 0}, {"clBackground", 1}, {"clActiveCaption", 2},
        {"clInactiveCaption", 3}, {"clMenu", 4}, {"clWindow", 5}, {"clWindowFrame", 6},
        {"clMenuText", 7}, {"clWindowText", 8}, {"clCaptionText", 9}, {"clActiveBorder", 10},
        {"clInactiveBorder", 11}, {"clAppWorkSpace", 12}, {"clHighlight", 13},
        {"clHighlightText", 14}, {"clBtnFace", 15}, {"clBtnShadow", 16}, {"clGrayText", 17},
        {"clBtnText", 18}, {"clInactiveCaptionText", 19}, {"clBtnHighlight", 20},
        {"cl3DDkShadow", 21}, {"cl3DLight", 22}, {"clInfoText", 23}, {"clInfoBk", 24},
        {"clHotLight", 26}, {"clGradientActiveCaption", 27}, {"clGradientInactiveCaption", 28},
        {"clMenuHighlight", 29}, {"clMenuBar", 30},
    };
    for (const auto &c : scheme)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << qint32(0xFF000000u | quint32(c.index));
}

// Every name converts to its value, in any A-Z case, and back to its own spelling.
void TestColorText::names()
{
    QFETCH(QString, name);
    QFETCH(qint32, value);
    QCOMPARE(StringToColor(name), value);
    QCOMPARE(StringToColor(name.toLower()), value);
    QCOMPARE(StringToColor(name.toUpper()), value);
    // ColorToString must give the exact mixed-case spelling, not the lower- or upper-case form.
    QCOMPARE(ColorToString(value), name);
}

// "$0080FF40" shows the byte order: the low byte 0x40 is red 64, then 0xFF is green 255, then 0x80
// is blue 128. So "0xFF0000" is pure blue.
void TestColorText::stringToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("lower-case name") << "clgreen" << ColorValue::rgb(0, 128, 0);
    QTest::newRow("custom colour text") << "$0080FF40" << ColorValue::rgb(64, 255, 128);
    QTest::newRow("decimal") << "255" << ColorValue::rgb(255, 0, 0);
    QTest::newRow("0x") << "0xFF0000" << ColorValue::rgb(0, 0, 255);
    // -16777201 is 0xFF00000F as 32 bits, the scheme value for index 15.
    QTest::newRow("negative") << "-16777201" << ColorValue::system(15);
}

void TestColorText::stringToColor()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(StringToColor(text), value);
}

void TestColorText::stringToColorRaises_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("pink") << "pink";
    QTest::newRow("empty") << "";
    // Texts are not trimmed, so a trailing blank stops the name from matching.
    QTest::newRow("name with blank") << "clRed ";
    // Only A to Z fold: the Kelvin sign is no K.
    QTest::newRow("kelvin sign") << QString::fromUtf8("clBlac\u212A");
    // The dotless i upper-cases to "I", yet it still does not match "clWhite".
    QTest::newRow("dotless i") << QString::fromUtf8("clWh\u0131te");
}

// A text that is no name is reported with the integer message, quoting the text as given.
void TestColorText::stringToColorRaises()
{
    QFETCH(QString, text);
    try {
        StringToColor(text);
        QFAIL("no error raised");
    } catch (const QvError &e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// A value with no name prints as "$" and eight upper-case hex digits, zero-padded. Index 25 has no
// name, so it prints as hex.
void TestColorText::colorToString_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("custom") << ColorValue::rgb(64, 255, 128) << "$0080FF40";
    QTest::newRow("small") << qint32(1) << "$00000001";
    QTest::newRow("all bits") << qint32(-1) << "$FFFFFFFF";
    QTest::newRow("unnamed scheme index 25") << ColorValue::system(25) << "$FF000019";
    QTest::newRow("hex letters upper") << qint32(0x00ABCDEF) << "$00ABCDEF";
}

void TestColorText::colorToString()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);
    QCOMPARE(ColorToString(value), text);
    // Converting back must give the same value, so each printed hex text is a valid input.
    QCOMPARE(StringToColor(text), value);
}

QTEST_GUILESS_MAIN(TestColorText)
#include "tst_colortext.moc"
