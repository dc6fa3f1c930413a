#pragma once

#include "engine/AgentKeyIndex.h"
#include "engine/Amount.h"
#include "engine/SplitGrid.h"
#include "engine/SplitRules.h"

#include <QHash>
#include <QStringList>
#include <vector>

// The split engine: the grid and the working lists of the last import, and
// the operations on them. The separator and the percentages come with each
// call (SplitRules), so the rules in force at that moment apply. Every
// failure is a QvError.
class SplitEngine
{
public:
    SplitEngine();

    SplitGrid &grid() { return m_grid; }
    const SplitGrid &grid() const { return m_grid; }

    const QStringList &AgentLists() const { return m_agentLists; }
    const QStringList &Agents() const { return m_agents; }
    const QStringList &Totals() const { return m_totals; }
    const NumberFormat &SystemFormat() const { return m_format; }
    // The import text's line number (1-based, blank lines counted) of each
    // data line.
    const std::vector<int> &InputLines() const { return m_inputLines; }

    // The window passes its font metrics; nullptr restores the estimate.
    void setTextMeasure(const TextMeasure *measure);

    // Upper bound of the fitted width of column 0 (the agent lists); 0 for
    // none. The window passes half of the grid's visible width.
    void setFirstColumnLimit(int pixels) { m_firstColumnLimit = pixels; }
    int firstColumnLimit() const { return m_firstColumnLimit; }

    void ClearLists();
    void ClearGrid();
    // Fits every column to its widest text plus 10 pixels (column 0 at most
    // firstColumnLimit()). A width the user chose stays unless it is
    // narrower than that.
    void AutoSizeColumns();

    // Builds the grid from import text (lines cut at CR LF, LF, CR). Every
    // non-blank line is checked first; the first bad line raises a QvError
    // naming it ("Line 3: ...", line() = 3, blank lines counted) and nothing
    // changes. Ends with the column totals and fitted widths.
    void BuildGrid(QStringView text, const SplitRules &rules);

    // Global split of every data line with the rules' percentages, then
    // FixTrailingPoints. Does not sum. With rules.exactShares the shares of
    // each line add up to its amount (ExactShares::ShareTexts).
    void CalculateAllSplits(const SplitRules &rules);
    // Split of the current cell's row, read from the grid's own cells.
    void CalculateSplitRow(const SplitRules &rules);
    // True when some data line names exactly n agents (n = 2..5).
    bool HasAgentRows(int n, const SplitRules &rules) const;
    bool HasTwoAgentRows(const SplitRules &rules) const { return HasAgentRows(2, rules); }
    bool HasThreeAgentRows(const SplitRules &rules) const { return HasAgentRows(3, rules); }
    bool HasFourAgentRows(const SplitRules &rules) const { return HasAgentRows(4, rules); }
    bool HasFiveAgentRows(const SplitRules &rules) const { return HasAgentRows(5, rules); }

    // Sums the data rows of columns 1.. into the Grand Total row.
    void CalculateTotals();
    // The same, summed exactly when rules.exactShares (ExactShares::CalculateTotals).
    void CalculateTotals(const SplitRules &rules);
    // Completes amount texts that end in their first '.' with "0".
    void FixTrailingPoints();

    // A cell of an agent column in a data row whose agent is on the row.
    bool IsSplitCell(int col, int row, const SplitRules &rules) const;

private:
    // Number of agents per line and the column of each agent on each line,
    // as the import found them (used by the splits; rebuilt when the
    // separator changes).
    struct LineIndex
    {
        QString separator;
        std::vector<int> offsets;  // size lines + 1
        std::vector<int> columns;  // agent column (2..) of each piece, -1 when none
        bool valid = false;
    };
    const LineIndex &lineIndex(const QString &separator) const;

    SplitGrid m_grid;
    QStringList m_agentLists;
    QStringList m_agents;
    QStringList m_totals;
    std::vector<int> m_inputLines;
    NumberFormat m_format;
    const TextMeasure *m_measure = nullptr;
    PlainTextMeasure m_plainMeasure;
    int m_firstColumnLimit = 0;
    AgentKeyIndex m_agentKeys;          // agent keys of the import
    std::vector<int> m_keyColumn;       // column of each key in m_agentKeys
    mutable LineIndex m_index;
};
