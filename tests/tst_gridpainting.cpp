#include "engine/SplitEngine.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "ui/GridPainting.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(CellFill)

namespace {
// An engine with the settings file's defaults (no file in a fresh folder).
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<SplitEngine> engine;

    Fixture()
    {
        settings = std::make_unique<TSettings>(dir.filePath(QStringLiteral("quorvane.ini")));
        settings->LoadSettings();
        engine = std::make_unique<SplitEngine>();
    }
};

QColor paletteColor(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(QPalette::Active, role);
}
}

class TestGridPainting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyGrid_data();
    void emptyGrid();
    void afterImport_data();
    void afterImport();
    void splitCellsLoseColourWhenFilled();
    void agentMatchedByWholeName();
    void zeroDataLines_data();
    void zeroDataLines();
    void currentCellHighlightsItsHeaders_data();
    void currentCellHighlightsItsHeaders();
    void centring_data();
    void centring();
    void colorValues_data();
    void colorValues();
    void fillColours();
};

// The start grid: 5 x 5, empty, current cell (1, 1).
void TestGridPainting::emptyGrid_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<CellFill>("fill");
    QTest::newRow("corner") << 0 << 0 << CellFill::ButtonFace;
    QTest::newRow("col0 row2") << 0 << 2 << CellFill::AgentsColumn;
    QTest::newRow("col0 agents row") << 0 << 3 << CellFill::AgentsColumn;
    QTest::newRow("col0 totals row") << 0 << 4 << CellFill::AgentsColumn;
    QTest::newRow("header col2") << 2 << 0 << CellFill::AgentsRow;
    QTest::newRow("header col4") << 4 << 0 << CellFill::AgentsRow;
    QTest::newRow("agents row col1") << 1 << 3 << CellFill::AgentsRow;
    QTest::newRow("agents row col4") << 4 << 3 << CellFill::AgentsRow;
    QTest::newRow("totals row col1") << 1 << 4 << CellFill::TotalsRow;
    QTest::newRow("totals row col4") << 4 << 4 << CellFill::TotalsRow;
    QTest::newRow("data row col1") << 1 << 2 << CellFill::Prepared;
    QTest::newRow("data row col3") << 3 << 1 << CellFill::Prepared;
    QTest::newRow("data row col4") << 4 << 2 << CellFill::Prepared;
    // The current cell (1, 1) marks its column's header and its row's label.
    QTest::newRow("current column header") << 1 << 0 << CellFill::Highlight;
    QTest::newRow("current row label") << 0 << 1 << CellFill::Highlight;
}

void TestGridPainting::emptyGrid()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(CellFill, fill);
    Fixture f;
    QCOMPARE(f.engine->grid().RowCount(), 5);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), col, row), fill);
}

// "Ann & Bob total 100" and "Cy total 5": columns Ann 2, Bob 3, Cy 4; data
// rows 1 and 2, agents row 3, Grand Total row 4; current cell moved to (1, 2)
// so that row 1 and columns 2.. carry no highlight.
void TestGridPainting::afterImport_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<CellFill>("fill");
    QTest::newRow("Ann on Ann & Bob") << 2 << 1 << CellFill::HighlightedSplit;
    QTest::newRow("Bob on Ann & Bob") << 3 << 1 << CellFill::HighlightedSplit;
    QTest::newRow("Cy not on Ann & Bob") << 4 << 1 << CellFill::Prepared;
    QTest::newRow("amount column") << 1 << 1 << CellFill::Prepared;
    QTest::newRow("Cy's own amount (filled)") << 4 << 2 << CellFill::Prepared;
    QTest::newRow("Ann not on Cy") << 2 << 2 << CellFill::Prepared;
    QTest::newRow("agent list label") << 0 << 1 << CellFill::AgentsColumn;
    QTest::newRow("empty label of agents row") << 0 << 3 << CellFill::AgentsColumn;
    QTest::newRow("Grand Total label") << 0 << 4 << CellFill::AgentsColumn;
    QTest::newRow("agents row") << 3 << 3 << CellFill::AgentsRow;
    QTest::newRow("header") << 4 << 0 << CellFill::AgentsRow;
    QTest::newRow("Grand Total row") << 2 << 4 << CellFill::TotalsRow;
}

void TestGridPainting::afterImport()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(CellFill, fill);
    Fixture f;
    f.engine->BuildGrid(u"Ann & Bob total 100\nCy total 5", f.settings->splitRules());
    SplitGrid &grid = f.engine->grid();
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.ColCount(), 5);
    QCOMPARE(grid.cell(0, 4), QStringLiteral("Grand Total"));
    grid.setCurrent(1, 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), col, row), fill);
}

void TestGridPainting::splitCellsLoseColourWhenFilled()
{
    Fixture f;
    f.engine->BuildGrid(u"Ann & Bob total 100\nCy total 5", f.settings->splitRules());
    f.engine->grid().setCurrent(1, 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 2, 1), CellFill::HighlightedSplit);
    f.engine->CalculateAllSplits(f.settings->splitRules());
    QVERIFY(!f.engine->grid().cell(2, 1).isEmpty());
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 2, 1), CellFill::Prepared);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 3, 1), CellFill::Prepared);
}

// Agents are matched by whole name: the column of "Bob" in a row "Ann &
// Bobby" is no split cell, the column of "Bobby" is.
void TestGridPainting::agentMatchedByWholeName()
{
    Fixture f;
    f.engine->BuildGrid(u"Ann & Bobby total 10\nBob total 4", f.settings->splitRules());
    const SplitGrid &grid = f.engine->grid();
    QCOMPARE(grid.cell(3, 0), QStringLiteral("Bob"));
    QCOMPARE(grid.cell(4, 0), QStringLiteral("Bobby"));
    f.engine->grid().setCurrent(1, 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 2, 1), CellFill::HighlightedSplit);  // Ann
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 3, 1), CellFill::Prepared);          // Bob
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 4, 1), CellFill::HighlightedSplit);  // Bobby
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 3, 2), CellFill::Prepared);          // Bob's own amount
}

void TestGridPainting::zeroDataLines_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<CellFill>("fill");
    QTest::newRow("agents row is row 1") << 1 << 1 << CellFill::AgentsRow;
    QTest::newRow("Grand Total row is row 2") << 1 << 2 << CellFill::TotalsRow;
    QTest::newRow("Grand Total label") << 0 << 2 << CellFill::AgentsColumn;
    QTest::newRow("current row's label") << 0 << 1 << CellFill::Highlight;
    QTest::newRow("current column's header") << 1 << 0 << CellFill::Highlight;
}

void TestGridPainting::zeroDataLines()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(CellFill, fill);
    Fixture f;
    f.engine->BuildGrid(u"", f.settings->splitRules());
    QCOMPARE(f.engine->grid().RowCount(), 3);
    QCOMPARE(f.engine->grid().ColCount(), 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), col, row), fill);
}

void TestGridPainting::currentCellHighlightsItsHeaders_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<CellFill>("fill");
    QTest::newRow("header of column 3") << 3 << 0 << CellFill::Highlight;
    QTest::newRow("label of row 2") << 0 << 2 << CellFill::Highlight;
    QTest::newRow("agents row of column 3") << 3 << 5 << CellFill::AgentsRow;
    QTest::newRow("Grand Total row of column 3") << 3 << 6 << CellFill::TotalsRow;
    QTest::newRow("other header") << 1 << 0 << CellFill::AgentsRow;
    QTest::newRow("other label") << 0 << 1 << CellFill::AgentsColumn;
    QTest::newRow("corner") << 0 << 0 << CellFill::ButtonFace;
    QTest::newRow("the current cell itself") << 3 << 2 << CellFill::Prepared;
}

void TestGridPainting::currentCellHighlightsItsHeaders()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(CellFill, fill);
    Fixture f;
    f.engine->BuildGrid(u"Ann total 1\nBob total 2\nCy total 3\nDi & Ann total 4", f.settings->splitRules());
    SplitGrid &grid = f.engine->grid();
    QCOMPARE(grid.RowCount(), 7);
    grid.setCurrent(3, 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), col, row), fill);
}

void TestGridPainting::centring_data()
{
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("40 in 95, 13 in 24") << 95 << 24 << 40 << 13 << QPoint(27, 5);
    QTest::newRow("100 in 95 starts left of the cell") << 95 << 24 << 100 << 13 << QPoint(-2, 5);
    QTest::newRow("odd overflow truncates toward zero") << 95 << 24 << 102 << 13 << QPoint(-3, 5);
    QTest::newRow("one pixel over is zero") << 95 << 24 << 96 << 13 << QPoint(0, 5);
    QTest::newRow("empty text") << 64 << 24 << 0 << 13 << QPoint(32, 5);
    QTest::newRow("text taller than the row") << 64 << 24 << 10 << 27 << QPoint(27, -1);
    QTest::newRow("narrowed column") << 20 << 24 << 40 << 14 << QPoint(-10, 5);
}

void TestGridPainting::centring()
{
    QFETCH(int, colWidth);
    QFETCH(int, rowHeight);
    QFETCH(int, textWidth);
    QFETCH(int, textHeight);
    QFETCH(QPoint, offset);
    QCOMPARE(CentredTextOffset(colWidth, rowHeight, textWidth, textHeight), offset);
}

void TestGridPainting::colorValues_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << ColorValue::rgb(255, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("green") << ColorValue::rgb(0, 128, 0) << QColor(0, 128, 0);
    QTest::newRow("byte order") << qint32(0x00FF8040) << QColor(0x40, 0x80, 0xFF);
    QTest::newRow("clBtnFace") << ColorValue::system(15) << paletteColor(QPalette::Button);
    QTest::newRow("clHighlight") << ColorValue::system(13) << paletteColor(QPalette::Highlight);
    QTest::newRow("clWindow") << ColorValue::system(5) << paletteColor(QPalette::Base);
    QTest::newRow("clWindowText") << ColorValue::system(8) << paletteColor(QPalette::Text);
    QTest::newRow("clDefault") << ColorValue::Default << paletteColor(QPalette::Base);
    QTest::newRow("clNone") << ColorValue::None << QColor(Qt::transparent);
}

void TestGridPainting::colorValues()
{
    QFETCH(qint32, value);
    QFETCH(QColor, color);
    QCOMPARE(ColorValueToQColor(value), color);
}

void TestGridPainting::fillColours()
{
    Fixture f;
    QCOMPARE(CellFillColor(CellFill::AgentsColumn, *f.settings), std::optional<QColor>(QColor(255, 255, 255)));
    QCOMPARE(CellFillColor(CellFill::AgentsRow, *f.settings), std::optional<QColor>(QColor(255, 255, 255)));
    QCOMPARE(CellFillColor(CellFill::TotalsRow, *f.settings), std::optional<QColor>(QColor(0, 128, 0)));
    QCOMPARE(CellFillColor(CellFill::HighlightedSplit, *f.settings), std::optional<QColor>(QColor(255, 0, 0)));
    QCOMPARE(CellFillColor(CellFill::ButtonFace, *f.settings), std::optional<QColor>(paletteColor(QPalette::Button)));
    QCOMPARE(CellFillColor(CellFill::Highlight, *f.settings), std::optional<QColor>(paletteColor(QPalette::Highlight)));
    QVERIFY(!CellFillColor(CellFill::Prepared, *f.settings));

    // Read afresh each time: a changed setting shows at once; a text that
    // names no colour leaves the prepared fill.
    f.settings->clrTotalsRow = QStringLiteral("clNavy");
    QCOMPARE(CellFillColor(CellFill::TotalsRow, *f.settings), std::optional<QColor>(QColor(0, 0, 128)));
    f.settings->clrTotalsRow = QStringLiteral("$00FF0000");
    QCOMPARE(CellFillColor(CellFill::TotalsRow, *f.settings), std::optional<QColor>(QColor(0, 0, 255)));
    f.settings->clrTotalsRow = QStringLiteral("clNoSuchColour");
    QVERIFY(!CellFillColor(CellFill::TotalsRow, *f.settings));
}

QTEST_MAIN(TestGridPainting)
#include "tst_gridpainting.moc"
