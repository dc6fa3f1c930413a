#include "engine/AgentList.h"

#include "common/FoldAZ.h"

namespace {

inline bool isBlank(QChar c) { return c.unicode() <= 32; }

// Position of the first separator in text at or after from; -1 when absent
// (an empty separator is never found).
inline qsizetype findSeparator(QStringView text, QStringView separator, qsizetype from = 0)
{
    if (separator.isEmpty())
        return -1;
    return text.indexOf(separator, from);
}

} // namespace

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString CollapseSpaces(QStringView line)
{
    const QStringView t = TrimControls(line);
    QString out;
    out.reserve(t.size());
    QChar previous;
    for (QChar c : t) {
        if (c != u' ' || previous != u' ')
            out.append(c);
        previous = c;
    }
    return out;
}

AgentPieces SplitAgents(QStringView list, QStringView separator)
{
    AgentPieces pieces;
    qsizetype at = findSeparator(list, separator);
    if (at < 0) {
        // One agent: the list as it stands.
        pieces.append(list);
        return pieces;
    }
    QStringView t = list;
    while (at >= 0) {
        pieces.append(TrimControls(t.left(at)));
        t = TrimControls(t.mid(at + separator.size()));
        at = findSeparator(t, separator);
    }
    pieces.append(t);
    return pieces;
}

int CountAgents(QStringView list, QStringView separator)
{
    return int(SplitAgents(list, separator).size());
}

QString GetAgent(int index, QStringView list, QStringView separator)
{
    if (index < 0)
        return QString();
    const AgentPieces pieces = SplitAgents(list, separator);
    if (index >= pieces.size())
        return QString();
    return pieces[index].toString();
}

void AgentKeyInto(QStringView name, QString &buffer)
{
    bool ascii = true;
    for (QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        buffer = name.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
        return;
    }
    buffer.resize(name.size());
    QChar *out = buffer.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        out[i] = QChar(FoldAZ(name[i].unicode()));
    }
}

QString AgentKey(QStringView name)
{
    QString key;
    AgentKeyInto(name, key);
    return key;
}

int AgentPosition(QStringView name, QStringView list, QStringView separator)
{
    if (name.isEmpty())
        return 0;
    const QString key = AgentKey(name);
    const AgentPieces pieces = SplitAgents(list, separator);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].isEmpty() && AgentKey(pieces[i]) == key)
            return int(i + 1);
    }
    return 0;
}
