#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class SplitGrid;
struct SplitRules;

// Exact shares: decimal arithmetic on whole numbers of the smallest unit, so
// that every line's shares add up to its amount. The engine uses it instead
// of the default split and totals when SplitRules::exactShares is set.
namespace ExactShares {

// Holds 38 decimal digits; amounts are kept far below that (MaxUnits).
__extension__ typedef __int128 Units;

// value = units / 10^scale.
struct Decimal
{
    Units units = 0;
    int scale = 0;
};

// Amounts of more units than this (about 10^34) are not split or summed
// exactly; the default rules apply to them.
Units maxUnits();

// Reads an amount text by the grammar of ParseAmount (spaces, sign, digits
// with at most one decimal separator, exponent, spaces). The scale is the
// text's own number of decimals, after the exponent (1.5e-3 has 4, 1.25e1
// has 1, 1e3 has 0). nullopt when the text is not an amount or its value
// does not fit maxUnits().
std::optional<Decimal> ParseDecimal(QStringView text, QStringView decimal);

// Fixed notation, no thousands separators, no trailing zeros after the
// separator; zero is "0". "-" for a negative value.
QString FormatDecimal(const Decimal &value, QStringView decimal);

// The same value at a larger scale; false when it would not fit maxUnits().
bool Rescale(Decimal &value, int scale);

// Divides total among weights (largest remainder): each share is
// total * w / sum(w) rounded down in magnitude, and the units left over go
// one each to the places with the largest remainders, ties to the earlier
// place. The shares add up to total exactly. All zero when the weights sum
// to 0 (or less).
std::vector<Units> Apportion(Units total, const std::vector<int> &weights);

// The shares of one amount among the n places of a line: the amount's own
// decimals, at least two. Empty when the amount is no exact amount (then
// the caller keeps to the default rules).
std::optional<std::vector<Decimal>> SplitAmount(const Decimal &amount, const std::vector<int> &weights);

// The shares of one line.
struct LineShares
{
    std::vector<QString> texts;  // one per place
    int outOfRange = 0;          // 1-based place of the first share beyond the range of a double; 0: none
};

// The share texts of a line of n agents (2..5), one per place, with the
// rules' percentages for n as weights: exact when the amount fits whole
// units (SplitAmount, FormatDecimal), else amount * weight / sum rounded to
// cents by the default rules (the only way a share can leave the range of a
// double; outOfRange names it and the caller refuses the split). A text
// that is not an amount raises the conversion error ("'x' is not a valid
// floating point value", or "'x' is out of range" beyond a double's range).
LineShares ShareTexts(QStringView amountText, QStringView decimal, const SplitRules &rules, int n);

// Sums every column's data cells exactly into the Grand Total row. A column
// holding a value too large for exact sums is summed by the default rule;
// when that sum leaves the range of a double, the totals stop at that column
// ("The Grand Total of column 'A' is out of range"), as the default totals
// do. A cell that is not an amount raises the conversion error. Either way
// the columns before the one at fault keep their new totals, and it and the
// later ones keep their old ones.
void CalculateTotals(SplitGrid &grid, QStringView decimal);

} // namespace ExactShares
