#include "engine/Amount.h"
#include "engine/Error.h"

#include <QLocale>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

std::optional<NumberFormat> &overrideFormat()
{
    static std::optional<NumberFormat> format;
    return format;
}

// Powers of ten that are exact in the 64-bit significand of long double.
const long double *exactPowers()
{
    static const auto table = [] {
        static long double p[28];
        p[0] = 1.0L;
        for (int i = 1; i < 28; ++i)
            p[i] = p[i - 1] * 10.0L;
        return p;
    }();
    return table;
}

long double parseSlow(const char *text)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtold_l(text, nullptr, c);
}

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

NumberFormat NumberFormat::system()
{
    if (overrideFormat())
        return *overrideFormat();
    const QLocale locale = QLocale::system();
    NumberFormat f;
    f.decimal = locale.decimalPoint();
    f.thousands = locale.groupSeparator();
    if (f.decimal.isEmpty())
        f.decimal = QStringLiteral(".");
    return f;
}

void NumberFormat::setOverride(const std::optional<NumberFormat> &format)
{
    overrideFormat() = format;
}

std::optional<long double> TryParseAmount(QStringView text, QStringView decimal)
{
    // Syntax check and a plain ASCII copy ("-123.45e6") at the same time.
    char buf[96];
    int len = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint64_t mantissa = 0;
    int significant = 0;       // digits taken into mantissa
    int exponentShift = 0;     // decimal exponent correction
    bool exact = true;
    int digits = 0;
    bool point = false;
    if (negative)
        buf[len++] = '-';
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c)) {
            ++digits;
            if (len < 80)
                buf[len++] = char(c);
            else
                return std::nullopt;  // absurdly long amount
            const int d = c - u'0';
            if (significant == 0 && d == 0) {
                if (point)
                    --exponentShift;
                continue;
            }
            if (significant < 19) {
                mantissa = mantissa * 10 + std::uint64_t(d);
                ++significant;
                if (point)
                    --exponentShift;
            } else {
                if (d != 0)
                    exact = false;
                if (!point)
                    ++exponentShift;
            }
            continue;
        }
        if (!point && !decimal.isEmpty() && text.mid(i).startsWith(decimal)) {
            point = true;
            if (len < 80)
                buf[len++] = '.';
            i += decimal.size() - 1;
            continue;
        }
        break;
    }
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        int expDigits = 0;
        while (i < n && isDigit(text[i].unicode())) {
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return std::nullopt;

    long double value;
    const int e10 = exponentShift + exponent;
    if (mantissa == 0) {
        value = 0.0L;
    } else if (exact && e10 >= -27 && e10 <= 27) {
        // One correctly rounded operation on two exact operands.
        const long double m = static_cast<long double>(mantissa);
        value = e10 >= 0 ? m * exactPowers()[e10] : m / exactPowers()[-e10];
    } else {
        len += std::snprintf(buf + len, sizeof buf - size_t(len), "e%d", exponent);
        value = std::fabs(parseSlow(buf));
    }
    // An amount beyond the range of a double cannot be split or summed.
    if (!std::isfinite(value) || value > static_cast<long double>(DBL_MAX))
        return std::nullopt;
    return negative ? -value : value;
}

long double ParseAmount(QStringView text, QStringView decimal)
{
    if (const auto v = TryParseAmount(text, decimal))
        return *v;
    throw QvError(QvText::notAFloat(text.toString()));
}

double RoundToDecimals(double x, int decimals)
{
    const double f = decimals == 1 ? 0.1 : 0.01;
    const long double q = static_cast<long double>(x) / static_cast<long double>(f);
    const long double m = std::nearbyintl(q);  // ties to even in the default mode
    return static_cast<double>(m * static_cast<long double>(f));
}

QString FormatAmount(double v, QStringView decimal)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0)
        return QStringLiteral("0");

    // 15 significant digits: d.dddddddddddddde[+-]x
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific, 14);
    const char *end = res.ptr;
    const char *ePos = sci;
    while (ePos < end && *ePos != 'e')
        ++ePos;
    char digits[16];
    int nd = 0;
    for (const char *p = sci; p < ePos; ++p)
        if (*p != '.')
            digits[nd++] = *p;
    while (nd > 1 && digits[nd - 1] == '0')
        --nd;
    int exponent = 0;
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), end, exponent);

    QString out;
    out.reserve(24);
    if (v < 0)
        out.append(u'-');
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            for (int k = 0; k <= exponent; ++k)
                out.append(QChar(k < nd ? digits[k] : '0'));
            if (nd > exponent + 1) {
                out.append(decimal);
                for (int k = exponent + 1; k < nd; ++k)
                    out.append(QChar(digits[k]));
            }
        } else {
            out.append(u'0');
            out.append(decimal);
            for (int k = 0; k < -exponent - 1; ++k)
                out.append(u'0');
            for (int k = 0; k < nd; ++k)
                out.append(QChar(digits[k]));
        }
    } else {
        out.append(QChar(digits[0]));
        if (nd > 1) {
            out.append(decimal);
            for (int k = 1; k < nd; ++k)
                out.append(QChar(digits[k]));
        }
        out.append(u'E');
        out.append(QString::number(exponent));
    }
    return out;
}
