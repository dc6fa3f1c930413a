#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QIODevice;
class SplitGrid;

// The grid as an Excel workbook (.xlsx, one sheet). Amounts and shares (the
// data rows and the Grand Total row, from the amount column on) are number
// cells holding the value ParseAmount reads from the cell's text, shown with
// as many decimals as the text has; every other non-empty cell is a text
// cell, and so is an amount cell whose text is no amount. The header row and
// the Grand Total row are bold, the header row is frozen, and the column
// widths are the grid's.

// Refuses a grid the format cannot hold (over 1,048,576 rows or 16,384
// columns, a cell of more than 32,767 characters); throws QvError naming the
// size or the cell.
void CheckXlsxLimits(const SplitGrid &grid);

// Writes the workbook to fileName atomically (a temporary file beside it,
// renamed over it once complete): on any failure a file of that name is
// left unchanged or absent. A FIFO or a device (IsSpecialFile) is written
// into through WriteFileAtomically, never replaced. decimal is the decimal mark of the grid's
// amounts. Throws QvError: "Cannot create file "%s". %s", or for a failed
// write "Cannot write to "%s". %s" naming the reason. Returns true.
bool SaveGridAsXlsx(const SplitGrid &grid, const QString &fileName, QStringView decimal);

// Receives the workbook's bytes in order, piece by piece; raises QvError
// when they cannot be written.
using XlsxSink = std::function<void(const char *data, qsizetype size)>;
// The same workbook streamed (standard output, a pipe), built in a
// temporary file first.
void WriteGridAsXlsx(const SplitGrid &grid, QStringView decimal, const XlsxSink &write);
// The same into a device; a failed write raises "Stream write error".
void WriteGridAsXlsx(const SplitGrid &grid, QIODevice &out, QStringView decimal);
