/*
 * Turns grid rows into CSV bytes. WriteGridAsCsv walks each row's stored cells, fills the gaps
 * with separators and passes each cell to AppendCsvCell, which decides guarding and quoting and
 * encodes the text as UTF-8. Bytes gather in a buffer that is written to the device at about 1 MB;
 * a refused write throws QvError, and SaveGridAsCsv rewraps it with the file's path inside an
 * atomic write.
 */
#include "export/CsvWriter.h"
#include "export/WriteFailure.h"

#include "engine/Amount.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "engine/SplitGrid.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qsizetype FlushSize = 1 << 20;

void writeAll(QIODevice &out, const QByteArray &bytes)
{
    if (!WriteAll(out, bytes))
        throw QvError(QvText::streamWriteError());
}

void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    qsizetype i = 0;
    const qsizetype n = text.size();
    // ASCII fast path: grow by one byte per UTF-16 unit and copy while units are below 0x80. At
    // the first other unit, trim back and encode the rest with toUtf8: for "ab€", "ab" is copied
    // and "€" is encoded.
    out.resize(start + n);
    char *dst = out.data() + start;
    for (; i < n && text[i].unicode() < 0x80; ++i)
        dst[i] = char(text[i].unicode());
    if (i == n)
        return;
    out.resize(start + i);
    out.append(text.mid(i).toUtf8());
}

bool needsGuard(QStringView text, QStringView decimal)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=': case u'+': case u'-': case u'@': case u'\t': case u'\r':
        // A text is guarded only when it does not parse as an amount, so "-12.50" stays a number
        // and "-x" gets an apostrophe.
        return !TryParseAmount(text, decimal).has_value();
    default:
        return false;
    }
}

} // namespace

char CsvSeparator(QStringView decimal)
{
    // A comma decimal mark would clash with a comma separator.
    return decimal == u"," ? ';' : ',';
}

void AppendCsvCell(QByteArray &out, QStringView text, char separator, QStringView decimal)
{
    const bool guard = needsGuard(text, decimal);
    bool quote = false;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == char16_t(separator) || u == u'"' || u == u'\r' || u == u'\n') {
            quote = true;
            break;
        }
    }
    if (quote)
        out.append('"');
    // The apostrophe comes after the opening quote, so it is part of the cell's text.
    if (guard)
        out.append('\'');
    if (!quote) {
        appendUtf8(out, text);
        return;
    }
    qsizetype from = 0;
    // Each double quote is copied and followed by one more, which doubles it; from marks the start
    // of the text not yet copied.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') {
            appendUtf8(out, text.mid(from, i + 1 - from));
            out.append('"');
            from = i + 1;
        }
    }
    appendUtf8(out, text.mid(from));
    out.append('"');
}

void WriteGridAsCsv(const SplitGrid &grid, QIODevice &out, QStringView decimal)
{
    const char sep = CsvSeparator(decimal);
    const int cols = grid.ColCount();
    QByteArray buffer;
    buffer.reserve(FlushSize + (FlushSize >> 2));
    for (int r = 0; r < grid.RowCount(); ++r) {
        // A cell in column c needs c - pos separators before it. With 5 columns and cells in {0,
        // 3}, the line is cell 0, three separators, cell 3, then one more separator, so every line
        // has cols - 1 separators.
        int pos = 0;  // separators written so far on this line
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c >= cols)
                return;
            if (c > pos)
                buffer.append(qsizetype(c - pos), sep);
            pos = c;
            AppendCsvCell(buffer, text, sep, decimal);
        });
        if (cols - 1 > pos)
            buffer.append(qsizetype(cols - 1 - pos), sep);
        buffer.append('\n');
        // The flush is checked only after whole lines.
        if (buffer.size() >= FlushSize) {
            writeAll(out, buffer);
            buffer.resize(0);
        }
    }
    writeAll(out, buffer);
}

bool SaveGridAsCsv(const SplitGrid &grid, const QString &fileName, QStringView decimal)
{
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    const QString what = u'"' + fullPath + u'"';
    WriteFileAtomically(
        fileName,
        [&](QIODevice &out) {
            try {
                WriteGridAsCsv(grid, out, decimal);
            } catch (const QvError &) {
                // Rewraps the stream error with the quoted path and the device's reason.
                throw QvError(QvText::cannotWrite(what, out.errorString()));
            }
            return true;
        },
        [&](AtomicWriteStep step, const QFileDevice &file) { return SpreadsheetWriteFailure(fullPath, step, file); });
    return true;
}
