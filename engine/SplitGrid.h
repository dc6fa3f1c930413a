#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Width of a text as the grid shows it. The window supplies its font
// metrics; without a window PlainTextMeasure estimates.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int textWidth(const QString &text) const = 0;
    // A width that textWidth() never exceeds, cheaper to get: column fitting
    // measures exactly only the texts whose bound is above the widest text
    // found so far. By default textWidth() itself.
    virtual int widthBound(const QString &text) const { return textWidth(text); }
};

class PlainTextMeasure : public TextMeasure
{
public:
    int textWidth(const QString &text) const override;
};

// The grid of text cells, addressed (column, row) from 0. Only non-empty
// cells are stored: memory grows with the data, not with rows x columns.
// Layout after an import: header row 0, data rows 1 to lastDataRow(), the
// agents row agentsRow() and the "Grand Total" row totalsRow(); column 0 the
// agent lists, column 1 the amounts, agent columns from 2.
class SplitGrid
{
public:
    static constexpr int DefaultColWidth = 64;
    static constexpr int RowHeight = 24;

    SplitGrid();

    int ColCount() const { return m_colCount; }
    int RowCount() const { return int(m_rows.size()); }
    // Counts are at least 1. Growing adds empty cells; shrinking drops cells
    // outside and moves the current cell inside.
    void setColCount(int count);
    void setRowCount(int count);

    // The special rows at the bottom of the layout.
    int totalsRow() const { return RowCount() - 1; }
    int agentsRow() const { return RowCount() - 2; }
    int lastDataRow() const { return RowCount() - 3; }

    // Empty text for a cell never written or outside the grid.
    const QString &cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    int colWidth(int col) const { return m_widths[size_t(col)]; }
    // A width set by the program; the column is fitted automatically again.
    void setColWidth(int col, int width);
    // A width the user chose (by dragging the column's border): fitting
    // keeps it as long as it is not narrower than the fitted width.
    void setUserColWidth(int col, int width);
    bool isUserColWidth(int col) const { return m_userWidths[size_t(col)]; }
    // Every column back to automatic fitting.
    void forgetUserColWidths();

    // Current cell; always column >= 1 and row >= 1 (when the grid has them).
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    void setCurrent(int col, int row);

    // Empties every cell; counts unchanged.
    void clearCells();

    // Calls f(col, text) for every stored (non-empty) cell of the row, in
    // ascending column order.
    template<class F> void forEachInRow(int row, F &&f) const
    {
        for (const Entry &e : m_rows[size_t(row)]) f(e.col, e.text);
    }

    // Bumped whenever the counts or widths change: views re-lay-out on it.
    std::uint64_t layoutRevision() const { return m_layoutRevision; }
    // Reserve storage for a row's cells before filling it.
    void reserveRow(int row, int cells) { m_rows[size_t(row)].reserve(size_t(cells)); }

private:
    struct Entry { int col; QString text; };
    using RowCells = std::vector<Entry>;
    void clampCurrent();

    int m_colCount = 5;
    std::vector<RowCells> m_rows;
    std::vector<int> m_widths;
    std::vector<bool> m_userWidths;
    int m_col = 1;
    int m_row = 1;
    std::uint64_t m_layoutRevision = 0;
};
