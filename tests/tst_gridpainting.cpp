/*
 * Checks how the grid is coloured. DecideCellFill sorts a cell of a SplitEngine grid into a
 * CellFill kind, CellFillColor turns a kind into an optional colour read from TSettings,
 * CentredTextOffset places text in a cell, and ColorValueToQColor unpacks a stored colour value.
 * Each fill test builds a fresh Fixture, may import text with BuildGrid, may move the current
 * cell, and then asks for one cell's fill. The split rules passed to BuildGrid and DecideCellFill
 * come from the same settings object.
 */
#include "engine/SplitEngine.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "ui/GridPainting.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Registering CellFill as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CellFill)

namespace {
// An engine with the settings file's defaults (no file in a fresh folder).
struct Fixture
{
    // Members are destroyed in reverse order, so engine and settings go before this folder and its
    // settings file are removed.
    QTemporaryDir dir;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<SplitEngine> engine;

    Fixture()
    {
        // The file name lies inside the new temporary folder, so LoadSettings finds no file there.
        settings = std::make_unique<TSettings>(dir.filePath(QStringLiteral("quorvane.ini")));
        settings->LoadSettings();
        // The engine starts with its own start grid; only tests that import text replace it.
        engine = std::make_unique<SplitEngine>();
    }
};

// Expected colours come from the running style's active palette, so palette-based rows hold under
// any platform theme.
QColor paletteColor(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(QPalette::Active, role);
}
}

class TestGridPainting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellFill_data();
    void cellFill();
    void splitCellsLoseColourWhenFilled();
    void centring_data();
    void centring();
    void colorValues_data();
    void colorValues();
    void fillColours();
};

// The fill of each kind of cell, on five grids:
// - "empty": the start grid, 5 x 5, current cell (1, 1);
// - "import": "Ann & Bob total 100" and "Cy total 5" (Ann 2, Bob 3, Cy 4;
//   data rows 1 and 2, agents row 3, Grand Total row 4), current cell (1, 2)
//   so that row 1 and columns 2.. carry no highlight;
// - "whole name": agents are matched by whole name: the column of "Bob" in a
//   row "Ann & Bobby" is no split cell, the column of "Bobby" is;
// - "zero lines": an import of no data lines (3 rows);
// - "current": seven rows, current cell (3, 2).
void TestGridPainting::cellFill_data()
{
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("current");   // null: as the grid has it
    QTest::addColumn<QSize>("size");       // columns x rows
    QTest::addColumn<QString>("headers");  // agent headers, "|"-joined
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<CellFill>("fill");

    // Grid bundles the inputs shared by every row of one grid, so each row only adds a cell and
    // its expected fill.
    struct Grid { const char *name; bool imported; const char *text; QPoint current; QSize size; const char *headers; };
    // Five columns leave three header cells, columns 2 to 4, all empty, and joining three empty
    // names with "|" gives "||".
    const Grid empty{"empty", false, "", QPoint(), QSize(5, 5), "||"};
    const Grid import{"import", true, "Ann & Bob total 100\nCy total 5", QPoint(1, 2), QSize(5, 5), "Ann|Bob|Cy"};
    const Grid wholeName{"whole name", true, "Ann & Bobby total 10\nBob total 4", QPoint(1, 2), QSize(5, 5), "Ann|Bob|Bobby"};
    // Two columns leave no header column, so the joined headers are empty. The three rows are
    // header, agents row and Grand Total row.
    const Grid zeroLines{"zero lines", true, "", QPoint(), QSize(2, 3), ""};
    // Four data lines fill rows 1 to 4, so the agents row is 5 and Grand Total is 6, giving seven
    // rows. Four agents from column 2 on give six columns.
    const Grid current{"current", true, "Ann total 1\nBob total 2\nCy total 3\nDi & Ann total 4", QPoint(3, 2),
                       QSize(6, 7), "Ann|Bob|Cy|Di"};
    // Rows are named "grid: cell" so a failure names the grid and the cell.
    auto add = [](const Grid &g, const char *cell, int col, int row, CellFill fill) {
        QTest::addRow("%s: %s", g.name, cell) << g.imported << QString::fromUtf8(g.text) << g.current << g.size
                                              << QString::fromUtf8(g.headers) << col << row << fill;
    };

    // Even the start grid keeps row 3 as the agents row and row 4 as the totals row. With the
    // current cell at (1, 1), only column 1's header and row 1's label take Highlight.
    add(empty, "corner", 0, 0, CellFill::ButtonFace);
    add(empty, "col0 row2", 0, 2, CellFill::AgentsColumn);
    add(empty, "col0 agents row", 0, 3, CellFill::AgentsColumn);
    add(empty, "col0 totals row", 0, 4, CellFill::AgentsColumn);
    add(empty, "header col2", 2, 0, CellFill::AgentsRow);
    add(empty, "header col4", 4, 0, CellFill::AgentsRow);
    add(empty, "agents row col1", 1, 3, CellFill::AgentsRow);
    add(empty, "agents row col4", 4, 3, CellFill::AgentsRow);
    add(empty, "totals row col1", 1, 4, CellFill::TotalsRow);
    add(empty, "totals row col4", 4, 4, CellFill::TotalsRow);
    add(empty, "data row col1", 1, 2, CellFill::Prepared);
    add(empty, "data row col3", 3, 1, CellFill::Prepared);
    add(empty, "data row col4", 4, 2, CellFill::Prepared);
    add(empty, "current column header", 1, 0, CellFill::Highlight);
    add(empty, "current row label", 0, 1, CellFill::Highlight);

    // While empty, an agent's cell on a line that names that agent is a split cell and gets
    // HighlightedSplit.
    add(import, "Ann on Ann & Bob", 2, 1, CellFill::HighlightedSplit);
    add(import, "Bob on Ann & Bob", 3, 1, CellFill::HighlightedSplit);
    add(import, "Cy not on Ann & Bob", 4, 1, CellFill::Prepared);
    add(import, "amount column", 1, 1, CellFill::Prepared);
    add(import, "Cy's own amount (filled)", 4, 2, CellFill::Prepared);
    add(import, "Ann not on Cy", 2, 2, CellFill::Prepared);
    add(import, "agent list label", 0, 1, CellFill::AgentsColumn);
    add(import, "empty label of agents row", 0, 3, CellFill::AgentsColumn);
    add(import, "Grand Total label", 0, 4, CellFill::AgentsColumn);
    add(import, "agents row", 3, 3, CellFill::AgentsRow);
    add(import, "header", 4, 0, CellFill::AgentsRow);
    add(import, "Grand Total row", 2, 4, CellFill::TotalsRow);

    // Bob's column on the "Ann & Bobby" line stays Prepared because the matching is by whole name.
    add(wholeName, "Ann", 2, 1, CellFill::HighlightedSplit);
    add(wholeName, "Bob", 3, 1, CellFill::Prepared);
    add(wholeName, "Bobby", 4, 1, CellFill::HighlightedSplit);
    add(wholeName, "Bob's own amount", 3, 2, CellFill::Prepared);

    // Without data lines the agents row moves up to row 1 and Grand Total to row 2.
    add(zeroLines, "agents row is row 1", 1, 1, CellFill::AgentsRow);
    add(zeroLines, "Grand Total row is row 2", 1, 2, CellFill::TotalsRow);
    add(zeroLines, "Grand Total label", 0, 2, CellFill::AgentsColumn);
    add(zeroLines, "current row's label", 0, 1, CellFill::Highlight);
    add(zeroLines, "current column's header", 1, 0, CellFill::Highlight);

    // Highlight only reaches the fixed header and label cells: the agents and totals rows in the
    // current column keep their own fills, and the current cell stays Prepared.
    add(current, "header of column 3", 3, 0, CellFill::Highlight);
    add(current, "label of row 2", 0, 2, CellFill::Highlight);
    add(current, "agents row of column 3", 3, 5, CellFill::AgentsRow);
    add(current, "Grand Total row of column 3", 3, 6, CellFill::TotalsRow);
    add(current, "other header", 1, 0, CellFill::AgentsRow);
    add(current, "other label", 0, 1, CellFill::AgentsColumn);
    add(current, "corner", 0, 0, CellFill::ButtonFace);
    add(current, "the current cell itself", 3, 2, CellFill::Prepared);
}

void TestGridPainting::cellFill()
{
    QFETCH(bool, imported);
    QFETCH(QString, text);
    QFETCH(QPoint, current);
    QFETCH(QSize, size);
    QFETCH(QString, headers);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(CellFill, fill);
    Fixture f;
    if (imported)
        f.engine->BuildGrid(text, f.settings->splitRules());
    SplitGrid &grid = f.engine->grid();
    if (!current.isNull())
        grid.setCurrent(current.x(), current.y());
    // Size, headers and the Grand Total label are checked first, so a wrongly built grid fails
    // with a plain message instead of a puzzling fill.
    QCOMPARE(QSize(grid.ColCount(), grid.RowCount()), size);
    QStringList names;
    // Agent names start at column 2, after the label column and the amount column.
    for (int c = 2; c < grid.ColCount(); ++c)
        names << grid.cell(c, 0);
    QCOMPARE(names.join(QLatin1Char('|')), headers);
    if (imported)
        QCOMPARE(grid.cell(0, grid.totalsRow()), QStringLiteral("Grand Total"));
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), col, row), fill);
}

// A split cell is coloured only while it is empty. Once CalculateAllSplits writes a value into it,
// it falls back to Prepared.
void TestGridPainting::splitCellsLoseColourWhenFilled()
{
    Fixture f;
    f.engine->BuildGrid(u"Ann & Bob total 100\nCy total 5", f.settings->splitRules());
    // Moving the current cell to (1, 2) keeps row 1 free of highlight, so only the split rule
    // decides the fill here.
    f.engine->grid().setCurrent(1, 2);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 2, 1), CellFill::HighlightedSplit);
    f.engine->CalculateAllSplits(f.settings->splitRules());
    QVERIFY(!f.engine->grid().cell(2, 1).isEmpty());
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 2, 1), CellFill::Prepared);
    QCOMPARE(DecideCellFill(*f.engine, f.settings->splitRules(), 3, 1), CellFill::Prepared);
}

// The offset is half the spare space on each axis, truncated toward zero. For example, (95 - 40) /
// 2 = 27 and (24 - 13) / 2 = 5. An overflow gives a negative offset: (95 - 102) / 2 = -3, while
// (95 - 96) / 2 = 0.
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

// A packed value keeps red in the low byte, then green, then blue, so 0x00FF8040 reads as red
// 0x40, green 0x80 and blue 0xFF. System values map to palette roles, Default maps to Base, and
// None maps to transparent.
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

// With the default settings, the agents column and agents row are white, Grand Total is green and
// an empty split cell is red. The button face and highlight come from the palette. Prepared has no
// colour of its own, so the view's prepared fill stays.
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
    // The value is re-read on every call, so assigning clrTotalsRow takes effect without
    // reloading.
    QCOMPARE(CellFillColor(CellFill::TotalsRow, *f.settings), std::optional<QColor>(QColor(0, 0, 128)));
    f.settings->clrTotalsRow = QStringLiteral("$00FF0000");
    // "$00FF0000" follows the same byte order as packed values: the high byte set means blue (0,
    // 0, 255).
    QCOMPARE(CellFillColor(CellFill::TotalsRow, *f.settings), std::optional<QColor>(QColor(0, 0, 255)));
    f.settings->clrTotalsRow = QStringLiteral("clNoSuchColour");
    QVERIFY(!CellFillColor(CellFill::TotalsRow, *f.settings));
}

// QTEST_MAIN supplies main, creates the application object and runs every private slot of the
// class.
QTEST_MAIN(TestGridPainting)
#include "tst_gridpainting.moc"
