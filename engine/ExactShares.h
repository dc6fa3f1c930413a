#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class SplitEngine;
class SplitGrid;

// Exact shares: decimal arithmetic on whole numbers of the smallest unit, so
// that every line's shares add up to its amount. Used instead of the default
// split and totals when the user asks for exact shares.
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

// The fourteen percentages, by number of agents (2..5) and place (1..n),
// used as weights (each divided by the sum of its set).
struct Weights
{
    std::array<std::array<int, 5>, 4> table{};  // [n - 2][p - 1]
    int weight(int n, int p) const { return table[size_t(n - 2)][size_t(p - 1)]; }
    void setWeight(int n, int p, int w) { table[size_t(n - 2)][size_t(p - 1)] = w; }
};

// The shares of one amount among the n places of a line: the amount's own
// decimals, at least two. Empty when the amount is no exact amount (then
// the caller keeps to the default rules).
std::optional<std::vector<Decimal>> SplitAmount(const Decimal &amount, const std::vector<int> &weights);

// Global split of every data line of 2 to 5 agents (amounts from the
// engine's Totals list), then FixTrailingPoints. Lines of one agent keep
// their amount; lines of six or more agents get nothing. A text that is not
// an amount raises the conversion error, as the default split does.
void CalculateAllSplits(SplitEngine &engine, const Weights &weights, const QString &separator);
// Split of the current cell's row, read from the grid's own cells.
void CalculateSplitRow(SplitEngine &engine, const Weights &weights, const QString &separator);
// Sums every column's data cells exactly into the Grand Total row. A column
// holding a value too large for exact sums is summed by the default rule.
// A cell that is not an amount raises the conversion error; the columns
// before it keep their new totals.
void CalculateTotals(SplitGrid &grid, QStringView decimal);

} // namespace ExactShares
