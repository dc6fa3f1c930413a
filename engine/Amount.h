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
};

// Optional spaces, optional sign, digits with at most one decimal separator,
// optional exponent (E/e, optional sign, digits), optional spaces. The value
// in extended precision; nullopt when the text is not an amount.
std::optional<long double> TryParseAmount(QStringView text, QStringView decimal);
// As above; throws QvError "'%s' is not a valid floating point value".
long double ParseAmount(QStringView text, QStringView decimal);

// x / f rounded half-even to a whole m, result m * f, where f is the double
// nearest 10^-decimals (decimals 1 or 2).
double RoundToDecimals(double x, int decimals);

// 15 significant digits; fixed notation for 1e-4 <= |v| < 1e15, else
// scientific ("1E-5", "1.5E20"); no trailing zeros; no thousands separators.
QString FormatAmount(double v, QStringView decimal);
