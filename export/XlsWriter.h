#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;
class SplitGrid;

// Writes the whole grid as a bare BIFF stream: BOF, one LABEL per cell
// (column by column, row by row; texts in Windows-1252, '?' for characters
// outside it), EOF. The file is replaced atomically: on any failure a file of
// that name is left unchanged or absent and a QvError is raised: "Cannot
// create file "%s". %s", or for a failed write "Cannot write to "%s". %s"
// naming the reason ("No space left on device"). A grid beyond the format's
// limits (over 65,536 rows or columns, a cell over 65,527 bytes) is refused
// before anything is written. Returns true.
bool SaveGridAsXls(const SplitGrid &grid, const QString &fileName);

// Receives the file's bytes in order, piece by piece; raises QvError when
// they cannot be written.
using XlsSink = std::function<void(const char *data, qsizetype size)>;

// The same bytes, streamed: the file is never held whole in memory (pieces of
// at most 16 MB). The limits are checked before the first byte.
void WriteGridAsXls(const SplitGrid &grid, const XlsSink &write);
// The same into any device; a failed write raises "Stream write error".
void WriteGridAsXls(const SplitGrid &grid, QIODevice &out);

// Appends one LABEL record.
void WriteLabelRecord(QIODevice &out, quint16 col, quint16 row, const QString &text);

// Checks the format's limits; throws QvError naming the offending size or cell.
void CheckXlsLimits(const SplitGrid &grid);
