#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class SplitGrid;

// Text forms of a split grid for the command-line tool. Each writer fills a
// buffer and hands it to the sink in large pieces, so a grid of a million
// rows is written without a call per cell.
namespace GridText {

enum class Format { Tsv, Csv, Xls, Xlsx, Totals, Unallocated };

// "tsv", "csv", "xls", "xlsx", "totals", "unallocated" (any letter case);
// false for anything else.
bool parseFormat(const QString &name, Format &format);
// The format an output path implies by its extension (any letter case):
// ".xls" -> xls, ".xlsx" -> xlsx, ".csv" -> csv, ".tsv", ".txt", ".tab" or no
// extension -> tsv. False for any other extension (".ods", ...): the tool
// does not write it.
bool formatForPath(const QString &path, Format &format);
// The extensions formatForPath knows, as a text for messages: ".tsv, .txt, ...".
QString knownExtensions();

// Receives the bytes; returns false when writing failed.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual bool write(const QByteArray &bytes) = 0;
};

// Sink over a QIODevice.
class DeviceSink : public Sink
{
public:
    explicit DeviceSink(QIODevice &device) : m_device(device) {}
    bool write(const QByteArray &bytes) override;

private:
    QIODevice &m_device;
};

// Every grid row as one line, every cell, tab-separated; LF line ends.
bool writeTsv(const SplitGrid &grid, Sink &sink);
// The same as CSV for spreadsheets (export/CsvWriter.h): comma-separated, or
// semicolon-separated when the decimal mark is a comma; a cell holding the
// separator, a double quote, CR or LF is quoted and its double quotes
// doubled (RFC 4180); a text that a spreadsheet would run as a formula gets
// a leading apostrophe.
bool writeCsv(const SplitGrid &grid, Sink &sink, QStringView decimal);
// One line per column from 1 on: the header text, a tab, the Grand Total cell.
bool writeTotals(const SplitGrid &grid, Sink &sink);

// Appends text as UTF-8.
void appendUtf8(QByteArray &out, QStringView text);

} // namespace GridText
