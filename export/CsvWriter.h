#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

class QIODevice;
class SplitGrid;

// The grid as CSV for spreadsheets: UTF-8 without a byte order mark, every
// grid row one line (LF), every cell, empty ones included. The separator is
// a comma, or a semicolon when the decimal mark is a comma. A cell holding
// the separator, a double quote, CR or LF is quoted and its double quotes
// doubled (RFC 4180).
//
// A text cell that begins with =, +, -, @, a tab or a carriage return and is
// not an amount gets a leading apostrophe, so that a spreadsheet shows it as
// text instead of running it as a formula. Amounts such as -12.50 stay as
// they are. (The tool's tsv output stays raw.)

// ';' when decimal is ",", else ','.
char CsvSeparator(QStringView decimal);

// Appends one cell, guarded and quoted as above.
void AppendCsvCell(QByteArray &out, QStringView text, char separator, QStringView decimal);

// Writes the whole grid; throws QvError("Stream write error") when the
// device refuses bytes.
void WriteGridAsCsv(const SplitGrid &grid, QIODevice &out, QStringView decimal);

// Writes the grid to fileName atomically (a temporary file renamed over it):
// on any failure a file of that name is left unchanged or absent. Throws
// QvError: "Cannot create file "%s". %s", or for a failed write "Cannot
// write to "%s". %s" naming the reason. Returns true.
bool SaveGridAsCsv(const SplitGrid &grid, const QString &fileName, QStringView decimal);
