#pragma once

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// A small INI file that keeps every line it does not touch byte for byte
// (its encoding, its line break, a UTF-8 byte order mark): writing a key
// replaces its line in place, appends a new key at the end of its section and a new section at the
// end of the file (the key's line is written with the key spelled as given).
// Section and key names match without regard to letter case;
// blanks around names and values are ignored; a value is the text after the
// first '=' (at most 2047 characters), and one pair of double quotes around
// it is taken off. A value with blanks at either end (or one that is itself
// in double quotes) is written in double quotes, so it reads back as it was.
// Lines starting with ';' are comments. A key line holding a zero byte
// reads as if the key were absent; writing the key replaces that line.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    // Reads the file (missing file or dangling link = empty). Each line is
    // read with DecodeText on its own: UTF-8, or Windows-1252 when its bytes
    // are not valid UTF-8.
    explicit IniFile(QString path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    // A value holding a line break (CR or LF) would become lines of its own:
    // refused with QvError "Unable to write to %s. The value of %s holds a
    // line break", nothing changed. A value holding a zero character would
    // read back as absent: refused the same way ("... holds a zero byte").
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes all lines atomically (temporary file in the same folder, then a
    // rename). Throws QvError "Unable to write to %s" on failure; a file that
    // exists but could not be read is never overwritten.
    void save() const;

    const QString &path() const { return m_path; }

private:
    struct Line
    {
        QString text;      // decoded, without the line break
        QByteArray bytes;  // as in the file, with its line break (if any)
    };
    int findSection(const QString &section) const;  // index of header line or -1
    // Line index of key within the section whose header is at sectionLine, or -1.
    int findKey(int sectionLine, const QString &key) const;
    // Index one past the section's last line (next header or end of file).
    int sectionEnd(int sectionLine) const;
    Line newLine(const QString &text) const;
    QString m_path;
    QList<Line> m_lines;
    QByteArray m_bom;                 // a UTF-8 byte order mark found at the start
    QByteArray m_lineBreak = "\n";    // the file's first line break, for new lines
    QString m_unreadable;             // why an existing file could not be read (null: it could)
};
