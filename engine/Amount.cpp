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
    if (f.thousands == f.decimal)
        f.thousands.clear();
    return f;
}

bool NumberFormat::isKnownMark(QStringView mark)
{
    return mark.isEmpty() || mark == u"." || mark == u",";
}

NumberFormat NumberFormat::forMark(QStringView mark)
{
    if (mark == u".")
        return NumberFormat{QStringLiteral("."), QStringLiteral(",")};
    if (mark == u",")
        return NumberFormat{QStringLiteral(","), QStringLiteral(".")};
    return system();
}

QString NumberFormat::hint() const
{
    auto name = [](const QString &s) {
        if (s.size() == 1 && IsSpaceSeparator(s[0]))
            return QStringLiteral("a space");
        return QStringLiteral("'%1'").arg(s);
    };
    if (thousands.isEmpty())
        return QStringLiteral("amounts are read with %1 as decimal separator and no thousands separator")
            .arg(name(decimal));
    return QStringLiteral("amounts are read with %1 as decimal and %2 as thousands separator")
        .arg(name(decimal), name(thousands));
}

void NumberFormat::setOverride(const std::optional<NumberFormat> &format)
{
    overrideFormat() = format;
}

std::optional<long double> TryParseAmount(QStringView text, QStringView decimal)
{
    const AmountReading r = ReadAmount(text, decimal);
    if (r.status != AmountStatus::Ok)
        return std::nullopt;
    return r.value;
}

AmountReading ReadAmount(QStringView text, QStringView decimal)
{
    AmountReading result;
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
    // Mantissa: the first 19 significant digits in a 64-bit integer; of the
    // rest only whether one is not zero.
    const char16_t *const digitsBegin = p;
    std::uint64_t mantissa = 0;
    int significant = 0;
    bool exact = true;
    qint64 digits = 0;           // every digit of the mantissa
    qint64 intDigits = 0;        // those before the decimal separator
    qint64 firstNonZero = -1;    // index of the first non-zero digit
    bool point = false;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (isDigit(c)) {
            const unsigned d = unsigned(c - u'0');
            if (d != 0 && firstNonZero < 0)
                firstNonZero = digits;
            if (firstNonZero >= 0) {
                if (significant < 19) {
                    mantissa = mantissa * 10 + d;
                    ++significant;
                } else if (d != 0) {
                    exact = false;
                }
            }
            ++digits;
            intDigits += !point;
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
        return result;
    const char16_t *const digitsEnd = p;
    // The exponent saturates far beyond any value a double can hold.
    constexpr qint64 ExponentCap = qint64(1) << 40;
    qint64 exponent = 0;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        bool expNegative = false;
        if (p < end && (*p == u'+' || *p == u'-')) {
            expNegative = *p == u'-';
            ++p;
        }
        int expDigits = 0;
        while (p < end && isDigit(*p)) {
            if (exponent < ExponentCap)
                exponent = exponent * 10 + qint64(*p - u'0');
            ++expDigits;
            ++p;
        }
        if (expDigits == 0)
            return result;
        if (expNegative)
            exponent = -exponent;
    }
    while (p < end && *p == u' ')
        ++p;
    if (p != end)
        return result;

    if (firstNonZero < 0) {
        result.status = AmountStatus::Ok;
        result.value = negative ? -0.0L : 0.0L;
        return result;
    }
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const qint64 magnitude = intDigits - firstNonZero + exponent;
    if (magnitude > 310 || magnitude < -330) {
        result.status = AmountStatus::OutOfRange;
        return result;
    }

    long double value;
    const qint64 e10 = magnitude - significant;
    if (exact && e10 >= -27 && e10 <= 27) {
        // One correctly rounded operation on two exact operands.
        const long double m = static_cast<long double>(mantissa);
        value = e10 >= 0 ? m * exactPowers()[e10] : m / exactPowers()[-e10];
    } else {
        // The C library's exact conversion of 0.DDDD...e<magnitude>. Digits
        // beyond the first MaxDigits only matter by whether one is not zero:
        // no halfway point between two extended values in this range has as
        // many digits, so a final 1 in their place rounds the same way.
        constexpr qsizetype MaxDigits = 4000;
        std::string buf;
        buf.reserve(size_t(MaxDigits) + 32);
        buf += "0.";
        qint64 index = 0;
        qsizetype kept = 0;
        bool sticky = false;
        for (const char16_t *q = digitsBegin; q < digitsEnd; ++q) {
            if (!isDigit(*q)) {
                q += decLen - 1;
                continue;
            }
            if (index++ < firstNonZero)
                continue;
            if (kept < MaxDigits) {
                buf.push_back(char(*q));
                ++kept;
            } else if (*q != u'0') {
                sticky = true;
                break;
            }
        }
        if (sticky)
            buf.push_back('1');
        buf += 'e';
        buf += std::to_string(magnitude);
        value = parseSlow(buf.c_str());
    }
    // An amount beyond the range of a double cannot be split or summed. The
    // largest double written with 15 digits (1.79769313486232E308) lies just
    // above it and reads back as that double. A value that is not zero but
    // rounds to a double zero is beyond the range as well.
    if (!std::isfinite(value) || value > 1.79769313486232e308L || static_cast<double>(value) == 0.0) {
        result.status = AmountStatus::OutOfRange;
        return result;
    }
    if (value > static_cast<long double>(DBL_MAX))
        value = static_cast<long double>(DBL_MAX);
    result.status = AmountStatus::Ok;
    result.value = negative ? -value : value;
    return result;
}

long double ParseAmount(QStringView text, QStringView decimal)
{
    const AmountReading r = ReadAmount(text, decimal);
    switch (r.status) {
    case AmountStatus::Ok:
        return r.value;
    case AmountStatus::OutOfRange:
        throw QvError(QvText::outOfRange(text));
    case AmountStatus::Invalid:
        break;
    }
    throw QvError(QvText::notAFloat(text));
}

bool IsSpaceSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x00A0 || u == 0x2007 || u == 0x202F;
}

QString RemoveThousandSeparators(QStringView amount, QStringView thousands)
{
    if (thousands.isEmpty())
        return amount.toString();
    const bool blank = thousands.size() == 1 && IsSpaceSeparator(thousands[0]);
    const qsizetype n = amount.size();
    // Is there a separator at i? Its length, or 0.
    auto separatorAt = [&](qsizetype i) -> qsizetype {
        if (blank)
            return IsSpaceSeparator(amount[i]) ? 1 : 0;
        return amount.sliced(i).startsWith(thousands) ? thousands.size() : 0;
    };

    qsizetype i = 0;
    while (i < n && amount[i] == u' ')
        ++i;
    if (i < n && (amount[i] == u'+' || amount[i] == u'-'))
        ++i;
    // The integer part: digits and separators up to anything else.
    const qsizetype begin = i;
    int groupDigits = 0;     // digits since the last separator
    int separators = 0;
    bool wellPlaced = true;
    while (i < n) {
        if (isDigit(amount[i].unicode())) {
            ++groupDigits;
            ++i;
            continue;
        }
        const qsizetype len = separatorAt(i);
        if (len == 0)
            break;
        // Before it: 1 to 3 digits for the first group, exactly 3 after that.
        if (groupDigits == 0 || groupDigits > 3 || (separators > 0 && groupDigits != 3))
            wellPlaced = false;
        ++separators;
        groupDigits = 0;
        i += len;
    }
    if (separators == 0)
        return amount.toString();
    if (groupDigits != 3 || !wellPlaced)
        return amount.toString();

    QString out;
    out.reserve(n);
    out.append(amount.first(begin));
    for (qsizetype k = begin; k < i;) {
        if (isDigit(amount[k].unicode())) {
            out.append(amount[k]);
            ++k;
        } else {
            k += separatorAt(k);
        }
    }
    out.append(amount.sliced(i));
    return out;
}

QString GrandTotalOutOfRange(const QString &column)
{
    return QStringLiteral("the Grand Total of column '%1' is out of range").arg(QvText::quoted(column));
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
