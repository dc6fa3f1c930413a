#include "engine/SplitEngine.h"

#include "common/Error.h"
#include "engine/AgentList.h"
#include "engine/ExactShares.h"

#include <algorithm>
#include <cmath>
#include <limits>

SplitEngine::SplitEngine()
    : m_format(NumberFormat::system())
{
}

void SplitEngine::setTextMeasure(const TextMeasure *measure)
{
    m_measure = measure;
}

void SplitEngine::ClearLists()
{
    m_totals.clear();
    m_agentLists.clear();
    m_inputLines.clear();
    m_agents.clear();
    m_agentKeys = AgentKeyIndex();
    m_keyColumn.clear();
    m_index = LineIndex();
}

void SplitEngine::ClearGrid()
{
    m_grid.forgetUserColWidths();
    m_grid.clearCells();
    m_grid.setRowCount(5);
    m_grid.setColCount(5);
    m_grid.clearCells();
}

void SplitEngine::AutoSizeColumns()
{
    constexpr int Margin = 10;
    const TextMeasure &measure = m_measure ? *m_measure : static_cast<const TextMeasure &>(m_plainMeasure);
    const size_t cols = size_t(m_grid.ColCount());
    std::vector<int> widest(cols, 0);
    // A column whose widest text reaches this needs no more measuring: the
    // first column stops at its limit.
    std::vector<int> enough(cols, std::numeric_limits<int>::max());
    if (cols > 0 && m_firstColumnLimit > 0)
        enough[0] = m_firstColumnLimit - Margin;
    for (int r = 0; r < m_grid.RowCount(); ++r) {
        m_grid.forEachInRow(r, [&](int c, const QString &text) {
            int &best = widest[size_t(c)];
            // Only a text whose bound passes the widest so far can be wider.
            if (best >= enough[size_t(c)] || measure.widthBound(text) <= best)
                return;
            best = std::max(best, measure.textWidth(text));
        });
    }
    for (size_t c = 0; c < cols; ++c) {
        int fitted = widest[c] + Margin;
        if (c == 0 && m_firstColumnLimit > 0)
            fitted = std::min(fitted, m_firstColumnLimit);
        const int col = int(c);
        if (m_grid.isUserColWidth(col) && m_grid.colWidth(col) >= fitted)
            continue;
        m_grid.setColWidth(col, fitted);
    }
}

const SplitEngine::LineIndex &SplitEngine::lineIndex(const QString &separator) const
{
    if (m_index.valid && m_index.separator == separator
        && m_index.offsets.size() == size_t(m_agentLists.size()) + 1)
        return m_index;

    // The separator changed since the import: read the lists anew.
    LineIndex index;
    index.separator = separator;
    index.offsets.reserve(size_t(m_agentLists.size()) + 1);
    index.offsets.push_back(0);
    // Columns already met on the current line: an agent named twice gets the
    // place of its first piece. Marked with the line's number, so the marks
    // never need clearing and each piece costs the same on any line length.
    std::vector<int> seenOnLine(size_t(m_agents.size()) + 2, -1);
    QString key;
    int lineNumber = 0;
    for (const QString &list : m_agentLists) {
        const AgentPieces pieces = SplitAgents(list, separator);
        for (QStringView piece : pieces) {
            int column = -1;
            if (!piece.isEmpty()) {
                AgentKeyInto(piece, key);
                const int k = m_agentKeys.find(key);
                column = k >= 0 ? m_keyColumn[size_t(k)] : -1;
                if (column >= 0 && size_t(column) < seenOnLine.size()) {
                    if (seenOnLine[size_t(column)] == lineNumber)
                        column = -1;
                    else
                        seenOnLine[size_t(column)] = lineNumber;
                }
            }
            index.columns.push_back(column);
        }
        index.offsets.push_back(int(index.columns.size()));
        ++lineNumber;
    }
    index.valid = true;
    m_index = std::move(index);
    return m_index;
}

namespace {

// A share: amount * percentage / 100 in extended precision, rounded to
// double, then to whole steps of 0.01 (0.1).
inline double shareOf(double amount, double percentage, int decimals)
{
    const double x = static_cast<double>(static_cast<long double>(amount) * static_cast<long double>(percentage) / 100.0L);
    return RoundToDecimals(x, decimals);
}

QString shareOutOfRange(int row, const QString &agent)
{
    return QStringLiteral("Row %1: the share of '%2' is out of range").arg(row).arg(QvText::quoted(agent));
}

// Calls cell(line, agents, place, column) for each agent of each line the
// split fills (MinSplitAgents to MaxSplitAgents agents), line by line in
// order; a piece without a column (an empty name) is passed over.
template <class Index, class Cell>
void ForEachSplitCell(const Index &index, int lines, Cell &&cell)
{
    for (int i = 0; i < lines; ++i) {
        const int begin = index.offsets[size_t(i)];
        const int n = index.offsets[size_t(i) + 1] - begin;
        if (n < MinSplitAgents || n > MaxSplitAgents)
            continue;
        for (int p = 0; p < n; ++p) {
            const int column = index.columns[size_t(begin + p)];
            if (column >= 0)
                cell(i, n, p, column);
        }
    }
}

} // namespace

void SplitEngine::CalculateAllSplits(const SplitRules &rules)
{
    const double adjust = rules.threeAgentAdjustment();
    const LineIndex &index = lineIndex(rules.separator);
    const QString &decimal = m_format.decimal;
    const int lines = int(m_agentLists.size());

    double percentages[MaxSplitAgents + 1][MaxSplitAgents + 1] = {};
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        for (int p = 1; p <= n; ++p) {
            double percentage = rules.percentage(n, p);
            if (n == 3)
                percentage = static_cast<double>(static_cast<long double>(percentage) + static_cast<long double>(adjust));
            percentages[n][p] = percentage;
        }
    }
    const auto decimalsFor = [&](int n) { return n == 3 && adjust != 0 ? 1 : 2; };

    if (rules.exactShares) {
        // Pass 1: every share text, in the order they are written; a share
        // beyond the range of a double refuses the split before any cell
        // changes. The grid then shares the texts (no second copy).
        std::vector<QString> texts;
        ExactShares::LineShares exact;  // the shares of line exactLine
        int exactLine = -1;
        ForEachSplitCell(index, lines, [&](int i, int n, int p, int) {
            if (i != exactLine) {
                exact = ExactShares::ShareTexts(m_totals[i], decimal, rules, n);
                exactLine = i;
                if (exact.outOfRange > 0) {
                    const int bad = index.columns[size_t(index.offsets[size_t(i)] + exact.outOfRange - 1)];
                    if (bad >= 0)
                        throw QvError(shareOutOfRange(i + 1, m_grid.cell(bad, 0)));
                }
            }
            texts.push_back(exact.texts[size_t(p)]);
        });
        // Pass 2: write them.
        size_t next = 0;
        ForEachSplitCell(index, lines,
                         [&](int i, int, int, int column) { m_grid.setCell(column, i + 1, texts[next++]); });
        FixTrailingPoints();
        return;
    }

    // Pass 1: read the amounts and check that every share is a number; a
    // share beyond the range of a double refuses the split before any cell
    // changes.
    std::vector<double> amounts(size_t(lines), 0.0);
    int amountLine = -1;
    ForEachSplitCell(index, lines, [&](int i, int n, int p, int column) {
        if (i != amountLine) {
            amounts[size_t(i)] = static_cast<double>(ParseAmount(m_totals[i], decimal));
            amountLine = i;
        }
        if (!std::isfinite(shareOf(amounts[size_t(i)], percentages[n][p + 1], decimalsFor(n))))
            throw QvError(shareOutOfRange(i + 1, m_grid.cell(column, 0)));
    });

    // Pass 2: write the shares.
    ForEachSplitCell(index, lines, [&](int i, int n, int p, int column) {
        const double share = shareOf(amounts[size_t(i)], percentages[n][p + 1], decimalsFor(n));
        m_grid.setCell(column, i + 1, FormatAmount(share, decimal));
    });
    FixTrailingPoints();
}

void SplitEngine::CalculateSplitRow(const SplitRules &rules)
{
    const int r = m_grid.Row();
    if (m_grid.ColCount() < 3)
        return;
    const QString list = m_grid.cell(0, r);
    const AgentPieces pieces = SplitAgents(list, rules.separator);
    const int n = int(pieces.size());
    if (n < MinSplitAgents || n > MaxSplitAgents)
        return;
    QVarLengthArray<QString, 8> keys;
    for (QStringView piece : pieces)
        keys.append(piece.isEmpty() ? QString() : AgentKey(piece));

    // The shares are all formed first: one beyond the range of a double
    // refuses the row's split before any cell changes.
    QVarLengthArray<std::pair<int, double>, 8> shares;
    QVarLengthArray<std::pair<int, QString>, 8> exactShares;
    bool haveAmount = false;
    double amount = 0;
    ExactShares::LineShares exact;  // the row's shares with exact shares
    for (int c = 2; c < m_grid.ColCount(); ++c) {
        const QString &name = m_grid.cell(c, 0);
        if (name.isEmpty())
            continue;
        const QString key = AgentKey(name);
        int place = 0;
        for (int p = 0; p < n && place == 0; ++p)
            if (!keys[p].isEmpty() && keys[p] == key)
                place = p + 1;
        if (place == 0)
            continue;
        if (!haveAmount) {
            amount = static_cast<double>(ParseAmount(m_grid.cell(1, r), m_format.decimal));
            haveAmount = true;
            if (rules.exactShares)
                exact = ExactShares::ShareTexts(m_grid.cell(1, r), m_format.decimal, rules, n);
        }
        if (rules.exactShares) {
            if (place == exact.outOfRange)
                throw QvError(shareOutOfRange(r, name));
            exactShares.append({c, exact.texts[size_t(place - 1)]});
            continue;
        }
        const double share = shareOf(amount, rules.percentage(n, place), 2);
        if (!std::isfinite(share))
            throw QvError(shareOutOfRange(r, name));
        shares.append({c, share});
    }
    for (const auto &[c, share] : shares)
        m_grid.setCell(c, r, FormatAmount(share, m_format.decimal));
    for (const auto &[c, text] : exactShares)
        m_grid.setCell(c, r, text);
}

bool SplitEngine::HasAgentRows(int n, const SplitRules &rules) const
{
    const LineIndex &index = lineIndex(rules.separator);
    for (size_t i = 0; i + 1 < index.offsets.size(); ++i)
        if (index.offsets[i + 1] - index.offsets[i] == n)
            return true;
    return false;
}

void SplitEngine::CalculateTotals(const SplitRules &rules)
{
    if (rules.exactShares)
        ExactShares::CalculateTotals(m_grid, m_format.decimal);
    else
        CalculateTotals();
}

void SplitEngine::CalculateTotals()
{
    const int cols = m_grid.ColCount();
    if (cols <= 1)
        return;
    const int lastData = m_grid.lastDataRow();
    std::vector<double> sums(size_t(cols), 0.0);
    int failColumn = cols;
    QString failText;
    AmountStatus failStatus = AmountStatus::Ok;
    // Walked row by row, so each column adds its cells in row order.
    for (int r = 1; r <= lastData; ++r) {
        m_grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c < 1 || c >= failColumn)
                return;
            const AmountReading reading = ReadAmount(text, m_format.decimal);
            if (reading.status != AmountStatus::Ok) {
                failColumn = c;
                failText = text;
                failStatus = reading.status;
                return;
            }
            sums[size_t(c)] = AddToColumnSum(sums[size_t(c)], reading.value);
        });
    }
    // A sum beyond the range of a double stops the totals at its column, as
    // a cell that cannot be read does.
    int overflowColumn = cols;
    for (int c = 1; c < failColumn && overflowColumn == cols; ++c)
        if (!std::isfinite(sums[size_t(c)]))
            overflowColumn = c;
    const int totalRow = m_grid.totalsRow();
    for (int c = 1; c < std::min(failColumn, overflowColumn); ++c)
        m_grid.setCell(c, totalRow, FormatAmount(sums[size_t(c)], m_format.decimal));
    if (overflowColumn < cols) {
        QString message = GrandTotalOutOfRange(m_grid.cell(overflowColumn, 0));
        message[0] = message[0].toUpper();
        throw QvError(message);
    }
    if (failColumn < cols)
        throw QvError(failStatus == AmountStatus::OutOfRange ? QvText::outOfRange(failText)
                                                             : QvText::notAFloat(failText));
}

void SplitEngine::FixTrailingPoints()
{
    const int lastData = m_grid.lastDataRow();
    for (int c = 1; c < m_grid.ColCount(); ++c) {
        for (int r = 1; r <= lastData; ++r) {
            const QString &text = m_grid.cell(c, r);
            if (text.isEmpty())
                return;
            const qsizetype dot = text.indexOf(u'.');
            if (dot >= 0 && dot == text.size() - 1)
                m_grid.setCell(c, r, text + u'0');
        }
    }
}

bool SplitEngine::IsSplitCell(int col, int row, const SplitRules &rules) const
{
    if (col < 2 || row == 0 || row > m_grid.lastDataRow())
        return false;
    const QString &name = m_grid.cell(col, 0);
    if (name.isEmpty())
        return false;
    return AgentPosition(name, m_grid.cell(0, row), rules.separator) > 0;
}
