// The import: text -> agent lists, amounts and the grid.

#include "engine/SplitEngine.h"

#include "common/Error.h"
#include "common/FoldAZ.h"
#include "common/Lines.h"
#include "common/TextDecoding.h"
#include "engine/AgentList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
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

} // namespace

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

        amountSum = AddToColumnSum(amountSum, reading.value);
        if (!std::isfinite(amountSum))
            throw QvError(lineError(number, GrandTotalOutOfRange(QStringLiteral("Total"))), number);
        if (pieceAgent.size() - first == 1) {
            const size_t agent = size_t(pieceAgent[first]);
            if (agentSums.size() <= agent)
                agentSums.resize(agent + 1, 0.0);
            agentSums[agent] = AddToColumnSum(agentSums[agent], reading.value);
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
