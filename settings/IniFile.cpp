#include "settings/IniFile.h"

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/Lines.h"
#include "common/TextDecoding.h"

#include <QFile>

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

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return;
    }
    const QString text = DecodeText(raw);
    if (text.isEmpty())
        return;

    // Keep the file's own line break for writing it back.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            m_lineBreak = (i + 1 < text.size() && text[i + 1] == u'\n') ? QStringLiteral("\r\n")
                                                                          : QStringLiteral("\r");
            break;
        }
        if (text[i] == u'\n')
            break;
    }
    m_lines = SplitLines(text);
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i]);
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && !headerName(m_lines[i]))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString &line = m_lines[i];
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
    if (k < 0)
        return std::nullopt;
    const QString &line = m_lines[k];
    QStringView v = QStringView(line).sliced(line.indexOf(u'=') + 1).trimmed();
    return v.left(MaxValueLength).toString();
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + u'=' + value;
    int s = findSection(section);
    if (s < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

void IniFile::save() const
{
    if (m_unreadable)
        throw QvError(QvText::unableToWrite(m_path));

    QString text;
    qsizetype size = 0;
    for (const QString &line : m_lines)
        size += line.size() + m_lineBreak.size();
    text.reserve(size);
    for (const QString &line : m_lines) {
        text += line;
        text += m_lineBreak;
    }
    const QByteArray bytes = text.toUtf8();
    WriteFileAtomically(
        m_path, [&bytes](QIODevice &out) { return WriteAll(out, bytes); },
        [this](AtomicWriteStep, const QSaveFile &) { return QvText::unableToWrite(m_path); });
}
