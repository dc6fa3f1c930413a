/*
 * Drives GridView, a scrolling table over a SplitGrid model, by simulated keys, mouse and paints.
 * It checks that moves keep row 0 and column 0 fixed, that cellClicked and keyTyped are emitted as
 * the tests expect, that column borders can be dragged, and that a per-cell draw handler sees each
 * visible cell once. TestGridView's init builds a new 10 by 50 model and a focused view before
 * every test, and cleanup removes them afterwards. TestWidgets covers CaptionPanel, ColorButton
 * and the Dialogs helper with its answer queues and log. A hand-written main runs both classes
 * under one QApplication.
 */
#include "engine/SplitGrid.h"
#include "settings/ColorText.h"
#include "ui/CaptionPanel.h"
#include "ui/ColorButton.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Paint records one call of the draw handler. prepared is the painter's brush colour when the
// handler is entered, which is the fill the view chose before the handler runs.
struct Paint { int col; int row; QRect rect; QColor prepared; };
}

class TestGridView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void navigationKeys_data();
    void navigationKeys();
    void pageKeysKeepCurrentCellInView();
    void clickSelectsCell_data();
    void clickSelectsCell();
    void dragColumnBorder_data();
    void dragColumnBorder();
    void typedCharacters();
    void fixedRowAndColumnStayInView();
    void paintsVisibleCellsOnly();
    void preparedFill();
    void refreshFollowsModel();
    void textMeasureUsesFont();

private:
    // The window owns the view through Qt parenting, and m_grid only points at it.
    std::unique_ptr<QWidget> m_window;
    // The view keeps a pointer to this model, so the model must outlive the window.
    std::unique_ptr<SplitGrid> m_model;
    GridView *m_grid = nullptr;

    // Gives the cell's centre in viewport coordinates. cellRect is null for a cell scrolled out of
    // view, so use this only on visible cells.
    QPoint centre(int col, int row) const { return m_grid->cellRect(col, row).center(); }
    QList<Paint> paintAll();
};

// A 10-column by 50-row model in a 400 x 300 view, focused.
void TestGridView::init()
{
    m_model = std::make_unique<SplitGrid>();
    m_model->setColCount(10);
    m_model->setRowCount(50);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 10; ++c)
            m_model->setCell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    m_grid = new GridView(m_model.get(), m_window.get());
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setGeometry(0, 0, 400, 300);
    // Exposure, activation and focus are awaited because QTest key events only reach a widget once
    // the window is really shown and active. QTRY_VERIFY polls until focus arrives.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    m_grid->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_grid->hasFocus());
}

void TestGridView::cleanup()
{
    // The window is destroyed, and the view with it, before the model that the view points at.
    m_grid = nullptr;
    m_window.reset();
    m_model.reset();
}

// grab() paints the viewport at once into a pixmap, so the handler runs before this function
// returns. The handler captures calls by reference, so it is removed before the local list goes
// out of scope.
QList<Paint> TestGridView::paintAll()
{
    QList<Paint> calls;
    m_grid->setDrawCellHandler([&calls](QPainter &painter, int col, int row, const QRect &rect) {
        calls.append({col, row, rect, painter.brush().color()});
    });
    m_grid->viewport()->grab();
    m_grid->setDrawCellHandler({});
    return calls;
}

// Home and End stay in the current row, from column 1 to the last column. With Ctrl they go to the
// first data cell (1, 1) or the last cell (9, 49).
void TestGridView::navigationKeys_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("end");
    QTest::newRow("right") << QPoint(1, 1) << int(Qt::Key_Right) << 0 << QPoint(2, 1);
    QTest::newRow("down") << QPoint(1, 1) << int(Qt::Key_Down) << 0 << QPoint(1, 2);
    QTest::newRow("left into column 0 stays") << QPoint(1, 3) << int(Qt::Key_Left) << 0 << QPoint(1, 3);
    QTest::newRow("up into row 0 stays") << QPoint(4, 1) << int(Qt::Key_Up) << 0 << QPoint(4, 1);
    QTest::newRow("left") << QPoint(5, 3) << int(Qt::Key_Left) << 0 << QPoint(4, 3);
    QTest::newRow("up") << QPoint(5, 3) << int(Qt::Key_Up) << 0 << QPoint(5, 2);
    QTest::newRow("right at last column stays") << QPoint(9, 3) << int(Qt::Key_Right) << 0 << QPoint(9, 3);
    QTest::newRow("down at last row stays") << QPoint(2, 49) << int(Qt::Key_Down) << 0 << QPoint(2, 49);
    QTest::newRow("home") << QPoint(5, 3) << int(Qt::Key_Home) << 0 << QPoint(1, 3);
    QTest::newRow("end") << QPoint(5, 3) << int(Qt::Key_End) << 0 << QPoint(9, 3);
    QTest::newRow("ctrl+home") << QPoint(5, 30) << int(Qt::Key_Home) << int(Qt::ControlModifier) << QPoint(1, 1);
    QTest::newRow("ctrl+end") << QPoint(5, 3) << int(Qt::Key_End) << int(Qt::ControlModifier) << QPoint(9, 49);
}

// Keys move the current cell, never into row 0 or column 0, bring it into
// view and report the move exactly as a click does; a key that cannot move
// reports nothing.
void TestGridView::navigationKeys()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, end);
    // The start cell is chosen before the spies exist, so that move is not counted.
    m_grid->selectCell(start.x(), start.y());
    QSignalSpy clicked(m_grid, &GridView::cellClicked);
    QSignalSpy typed(m_grid, &GridView::keyTyped);
    QTest::keyClick(m_grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QPoint(m_model->Col(), m_model->Row()), end);
    // A key that leaves the cell where it was must not emit cellClicked.
    QCOMPARE(clicked.count(), start == end ? 0 : 1);
    QCOMPARE(typed.count(), 0);
    const QRect rect = m_grid->cellRect(end.x(), end.y());
    QVERIFY(!rect.isNull());
    // The whole target cell has to be inside the viewport, not just part of it.
    QVERIFY(m_grid->viewport()->rect().contains(rect));
}

// The view starts at (1, 1). Two PageDown presses each move further and keep the current cell
// visible, and two PageUp presses land back on row 1 with the view scrolled to the top. Each of
// the four presses moved the cell, which gives four cellClicked signals.
void TestGridView::pageKeysKeepCurrentCellInView()
{
    QSignalSpy clicked(m_grid, &GridView::cellClicked);
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    const int afterDown = m_model->Row();
    QVERIFY(afterDown > 5);
    QVERIFY(m_grid->viewport()->rect().contains(m_grid->cellRect(1, afterDown)));
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    QVERIFY(m_model->Row() > afterDown);
    QVERIFY(m_grid->viewport()->rect().contains(m_grid->cellRect(1, m_model->Row())));
    QTest::keyClick(m_grid, Qt::Key_PageUp);
    QTest::keyClick(m_grid, Qt::Key_PageUp);
    QCOMPARE(m_model->Row(), 1);
    QCOMPARE(m_grid->verticalScrollBar()->value(), 0);
    QCOMPARE(clicked.count(), 4);
}

// Clicks on the header row or on column 0 leave the current cell at its starting (1, 1) and emit
// nothing. Clicking the current cell again still emits.
void TestGridView::clickSelectsCell_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("selects");
    QTest::newRow("data cell") << QPoint(3, 4) << true;
    QTest::newRow("current cell again") << QPoint(1, 1) << true;
    QTest::newRow("header row") << QPoint(3, 0) << false;
    QTest::newRow("column 0") << QPoint(0, 4) << false;
    QTest::newRow("corner") << QPoint(0, 0) << false;
}

void TestGridView::clickSelectsCell()
{
    QFETCH(QPoint, cell);
    QFETCH(bool, selects);
    QSignalSpy clicked(m_grid, &GridView::cellClicked);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, centre(cell.x(), cell.y()));
    QCOMPARE(QPoint(m_model->Col(), m_model->Row()), selects ? cell : QPoint(1, 1));
    QCOMPARE(clicked.count(), selects ? 1 : 0);
}

// The new width is 64 plus the move when the press catches the border: 64 + 30 = 94, 64 - 20 = 44
// and 64 + 15 = 79. In a data row, a press 3 pixels left of the line misses the border, so the
// width stays 64 and the press selects (2, 3) instead.
void TestGridView::dragColumnBorder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("grabOffset");  // from the grid line right of column 2
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("width");
    QTest::newRow("header row, on the line, wider") << 0 << 0 << 30 << 94;
    QTest::newRow("header row, near the line, narrower") << 0 << -2 << -20 << 44;
    QTest::newRow("data row, on the line") << 3 << 0 << 15 << 79;
    QTest::newRow("data row, off the line selects") << 3 << -3 << 15 << 64;
}

void TestGridView::dragColumnBorder()
{
    QFETCH(int, row);
    QFETCH(int, grabOffset);
    QFETCH(int, move);
    QFETCH(int, width);
    QCOMPARE(m_model->colWidth(2), 64);
    const QRect r = m_grid->cellRect(2, row);
    // The grid line right of column 2 lies one pixel past the cell rectangle's right edge.
    const QPoint from(r.right() + 1 + grabOffset, r.center().y());
    const QPoint to = from + QPoint(move, 0);
    QTest::mousePress(m_grid->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(m_grid->viewport(), to);
    QTest::mouseRelease(m_grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(m_model->colWidth(2), width);
    // Column 3 now starts after the new width and its grid line.
    QCOMPARE(m_grid->cellRect(3, row).left(), m_grid->cellRect(2, row).left() + width + 1);
    const bool resized = width != 64;
    // A drag that resizes the column leaves the current cell at (1, 1). Only the missed grab
    // selects a cell.
    QCOMPARE(QPoint(m_model->Col(), m_model->Row()), resized ? QPoint(1, 1) : QPoint(2, 3));
}

// Printable characters are reported through keyTyped with their text, with no move. The arrow key
// moves one column and emits one cellClicked. Shift on its own produces neither signal.
void TestGridView::typedCharacters()
{
    QSignalSpy typed(m_grid, &GridView::keyTyped);
    QSignalSpy clicked(m_grid, &GridView::cellClicked);
    QTest::keyClick(m_grid, '&');
    QTest::keyClicks(m_grid, QStringLiteral("a5"));
    QTest::keyClick(m_grid, Qt::Key_Right);
    QTest::keyClick(m_grid, Qt::Key_Shift);
    QCOMPARE(typed.count(), 3);
    QCOMPARE(typed.at(0).at(0).toString(), QStringLiteral("&"));
    QCOMPARE(typed.at(1).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(typed.at(2).at(0).toString(), QStringLiteral("5"));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QPoint(m_model->Col(), m_model->Row()), QPoint(2, 1));
}

// The scroll bars count in rows and columns. A vertical value of 20 puts row 21 first, just under
// the 24-pixel header row and its 1-pixel line (y = 25). A horizontal value of 3 puts column 4
// first, right after column 0 and its line.
void TestGridView::fixedRowAndColumnStayInView()
{
    m_grid->verticalScrollBar()->setValue(20);
    m_grid->horizontalScrollBar()->setValue(3);
    QCOMPARE(m_grid->cellRect(2, 0), QRect());          // scrolled out to the left
    QCOMPARE(m_grid->cellRect(0, 5), QRect());          // scrolled out above
    const QRect header = m_grid->cellRect(5, 0);
    const QRect label = m_grid->cellRect(0, 30);
    QCOMPARE(header.top(), 0);
    QCOMPARE(label.left(), 0);
    QCOMPARE(m_grid->cellRect(4, 21).topLeft(), QPoint(label.width() + 1, 25));
    int col = -1, row = -1;
    // cellAt maps points in the fixed row and column back to their cells while the rest of the
    // grid is scrolled.
    QVERIFY(m_grid->cellAt(header.center(), &col, &row));
    QCOMPARE(QPoint(col, row), QPoint(5, 0));
    QVERIFY(m_grid->cellAt(label.center(), &col, &row));
    QCOMPARE(QPoint(col, row), QPoint(0, 30));
    QVERIFY(m_grid->cellAt(m_grid->cellRect(6, 25).center(), &col, &row));
    QCOMPARE(QPoint(col, row), QPoint(6, 25));
    // The corner stays in place too.
    QCOMPARE(m_grid->cellRect(0, 0).topLeft(), QPoint(0, 0));
}

// Each visible cell is handed to the handler once, with its rectangle and
// nothing outside the view; the fixed row and column come with every paint.
void TestGridView::paintsVisibleCellsOnly()
{
    // Scrolling to 30 makes row 31 the first scrolled row shown, so row 30 must not be painted.
    m_grid->verticalScrollBar()->setValue(30);
    const QList<Paint> calls = paintAll();
    QVERIFY(!calls.isEmpty());
    QSet<QPair<int, int>> seen;
    const QRect view = m_grid->viewport()->rect();
    for (const Paint &p : calls) {
        QVERIFY(!seen.contains({p.col, p.row}));
        seen.insert({p.col, p.row});
        QCOMPARE(p.rect, m_grid->cellRect(p.col, p.row));
        QVERIFY(view.intersects(p.rect));
        // A cell rectangle excludes its grid line: it is 24 pixels high and exactly the column's
        // width.
        QCOMPARE(p.rect.height(), 24);
        QCOMPARE(p.rect.width(), m_model->colWidth(p.col));
    }
    QVERIFY(seen.contains({0, 0}));
    QVERIFY(seen.contains({3, 0}));
    QVERIFY(seen.contains({0, 31}));
    QVERIFY(seen.contains({2, 31}));
    QVERIFY(!seen.contains({2, 30}));
    // 400 wide holds columns 0..5 (65 px each with the line), 300 high
    // holds row 0 and 12 scrolled rows, less the scroll bars' share.
    int visibleCols = 0, visibleRows = 0;
    for (const Paint &p : calls) {
        visibleCols += p.row == 0;
        visibleRows += p.col == 0;
    }
    // The visible cells form a full rectangle, and a partly shown column or row still counts. The
    // counts are ceilings over the 65-pixel and 25-pixel pitches; for example, a width of 385
    // gives (385 + 64) / 65 = 6 columns.
    QCOMPARE(calls.size(), visibleCols * visibleRows);
    QCOMPARE(visibleCols, (view.width() + 64) / 65);
    QCOMPARE(visibleRows, (view.height() + 24) / 25);
}

// Before the handler the cell is filled as the grid control always did:
// button face for fixed cells, highlight for the current cell while the grid
// lacks the focus, the window colour otherwise.
void TestGridView::preparedFill()
{
    const QPalette pal = m_grid->palette();
    // A cell that was not painted yields an invalid QColor, so the comparison fails instead of
    // matching by chance.
    auto preparedOf = [](const QList<Paint> &calls, int col, int row) {
        for (const Paint &p : calls)
            if (p.col == col && p.row == row)
                return p.prepared;
        return QColor();
    };
    QList<Paint> calls = paintAll();
    QCOMPARE(preparedOf(calls, 0, 0), pal.color(QPalette::Button));
    QCOMPARE(preparedOf(calls, 2, 0), pal.color(QPalette::Button));
    QCOMPARE(preparedOf(calls, 0, 2), pal.color(QPalette::Button));
    QCOMPARE(preparedOf(calls, 2, 2), pal.color(QPalette::Base));
    QCOMPARE(preparedOf(calls, 1, 1), pal.color(QPalette::Base));   // focused: no highlight

    // Without focus, the current cell's prepared fill changes to the palette highlight.
    m_grid->clearFocus();
    QTRY_VERIFY(!m_grid->hasFocus());
    calls = paintAll();
    QCOMPARE(preparedOf(calls, 1, 1), pal.color(QPalette::Highlight));
    QCOMPARE(preparedOf(calls, 2, 2), pal.color(QPalette::Base));

    // What the handler paints is what shows.
    m_grid->setDrawCellHandler([](QPainter &painter, int col, int row, const QRect &rect) {
        if (col == 2 && row == 3)
            painter.fillRect(rect, Qt::red);
    });
    const QImage image = m_grid->viewport()->grab().toImage();
    // Logical points are scaled by the image's device pixel ratio so the right pixel is read on
    // high-density screens.
    QCOMPARE(image.pixelColor(centre(2, 3) * image.devicePixelRatio()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(centre(3, 3) * image.devicePixelRatio()), pal.color(QPalette::Base));
}

// Selecting the far corner scrolls both bars. After the model shrinks to 3 by 4, refresh moves the
// current cell to the last remaining cell (2, 3) and drops both scroll ranges to zero.
void TestGridView::refreshFollowsModel()
{
    m_grid->selectCell(9, 49);
    QVERIFY(m_grid->verticalScrollBar()->value() > 0);
    QVERIFY(m_grid->horizontalScrollBar()->value() > 0);
    m_model->setColCount(3);
    m_model->setRowCount(4);
    m_grid->refresh();
    QCOMPARE(QPoint(m_model->Col(), m_model->Row()), QPoint(2, 3));
    QCOMPARE(m_grid->verticalScrollBar()->maximum(), 0);
    QCOMPARE(m_grid->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!m_grid->cellRect(2, 3).isNull());
    QVERIFY(m_grid->cellRect(3, 3).isNull());
    int col, row;
    QVERIFY(!m_grid->cellAt(QPoint(390, 10), &col, &row));  // right of the last column
    m_model->setColWidth(1, 200);
    m_grid->refresh();
    // Column 2 starts after column 0 (64), its line (1), the widened column 1 (200) and its line
    // (1): 266.
    QCOMPARE(m_grid->cellRect(2, 1).left(), 64 + 1 + 200 + 1);
}

void TestGridView::textMeasureUsesFont()
{
    // The measure is held by reference and is still read after setFont, so its widths follow the
    // view's current font.
    const TextMeasure &measure = m_grid->textMeasure();
    QCOMPARE(measure.textWidth(QString()), 0);
    QCOMPARE(measure.textWidth(QStringLiteral("Grand Total")),
             QFontMetrics(m_grid->font()).horizontalAdvance(QStringLiteral("Grand Total")));
    QFont big = m_grid->font();
    big.setPointSize(big.pointSize() * 3);
    m_grid->setFont(big);
    QCOMPARE(measure.textWidth(QStringLiteral("Grand Total")),
             QFontMetrics(big).horizontalAdvance(QStringLiteral("Grand Total")));
}

class TestWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captionPanel();
    void captionPanelDragIsClamped_data();
    void captionPanelDragIsClamped();
    void colorButton();
    void dialogAnswersAreQueued();
    void dialogsWithoutAnswerTakeEscape();
    void filters_data();
    void filters();
};

// The panels are not visible until show() is called on them, even though their parent is already
// shown. Only the closable panel has a close button, which sits at the caption's top right.
void TestWidgets::captionPanel()
{
    QWidget parent;
    parent.resize(600, 400);
    auto *closable = new CaptionPanel(QStringLiteral("Import Data"), true, &parent);
    auto *plain = new CaptionPanel(QStringLiteral("About"), false, &parent);
    closable->setGeometry(50, 50, 200, 150);
    plain->setGeometry(100, 100, 200, 150);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(!closable->isVisible());
    QVERIFY(!plain->isVisible());
    QCOMPARE(closable->caption(), QStringLiteral("Import Data"));
    QCOMPARE(plain->closeButton(), nullptr);
    QVERIFY(closable->closeButton() != nullptr);
    QVERIFY(closable->captionHeight() >= 18 && closable->captionHeight() <= 22);

    plain->show();
    closable->show();
    // Shown last, raised: the closable panel lies on top where they overlap.
    QCOMPARE(parent.childAt(150, 150)->window(), &parent);
    QVERIFY(closable->isAncestorOf(parent.childAt(150, 150)) || parent.childAt(150, 150) == closable);
    QVERIFY(closable->closeButton()->isVisible());
    QVERIFY(closable->closeButton()->geometry().right() > closable->width() - 25);
    QVERIFY(closable->closeButton()->geometry().bottom() < closable->captionHeight() + 2);

    QSignalSpy closed(closable, &CaptionPanel::closeClicked);
    QTest::mouseClick(closable->closeButton(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);

    // Pressing the lower panel's caption bar brings it to the front.
    QTest::mousePress(plain, Qt::LeftButton, {}, QPoint(150, 8));
    QTest::mouseRelease(plain, Qt::LeftButton, {}, QPoint(150, 8));
    const QWidget *top = parent.childAt(150, 150);
    QVERIFY(top == plain || plain->isAncestorOf(top));
    QCOMPARE(plain->pos(), QPoint(100, 100));  // a press alone does not move it
}

// The panel moves by moveTo minus pressAt. For example, (70, 35) - (20, 5) = (50, 30) takes it
// from (100, 100) to (150, 130). Positions are clamped to keep the 200 by 150 panel inside the 600
// by 400 parent, so x stays within 0..400 and y within 0..250.
void TestWidgets::captionPanelDragIsClamped_data()
{
    QTest::addColumn<QPoint>("pressAt");   // in the panel
    QTest::addColumn<QPoint>("moveTo");    // in the panel's coordinates at the press
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("inside") << QPoint(20, 5) << QPoint(70, 35) << QPoint(150, 130);
    QTest::newRow("past the right and bottom") << QPoint(20, 5) << QPoint(900, 900) << QPoint(400, 250);
    QTest::newRow("past the left and top") << QPoint(20, 5) << QPoint(-500, -500) << QPoint(0, 0);
    QTest::newRow("below the caption bar does not drag") << QPoint(20, 60) << QPoint(70, 90) << QPoint(100, 100);
}

void TestWidgets::captionPanelDragIsClamped()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, moveTo);
    QFETCH(QPoint, pos);
    QWidget parent;
    parent.resize(600, 400);
    auto *panel = new CaptionPanel(QStringLiteral("Settings"), true, &parent);
    panel->setGeometry(100, 100, 200, 150);
    panel->show();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(panel, Qt::LeftButton, {}, pressAt);
    QTest::mouseMove(panel, moveTo);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, moveTo);
    QCOMPARE(panel->pos(), pos);
    QCOMPARE(panel->size(), QSize(200, 150));
}

// setColorValue emits nothing; only a menu choice emits colorChanged. The menu holds sixteen
// colour entries, each carrying its packed value as data, and then "&Other...". Separators are
// skipped when counting.
void TestWidgets::colorButton()
{
    ColorButton button;
    QVERIFY(!(button.focusPolicy() & Qt::TabFocus));
    QSignalSpy changed(&button, &ColorButton::colorChanged);
    button.setColorValue(ColorValue::rgb(0, 128, 0));
    QCOMPARE(button.colorValue(), ColorValue::rgb(0, 128, 0));
    QCOMPARE(changed.count(), 0);

    QVERIFY(button.menu());
    QList<QAction *> actions;
    for (QAction *a : button.menu()->actions())
        if (!a->isSeparator())
            actions << a;
    QCOMPARE(actions.size(), 17);
    QCOMPARE(actions.last()->text(), QStringLiteral("&Other..."));
    const qint32 expected[] = {
        ColorValue::rgb(0, 0, 0), ColorValue::rgb(128, 0, 0), ColorValue::rgb(0, 128, 0),
        ColorValue::rgb(128, 128, 0), ColorValue::rgb(0, 0, 128), ColorValue::rgb(128, 0, 128),
        ColorValue::rgb(0, 128, 128), ColorValue::rgb(128, 128, 128), ColorValue::rgb(192, 192, 192),
        ColorValue::rgb(255, 0, 0), ColorValue::rgb(0, 255, 0), ColorValue::rgb(255, 255, 0),
        ColorValue::rgb(0, 0, 255), ColorValue::rgb(255, 0, 255), ColorValue::rgb(0, 255, 255),
        ColorValue::rgb(255, 255, 255)};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(actions[i]->data().toInt(), expected[i]);

    // Index 9 among the colour entries is pure red.
    actions[9]->trigger();  // red
    QCOMPARE(button.colorValue(), ColorValue::rgb(255, 0, 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<qint32>(), ColorValue::rgb(255, 0, 0));
    // The button face shows the colour.
    const QImage swatch = button.icon().pixmap(button.iconSize()).toImage();
    QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
}

// Each kind of call takes its answer from its own queue, in the order queued. Every call,
// including message and error, is added to the log with its kind and its text; for file dialogs
// the text is the title. reset empties both the queues and the log.
void TestWidgets::dialogAnswersAreQueued()
{
    Dialogs::reset();
    Dialogs::setNextAnswers({true, false});
    Dialogs::setNextFileNames({QStringLiteral("/tmp/a.xls"), QString()});
    Dialogs::setNextWriteFailure({Dialogs::WriteFailure::Retry, Dialogs::WriteFailure::Discard});
    QCOMPARE(Dialogs::ask(nullptr, QStringLiteral("Auto calculate the splits?")), true);
    QCOMPARE(Dialogs::ask(nullptr, QStringLiteral("Use default split percentages?")), false);
    QCOMPARE(Dialogs::saveFileName(nullptr, QStringLiteral("Export to Excel File"), QStringLiteral("Excel File|*.xls"), QString()),
             QStringLiteral("/tmp/a.xls"));
    QCOMPARE(Dialogs::openFileName(nullptr, QStringLiteral("Open file with data"), QStringLiteral("Any file|*.*")), QString());
    QCOMPARE(Dialogs::writeFailed(nullptr, QStringLiteral("Unable to write to x")), Dialogs::WriteFailure::Retry);
    QCOMPARE(Dialogs::writeFailed(nullptr, QStringLiteral("Unable to write to x")), Dialogs::WriteFailure::Discard);
    Dialogs::message(nullptr, QStringLiteral("Please enter a number"));
    Dialogs::error(nullptr, QStringLiteral("Stream write error"));

    const QList<Dialogs::Shown> &log = Dialogs::log();
    QCOMPARE(log.size(), 8);
    const QStringList kinds = {QStringLiteral("ask"), QStringLiteral("ask"), QStringLiteral("save"), QStringLiteral("open"),
                               QStringLiteral("writeFailed"), QStringLiteral("writeFailed"), QStringLiteral("message"),
                               QStringLiteral("error")};
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(log[i].kind, kinds[i]);
    QCOMPARE(log[0].text, QStringLiteral("Auto calculate the splits?"));
    QCOMPARE(log[2].text, QStringLiteral("Export to Excel File"));
    QCOMPARE(log[7].text, QStringLiteral("Stream write error"));

    Dialogs::reset();
    QVERIFY(Dialogs::log().isEmpty());
}

// Nothing queued under the offscreen platform: nothing is shown, the Escape
// answer is taken, the call is still recorded.
void TestWidgets::dialogsWithoutAnswerTakeEscape()
{
    Dialogs::reset();
    Dialogs::setNextAnswers({true});
    // setNextAnswers replaces the queue, so the earlier true is gone. The defaults are then false,
    // Stay and an empty file name.
    Dialogs::setNextAnswers({});  // replaces the queue
    QCOMPARE(Dialogs::ask(nullptr, QStringLiteral("Sure?")), false);
    QCOMPARE(Dialogs::writeFailed(nullptr, QStringLiteral("Unable to write to x")), Dialogs::WriteFailure::Stay);
    QCOMPARE(Dialogs::openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("Any file|*.*")), QString());
    QCOMPARE(Dialogs::log().size(), 3);
    Dialogs::reset();
}

// Pairs of "description|patterns" become "description (patterns)". Several pairs are joined by
// ";;", ";" between patterns becomes a space, and "*.*" becomes "*". Text without "|" is returned
// unchanged.
void TestWidgets::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("any file") << "Any file|*.*" << "Any file (*)";
    QTest::newRow("excel") << "Excel File|*.xls" << "Excel File (*.xls)";
    QTest::newRow("several") << "Text|*.txt;*.log|Any|*.*" << "Text (*.txt *.log);;Any (*)";
    QTest::newRow("already Qt's form") << "Excel File (*.xls)" << "Excel File (*.xls)";
}

void TestWidgets::filters()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(Dialogs::qtFilter(filter), qt);
}

// A single QApplication serves both test classes. The results are OR-ed so that a failure in
// either gives a nonzero exit status. Each test object is scoped so it is destroyed before the
// next run starts.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestGridView grid;
        status |= QTest::qExec(&grid, argc, argv);
    }
    {
        TestWidgets widgets;
        status |= QTest::qExec(&widgets, argc, argv);
    }
    return status;
}

#include "tst_gridview.moc"
