#pragma once

#include "engine/SplitGrid.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GridTextMeasure;
class QPainter;

// The on-screen split grid (object name "Grid"). It reads the engine's
// SplitGrid directly and paints only the visible cells: fixed header row and
// column that stay in view, 24-pixel rows, column widths the user can drag
// (written back into the model), a current cell that never enters row 0 or
// column 0, scroll bars, keyboard navigation.
class GridView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GridView(SplitGrid *model, QWidget *parent = nullptr);
    ~GridView() override;

    SplitGrid *model() const { return m_model; }

    // Paints one cell after the view prepared it (fill as the grid control
    // would, font set, text not drawn). Set by the main window (GridDrawCell).
    using DrawCellHandler = std::function<void(QPainter &painter, int col, int row, const QRect &rect)>;
    void setDrawCellHandler(DrawCellHandler handler) { m_drawCell = std::move(handler); }

    // Text measure in the grid's font, for SplitGrid widths.
    const TextMeasure &textMeasure() const;

    // Re-read counts and widths from the model (after an import, a clear) and
    // repaint.
    void refresh();

    // Cell rectangle in viewport coordinates (without grid lines); null when
    // not visible. Cell under a viewport point: false when none.
    QRect cellRect(int col, int row) const;
    bool cellAt(const QPoint &pos, int *col, int *row) const;

    // The whole text of the cell under a viewport point when the cell shows
    // it cut (its column is narrower than the text), else empty: the grid's
    // tooltip.
    QString toolTipAt(const QPoint &pos) const;

    // Makes (col, row) current as the user's selection does and raises
    // cellClicked(); clamps into column >= 1, row >= 1.
    void selectCell(int col, int row);
    // Makes (col, row) current and scrolls it into view, without raising
    // cellClicked() (no split follows).
    void moveCurrentTo(int col, int row);

Q_SIGNALS:
    // A cell was selected with the mouse or the navigation keys (GridClick).
    void cellClicked();
    // A character was typed while the grid had the focus (GridKeyPress).
    void keyTyped(const QString &text);
    // The width of the visible cell area changed.
    void visibleWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    SplitGrid *m_model;
    DrawCellHandler m_drawCell;
    std::unique_ptr<GridTextMeasure> m_measure;
    int m_resizeCol = -1;     // column whose right border is being dragged
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    void updateScrollBars();
    void ensureVisible(int col, int row);

    // Layout cache: m_left[c] is the x of column c counted from column 0 with
    // every column before it plus its grid line; rebuilt when the model's
    // layoutRevision() moves.
    mutable std::vector<int> m_left;
    mutable std::uint64_t m_revision = ~std::uint64_t(0);
    void syncLayout() const;
    int topRow() const;           // first scrolled row in view
    int leftCol() const;          // first scrolled column in view
    int visibleRows() const;      // scrolled rows fully in view (at least 1)
    int firstLeftColFor(int lastCol) const; // smallest left column that shows lastCol whole
    int columnAtOffset(int x) const;        // column whose span holds model x, or ColCount
    void paintCell(QPainter &painter, int col, int row, const QRect &rect, bool focused);
    void moveCurrentBy(int col, int row);
};
