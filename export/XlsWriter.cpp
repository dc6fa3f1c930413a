#include "export/XlsWriter.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/LargeBuffer.h"
#include "engine/SplitGrid.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cstring>
#include <vector>

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 65536;
constexpr qsizetype kMaxCellBytes = 65527;
constexpr int kLabelHeaderSize = 12;

const char kBof[12] = {0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
const char kEof[4] = {0x0A, 0x00, 0x00, 0x00};

inline char *put16(char *p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    return p + 2;
}

// Writes the 12-byte head of a LABEL record for a text of len bytes.
inline char *putLabelHead(char *p, quint16 col, quint16 row, quint32 len)
{
    p = put16(p, 0x0204);
    p = put16(p, len + 8);
    p = put16(p, row);
    p = put16(p, col);
    p = put16(p, 0);
    return put16(p, len);
}

void writeAll(QIODevice &out, const QByteArray &bytes)
{
    if (!WriteAll(out, bytes))
        throw QvError(QvText::streamWriteError());
}

// The whole file's bytes. The grid keeps its cells by row while the file
// wants them column by column, so the grid is walked once to size every
// column and once more, row by row, writing each record straight at its
// place in its column's stretch of the buffer.
QByteArray buildXls(const SplitGrid &grid)
{
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();

    std::vector<qsizetype> pos(size_t(cols > 0 ? cols : 0), 0);
    for (int r = 0; r < rows; ++r) {
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c >= 0 && c < cols)
                pos[size_t(c)] += Cp1252Length(text);
        });
    }
    qsizetype total = qsizetype(sizeof kBof);
    for (qsizetype &p : pos) {
        const qsizetype textBytes = p;
        p = total;  // where the column's first record goes
        total += qsizetype(kLabelHeaderSize) * rows + textBytes;
    }
    total += qsizetype(sizeof kEof);

    QByteArray bytes(total, Qt::Uninitialized);
    AdviseLargeBuffer(bytes.data(), bytes.size());
    char *const base = bytes.data();
    std::memcpy(base, kBof, sizeof kBof);

    auto emptyRecords = [&](int from, int to, int r) {
        for (int c = from; c < to; ++c) {
            putLabelHead(base + pos[size_t(c)], quint16(c), quint16(r), 0);
            pos[size_t(c)] += kLabelHeaderSize;
        }
    };
    for (int r = 0; r < rows; ++r) {
        int next = 0;
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c < next || c >= cols)
                return;
            emptyRecords(next, c, r);
            char *head = base + pos[size_t(c)];
            char *textStart = head + kLabelHeaderSize;
            char *textEnd = EncodeCp1252To(text, textStart);
            putLabelHead(head, quint16(c), quint16(r), quint32(textEnd - textStart));
            pos[size_t(c)] = textEnd - base;
            next = c + 1;
        });
        emptyRecords(next, cols, r);
    }
    std::memcpy(base + total - qsizetype(sizeof kEof), kEof, sizeof kEof);
    return bytes;
}

} // namespace

namespace {
QvError cellTooLong(int col, int row, qsizetype bytes)
{
    return QvError(QStringLiteral("Cell (%1, %2) holds %3 bytes; a spreadsheet cell holds at most %4.")
                       .arg(col)
                       .arg(row)
                       .arg(bytes)
                       .arg(kMaxCellBytes));
}
} // namespace

void CheckXlsLimits(const SplitGrid &grid)
{
    if (grid.RowCount() > kMaxRows)
        throw QvError(QStringLiteral("The grid has %1 rows; a spreadsheet file holds at most %2.")
                          .arg(grid.RowCount())
                          .arg(kMaxRows));
    if (grid.ColCount() > kMaxCols)
        throw QvError(QStringLiteral("The grid has %1 columns; a spreadsheet file holds at most %2.")
                          .arg(grid.ColCount())
                          .arg(kMaxCols));
    for (int r = 0; r < grid.RowCount(); ++r) {
        grid.forEachInRow(r, [&](int c, const QString &text) {
            // A text this short cannot be too long in any encoding.
            if (text.size() <= kMaxCellBytes)
                return;
            const qsizetype len = Cp1252Length(text);
            if (len > kMaxCellBytes)
                throw cellTooLong(c, r, len);
        });
    }
}

void WriteLabelRecord(QIODevice &out, quint16 col, quint16 row, const QString &text)
{
    const qsizetype len = Cp1252Length(text);
    if (len > kMaxCellBytes)
        throw cellTooLong(col, row, len);
    QByteArray record(kLabelHeaderSize + len, Qt::Uninitialized);
    char *p = putLabelHead(record.data(), col, row, quint32(len));
    EncodeCp1252To(text, p);
    writeAll(out, record);
}

void WriteGridAsXls(const SplitGrid &grid, QIODevice &out)
{
    CheckXlsLimits(grid);
    writeAll(out, buildXls(grid));
}

bool SaveGridAsXls(const SplitGrid &grid, const QString &fileName)
{
    CheckXlsLimits(grid);
    const QByteArray bytes = buildXls(grid);

    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    WriteFileAtomically(
        fileName, [&bytes](QIODevice &out) { return WriteAll(out, bytes); },
        [&fullPath](AtomicWriteStep step, const QSaveFile &file) {
            if (step == AtomicWriteStep::Write
                || (step == AtomicWriteStep::Commit && file.error() != QFileDevice::RenameError))
                return QvText::streamWriteError();
            return QvText::cannotCreate(fullPath, file.errorString());
        });
    return true;
}
