#include "engine/SplitEngine.h"

#include "common/Error.h"
#include "common/FoldAZ.h"
#include "common/Lines.h"
#include "common/TextDecoding.h"
#include "engine/AgentList.h"
#include "engine/ExactShares.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int MaxAgentsPerLine = 255;

// The character that ends just before i, and the one that starts at i; a
// surrogate pair is read as the one character it encodes.
char32_t charBefore(QStringView s, qsizetype i)
{
    const QChar c = s[i - 1];
    if (c.isLowSurrogate() && i >= 2 && s[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(s[i - 2], c);
    return c.unicode();
}
char32_t charAt(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i + 1]);
    return c.unicode();
}

// The keyword: the first "total" (any letter case) not preceded by a letter
// or digit and not followed by a letter. -1 when the line has none.
qsizetype findKeyword(QStringView line)
{
    static constexpr char16_t word[] = u"total";
    const qsizetype n = line.size();
    for (qsizetype i = 0; i + 5 <= n; ++i) {
        if (FoldAZ(line[i].unicode()) != u't')
            continue;
        bool match = true;
        for (int k = 1; k < 5; ++k) {
            if (FoldAZ(line[i + k].unicode()) != word[k]) {
                match = false;
                break;
            }
        }
        if (!match)
            continue;
        if (i > 0 && QChar::isLetterOrNumber(charBefore(line, i)))
            continue;
        if (i + 5 < n && QChar::isLetter(charAt(line, i + 5)))
            continue;
        return i;
    }
    return -1;
}

// Does the line need CollapseSpaces to change it?
bool needsCollapse(QStringView line)
{
    if (line.isEmpty())
        return false;
    if (line.front().unicode() <= 32 || line.back().unicode() <= 32)
        return true;
    for (qsizetype i = 1; i < line.size(); ++i)
        if (line[i] == u' ' && line[i - 1] == u' ')
            return true;
    return false;
}

QString lineError(int line, const QString &what) { return QStringLiteral("Line %1: %2").arg(line).arg(what); }

// The no-break spaces that count as blanks in agent names.
inline bool isNoBreakSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x00A0 || u == 0x2007 || u == 0x202F;
}

// The agent list with every no-break space (one the separator does not use)
// read as a space, then trimmed and collapsed again; empty when it has none.
QString listWithPlainBlanks(QStringView list, QStringView separator)
{
    bool found = false;
    for (QChar c : list) {
        if (isNoBreakSpace(c) && !separator.contains(c)) {
            found = true;
            break;
        }
    }
    if (!found)
        return QString();
    QString plain = list.toString();
    for (QChar &c : plain)
        if (isNoBreakSpace(c) && !separator.contains(c))
            c = u' ';
    return CollapseSpaces(plain);
}

// Why an amount text is refused, as the import names it: the reason, and for
// a text with a mark that could be a separator, the separators in force.
QString amountProblem(const QString &amount, AmountStatus status, const NumberFormat &format)
{
    if (status == AmountStatus::OutOfRange)
        return QvText::outOfRange(amount);
    QString message = QvText::notAFloat(amount);
    const bool blankThousands = format.thousands.size() == 1 && IsSpaceSeparator(format.thousands[0]);
    bool separatorLike = false;
    for (QChar c : amount) {
        if (c == u'.' || c == u',' || c == u'\'' || isNoBreakSpace(c) || (blankThousands && c == u' ')
            || format.decimal.contains(c) || format.thousands.contains(c)) {
            separatorLike = true;
            break;
        }
    }
    if (separatorLike)
        message += QStringLiteral(" (%1)").arg(format.hint());
    return message;
}

// The running sum of a column as the totals form it: the extended sum,
// rounded to double after each cell.
inline double addToSum(double sum, long double value)
{
    return static_cast<double>(static_cast<long double>(sum) + value);
}

} // namespace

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

void SplitEngine::BuildGrid(QStringView text, const SplitRules &rules)
{
    // Byte order marks read as if they were not there; they change no line
    // number.
    QString withoutMarks;
    if (text.contains(QChar(ByteOrderMark))) {
        withoutMarks = text.toString();
        DropByteOrderMarks(withoutMarks);
        text = withoutMarks;
    }
    // The first zero character: the line that holds it is refused.
    const qsizetype zeroAt = text.indexOf(QChar(u'\0'));

    const NumberFormat format = NumberFormat::forMark(rules.decimalMark);
    const QString separator = rules.separator;

    // Pass 1: read and check every line; nothing of the engine changes yet.
    QStringList agentLists;
    QStringList totals;
    std::vector<int> inputLines;
    QStringList names;                 // distinct agents, in order of first appearance
    AgentKeyIndex nameIndex;                // agent key -> index in names
    std::vector<int> offsets{0};
    std::vector<int> pieceAgent;       // index in names of each piece
    QString key;                       // reused for every lookup
    // The column sums the totals will form, so that a sum beyond the range of
    // a double refuses the import before anything changes.
    double amountSum = 0;
    std::vector<double> agentSums;     // per index in names (one-agent lines)
    {
        const qsizetype expected = text.count(u'\n') + 1;
        agentLists.reserve(expected);
        totals.reserve(expected);
        offsets.reserve(size_t(expected) + 1);
        pieceAgent.reserve(size_t(expected) * 3);
    }

    ForEachLine(text, [&](int number, QStringView raw) {
        if (zeroAt >= 0 && raw.data() + raw.size() > text.data() + zeroAt)
            throw QvError(lineError(number, QStringLiteral("the line holds a zero byte")), number);
        QString collapsedStore;
        QStringView line = raw;
        if (needsCollapse(raw)) {
            collapsedStore = CollapseSpaces(raw);
            line = collapsedStore;
        }
        if (line.isEmpty() || line == u" ")
            return;

        const qsizetype p = findKeyword(line);
        if (p < 0)
            throw QvError(lineError(number, QStringLiteral("the word \"total\" is missing.")), number);
        QStringView list = TrimControls(line.left(p));
        const QString plainList = listWithPlainBlanks(list, separator);
        if (!plainList.isNull())
            list = plainList;
        if (list.isEmpty())
            throw QvError(lineError(number, QStringLiteral("no agent is named before \"total\".")), number);

        const AgentPieces pieces = SplitAgents(list, separator);
        if (pieces.size() > MaxAgentsPerLine)
            throw QvError(lineError(number, QStringLiteral("it names %1 agents; a line names at most %2.")
                                                .arg(pieces.size()).arg(MaxAgentsPerLine)), number);
        const size_t first = pieceAgent.size();
        for (QStringView piece : pieces) {
            if (piece.isEmpty())
                throw QvError(lineError(number, QStringLiteral("an agent name is empty (a doubled separator, "
                                                               "or a separator at the start or end).")), number);
            AgentKeyInto(piece, key);
            bool added = false;
            const int index = nameIndex.findOrAdd(key, &added);
            if (added)
                names.append(piece.toString());
            for (size_t k = first; k < pieceAgent.size(); ++k)
                if (pieceAgent[k] == index)
                    throw QvError(lineError(number, QStringLiteral("the agent '%1' is named twice.")
                                                        .arg(QvText::quoted(piece))), number);
            pieceAgent.push_back(index);
        }

        // The amount: the rest of the line, letters A-Z in lower case.
        QString amount = TrimControls(line.mid(p + 5)).toString();
        for (QChar &c : amount)
            c = QChar(FoldAZ(c.unicode()));
        if (amount.isEmpty())
            throw QvError(lineError(number, QStringLiteral("the amount after \"total\" is missing.")), number);
        const QString plain = RemoveThousandSeparators(amount, format.thousands);
        const AmountReading reading = ReadAmount(plain, format.decimal);
        if (reading.status != AmountStatus::Ok)
            throw QvError(lineError(number, amountProblem(amount, reading.status, format)), number);

        amountSum = addToSum(amountSum, reading.value);
        if (!std::isfinite(amountSum))
            throw QvError(lineError(number, GrandTotalOutOfRange(QStringLiteral("Total"))), number);
        if (pieceAgent.size() - first == 1) {
            const size_t agent = size_t(pieceAgent[first]);
            if (agentSums.size() <= agent)
                agentSums.resize(agent + 1, 0.0);
            agentSums[agent] = addToSum(agentSums[agent], reading.value);
            if (!std::isfinite(agentSums[agent]))
                throw QvError(lineError(number, GrandTotalOutOfRange(names[int(agent)])), number);
        }

        agentLists.append(list.toString());
        totals.append(plain);
        inputLines.push_back(number);
        offsets.push_back(int(pieceAgent.size()));
    });

    // Sort the agents: the locale's collation, case-insensitive; names equal
    // under it (but not the same agent) are ordered by their keys.
    const int agentCount = int(names.size());
    std::vector<int> order(static_cast<size_t>(agentCount));
    std::iota(order.begin(), order.end(), 0);
    {
        QCollator collator(QLocale::system());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = collator.compare(names[a], names[b]);
            if (c != 0)
                return c < 0;
            return nameIndex.keyAt(a) < nameIndex.keyAt(b);
        });
    }
    std::vector<int> columnOf(static_cast<size_t>(agentCount));
    for (int rank = 0; rank < agentCount; ++rank)
        columnOf[size_t(order[size_t(rank)])] = rank + 2;

    // Pass 2: everything checked; replace the lists and the grid.
    ClearLists();
    ClearGrid();
    m_format = format;
    m_agentLists = std::move(agentLists);
    m_totals = std::move(totals);
    m_inputLines = std::move(inputLines);
    m_agents.reserve(agentCount);
    for (int rank = 0; rank < agentCount; ++rank)
        m_agents.append(names[order[size_t(rank)]]);
    m_keyColumn = columnOf;
    m_agentKeys = std::move(nameIndex);

    const int lines = int(m_agentLists.size());
    m_grid.setRowCount(lines + 3);
    m_grid.setColCount(agentCount + 2);
    m_grid.setCell(0, 0, QStringLiteral("Agent"));
    m_grid.setCell(1, 0, QStringLiteral("Total"));
    m_grid.setCell(0, m_grid.totalsRow(), QStringLiteral("Grand Total"));
    m_grid.setCell(1, m_grid.agentsRow(), QStringLiteral("Total"));
    m_grid.setColWidth(0, 180);
    for (int c = 2; c < m_grid.ColCount(); ++c)
        m_grid.setColWidth(c, 95);
    for (int rank = 0; rank < agentCount; ++rank) {
        m_grid.setCell(rank + 2, 0, m_agents[rank]);
        m_grid.setCell(rank + 2, m_grid.agentsRow(), m_agents[rank]);
    }

    m_index.separator = separator;
    m_index.offsets = std::move(offsets);
    m_index.columns.resize(pieceAgent.size());
    for (size_t k = 0; k < pieceAgent.size(); ++k)
        m_index.columns[k] = columnOf[size_t(pieceAgent[k])];
    m_index.valid = true;

    for (int i = 0; i < lines; ++i) {
        const int row = i + 1;
        const int begin = m_index.offsets[size_t(i)];
        const int count = m_index.offsets[size_t(i) + 1] - begin;
        m_grid.reserveRow(row, count == 1 ? 3 : count + 2);
        m_grid.setCell(0, row, m_agentLists[i]);
        m_grid.setCell(1, row, m_totals[i]);
        // A line of one agent gives that agent the whole amount.
        if (count == 1)
            m_grid.setCell(m_index.columns[size_t(begin)], row, m_totals[i]);
    }

    CalculateTotals(rules);
    AutoSizeColumns();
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
            sums[size_t(c)] = addToSum(sums[size_t(c)], reading.value);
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
