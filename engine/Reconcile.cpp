/*
 * Finds the data rows whose written shares do not add up to their amount. Build walks the grid's
 * data rows and sums each row's agent cells in extended precision. When that sum is not exactly
 * equal, it checks again on exact decimal values, then picks a reason. Counts, reasons and the
 * total build up for every such row, but Line records are kept only for Detail::Lines. ReportText,
 * StatusText and NextRow only read the finished Report.
 */
#include "engine/Reconcile.h"

#include "engine/AgentList.h"
#include "engine/Amount.h"
#include "common/Error.h"
#include "engine/ExactShares.h"
#include "engine/SplitGrid.h"
#include "engine/SplitRules.h"

#include <cmath>

namespace Reconcile {

namespace {

using ExactShares::Decimal;

// Any text that cannot be parsed throws the conversion error, which ends the whole Build.
long double readAmount(const QString &text, QStringView decimal)
{
    if (const auto v = TryParseAmount(text, decimal))
        return *v;
    throw QvError(QvText::notAFloat(text));
}

// sum += value at a common scale; false when the result leaves the exact range.
bool addExact(Decimal &sum, Decimal value)
{
    // Both values are brought to the larger scale first: 0.1 (scale 1) plus 0.25 (scale 2) becomes
    // 10 + 25 = 35 units at scale 2.
    const int scale = std::max(sum.scale, value.scale);
    if (!ExactShares::Rescale(sum, scale) || !ExactShares::Rescale(value, scale))
        return false;
    sum.units += value.units;
    const ExactShares::Units limit = ExactShares::maxUnits();
    return sum.units <= limit && sum.units >= -limit;
}

// Adds the stored percentages of places 1 to n, which Build compares with FullPercentageSum, or
// with zero under exact shares.
int setSum(const SplitRules &rules, int n)
{
    int sum = 0;
    for (int p = 1; p <= n; ++p)
        sum += rules.percentage(n, p);
    return sum;
}

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1StringView(n == 1 ? one : many));
}

} // namespace

QString ReasonText(const Line &line)
{
    switch (line.reason) {
    case Reason::Rounding:
        return QStringLiteral("rounding");
    case Reason::PercentageSet: {
        // Indexed by n - 2, so only counts 2 to 5 have a name; any other count reads
        // "percentage-agent set".
        static const char *const names[] = {"two", "three", "four", "five"};
        const int n = line.agentCount;
        return QStringLiteral("%1-agent set").arg(QLatin1StringView(n >= 2 && n <= 5 ? names[n - 2] : "percentage"));
    }
    case Reason::MoreThanFive:
        return QStringLiteral("more than five agents");
    case Reason::NotYetSplit:
        return QStringLiteral("not yet split");
    }
    return {};
}

Report Build(const SplitGrid &grid, const std::vector<int> &inputLines, const SplitRules &rules,
             QStringView decimal, Detail detail)
{
    Report report;
    // Counts the agent columns that have a heading, starting after the list and amount columns.
    for (int c = 2; c < grid.ColCount(); ++c)
        report.agents += !grid.cell(c, 0).isEmpty();

    long double total = 0;
    // Only rows 1 to RowCount() - 3 are read; the rows after them are never taken as data.
    const int lastData = grid.RowCount() - 3;
    for (int r = 1; r <= lastData; ++r) {
        const QString &list = grid.cell(0, r);
        const QString &amountText = grid.cell(1, r);
        if (list.isEmpty() && amountText.isEmpty())
            continue;
        ++report.dataLines;

        // This first pass throws on any unreadable share, before any exact check runs.
        long double shares = 0;
        int written = 0;
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c < 2 || text.isEmpty())
                return;
            ++written;
            shares += readAmount(text, decimal);
        });
        const long double amount = amountText.isEmpty() ? 0.0L : readAmount(amountText, decimal);
        const long double difference = amount - shares;
        // Equal in extended precision: the line adds up (the common case, so
        // the exact check below runs only on lines that may not).
        if (difference == 0)
            continue;

        bool addsUp;
        Decimal exactShares;
        bool exact = true;
        // The first text that does not parse exactly, or a sum that leaves the exact range, clears
        // exact, and the remaining cells are skipped.
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c < 2 || text.isEmpty() || !exact)
                return;
            const auto value = ExactShares::ParseDecimal(text, decimal);
            exact = value && addExact(exactShares, *value);
        });
        // An empty amount counts as an exact zero, just as it counts as 0 in the first pass.
        const auto exactAmount = amountText.isEmpty() ? std::optional<Decimal>(Decimal{})
                                                      : ExactShares::ParseDecimal(amountText, decimal);
        if (exact && exactAmount) {
            Decimal a = *exactAmount;
            Decimal s = exactShares;
            const int scale = std::max(a.scale, s.scale);
            addsUp = ExactShares::Rescale(a, scale) && ExactShares::Rescale(s, scale) && a.units == s.units;
        } else {
            // Values beyond whole units: equal to 12 significant digits.
            addsUp = std::fabs(difference) <= 1e-12L * std::fabs(amount);
        }
        if (addsUp)
            continue;

        // Reasons are tried in order. More than five agents comes first, then fewer written cells
        // than agents. A faulty percentage set is checked only for counts in the split range.
        // Rounding is the reason left over.
        const int n = CountAgents(list, rules.separator);
        Reason reason;
        if (n > 5)
            reason = Reason::MoreThanFive;
        else if (written < n)
            reason = Reason::NotYetSplit;
        else if (n >= MinSplitAgents && n <= MaxSplitAgents
                 && (rules.exactShares ? setSum(rules, n) == 0 : setSum(rules, n) != FullPercentageSum))
            reason = Reason::PercentageSet;
        else
            reason = Reason::Rounding;
        // Counts and the total build up for every line that does not add up, whatever detail is
        // asked for.
        total += difference;
        ++report.unallocated;
        ++report.reasons[size_t(reason)];
        if (detail != Detail::Lines)
            continue;
        Line line;
        line.row = r;
        // Row r maps to entry r - 1, so row 1 maps to entry 0; a row past the end of inputLines
        // falls back to its own number.
        line.inputLine = r - 1 < int(inputLines.size()) ? inputLines[size_t(r - 1)] : r;
        line.agentCount = n;
        line.agents = list;
        line.amount = amountText;
        // The sum and the difference are narrowed to double only here, for display.
        line.shares = FormatAmount(static_cast<double>(shares), decimal);
        line.difference = FormatAmount(static_cast<double>(difference), decimal);
        line.reason = reason;
        report.lines.push_back(std::move(line));
    }
    report.total = FormatAmount(static_cast<double>(total), decimal);
    return report;
}

QString ReportText(const Report &report)
{
    QString out;
    for (const Line &line : report.lines) {
        out += QString::number(line.inputLine);
        out += u'\t';
        out += line.agents;
        out += u'\t';
        out += line.amount;
        out += u'\t';
        out += line.shares;
        out += u'\t';
        out += line.difference;
        out += u'\t';
        out += ReasonText(line);
        out += u'\n';
    }
    out += QStringLiteral("Total unallocated\t%1\t%2\n").arg(report.total).arg(report.lines.size());
    return out;
}

QString StatusText(const Report &report)
{
    QString text = plural(report.dataLines, "line", "lines") + QStringLiteral(" \u00B7 ")
                   + plural(report.agents, "agent", "agents") + QStringLiteral(" \u00B7 ");
    if (report.unallocated == 0)
        return text + QStringLiteral("every line adds up");
    text += QStringLiteral("unallocated %1 on %2").arg(report.total, plural(report.unallocated, "line", "lines"));
    QStringList notes;
    if (const int n = report.count(Reason::MoreThanFive))
        notes << QStringLiteral("%1 %2 more than 5 agents").arg(n).arg(QLatin1StringView(n == 1 ? "names" : "name"));
    if (const int n = report.count(Reason::NotYetSplit))
        notes << QStringLiteral("%1 not yet split").arg(n);
    if (!notes.isEmpty())
        text += QStringLiteral(" (%1)").arg(notes.join(QStringLiteral(", ")));
    return text;
}

// Lines are kept in grid order, so the first row after the given one is the next row. With rows 4,
// 9 and 15, NextRow(15) wraps round to 4.
int NextRow(const Report &report, int row)
{
    if (report.lines.empty())
        return 0;
    for (const Line &line : report.lines)
        if (line.row > row)
            return line.row;
    return report.lines.front().row;
}

} // namespace Reconcile
