#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A small INI file that keeps every line it does not touch: writing a key
// replaces its line in place, appends a new key at the end of its section and
// a new section at the end of the file. Section and key names match without
// regard to letter case; blanks around names and values are ignored; a value
// is the text after the first '=' (at most 2047 characters). Lines starting
// with ';' are comments.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    // Reads the file (missing file = empty) with DecodeText: UTF-8, or
    // Windows-1252 when the bytes are not valid UTF-8.
    explicit IniFile(QString path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes all lines atomically (temporary file in the same folder, then a
    // rename). Throws QvError "Unable to write to %s" on failure; a file that
    // exists but could not be read is never overwritten.
    void save() const;

    const QString &path() const { return m_path; }

private:
    int findSection(const QString &section) const;  // index of header line or -1
    // Line index of key within the section whose header is at sectionLine, or -1.
    int findKey(int sectionLine, const QString &key) const;
    // Index one past the section's last line (next header or end of file).
    int sectionEnd(int sectionLine) const;
    QString m_path;
    QStringList m_lines;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_unreadable = false;
};
