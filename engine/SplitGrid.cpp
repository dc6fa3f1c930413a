/*
 * Implements the sparse grid. Each row is a vector of (column, text) entries kept sorted by
 * column, and empty text is never stored, so reads scan a short row and writes insert, replace or
 * erase in place. Any change of counts or widths bumps the layout revision that views watch, and a
 * change of counts also re-clamps the current cell. The user-width flags run alongside the widths:
 * setColWidth clears a column's flag and setUserColWidth sets it again after that call.
 */
#include "engine/SplitGrid.h"

#include <algorithm>

// The estimate used without a window is 6 pixels per UTF-16 unit, so "Total" measures 30.
int PlainTextMeasure::textWidth(const QString &text) const
{
    // About the average advance of an 8-point sans serif face.
    return int(text.size()) * 6;
}

SplitGrid::SplitGrid()
    : m_rows(5), m_widths(5, DefaultColWidth), m_userWidths(5, false)
{
}

void SplitGrid::setColCount(int count)
{
    // A count below 1 becomes 1, which keeps the bounds in clampCurrent valid.
    count = std::max(count, 1);
    if (count == m_colCount)
        return;
    if (count < m_colCount) {
        for (RowCells &row : m_rows) {
            // Entries are sorted by column, so everything from the first entry at or past the new
            // count is dropped: count 3 turns columns {0, 2, 4} into {0, 2}.
            auto it = std::lower_bound(row.begin(), row.end(), count,
                                       [](const Entry &e, int c) { return e.col < c; });
            row.erase(it, row.end());
        }
    }
    m_colCount = count;
    m_widths.resize(size_t(count), DefaultColWidth);
    m_userWidths.resize(size_t(count), false);
    clampCurrent();
    ++m_layoutRevision;
}

void SplitGrid::setRowCount(int count)
{
    count = std::max(count, 1);
    if (count == RowCount())
        return;
    m_rows.resize(size_t(count));
    clampCurrent();
    ++m_layoutRevision;
}

const QString &SplitGrid::cell(int col, int row) const
{
    static const QString empty;
    if (col < 0 || row < 0 || col >= m_colCount || row >= RowCount())
        return empty;
    const RowCells &r = m_rows[size_t(row)];
    // Rows hold few cells: a linear scan beats a binary search.
    for (const Entry &e : r) {
        if (e.col == col)
            return e.text;
        // Sorted order lets the scan stop at the first larger column.
        if (e.col > col)
            break;
    }
    return empty;
}

void SplitGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || col >= m_colCount || row >= RowCount())
        return;
    RowCells &r = m_rows[size_t(row)];
    // Filling a row left to right only appends, which keeps the order without a search.
    if (r.empty() || r.back().col < col) {
        if (!text.isEmpty())
            r.push_back(Entry{col, text});
        return;
    }
    auto it = std::lower_bound(r.begin(), r.end(), col,
                               [](const Entry &e, int c) { return e.col < c; });
    if (it != r.end() && it->col == col) {
        // Writing empty text erases the entry, so only non-empty cells stay stored.
        if (text.isEmpty())
            r.erase(it);
        else
            it->text = text;
    } else if (!text.isEmpty()) {
        r.insert(it, Entry{col, text});
    }
}

void SplitGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_userWidths[size_t(col)] = false;
    width = std::max(width, 0);
    if (m_widths[size_t(col)] == width)
        return;
    m_widths[size_t(col)] = width;
    ++m_layoutRevision;
}

void SplitGrid::setUserColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    setColWidth(col, width);
    m_userWidths[size_t(col)] = true;
}

void SplitGrid::forgetUserColWidths()
{
    std::fill(m_userWidths.begin(), m_userWidths.end(), false);
}

void SplitGrid::setCurrent(int col, int row)
{
    m_col = col;
    m_row = row;
    clampCurrent();
}

void SplitGrid::clearCells()
{
    for (RowCells &row : m_rows) {
        row.clear();
        // shrink_to_fit hands back the capacity of large rows.
        row.shrink_to_fit();
    }
}

void SplitGrid::clampCurrent()
{
    // The lower bound min(1, count - 1) keeps lo <= hi for std::clamp: with one column the range
    // is 0..0.
    m_col = std::clamp(m_col, std::min(1, m_colCount - 1), m_colCount - 1);
    m_row = std::clamp(m_row, std::min(1, RowCount() - 1), RowCount() - 1);
}
