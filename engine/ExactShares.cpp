/*
 * Parses amount texts into whole units at a decimal scale (Decimal), splits them among weights by
 * largest remainder, and sums grid columns, all in 128-bit integers so that no rounding occurs.
 * ShareTexts and CalculateTotals run ReadAmount first, so a bad text raises the same error as
 * under the default rules; only then do they try the exact path. Whenever a value or sum would
 * pass maxUnits(), they fall back to extended-precision doubles. Rescale brings two values to a
 * common scale before they are added or divided.
 */
#include "engine/ExactShares.h"

#include "common/Error.h"
#include "engine/Amount.h"
#include "engine/SplitGrid.h"
#include "engine/SplitRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ExactShares {

namespace {

// Both the largest scale and the exponent of maxUnits(); 10^34 stays well inside the range of
// __int128, which is about 1.7e38.
constexpr int MaxScale = 34;

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Repeated multiplication; callers keep e between 0 and MaxScale, so the result fits.
Units pow10(int e)
{
    Units p = 1;
    for (int i = 0; i < e; ++i)
        p *= 10;
    return p;
}

Units absUnits(Units v) { return v < 0 ? -v : v; }

} // namespace

// The weights are the rules' percentages for places 1..n. The amount is checked by ReadAmount
// before ParseDecimal is tried, so that invalid or out-of-range texts throw here.
LineShares ShareTexts(QStringView amountText, QStringView decimal, const SplitRules &rules, int n)
{
    std::vector<int> weights(static_cast<size_t>(n));
    for (int p = 1; p <= n; ++p)
        weights[size_t(p - 1)] = rules.percentage(n, p);
    const AmountReading reading = ReadAmount(amountText, decimal);
    if (reading.status == AmountStatus::OutOfRange)
        throw QvError(QvText::outOfRange(amountText));
    if (reading.status != AmountStatus::Ok)
        throw QvError(QvText::notAFloat(amountText));
    LineShares result;
    result.texts.reserve(weights.size());
    // Example: "10" with weights 50,50 gives units 1000 at scale 2, shares 500 and 500, and texts
    // "5" and "5".
    if (const auto amount = ParseDecimal(amountText, decimal)) {
        if (const auto shares = SplitAmount(*amount, weights)) {
            for (const Decimal &share : *shares)
                result.texts.push_back(FormatDecimal(share, decimal));
            return result;
        }
    }
    // Too large for whole units: weights as fractions of their sum, cents.
    const long double sum = std::accumulate(weights.begin(), weights.end(), 0.0L);
    const double amount = static_cast<double>(reading.value);
    for (int w : weights) {
        // A weight sum of 0 makes every share 0 instead of dividing by zero.
        const double x = sum > 0 ? static_cast<double>(static_cast<long double>(amount) * w / sum) : 0.0;
        const double share = RoundToDecimals(x, 2);
        // Only the first non-finite share is recorded; later ones still get a text.
        if (!std::isfinite(share) && result.outOfRange == 0)
            result.outOfRange = int(result.texts.size()) + 1;
        result.texts.push_back(FormatAmount(share, decimal));
    }
    return result;
}

Units maxUnits()
{
    // Computed once, on the first call.
    static const Units limit = pow10(MaxScale);
    return limit;
}

std::optional<Decimal> ParseDecimal(QStringView text, QStringView decimal)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const char16_t *const dec = decimal.utf16();
    const qsizetype decLen = decimal.size();
    const Units limit = maxUnits();

    while (p < end && *p == u' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    Units units = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (isDigit(*p)) {
            ++digits;
            // Before this multiplication units is at most 10^34, so units*10+9 cannot overflow.
            // The check rejects the text as soon as it passes the limit.
            units = units * 10 + (*p - u'0');
            if (units > limit)
                return std::nullopt;
            // Counts only the digits that follow the decimal separator.
            fraction += point;
            continue;
        }
        // The separator may be several characters long; the first is compared cheaply, then the
        // whole. A second separator ends the number, and the trailing check then rejects the text.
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
            // The exponent stops growing at 100000 so the int cannot overflow, but its remaining
            // digits are still consumed. Such exponents are refused by the scale checks below.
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

    Decimal value;
    value.units = units;
    // Examples: "1.5e-3" gives fraction 1 and exponent -3, so scale 4 with units 15. "1.25e1"
    // gives scale 1 with units 125. "1e3" gives scale -3, so units become 1000 at scale 0.
    int scale = fraction - exponent;
    if (scale < 0) {
        // A zero value with a negative scale only needs scale 0; there is nothing to multiply.
        if (units != 0) {
            if (-scale > MaxScale)
                return std::nullopt;
            const Units factor = pow10(-scale);
            if (units > limit / factor)
                return std::nullopt;
            value.units = units * factor;
        }
        scale = 0;
    }
    // "1e-40", for example, needs scale 40 and is refused.
    if (scale > MaxScale)
        return std::nullopt;
    value.scale = scale;
    if (negative)
        value.units = -value.units;
    return value;
}

bool Rescale(Decimal &value, int scale)
{
    if (scale < value.scale || scale > MaxScale)
        return false;
    if (scale == value.scale)
        return true;
    const Units factor = pow10(scale - value.scale);
    // The limit is checked before the multiplication, so the product never overflows.
    if (absUnits(value.units) > maxUnits() / factor)
        return false;
    value.units *= factor;
    value.scale = scale;
    return true;
}

// Example: units -1050 at scale 3. The digits are stored backwards as "0501"; fractionEnd skips
// the one trailing zero, and the output is "-1.05".
QString FormatDecimal(const Decimal &value, QStringView decimal)
{
    if (value.units == 0)
        return QStringLiteral("0");
    Units a = absUnits(value.units);
    char digits[48];
    int n = 0;
    while (a != 0) {
        digits[n++] = char('0' + int(a % 10));
        a /= 10;
    }
    // digits holds the number backwards; make room for the leading zeros
    // of a value below 1.
    while (n <= value.scale)
        digits[n++] = '0';
    int fractionEnd = 0;  // first kept fraction digit (backwards index)
    while (fractionEnd < value.scale && digits[fractionEnd] == '0')
        ++fractionEnd;

    QString out;
    out.reserve(n + 2);
    if (value.units < 0)
        out.append(u'-');
    for (int i = n - 1; i >= value.scale; --i)
        out.append(QLatin1Char(digits[i]));
    if (fractionEnd < value.scale) {
        out.append(decimal);
        for (int i = value.scale - 1; i >= fractionEnd; --i)
            out.append(QLatin1Char(digits[i]));
    }
    return out;
}

// Example: total 100 with weights 1,1,1. Each share is 33 with remainder 1; the one unit left goes
// to the first place, giving 34,33,33. Negative weights count as 0.
std::vector<Units> Apportion(Units total, const std::vector<int> &weights)
{
    const size_t n = weights.size();
    std::vector<Units> shares(n, 0);
    long long sum = 0;
    for (int w : weights)
        sum += w > 0 ? w : 0;
    if (sum <= 0)
        return shares;
    const Units a = absUnits(total);
    std::vector<Units> remainders(n, 0);
    Units given = 0;
    for (size_t p = 0; p < n; ++p) {
        const Units product = a * Units(weights[p] > 0 ? weights[p] : 0);
        shares[p] = product / sum;
        remainders[p] = product % sum;
        given += shares[p];
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // stable_sort keeps equal remainders in place order, so ties go to the earlier place.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return remainders[x] > remainders[y]; });
    // The units left over equal the sum of the remainders divided by the weight sum, which is less
    // than n, so k stays inside order.
    for (Units left = a - given, k = 0; left > 0; --left, ++k)
        shares[order[size_t(k)]] += 1;
    // Rounding works on the magnitude and the sign is applied last, so -100 splits as -34,-33,-33.
    if (total < 0)
        for (Units &s : shares)
            s = -s;
    return shares;
}

std::optional<std::vector<Decimal>> SplitAmount(const Decimal &amount, const std::vector<int> &weights)
{
    Decimal scaled = amount;
    // Shares carry at least cents; an amount whose rescaled units pass maxUnits() gives nullopt,
    // and the caller falls back to doubles.
    if (!Rescale(scaled, std::max(2, amount.scale)))
        return std::nullopt;
    const std::vector<Units> units = Apportion(scaled.units, weights);
    std::vector<Decimal> shares(units.size());
    for (size_t p = 0; p < units.size(); ++p)
        shares[p] = Decimal{units[p], scaled.scale};
    return shares;
}

void CalculateTotals(SplitGrid &grid, QStringView decimal)
{
    const int cols = grid.ColCount();
    if (cols <= 1)
        return;
    // Data rows are 1..RowCount-3, and column 0 is skipped. Column 1 is summed along with the
    // agent columns.
    const int lastData = grid.RowCount() - 3;
    std::vector<Decimal> sums(static_cast<size_t>(cols));
    std::vector<char> inexact(size_t(cols), 0);
    int failColumn = cols;
    QString failText;
    AmountStatus failStatus = AmountStatus::Ok;
    for (int r = 1; r <= lastData; ++r) {
        grid.forEachInRow(r, [&](int c, const QString &text) {
            // Cells at or past the leftmost failing column seen so far are ignored, so failColumn
            // ends at the leftmost column that holds a bad cell.
            if (c < 1 || c >= failColumn)
                return;
            const auto value = ParseDecimal(text, decimal);
            if (!value) {
                // ParseDecimal can refuse a text that ReadAmount accepts, for one too large or too
                // precise for units. That column is then summed by the default rule instead.
                const AmountStatus status = ReadAmount(text, decimal).status;
                if (status != AmountStatus::Ok) {
                    failColumn = c;
                    failText = text;
                    failStatus = status;
                } else {
                    inexact[size_t(c)] = 1;
                }
                return;
            }
            // Once a column is inexact, its exact sum is no longer kept.
            if (inexact[size_t(c)])
                return;
            Decimal &sum = sums[size_t(c)];
            Decimal cell = *value;
            const int scale = std::max(sum.scale, cell.scale);
            if (!Rescale(sum, scale) || !Rescale(cell, scale)) {
                inexact[size_t(c)] = 1;
                return;
            }
            sum.units += cell.units;
            if (absUnits(sum.units) > maxUnits())
                inexact[size_t(c)] = 1;
        });
    }
    // The inexact columns by the default rule: extended precision, rounded
    // to double per cell. The first sum beyond the range of a double stops
    // the totals at its column.
    std::vector<double> defaultSums(size_t(cols), 0.0);
    // Only the inexact columns before the failing one are re-read with ParseAmount. The first
    // non-finite sum lowers overflowColumn, which ends the loop.
    int overflowColumn = failColumn;
    for (int c = 1; c < overflowColumn; ++c) {
        if (!inexact[size_t(c)])
            continue;
        double sum = 0;
        for (int r = 1; r <= lastData; ++r) {
            const QString &text = grid.cell(c, r);
            if (!text.isEmpty())
                sum = static_cast<double>(static_cast<long double>(sum) + ParseAmount(text, decimal));
        }
        if (!std::isfinite(sum))
            overflowColumn = c;
        defaultSums[size_t(c)] = sum;
    }
    const int totalRow = grid.RowCount() - 1;
    // Only columns before overflowColumn get new totals; the others keep what they held.
    for (int c = 1; c < overflowColumn; ++c)
        grid.setCell(c, totalRow, inexact[size_t(c)] ? FormatAmount(defaultSums[size_t(c)], decimal)
                                                     : FormatDecimal(sums[size_t(c)], decimal));
    if (overflowColumn < failColumn) {
        QString message = GrandTotalOutOfRange(grid.cell(overflowColumn, 0));
        // GrandTotalOutOfRange starts in lower case; the totals capitalise its first letter.
        message[0] = message[0].toUpper();
        throw QvError(message);
    }
    // The conversion error is raised only after the columns before the failing one have been
    // written.
    if (failColumn < cols)
        throw QvError(failStatus == AmountStatus::OutOfRange ? QvText::outOfRange(failText)
                                                             : QvText::notAFloat(failText));
}

} // namespace ExactShares
