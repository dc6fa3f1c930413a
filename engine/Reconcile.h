#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

class SplitGrid;
struct SplitRules;

// Which data lines of the grid are not fully divided: the shares written on
// a line do not add up to its amount.
namespace Reconcile {

enum class Reason {
    Rounding,          // shares rounded to cents (or tenths) lose or gain a little
    PercentageSet,     // the stored set for the line's agent count does not sum to 100
    MoreThanFive,      // lines of six or more agents are never split
    NotYetSplit,       // some agent of the line has no share yet
};

struct Line
{
    int row = 0;            // grid row
    int inputLine = 0;      // line of the import text, blank lines counted
    int agentCount = 0;
    QString agents;         // the agent list
    QString amount;         // the amount text
    QString shares;         // sum of the written shares (FormatAmount)
    QString difference;     // amount - shares (FormatAmount)
    Reason reason = Reason::Rounding;
};

struct Report
{
    int dataLines = 0;
    int agents = 0;
    std::vector<Line> lines;        // in grid order (only when Build collects them)
    int unallocated = 0;            // lines that do not add up
    std::array<int, 4> reasons{};   // of those, how many for each Reason
    QString total = QStringLiteral("0");   // sum of the differences (FormatAmount)
    int count(Reason reason) const { return reasons[size_t(reason)]; }
};

// What Build collects: every line that does not add up (for the report and
// NextRow), or only how many there are, why, and their total (the status
// line).
enum class Detail { Lines, Counts };

// "rounding", "three-agent set" (likewise two-, four-, five-), "more than
// five agents", "not yet split".
QString ReasonText(const Line &line);

// Reads the grid: for every data row, the agent list (column 0), the amount
// (column 1) and the non-empty cells of the agent columns. The sum and the
// difference are formed in extended precision; whether a line adds up is
// decided on the exact decimal values of its texts (so 0.1 + 0.2 adds up to
// 0.3). inputLines gives the import line of each data row (row r -> entry
// r - 1); rows without an entry use their row number. A text that is not an
// amount raises the conversion error. rules give the separator (to count a
// line's agents) and the percentage sets (a set for n agents that does not
// sum to 100 is the reason for its lines, unless rules.exactShares); decimal
// is the decimal mark of the grid's amounts.
Report Build(const SplitGrid &grid, const std::vector<int> &inputLines, const SplitRules &rules,
             QStringView decimal, Detail detail = Detail::Lines);

// One line per reported data line: input line, agents, amount, shares,
// difference, reason (tab-separated), then
// "Total unallocated<TAB>amount<TAB>lines". LF line ends.
QString ReportText(const Report &report);

// "140 lines · 12 agents · unallocated 217.86 on 43 lines (3 name more than
// 5 agents)"; "… · every line adds up" when nothing is left over.
QString StatusText(const Report &report);

// The grid row of the first reported line after row, wrapping round to the
// first one; 0 when nothing is reported.
int NextRow(const Report &report, int row);

} // namespace Reconcile
