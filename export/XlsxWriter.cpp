/*
 * Exports a SplitGrid as a one-sheet .xlsx workbook through libxlsxwriter. CheckXlsxLimits refuses
 * a grid the format cannot hold before anything is created. writeWorkbook then fills a Workbook
 * wrapper row by row, turning amount cells that parse into number cells, with one format cached
 * for each pairing of boldness and decimal count. SaveGridAsXlsx builds the workbook in a
 * temporary file beside the target and renames it over the target, or streams it into a FIFO or
 * device. WriteGridAsXlsx builds it in the system temporary folder and hands its bytes to a sink
 * piece by piece. A temporary file is removed again when a later step throws.
 */
#include "export/XlsxWriter.h"
#include "export/WriteFailure.h"

#include "engine/Amount.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "engine/SplitGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The library's own sheet limits, which CheckXlsxLimits compares against the grid's row and column
// counts.
constexpr int MaxRows = LXW_ROW_MAX;
constexpr int MaxCols = LXW_COL_MAX;
// Compared with charCount, not with the UTF-16 length, so a character above U+FFFF counts once.
constexpr qsizetype MaxCellChars = 32767;

// Characters as the format counts them (code points).
qsizetype charCount(const QString &text)
{
    qsizetype n = 0;
    // A surrogate pair adds 1, for its high half only: a letter followed by one character above
    // U+FFFF is 3 UTF-16 units but counts 2.
    for (QChar c : text)
        n += !c.isLowSurrogate();
    return n;
}

// Decimals shown for an amount text: the digits after its decimal mark; -1
// for a text with an exponent (shown as the spreadsheet's general format).
int shownDecimals(QStringView text, QStringView decimal)
{
    // With "." as the mark, "12.50" gives 2, "12" gives 0 and "1.5e3" gives -1. Only the unbroken
    // run of digits right after the mark counts.
    if (text.contains(u'e') || text.contains(u'E'))
        return -1;
    const qsizetype mark = text.indexOf(decimal);
    if (mark < 0)
        return 0;
    int n = 0;
    for (qsizetype i = mark + decimal.size(); i < text.size() && text[i].isDigit(); ++i)
        ++n;
    return n;
}

class Workbook
{
public:
    explicit Workbook(const QByteArray &path)
    {
        lxw_workbook_options options{};
        // Rows go straight to a temporary file: memory stays flat for large grids.
        options.constant_memory = LXW_TRUE;
        // ZIP64 records let the archive grow past the classic zip size limits.
        options.use_zip64 = LXW_TRUE;
        // A null book leaves ok() false, and a sheet is only added to a book that exists.
        m_book = workbook_new_opt(path.constData(), &options);
        if (m_book)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
    }
    // Reached with a book only when close() was never called, as on an exception before the end of
    // writeWorkbook.
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);  // only on a failure before close()
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool ok() const { return m_book && m_sheet; }
    lxw_worksheet *sheet() { return m_sheet; }

    // Bold or not, with a number of decimals (-1: general).
    lxw_format *format(bool bold, int decimals)
    {
        // Each (bold, decimals) pair with decimals >= -1 gets its own key: plain general is 0,
        // bold general 1, and bold with two decimals (2+1)*2+1 = 7. Each format is added to the
        // book only once and then reused, however many cells use it.
        const int key = (decimals + 1) * 2 + (bold ? 1 : 0);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        lxw_format *f = workbook_add_format(m_book);
        if (bold)
            format_set_bold(f);
        if (decimals == 0) {
            format_set_num_format(f, "0");
        } else if (decimals > 0) {
            // One zero per decimal, capped at 30: 2 decimals give "0.00". Zero decimals use "0",
            // and -1 keeps the general format.
            const QByteArray pattern = "0." + QByteArray(qMin(decimals, 30), '0');
            format_set_num_format(f, pattern.constData());
        }
        m_formats.emplace(key, f);
        return f;
    }

    lxw_error close()
    {
        // Nulled before closing, so the destructor has nothing left to close whatever the result.
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    // Formats keyed as in format(); they belong to the book and are not freed here.
    std::map<int, lxw_format *> m_formats;
};

// Writes the workbook to path (replaced). Throws QvError; shownPath is the
// full name used in messages ("-" for a stream).
void writeWorkbook(const SplitGrid &grid, const QString &path, const QString &shownPath, QStringView decimal)
{
    // The name that failed writes use: the quoted full path, or "standard output" for "-".
    const QString what = shownPath == u"-" ? QStringLiteral("standard output") : u'"' + shownPath + u'"';
    Workbook book(QFile::encodeName(path));
    if (!book.ok())
        throw QvError(QvText::cannotCreate(shownPath, QStringLiteral("The workbook could not be started.")));
    lxw_worksheet *sheet = book.sheet();

    const int rows = grid.RowCount();
    const int cols = grid.ColCount();
    // The grid's last two rows: the agents row stays text, and the Grand Total row is bold and
    // numeric.
    const int agentsRow = rows - 2;
    const int totalRow = rows - 1;
    // Widths are set in pixels from the grid before any row is written; a negative width becomes
    // 0.
    for (int c = 0; c < cols; ++c)
        worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c), quint32(qMax(0, grid.colWidth(c))), nullptr);
    // Freezes row 0, the header, above the rows that scroll.
    worksheet_freeze_panes(sheet, 1, 0);

    // Holds the first library error. Once it is set, the remaining cells and rows are skipped and
    // the error is reported below.
    lxw_error failure = LXW_NO_ERROR;
    QByteArray utf8;
    for (int r = 0; r < rows && failure == LXW_NO_ERROR; ++r) {
        // For a 5-row grid, rows 1, 2 and 4 try numbers, and row 3, the agents row, stays text.
        // Row 0 is the header. In the numeric rows only column 1 onward is tried, and a text that
        // TryParseAmount refuses is written as a string instead.
        const bool bold = r == 0 || r == totalRow;
        const bool numbers = r > 0 && r != agentsRow;
        grid.forEachInRow(r, [&](int c, const QString &text) {
            // Empty cells stay blank, and cells at or beyond ColCount are ignored.
            if (failure != LXW_NO_ERROR || c >= cols || text.isEmpty())
                return;
            if (numbers && c >= 1) {
                if (const auto value = TryParseAmount(text, decimal)) {
                    // The long double is narrowed to the library's double. The format shows as
                    // many decimals as the text had, so "7.50" still shows 7.50.
                    failure = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), static_cast<double>(*value),
                                                     book.format(bold, shownDecimals(text, decimal)));
                    return;
                }
            }
            utf8 = text.toUtf8();
            failure = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(),
                                             bold ? book.format(true, -1) : nullptr);
        });
    }
    if (failure != LXW_NO_ERROR)
        throw QvError(QvText::cannotWrite(what, QString::fromUtf8(lxw_strerror(failure))));
    // Cleared so that a nonzero errno after close comes from closing, not from an earlier call.
    errno = 0;
    const lxw_error closed = book.close();
    if (closed == LXW_NO_ERROR)
        return;
    // The system's reason when there is one ("File too large", "No space
    // left on device"), else the library's.
    const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                      : QString::fromUtf8(lxw_strerror(closed));
    // The library's file-creation error is reported as a create failure, and any other as a write
    // failure.
    if (closed == LXW_ERROR_CREATING_XLSX_FILE)
        throw QvError(QvText::cannotCreate(shownPath, reason));
    throw QvError(QvText::cannotWrite(what, reason));
}

// A temporary file in folder; its name (the file is left closed and empty).
QString temporaryIn(const QString &folder, const QString &stem, const QString &shownPath)
{
    // For stem "report.xlsx" the name looks like ".report.xlsx.AbC123.tmp", with QTemporaryFile
    // replacing the Xs.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(stem)));
    // Kept on disk after temp is destroyed, because the caller writes the workbook under this name
    // and then removes or renames it.
    temp.setAutoRemove(false);
    if (!temp.open())
        throw QvError(QvText::cannotCreate(shownPath, temp.errorString()));
    // The owner can read and write; group and others can only read.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    return temp.fileName();
}

} // namespace

void CheckXlsxLimits(const SplitGrid &grid)
{
    if (grid.RowCount() > MaxRows)
        throw QvError(QStringLiteral("The grid has %1 rows; a workbook sheet holds at most %2.")
                          .arg(grid.RowCount())
                          .arg(MaxRows));
    if (grid.ColCount() > MaxCols)
        throw QvError(QStringLiteral("The grid has %1 columns; a workbook sheet holds at most %2.")
                          .arg(grid.ColCount())
                          .arg(MaxCols));
    for (int r = 0; r < grid.RowCount(); ++r) {
        grid.forEachInRow(r, [&](int c, const QString &text) {
            // The UTF-16 size is never smaller than the character count, so charCount runs only on
            // texts that might be too long.
            if (text.size() > MaxCellChars && charCount(text) > MaxCellChars)
                throw QvError(QStringLiteral("Cell (%1, %2) holds %3 characters; a workbook cell holds at most %4.")
                                  .arg(c)
                                  .arg(r)
                                  .arg(charCount(text))
                                  .arg(MaxCellChars));
        });
    }
}

bool SaveGridAsXlsx(const SplitGrid &grid, const QString &fileName, QStringView decimal)
{
    // Checked before the temporary file or the target is touched, so a refused grid leaves the
    // file as it was.
    CheckXlsxLimits(grid);
    const QFileInfo info(fileName);
    const QString fullPath = info.absoluteFilePath();
    if (IsSpecialFile(fileName)) {
        // A FIFO or a device: the shared writer writes the streamed workbook
        // into it; it is never replaced.
        const QString what = u'"' + fullPath + u'"';
        // The workbook is still built in a temporary file by WriteGridAsXlsx and then copied into
        // the device in pieces; a failed piece throws with the device's error.
        WriteFileAtomically(
            fileName,
            [&](QIODevice &out) {
                WriteGridAsXlsx(grid, decimal, [&](const char *data, qsizetype size) {
                    if (!WriteAll(out, QByteArrayView(data, size)))
                        throw QvError(QvText::cannotWrite(what, out.errorString()));
                });
                return true;
            },
            [&](AtomicWriteStep step, const QFileDevice &file) { return SpreadsheetWriteFailure(fullPath, step, file); });
        return true;
    }
    // A folder at that name is refused before any temporary file is made beside it.
    if (info.isDir())
        throw QvError(QvText::cannotCreate(fullPath, QStringLiteral("Is a directory")));
    // Made in the target's folder, so the rename below stays within one file system.
    const QString temp = temporaryIn(info.absolutePath(), info.fileName(), fullPath);
    try {
        writeWorkbook(grid, temp, fullPath, decimal);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // On POSIX systems rename replaces an existing target in one step, so readers see either the
    // old file or the complete new one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fullPath).constData()) != 0) {
        // errno is read before QFile::remove can change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        throw QvError(QvText::cannotCreate(fullPath, reason));
    }
    return true;
}

void WriteGridAsXlsx(const SplitGrid &grid, QStringView decimal, const XlsxSink &write)
{
    CheckXlsxLimits(grid);
    // Built under the system temporary folder; "-" names the output in messages.
    const QString temp = temporaryIn(QDir::tempPath(), QStringLiteral("quorvane.xlsx"), QStringLiteral("-"));
    try {
        writeWorkbook(grid, temp, QStringLiteral("-"), decimal);
        QFile in(temp);
        if (!in.open(QIODevice::ReadOnly))
            throw QvError(QvText::cannotOpen(temp, in.errorString()));
        // The file reaches the sink in pieces of at most 1,048,576 bytes, never whole.
        std::vector<char> buffer(size_t(1) << 20);
        for (;;) {
            const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
            // A read error throws, and 0 bytes read means the end of the file.
            if (n < 0)
                throw QvError(QvText::cannotRead(temp, in.errorString()));
            if (n == 0)
                break;
            write(buffer.data(), qsizetype(n));
        }
    } catch (...) {
        // A throwing sink or a failed read still removes the temporary file before the error goes
        // on.
        QFile::remove(temp);
        throw;
    }
    QFile::remove(temp);
}

void WriteGridAsXlsx(const SplitGrid &grid, QIODevice &out, QStringView decimal)
{
    // A short write to the device becomes the stream write error.
    WriteGridAsXlsx(grid, decimal, [&out](const char *data, qsizetype size) {
        if (!WriteAll(out, QByteArrayView(data, size)))
            throw QvError(QvText::streamWriteError());
    });
}
