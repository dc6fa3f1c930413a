#include "cli/GridText.h"

#include "common/AtomicFile.h"
#include "engine/SplitGrid.h"
#include "export/CsvWriter.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringEncoder>

namespace GridText {

namespace {

// Flush to the sink once the buffer holds this much.
constexpr qsizetype FlushSize = 1 << 20;

class Buffer
{
public:
    explicit Buffer(Sink &sink) : m_sink(sink) { m_bytes.reserve(FlushSize + (FlushSize >> 2)); }

    QByteArray &bytes() { return m_bytes; }

    // Hands the buffer over once it is full enough.
    void maybeFlush()
    {
        if (m_bytes.size() >= FlushSize) flush();
    }
    bool flush()
    {
        if (!m_bytes.isEmpty()) {
            if (m_ok) m_ok = m_sink.write(m_bytes);
            m_bytes.resize(0);
        }
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    Sink &m_sink;
    QByteArray m_bytes;
    bool m_ok = true;
};

// Writes every row with the cells joined by sep; appendCell writes one
// non-empty cell.
template<class AppendCell>
bool writeRows(const SplitGrid &grid, Sink &sink, char sep, AppendCell appendCell)
{
    Buffer buffer(sink);
    QByteArray &out = buffer.bytes();
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    for (int r = 0; r < rows && buffer.ok(); ++r) {
        int pos = 0;  // separators written so far on this line
        grid.forEachInRow(r, [&](int c, const QString &text) {
            if (c >= cols) return;
            if (c > pos) out.append(qsizetype(c - pos), sep);
            pos = c;
            appendCell(out, text);
        });
        // Separators for the empty cells at the end of the row.
        if (cols - 1 > pos) out.append(qsizetype(cols - 1 - pos), sep);
        out.append('\n');
        buffer.maybeFlush();
    }
    return buffer.flush();
}

} // namespace

bool parseFormat(const QString &name, Format &format)
{
    const QString n = name.toLower();
    if (n == u"tsv") format = Format::Tsv;
    else if (n == u"csv") format = Format::Csv;
    else if (n == u"xls") format = Format::Xls;
    else if (n == u"xlsx") format = Format::Xlsx;
    else if (n == u"unallocated") format = Format::Unallocated;
    else if (n == u"totals") format = Format::Totals;
    else return false;
    return true;
}

namespace {

// Every output extension the tool writes, with the format it implies.
struct Extension
{
    const char16_t *suffix;
    Format format;
};
constexpr Extension kExtensions[] = {
    {u"tsv", Format::Tsv},
    {u"txt", Format::Tsv},
    {u"tab", Format::Tsv},
    {u"csv", Format::Csv},
    {u"xls", Format::Xls},
    {u"xlsx", Format::Xlsx},
};

} // namespace

bool formatForPath(const QString &path, Format &format)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        format = Format::Tsv;
        return true;
    }
    for (const Extension &e : kExtensions) {
        if (suffix.compare(QStringView(e.suffix), Qt::CaseInsensitive) == 0) {
            format = e.format;
            return true;
        }
    }
    return false;
}

QString knownExtensions()
{
    QStringList list;
    for (const Extension &e : kExtensions)
        list << u'.' + QString::fromUtf16(e.suffix);
    return list.join(QStringLiteral(", "));
}

bool DeviceSink::write(const QByteArray &bytes)
{
    return WriteAll(m_device, bytes);
}

void appendUtf8(QByteArray &out, QStringView text)
{
    // ASCII, the usual cell, is copied byte by byte: cheaper for a short text
    // than setting up an encoder. The encoder takes over at the first
    // character beyond ASCII.
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    out.resize(start + n);
    char *dst = out.data() + start;
    qsizetype i = 0;
    for (; i < n && p[i] < 0x80; ++i)
        dst[i] = char(p[i]);
    if (i == n)
        return;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QStringView rest = text.sliced(i);
    out.resize(start + i + utf8.requiredSpace(rest.size()));
    const char *end = utf8.appendToBuffer(out.data() + start + i, rest);
    out.truncate(end - out.constData());
}

bool writeTsv(const SplitGrid &grid, Sink &sink)
{
    return writeRows(grid, sink, '\t', [](QByteArray &out, const QString &text) { appendUtf8(out, text); });
}

bool writeCsv(const SplitGrid &grid, Sink &sink, QStringView decimal)
{
    const char separator = CsvSeparator(decimal);
    return writeRows(grid, sink, separator, [&](QByteArray &out, const QString &text) {
        AppendCsvCell(out, text, separator, decimal);
    });
}

bool writeTotals(const SplitGrid &grid, Sink &sink)
{
    QByteArray out;
    const int last = grid.totalsRow();
    for (int c = 1; c < grid.ColCount(); ++c) {
        appendUtf8(out, grid.cell(c, 0));
        out.append('\t');
        appendUtf8(out, grid.cell(c, last));
        out.append('\n');
    }
    return out.isEmpty() || sink.write(out);
}

} // namespace GridText
