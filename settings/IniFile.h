#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A small INI file that keeps every line it does not touch: writing a key
// replaces its line in place, appends a new key at the end of its section and
// a new section at the end of the file. Section and key names match without
// regard to letter case; blanks around names and values are ignored; a value
// is the text after the first '=' (at most 2047 characters).
class IniFile
{
public:
    // Reads the file (missing file = empty). The file is UTF-8; a file that is
    // not valid UTF-8 is read as Windows-1252.
    explicit IniFile(QString path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes all lines atomically (temporary file in the same folder, then a
    // rename). Throws QvError "Unable to write to %s" on failure.
    void save() const;

private:
    int findSection(const QString &section) const;  // index of header line or -1
    QString m_path;
    QStringList m_lines;
};
