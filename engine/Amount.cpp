#include "engine/Amount.h"
#include "common/Error.h"

#include <QLocale>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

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
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const char16_t *const dec = decimal.utf16();
    const qsizetype decLen = decimal.size();

    while (p < end && *p == u' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    // Mantissa: up to 19 significant digits exactly in a 64-bit integer.
    const char16_t *const digitsBegin = p;
    std::uint64_t mantissa = 0;
    int significant = 0;
    int shift = 0;          // decimal exponent correction
    bool exact = true;
    int digits = 0;
    bool point = false;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (isDigit(c)) {
            ++digits;
            const unsigned d = unsigned(c - u'0');
            if (significant == 0 && d == 0) {
                shift -= point;
            } else if (significant < 19) {
                mantissa = mantissa * 10 + d;
                ++significant;
                shift -= point;
            } else {
                exact = exact && d == 0;
                shift += !point;
            }
            continue;
        }
        if (!point && decLen > 0 && end - p >= decLen && *p == dec[0]
            && (decLen == 1 || QStringView(p, decLen) == decimal)) {
            point = true;
            p += decLen - 1;
            continue;
        }
        break;
    }
    if (digits == 0)
        return std::nullopt;
    const char16_t *const digitsEnd = p;
    int exponent = 0;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        bool expNegative = false;
        if (p < end && (*p == u'+' || *p == u'-')) {
            expNegative = *p == u'-';
            ++p;
        }
        int expDigits = 0;
        while (p < end && isDigit(*p)) {
            if (exponent < 100000)
                exponent = exponent * 10 + int(*p - u'0');
            ++expDigits;
            ++p;
        }
        if (expDigits == 0)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    while (p < end && *p == u' ')
        ++p;
    if (p != end)
        return std::nullopt;

    long double value;
    const int e10 = shift + exponent;
    if (mantissa == 0) {
        value = 0.0L;
    } else if (exact && e10 >= -27 && e10 <= 27) {
        // One correctly rounded operation on two exact operands.
        const long double m = static_cast<long double>(mantissa);
        value = e10 >= 0 ? m * exactPowers()[e10] : m / exactPowers()[-e10];
    } else {
        // Long or extreme amounts: the C library's exact conversion.
        std::string buf;
        buf.reserve(size_t(digitsEnd - digitsBegin) + 16);
        for (const char16_t *q = digitsBegin; q < digitsEnd; ++q) {
            if (isDigit(*q)) {
                buf.push_back(char(*q));
            } else {
                buf.push_back('.');
                q += decLen - 1;
            }
        }
        buf += 'e';
        buf += std::to_string(exponent);
        value = parseSlow(buf.c_str());
    }
    // An amount beyond the range of a double cannot be split or summed. The
    // largest double written with 15 digits (1.79769313486232E308) lies just
    // above it and reads back as that double.
    if (!std::isfinite(value) || value > 1.79769313486232e308L)
        return std::nullopt;
    if (value > static_cast<long double>(DBL_MAX))
        value = static_cast<long double>(DBL_MAX);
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
    // Nearest whole number, ties to even (the default rounding mode).
    const long double m = std::rintl(q);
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

    // Whole cents (every share and most sums): v is the double nearest to
    // m / 100 with |m| < 10^15, so its 15 significant digits are those of m.
    if (std::fabs(v) < 1e13) {
        const long long m = std::llround(v * 100.0);
        if (m != 0 && static_cast<double>(m) / 100.0 == v) {
            char buf[24];
            unsigned long long a = static_cast<unsigned long long>(m < 0 ? -m : m);
            char *q = buf + sizeof buf;
            const unsigned cents = unsigned(a % 100);
            a /= 100;
            if (cents != 0) {
                if (cents % 10 != 0)
                    *--q = char('0' + cents % 10);
                *--q = char('0' + cents / 10);
            }
            const char *fraction = q;
            const qsizetype fractionLen = (buf + sizeof buf) - q;
            char ibuf[24];
            char *iq = ibuf + sizeof ibuf;
            do {
                *--iq = char('0' + a % 10);
                a /= 10;
            } while (a != 0);
            QString out;
            out.reserve(qsizetype((ibuf + sizeof ibuf) - iq) + fractionLen + decimal.size() + 1);
            if (m < 0)
                out.append(u'-');
            out.append(QLatin1StringView(iq, (ibuf + sizeof ibuf) - iq));
            if (fractionLen > 0) {
                out.append(decimal);
                out.append(QLatin1StringView(fraction, fractionLen));
            }
            return out;
        }
    }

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
