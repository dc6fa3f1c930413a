#include "export/XlsWriter.h"
#include "export/WriteFailure.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/Error.h"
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

void writeAll(QIODevice &out, const char *data, qsizetype size)
{
    if (!WriteAll(out, QByteArrayView(data, size)))
        throw QvError(QvText::streamWriteError());
}

// The file is written in pieces of about this size.
constexpr qsizetype kChunkBytes = qsizetype(16) << 20;

// Streams the records in file order (column by column, row by row) without
// holding the whole file. The grid keeps its cells by row, so each piece is a
// run of whole columns: one pass over the rows places every record of those
// columns at its spot in the piece's buffer. A column larger than a piece on
// its own goes out record by record through a small buffer.
class XlsStream
{
public:
    XlsStream(const SplitGrid &grid, const XlsSink &write)
        : m_grid(grid), m_write(write), m_cols(grid.ColCount()), m_rows(grid.RowCount())
    {
    }

    void run()
    {
        // Bytes of every column: a record head per row plus the texts.
        std::vector<qsizetype> colBytes(size_t(m_cols), qsizetype(kLabelHeaderSize) * m_rows);
        for (int r = 0; r < m_rows; ++r) {
            m_grid.forEachInRow(r, [&](int c, const QString &text) {
                if (c >= 0 && c < m_cols)
                    colBytes[size_t(c)] += Cp1252Length(text);
            });
        }
        m_write(kBof, qsizetype(sizeof kBof));
        int c = 0;
        while (c < m_cols) {
            if (colBytes[size_t(c)] > kChunkBytes) {
                writeLargeColumn(c);
                ++c;
                continue;
            }
            int end = c;
            qsizetype bytes = 0;
            while (end < m_cols && colBytes[size_t(end)] <= kChunkBytes
                   && bytes + colBytes[size_t(end)] <= kChunkBytes) {
                bytes += colBytes[size_t(end)];
                ++end;
            }
            writeColumns(c, end, colBytes, bytes);
            c = end;
        }
        m_write(kEof, qsizetype(sizeof kEof));
    }

private:
    // Columns [from, to), together `bytes` long, in one buffer.
    void writeColumns(int from, int to, const std::vector<qsizetype> &colBytes, qsizetype bytes)
    {
        if (m_buffer.size() < bytes) {
            m_buffer = QByteArray();  // never two buffers at once
            m_buffer.resize(bytes);
        }
        char *const base = m_buffer.data();
        std::vector<qsizetype> pos(size_t(to - from));
        qsizetype at = 0;
        for (int c = from; c < to; ++c) {
            pos[size_t(c - from)] = at;
            at += colBytes[size_t(c)];
        }
        auto emptyRecords = [&](int first, int last, int r) {
            for (int c = first; c < last; ++c) {
                qsizetype &p = pos[size_t(c - from)];
                putLabelHead(base + p, quint16(c), quint16(r), 0);
                p += kLabelHeaderSize;
            }
        };
        for (int r = 0; r < m_rows; ++r) {
            int next = from;
            m_grid.forEachInRow(r, [&](int c, const QString &text) {
                if (c < next || c >= to)
                    return;
                emptyRecords(next, c, r);
                qsizetype &p = pos[size_t(c - from)];
                char *head = base + p;
                char *textStart = head + kLabelHeaderSize;
                char *textEnd = EncodeCp1252To(text, textStart);
                putLabelHead(head, quint16(c), quint16(r), quint32(textEnd - textStart));
                p = textEnd - base;
                next = c + 1;
            });
            emptyRecords(next, to, r);
        }
        m_write(base, bytes);
    }

    // One column bigger than a piece: record by record, flushed as the
    // buffer fills.
    void writeLargeColumn(int c)
    {
        const qsizetype flushAt = qsizetype(1) << 20;
        QByteArray out;
        out.reserve(flushAt + kLabelHeaderSize);
        for (int r = 0; r < m_rows; ++r) {
            const QString *cellText = nullptr;
            m_grid.forEachInRow(r, [&](int col, const QString &text) {
                if (col == c)
                    cellText = &text;
            });
            const qsizetype len = cellText ? Cp1252Length(*cellText) : 0;
            const qsizetype start = out.size();
            out.resize(start + kLabelHeaderSize + len);
            char *head = out.data() + start;
            putLabelHead(head, quint16(c), quint16(r), quint32(len));
            if (cellText)
                EncodeCp1252To(*cellText, head + kLabelHeaderSize);
            if (out.size() >= flushAt) {
                m_write(out.constData(), out.size());
                out.resize(0);
            }
        }
        if (!out.isEmpty())
            m_write(out.constData(), out.size());
    }

    const SplitGrid &m_grid;
    const XlsSink &m_write;
    const int m_cols;
    const int m_rows;
    QByteArray m_buffer;
};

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
    writeAll(out, record.constData(), record.size());
}

void WriteGridAsXls(const SplitGrid &grid, const XlsSink &write)
{
    CheckXlsLimits(grid);
    XlsStream(grid, write).run();
}

void WriteGridAsXls(const SplitGrid &grid, QIODevice &out)
{
    WriteGridAsXls(grid, [&out](const char *data, qsizetype size) { writeAll(out, data, size); });
}

bool SaveGridAsXls(const SplitGrid &grid, const QString &fileName)
{
    CheckXlsLimits(grid);

    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    const QString what = u'"' + fullPath + u'"';
    WriteFileAtomically(
        fileName,
        [&](QIODevice &out) {
            // A failed piece stops the stream at once (the temporary file is dropped).
            XlsStream(grid, [&](const char *data, qsizetype size) {
                if (!WriteAll(out, QByteArrayView(data, size)))
                    throw QvError(QvText::cannotWrite(what, out.errorString()));
            }).run();
            return true;
        },
        [&](AtomicWriteStep step, const QFileDevice &file) { return SpreadsheetWriteFailure(fullPath, step, file); });
    return true;
}
