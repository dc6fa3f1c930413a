#include "settings/IniFile.h"

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/Lines.h"
#include "common/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Section name of a header line "[name]", or nullopt when the line is no header.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.startsWith(u';');
}

// Key name of a "key=value" line, or an empty view when the line has no '='.
QStringView keyName(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {};
    return line.left(eq).trimmed();
}

// The value text of a key line: after the first '=', without blanks around
// it and without one pair of enclosing double quotes.
QString valueOf(QStringView line)
{
    QStringView v = line.sliced(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.sliced(1, v.size() - 2);
    return v.left(IniFile::MaxValueLength).toString();
}

// The value as written: in double quotes when reading would otherwise change it.
QString quotedForFile(const QString &value)
{
    const bool blanksAtEnds = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool inQuotes = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    return blanksAtEnds || inQuotes ? u'"' + value + u'"' : value;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    // A link that leads nowhere is a missing file too.
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 && errno == ENOENT)
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = file.errorString();
        return;
    }
    QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = file.errorString();
        return;
    }
    if (raw.startsWith("\xEF\xBB\xBF")) {
        m_bom = raw.first(3);
        raw.remove(0, 3);
    }

    // Lines cut at CR LF, LF and CR, each kept with its own break.
    bool breakSeen = false;
    qsizetype start = 0;
    const qsizetype n = raw.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && raw[end] != '\n' && raw[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (raw[next] == '\r' && next + 1 < n && raw[next + 1] == '\n') ? 2 : 1;
        if (!breakSeen && next > end) {
            m_lineBreak = raw.sliced(end, next - end);
            breakSeen = true;
        }
        m_lines.append(Line{DecodeText(QByteArrayView(raw).sliced(start, end - start)),
                            raw.sliced(start, next - start)});
        start = next;
    }
}

IniFile::Line IniFile::newLine(const QString &text) const
{
    return Line{text, text.toUtf8() + m_lineBreak};
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i].text);
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && !headerName(m_lines[i].text))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString &line = m_lines[i].text;
        if (isComment(line))
            continue;
        const QStringView name = keyName(line);
        if (!name.isEmpty() && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    // A key line holding a zero byte is damaged: its key reads as absent.
    if (k < 0 || m_lines[k].text.contains(QChar(u'\0')))
        return std::nullopt;
    return valueOf(m_lines[k].text);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw QvError(QvText::unableToWrite(m_path)
                      + QStringLiteral(". The value of %1 holds a line break").arg(key));
    if (value.contains(QChar(u'\0')))
        throw QvError(QvText::unableToWrite(m_path)
                      + QStringLiteral(". The value of %1 holds a zero byte").arg(key));
    const QString text = key + u'=' + quotedForFile(value);
    int s = findSection(section);
    if (s < 0) {
        // A last line without its break gets one before what follows.
        if (!m_lines.isEmpty() && !m_lines.last().bytes.endsWith('\n') && !m_lines.last().bytes.endsWith('\r'))
            m_lines.last().bytes += m_lineBreak;
        m_lines.append(newLine(u'[' + section + u']'));
        m_lines.append(newLine(text));
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        Line &line = m_lines[k];
        const QByteArray &old = line.bytes;
        qsizetype breakAt = old.size();
        while (breakAt > 0 && (old[breakAt - 1] == '\n' || old[breakAt - 1] == '\r'))
            --breakAt;
        const QByteArray lineBreak = old.sliced(breakAt);
        line = Line{text, text.toUtf8() + lineBreak};
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[at - 1].text.trimmed().isEmpty())
        --at;
    Line &before = m_lines[at - 1];
    if (!before.bytes.endsWith('\n') && !before.bytes.endsWith('\r'))
        before.bytes += m_lineBreak;
    m_lines.insert(at, newLine(text));
}

void IniFile::save() const
{
    if (!m_unreadable.isNull())
        throw QvError(QvText::unableToWrite(m_path) + QStringLiteral(". ") + m_unreadable);

    qsizetype size = m_bom.size();
    for (const Line &line : m_lines)
        size += line.bytes.size();
    QByteArray bytes;
    bytes.reserve(size);
    bytes += m_bom;
    for (const Line &line : m_lines)
        bytes += line.bytes;
    // A link that leads nowhere was read as a missing file; the file takes
    // the link's place instead of failing on a folder that is not there.
    const QFileInfo info(m_path);
    if (info.isSymLink() && !info.exists())
        ::unlink(QFile::encodeName(m_path).constData());
    WriteFileAtomically(
        m_path, [&bytes](QIODevice &out) { return WriteAll(out, bytes); },
        [this](AtomicWriteStep, const QFileDevice &file) {
            return QvText::unableToWrite(m_path) + QStringLiteral(". ") + file.errorString();
        });
}
