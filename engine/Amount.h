#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Number rules for amount texts. Amounts are read and written with the
// separators of one locale (NumberFormat).

struct NumberFormat
{
    QString decimal = QStringLiteral(".");
    QString thousands = QStringLiteral(",");

    // The separators of the program's locale (QLocale::system()), unless a
    // test pinned another with setOverride().
    static NumberFormat system();
    static void setOverride(const std::optional<NumberFormat> &format);
    // The format a decimal mark chooses: "." point decimal and comma
    // thousands, "," comma decimal and point thousands; an empty mark (or any
    // other text) the system's format.
    static NumberFormat forMark(QStringView mark);
    // True for the marks forMark() knows: empty, "." and ",".
    static bool isKnownMark(QStringView mark);

    // "amounts are read with '.' as decimal and ',' as thousands separator"
    QString hint() const;
};

// Characters that count as the thousands separator where the format's
// separator is a blank: the space and the no-break spaces U+00A0, U+2007,
// U+202F.
bool IsSpaceSeparator(QChar c);

enum class AmountStatus { Ok, Invalid, OutOfRange };
struct AmountReading
{
    AmountStatus status = AmountStatus::Invalid;
    long double value = 0;
};

// Optional spaces, optional sign, digits with at most one decimal separator,
// optional exponent (E/e, optional sign, digits), optional spaces. The value
// is the text's exact value rounded once to extended precision, however many
// digits and however large the exponent. A value beyond the range of a double
// (above the largest double as 15 digits write it, or not zero but too small
// to be told from zero) is OutOfRange.
AmountReading ReadAmount(QStringView text, QStringView decimal);
// The value when the text is an amount within range, else nullopt.
std::optional<long double> TryParseAmount(QStringView text, QStringView decimal);
// As above; throws QvError "'%s' is not a valid floating point value" or
// "'%s' is out of range".
long double ParseAmount(QStringView text, QStringView decimal);

// Removes the thousands separators of an amount text when they stand where
// they group: only in the integer part, each between groups of exactly three
// digits (1,250.00 and 1,234,567; not first, not last, not after the decimal
// separator). Otherwise the text is returned unchanged, and reading it then
// fails. A blank separator (see IsSpaceSeparator) accepts every blank.
QString RemoveThousandSeparators(QStringView amount, QStringView thousands);

// "the Grand Total of column 'A' is out of range": a column sum beyond the
// range of a double (the import puts "Line N: " before it, the totals
// capitalise it).
QString GrandTotalOutOfRange(const QString &column);

// x / f rounded half-even to a whole m, result m * f, where f is the double
// nearest 10^-decimals (decimals 1 or 2).
double RoundToDecimals(double x, int decimals);

// 15 significant digits; fixed notation for 1e-4 <= |v| < 1e15, else
// scientific ("1E-5", "1.5E20"); no trailing zeros; no thousands separators.
QString FormatAmount(double v, QStringView decimal);

// The running sum of a column as the totals form it: the extended sum,
// rounded to double after each cell.
inline double AddToColumnSum(double sum, long double value)
{
    return static_cast<double>(static_cast<long double>(sum) + value);
}
