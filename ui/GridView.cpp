/*
 * Draws a SplitGrid in a scroll area, with column 0 and row 0 fixed and the scroll bars counting
 * columns and rows instead of pixels. m_left caches the x offset of each column and is rebuilt by
 * syncLayout when the model's layout revision or column count changes; every geometry method calls
 * syncLayout first. Painting prepares each cell's fill, pen and font and then hands the cell to
 * m_drawCell when one is set. Mouse presses either select a data cell or start dragging a column
 * border, arrow and page keys move the current cell, and printable text is passed on through
 * keyTyped.
 */
#include "ui/GridView.h"

#include "ui/GridTextMeasure.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int LineWidth = 1;                  // grid line between cells
// One row plus the grid line under it: y of data row r on screen is RowPitch times (r - topRow() +
// 1).
constexpr int RowPitch = SplitGrid::RowHeight + LineWidth;
// Pixels either side of a border that grab it in the header row; elsewhere only the grid line
// itself does.
constexpr int SizingSlack = 3;                // pixels either side of a border that grab it in the header row
constexpr int MinColWidth = 2;
}

GridView::GridView(SplitGrid *model, QWidget *parent)
    : QAbstractScrollArea(parent), m_model(model), m_measure(std::make_unique<GridTextMeasure>(font()))
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

GridView::~GridView() = default;

const TextMeasure &GridView::textMeasure() const
{
    return *m_measure;
}

// Const, because m_left and m_revision are caches that any query may refresh.
void GridView::syncLayout() const
{
    if (m_revision == m_model->layoutRevision() && int(m_left.size()) == m_model->ColCount() + 1)
        return;
    const int cols = m_model->ColCount();
    m_left.assign(size_t(cols) + 1, 0);
    // m_left[c] is the x of column c from the start of column 0, grid lines included, and
    // m_left[cols] is the end. Widths 40, 60 and 30 give 0, 41, 102, 133.
    for (int c = 0; c < cols; ++c)
        m_left[size_t(c) + 1] = m_left[size_t(c)] + m_model->colWidth(c) + LineWidth;
    m_revision = m_model->layoutRevision();
}

void GridView::refresh()
{
    // The scroll position stays where the user left it; shrinking ranges
    // pull it back inside.
    syncLayout();
    updateScrollBars();
    viewport()->update();
}

int GridView::topRow() const
{
    // Scroll value 0 puts data row 1 directly under the fixed header row.
    return 1 + verticalScrollBar()->value();
}

int GridView::leftCol() const
{
    return 1 + horizontalScrollBar()->value();
}

int GridView::visibleRows() const
{
    const int avail = viewport()->height() - RowPitch;
    // The header row is taken off first. With at least one row kept, the page step and the
    // bottom-row test in ensureVisible never see zero.
    return std::max(1, avail / RowPitch);
}

int GridView::firstLeftColFor(int lastCol) const
{
    // Smallest L in [1, lastCol] with the columns L..lastCol fitting beside
    // the fixed column; lastCol itself when even it alone does not fit.
    syncLayout();
    // Space to the right of the fixed column, whose width plus its grid line is m_left[1].
    const int avail = viewport()->width() - m_left[1];
    const int end = m_left[size_t(lastCol) + 1] - LineWidth;
    auto first = m_left.begin() + 1;
    auto last = m_left.begin() + lastCol + 1;
    // Example: m_left 0, 41, 102, 133, viewport width 120 and lastCol 2 give avail 79, end 132 and
    // target 53. Column 1 starts at 41, below 53, so its span of 91 pixels is too wide, while
    // column 2 at 102 fits, so the result is 2.
    auto it = std::lower_bound(first, last, end - avail);
    return std::min(lastCol, std::max(1, int(it - m_left.begin())));
}

int GridView::columnAtOffset(int x) const
{
    auto it = std::upper_bound(m_left.begin(), m_left.end(), x);
    // The column whose span [m_left[c], m_left[c+1]) holds x. An x past the end gives ColCount()
    // and a negative x gives -1, so callers check the range.
    return int(it - m_left.begin()) - 1;
}

void GridView::updateScrollBars()
{
    syncLayout();
    const int rows = m_model->RowCount();
    const int cols = m_model->ColCount();
    const int pageRows = visibleRows();
    QScrollBar *v = verticalScrollBar();
    // Rows - 1 data rows. For 100 data rows and a 30-row page the maximum is 70, which shows rows
    // 71 to 100.
    v->setRange(0, std::max(0, rows - 1 - pageRows));
    v->setPageStep(pageRows);
    v->setSingleStep(1);

    QScrollBar *h = horizontalScrollBar();
    const int maxLeft = cols > 1 ? firstLeftColFor(cols - 1) : 1;
    h->setRange(0, maxLeft - 1);
    // Page step = the number of columns that fit from the current left column, found by looking up
    // the column under the right edge of the viewport.
    h->setPageStep(std::max(1, columnAtOffset(m_left[size_t(leftCol())] + viewport()->width() - m_left[1]) - leftCol()));
    h->setSingleStep(1);
}

void GridView::ensureVisible(int col, int row)
{
    if (row >= 1 && row < m_model->RowCount()) {
        QScrollBar *v = verticalScrollBar();
        // Scrolls only as far as needed: the row becomes the top row when above the view, or the
        // bottom row when below it.
        if (row < topRow())
            v->setValue(row - 1);
        else if (row >= topRow() + visibleRows())
            v->setValue(row - visibleRows());
    }
    if (col >= 1 && col < m_model->ColCount()) {
        QScrollBar *h = horizontalScrollBar();
        if (col < leftCol())
            h->setValue(col - 1);
        else {
            // The leftmost start column that still shows col entirely, or col alone when it is
            // wider than the view.
            const int needed = firstLeftColFor(col);
            if (needed > leftCol())
                h->setValue(needed - 1);
        }
    }
}

QRect GridView::cellRect(int col, int row) const
{
    syncLayout();
    // An empty QRect means the cell is out of range, scrolled off to the left or top, or starts
    // past the viewport. A cell that is only partly visible still gets its full width.
    if (col < 0 || row < 0 || col >= m_model->ColCount() || row >= m_model->RowCount())
        return QRect();
    int x;
    if (col == 0)
        x = 0;
    else if (col < leftCol())
        return QRect();
    else
        x = m_left[1] + m_left[size_t(col)] - m_left[size_t(leftCol())];
    int y;
    if (row == 0)
        y = 0;
    else if (row < topRow())
        return QRect();
    else
        y = RowPitch + (row - topRow()) * RowPitch;
    if (x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(x, y, m_model->colWidth(col), SplitGrid::RowHeight);
}

bool GridView::cellAt(const QPoint &pos, int *col, int *row) const
{
    syncLayout();
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    int c;
    if (pos.x() < m_left[1])
        c = 0;
    else
        c = columnAtOffset(pos.x() - m_left[1] + m_left[size_t(leftCol())]);
    int r;
    if (pos.y() < RowPitch)
        r = 0;
    else
        r = topRow() + (pos.y() - RowPitch) / RowPitch;
    // Points below the last row or right of the last column hit nothing. col and row may be null
    // when only the yes-or-no answer is needed.
    if (c >= m_model->ColCount() || r >= m_model->RowCount())
        return false;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return true;
}

void GridView::selectCell(int col, int row)
{
    // Clamps to data cells (column and row 1 and up). When the model has no data row or column,
    // the clamp still gives 1.
    col = std::clamp(col, 1, std::max(1, m_model->ColCount() - 1));
    row = std::clamp(row, 1, std::max(1, m_model->RowCount() - 1));
    m_model->setCurrent(col, row);
    ensureVisible(m_model->Col(), m_model->Row());
    viewport()->update();
    // Emitted on every call, even when the cell is already current. moveCurrentTo makes the same
    // move without this signal.
    Q_EMIT cellClicked();
}

void GridView::moveCurrentTo(int col, int row)
{
    col = std::clamp(col, 1, std::max(1, m_model->ColCount() - 1));
    row = std::clamp(row, 1, std::max(1, m_model->RowCount() - 1));
    m_model->setCurrent(col, row);
    ensureVisible(m_model->Col(), m_model->Row());
    viewport()->update();
}

void GridView::moveCurrentBy(int dcol, int drow)
{
    const int col = std::clamp(m_model->Col() + dcol, 1, std::max(1, m_model->ColCount() - 1));
    const int row = std::clamp(m_model->Row() + drow, 1, std::max(1, m_model->RowCount() - 1));
    // Only moves when the clamped target differs, so pressing Left in column 1 emits nothing.
    if (col != m_model->Col() || row != m_model->Row())
        selectCell(col, row);
}

void GridView::paintCell(QPainter &painter, int col, int row, const QRect &rect, bool focused)
{
    const QPalette &pal = palette();
    const bool fixed = col == 0 || row == 0;
    const bool current = col == m_model->Col() && row == m_model->Row();

    // Prepare the cell as the grid control always did before its paint
    // handler: fixed colour, highlight for the unfocused current cell,
    // window colour otherwise; the grid's font.
    QColor fill;
    QColor text = pal.color(QPalette::Text);
    if (fixed) {
        fill = pal.color(QPalette::Button);
        text = pal.color(QPalette::ButtonText);
    } else if (current && !focused) {
        fill = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
    } else {
        fill = pal.color(QPalette::Base);
    }
    painter.fillRect(rect, fill);
    painter.setBrush(fill);
    painter.setPen(text);
    painter.setFont(font());

    // save/restore keeps the clip and any pen or brush changes made by the callback away from the
    // edge drawing below.
    painter.save();
    painter.setClipRect(rect);
    if (m_drawCell) {
        m_drawCell(painter, col, row, rect);
    } else {
        const QString &t = m_model->cell(col, row);
        if (!t.isEmpty())
            painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
    }
    painter.restore();

    if (fixed) {
        // Raised edge: light along the top and left, shadow along the
        // bottom and right.
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    } else if (current && focused) {
        QPen pen(pal.color(QPalette::Text), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void GridView::paintEvent(QPaintEvent *event)
{
    syncLayout();
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QPalette &pal = palette();
    // The viewport is opaque-painted and does not fill itself, so the damaged area is filled here
    // first, including the space past the last column and row.
    painter.fillRect(area, pal.color(QPalette::Base));

    const int cols = m_model->ColCount();
    const int rows = m_model->RowCount();
    const bool focused = hasFocus();
    const int left = leftCol();
    const int top = topRow();

    // Visible columns (0 first, then the scrolled ones) with their x.
    struct Span { int index; int pos; };
    std::vector<Span> colSpans;
    colSpans.push_back({0, 0});
    // Stops at the first column that starts past the viewport's right edge; the last column listed
    // may be cut off.
    for (int c = left, x = m_left[1]; c < cols && x < width; ++c) {
        colSpans.push_back({c, x});
        x += m_model->colWidth(c) + LineWidth;
    }
    std::vector<Span> rowSpans;
    rowSpans.push_back({0, 0});
    for (int r = top, y = RowPitch; r < rows && y < height; ++r, y += RowPitch)
        rowSpans.push_back({r, y});

    // The lines stop at the drawn grid or the viewport edge, whichever comes first.
    const int gridRight = std::min(width, colSpans.back().pos + m_model->colWidth(colSpans.back().index) + LineWidth);
    const int gridBottom = std::min(height, rowSpans.back().pos + RowPitch);

    for (const Span &rs : rowSpans) {
        // Skips rows and columns outside the damaged area, so a small update does not repaint the
        // whole view.
        if (rs.pos + SplitGrid::RowHeight <= area.top() || rs.pos > area.bottom())
            continue;
        for (const Span &cs : colSpans) {
            const int w = m_model->colWidth(cs.index);
            if (cs.pos + w <= area.left() || cs.pos > area.right())
                continue;
            paintCell(painter, cs.index, rs.index, QRect(cs.pos, rs.pos, w, SplitGrid::RowHeight), focused);
        }
    }

    // Grid lines after each column and row, across the drawn cells.
    painter.setPen(pal.color(QPalette::Mid));
    for (const Span &cs : colSpans) {
        // The grid line lies in the one-pixel gap right after the column's width; the row lines
        // below are placed the same way.
        const int x = cs.pos + m_model->colWidth(cs.index);
        painter.drawLine(x, 0, x, gridBottom - 1);
    }
    for (const Span &rs : rowSpans) {
        const int y = rs.pos + SplitGrid::RowHeight;
        painter.drawLine(0, y, gridRight - 1, y);
    }
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The visible width is passed to listeners after the scroll bars have been redone for the new
    // size.
    Q_EMIT visibleWidthChanged(viewport()->width());
}

QString GridView::toolTipAt(const QPoint &pos) const
{
    int col, row;
    if (!cellAt(pos, &col, &row))
        return QString();
    const QString &text = m_model->cell(col, row);
    // The one-pixel frame along the cell's edge covers what reaches it.
    if (text.isEmpty() || m_measure->textWidth(text) <= m_model->colWidth(col) - 2)
        return QString();
    return text;
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignored when there is nothing to show, but still reported as handled so the base
            // class does not show its own tooltip.
            event->ignore();
        } else {
            int col = 0, row = 0;
            cellAt(help->pos(), &col, &row);
            // Shown while the pointer stays on the cell.
            QToolTip::showText(help->globalPos(), text, viewport(), cellRect(col, row));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GridView::scrollContentsBy(int, int)
{
    // The scroll value is a column or row index, not a pixel offset, so the whole viewport is
    // redrawn.
    viewport()->update();
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GridView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Resets every cached width, since they all belong to the old font.
        m_measure->setFont(font());
        viewport()->update();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

// Column whose right border lies under x: within a few pixels in the header
// row, on the grid line itself elsewhere. -1 when none.
static int borderAt(const GridView &view, const SplitGrid &model, const QPoint &pos)
{
    int col = -1, row = -1;
    // The header band includes the line under the header row; below it only the exact grid-line
    // pixel counts.
    const int slack = pos.y() < SplitGrid::RowHeight + LineWidth ? SizingSlack : 0;
    for (int dx = 0; dx <= slack; ++dx) {
        for (int sign : {1, -1}) {
            const QPoint p(pos.x() + sign * dx, pos.y());
            if (!view.cellAt(p, &col, &row))
                continue;
            const QRect r = view.cellRect(col, row);
            if (r.isNull())
                continue;
            // The grid line right of the cell is at r.right() + 1.
            if (p.x() == r.right() + 1)
                return col;
            if (dx == 0 && slack == 0)
                break;
        }
    }
    Q_UNUSED(model);
    return -1;
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int border = borderAt(*this, *m_model, pos);
    // A press on a border starts a column drag in any row, without moving the current cell.
    if (border >= 0) {
        m_resizeCol = border;
        m_resizeStartX = pos.x();
        m_resizeStartWidth = m_model->colWidth(border);
        return;
    }
    int col, row;
    if (!cellAt(pos, &col, &row) || col == 0 || row == 0)
        return;
    selectCell(col, row);
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizeCol >= 0) {
        // The width is measured from the press position, not from the last move, so a fast drag
        // cannot drift. It never goes below MinColWidth.
        const int width = std::max(MinColWidth, m_resizeStartWidth + pos.x() - m_resizeStartX);
        if (width != m_model->colWidth(m_resizeCol)) {
            m_model->setUserColWidth(m_resizeCol, width);
            syncLayout();
            updateScrollBars();
            viewport()->update();
        }
        return;
    }
    // The resize cursor is only offered while no button is held, so dragging a selection over a
    // border does not change it.
    if (event->buttons() == Qt::NoButton) {
        if (borderAt(*this, *m_model, pos) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_resizeCol >= 0 && event->button() == Qt::LeftButton) {
        // Ends the drag on release of the left button; other buttons go to the base class.
        m_resizeCol = -1;
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int lastCol = std::max(1, m_model->ColCount() - 1);
    const int lastRow = std::max(1, m_model->RowCount() - 1);
    const int col = m_model->Col();
    const int row = m_model->Row();
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrentBy(-1, 0);
        return;
    case Qt::Key_Right:
        moveCurrentBy(1, 0);
        return;
    case Qt::Key_Up:
        moveCurrentBy(0, -1);
        return;
    case Qt::Key_Down:
        moveCurrentBy(0, 1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = visibleRows();
        const int delta = event->key() == Qt::Key_PageUp ? -page : page;
        // Scroll the view by the page as well, so the current cell keeps its
        // place on screen where it can.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + delta);
        moveCurrentBy(0, delta);
        return;
    }
    case Qt::Key_Home:
        // Home goes to column 1, and Ctrl+Home also goes to row 1; End and Ctrl+End go the same
        // way to the last column and row.
        moveCurrentBy(1 - col, ctrl ? 1 - row : 0);
        return;
    case Qt::Key_End:
        moveCurrentBy(lastCol - col, ctrl ? lastRow - row : 0);
        return;
    default:
        break;
    }

    const QString text = event->text();
    // A key whose text is all printable is handed to listeners as typed text; other keys go to the
    // base class.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); })) {
        Q_EMIT keyTyped(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
