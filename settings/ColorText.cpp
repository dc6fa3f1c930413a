/*
 * Converts colour values to and from text. A fixed table pairs 52 names with values. StringToColor
 * tries the names first, ignoring A-Z case, and falls back to the integer rule of ReadInteger
 * through StrToInt. ColorToString takes the first table entry whose value matches, and otherwise
 * writes "$" and eight upper-case hex digits. ReadInteger accepts decimal and hex forms within the
 * signed 32-bit range and returns nullopt for anything else.
 */
#include "settings/ColorText.h"

#include "common/Error.h"
#include "common/FoldAZ.h"

#include <iterator>

namespace {

struct NamedColor
{
    const char *name;
    qint32 value;
};

using namespace ColorValue;

// Both lookups search this table in order. rgb puts red in the low byte, so clRed is 0x0000FF.
const NamedColor kColors[] = {
    {"clBlack", rgb(0, 0, 0)},
    {"clMaroon", rgb(128, 0, 0)},
    {"clGreen", rgb(0, 128, 0)},
    {"clOlive", rgb(128, 128, 0)},
    {"clNavy", rgb(0, 0, 128)},
    {"clPurple", rgb(128, 0, 128)},
    {"clTeal", rgb(0, 128, 128)},
    {"clGray", rgb(128, 128, 128)},
    {"clSilver", rgb(192, 192, 192)},
    {"clRed", rgb(255, 0, 0)},
    {"clLime", rgb(0, 255, 0)},
    {"clYellow", rgb(255, 255, 0)},
    {"clBlue", rgb(0, 0, 255)},
    {"clFuchsia", rgb(255, 0, 255)},
    {"clAqua", rgb(0, 255, 255)},
    {"clWhite", rgb(255, 255, 255)},
    {"clMoneyGreen", rgb(192, 220, 192)},
    {"clSkyBlue", rgb(166, 202, 240)},
    {"clCream", rgb(255, 251, 240)},
    {"clMedGray", rgb(160, 160, 164)},
    {"clNone", None},
    {"clDefault", Default},
    {"clScrollBar", system(0)},
    {"clBackground", system(1)},
    {"clActiveCaption", system(2)},
    {"clInactiveCaption", system(3)},
    {"clMenu", system(4)},
    {"clWindow", system(5)},
    {"clWindowFrame", system(6)},
    {"clMenuText", system(7)},
    {"clWindowText", system(8)},
    {"clCaptionText", system(9)},
    {"clActiveBorder", system(10)},
    {"clInactiveBorder", system(11)},
    {"clAppWorkSpace", system(12)},
    {"clHighlight", system(13)},
    {"clHighlightText", system(14)},
    {"clBtnFace", system(15)},
    {"clBtnShadow", system(16)},
    {"clGrayText", system(17)},
    {"clBtnText", system(18)},
    {"clInactiveCaptionText", system(19)},
    {"clBtnHighlight", system(20)},
    {"cl3DDkShadow", system(21)},
    {"cl3DLight", system(22)},
    {"clInfoText", system(23)},
    {"clInfoBk", system(24)},
    {"clHotLight", system(26)},
    {"clGradientActiveCaption", system(27)},
    {"clGradientInactiveCaption", system(28)},
    {"clMenuHighlight", system(29)},
    {"clMenuBar", system(30)},
};
// Ties the table to 52 entries: adding or removing one fails the build until this count is
// changed.
static_assert(std::size(kColors) == 52);

inline int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> ReadInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, and only before the number; a trailing space makes the text no
    // number.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return std::nullopt;

    bool hex = false;
    // "$FF", "xFF" and "0xFF" all give 255. A lone "0" is decimal, since "0x" needs a second
    // character.
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    if (hex) {
        quint32 value = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i].unicode());
            if (d < 0)
                return std::nullopt;
            // Leading zeros are not counted: "$000000001" is 1, but nine significant digits, as in
            // "$100000000", are refused.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = (value << 4) | quint32(d);
        }
        // A minus wraps in 32 bits: "-$1" becomes 0xFFFFFFFF, which reads as -1.
        if (negative)
            value = 0u - value;
        return qint32(value);
    }

    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stops before the 64-bit sum can grow further. 2147483648 still passes here so that
        // "-2147483648" can reach the range check.
        if (value > qint64(2147483648LL))
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // "2147483648" without a minus is refused here, while "-2147483648" gives the lowest qint32.
    if (value > qint64(2147483647) || value < qint64(-2147483647 - 1))
        return std::nullopt;
    return qint32(value);
}

qint32 StrToInt(const QString &text)
{
    if (const auto v = ReadInteger(text))
        return *v;
    throw QvError(QvText::notAnInteger(text));
}

qint32 StringToColor(const QString &text)
{
    for (const NamedColor &c : kColors) {
        if (EqualsFoldedAZ(text, QLatin1StringView(c.name)))
            return c.value;
    }
    return StrToInt(text);
}

QString ColorToString(qint32 color)
{
    for (const NamedColor &c : kColors) {
        if (c.value == color)
            return QString::fromLatin1(c.name);
    }
    // The unsigned view prints a negative value as its 32-bit pattern: system(99), which has no
    // name, gives "$FF000063".
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}
