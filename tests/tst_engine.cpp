/*
 * Checks SplitEngine, which parses lines of the form "agents total amount" into a grid. Row 0 is a
 * header, then one data row per line, then an agents row and a Grand Total row. Column 0 holds the
 * agent list, column 1 the amount, and from column 2 there is one column per agent, sorted by
 * name. Before every test, init() builds fresh default settings and a new engine. Tests then call
 * BuildGrid, the split calls and CalculateTotals, always passing settings.splitRules() as it is at
 * that moment, and read cells back through dump. Refusals arrive as QvError with a message and a
 * line number.
 */
#include "common/Error.h"
#include "engine/SplitEngine.h"
#include "TestSettings.h"
#include "settings/Settings.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// All texts of the grid, row by row, cells joined by '|'.
QStringList dump(const SplitGrid &g)
{
    // cell() takes the column first, then the row, so the inner loop walks across one row.
    QStringList rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.ColCount(); ++c)
            cells << g.cell(c, r);
        rows << cells.join(u'|');
    }
    return rows;
}

// Searches the header row from column 2, the first agent column, and compares exactly, case
// included. Returns -1 when no column matches.
int columnOf(const SplitGrid &g, const QString &agent)
{
    for (int c = 2; c < g.ColCount(); ++c)
        if (g.cell(c, 0) == agent)
            return c;
    return -1;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private:
    // Reset in init(), so a setting changed by one test never reaches the next.
    TSettings settings;
    std::unique_ptr<SplitEngine> engine;
    SplitGrid &grid() { return engine->grid(); }

private Q_SLOTS:
    // Runs once before all tests and fixes '.' as the decimal mark and ',' as the thousands
    // separator, so results do not depend on the machine's locale. Tests that change this put it
    // back afterwards.
    void initTestCase() { NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")}); }
    void init()
    {
        settings = TSettings();
        setDefaults(settings);
        engine = std::make_unique<SplitEngine>();
    }

    // The current cell starts at (1,1), just past column 0 and the header row.
    void startsAsEmptyFiveByFive()
    {
        QCOMPARE(grid().ColCount(), 5);
        QCOMPARE(grid().RowCount(), 5);
        QCOMPARE(grid().colWidth(4), 64);
        QCOMPARE(grid().Col(), 1);
        QCOMPARE(grid().Row(), 1);
    }

    // The blank line is skipped, so there are three data rows. "TOTAL" and "ANN" match
    // case-insensitively, and the first spelling seen, "ann", names the column. Only the one-agent
    // line puts its amount under its agent (300 under Bob). Amounts are kept as written, minus
    // grouping, while the Grand Total is 1250+300+20 = 1570.
    void importLayout()
    {
        engine->BuildGrid(u"ann & Bob total 1,250.00\nBob   TOTAL 300\n\nCy&ANN total 20\n", settings.splitRules());
        const QStringList expected{
            "Agent|Total|ann|Bob|Cy",
            "ann & Bob|1250.00|||",
            "Bob|300||300|",
            "Cy&ANN|20|||",
            "|Total|ann|Bob|Cy",
            "Grand Total|1570|0|300|0",
        };
        QCOMPARE(dump(grid()), expected);
        QCOMPARE(engine->Agents(), (QStringList{"ann", "Bob", "Cy"}));
        QCOMPARE(engine->Totals(), (QStringList{"1250.00", "300", "20"}));
        QCOMPARE(engine->AgentLists(), (QStringList{"ann & Bob", "Bob", "Cy&ANN"}));
        // The named rows of the layout.
        QCOMPARE(grid().lastDataRow(), 3);
        QCOMPARE(grid().agentsRow(), 4);
        QCOMPARE(grid().totalsRow(), 5);
        QCOMPARE(grid().cell(0, grid().totalsRow()), QStringLiteral("Grand Total"));
        QCOMPARE(grid().cell(1, grid().agentsRow()), QStringLiteral("Total"));
    }

    void importOfNoLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blank lines") << "\n   \n\t\n\r\n";
    }
    // Empty or blank-only input still gives the header, the agents row and a Grand Total of 0.
    void importOfNoLines()
    {
        QFETCH(QString, text);
        engine->BuildGrid(text, settings.splitRules());
        QCOMPARE(dump(grid()), (QStringList{"Agent|Total", "|Total", "Grand Total|0"}));
        QCOMPARE(grid().lastDataRow(), 0);  // no data rows
    }

    // \r\n, a lone \r and \n each end a line, giving four data rows. Case folding of agents
    // reaches beyond A–Z here: Émile and émile share column 3, whose total is 5+7 = 12.
    void lineBreaksAndCase()
    {
        engine->BuildGrid(u"ann total 5\r\nANN total 7\rÉmile total 5\némile total 7", settings.splitRules());
        QCOMPARE(grid().ColCount(), 4);
        QCOMPARE(engine->Agents(), (QStringList{"ann", "Émile"}));
        QCOMPARE(grid().cell(2, 1), QStringLiteral("5"));
        QCOMPARE(grid().cell(2, 2), QStringLiteral("7"));
        QCOMPARE(grid().cell(3, 3), QStringLiteral("5"));
        QCOMPARE(grid().cell(3, 4), QStringLiteral("7"));
        QCOMPARE(grid().cell(3, grid().totalsRow()), QStringLiteral("12"));
    }

    // "total" is only taken as the keyword when it is not part of a word: "Totalis" and
    // "Agent7total" are names. An amount glued on directly ("total100") is accepted, and letters
    // in the amount are stored in lower case.
    void keyword_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("agentList");
        QTest::addColumn<QString>("amount");
        QTest::newRow("inside a name") << "Totalis & Bob total 100" << "Totalis & Bob" << "100";
        QTest::newRow("glued amount") << "Ann total100" << "Ann" << "100";
        QTest::newRow("letters lower-cased") << "Ann TOTAL 1E3" << "Ann" << "1e3";
        QTest::newRow("digit before") << "Agent7total & Bo total 4" << "Agent7total & Bo" << "4";
    }
    void keyword()
    {
        QFETCH(QString, line);
        QFETCH(QString, agentList);
        QFETCH(QString, amount);
        engine->BuildGrid(line, settings.splitRules());
        QCOMPARE(engine->AgentLists(), QStringList{agentList});
        QCOMPARE(engine->Totals(), QStringList{amount});
    }

    // A bad line is refused by number and nothing changes.
    void badLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no keyword") << "Ann total 1\n\nAlice 100" << 3 << "Line 3: the word \"total\" is missing.";
        QTest::newRow("no agent") << "total 5" << 1 << "Line 1: no agent is named before \"total\".";
        QTest::newRow("doubled separator") << "Ann & & Bob total 5" << 1
            << "Line 1: an agent name is empty (a doubled separator, or a separator at the start or end).";
        QTest::newRow("separator at end") << "Ann total 1\nAnn & total 5" << 2
            << "Line 2: an agent name is empty (a doubled separator, or a separator at the start or end).";
        QTest::newRow("same agent twice") << "Ann & ANN total 10" << 1 << "Line 1: the agent 'ANN' is named twice.";
        QTest::newRow("no amount") << "Ann total" << 1 << "Line 1: the amount after \"total\" is missing.";
        QTest::newRow("not a number") << "Ann total 1\nBob total abc" << 2 << "Line 2: 'abc' is not a valid floating point value";
        // The amount is everything after the keyword, so the colon becomes part of the quoted
        // text.
        QTest::newRow("colon") << "Bob total: 100" << 1 << "Line 1: ': 100' is not a valid floating point value";
        QString many;
        // Builds "A0 & A1 & … & A255"; chop(3) removes the trailing " & ", leaving 256 names, one
        // more than a line may hold.
        for (int i = 0; i < 256; ++i)
            many += QStringLiteral("A%1 & ").arg(i);
        many.chop(3);
        QTest::newRow("256 agents") << many + " total 1" << 1 << "Line 1: it names 256 agents; a line names at most 255.";
        // The hint is expected only on rows whose amount contains a comma or a no-break space.
        const QString hint = QStringLiteral(" (amounts are read with '.' as decimal and ',' as thousands separator)");
        QTest::newRow("comma not grouping (once 15)") << "Ann total 1,5" << 1
            << "Line 1: '1,5' is not a valid floating point value" + hint;
        QTest::newRow("comma not grouping (once 250)") << "Ann total 1\nAnn total 2,50" << 2
            << "Line 2: '2,50' is not a valid floating point value" + hint;
        QTest::newRow("comma after the decimal") << "Ann total 1,234.567,8" << 1
            << "Line 1: '1,234.567,8' is not a valid floating point value" + hint;
        QTest::newRow("no-break space in an amount") << "Ann total 12\u00A0500" << 1
            << "Line 1: '12\u00A0500' is not a valid floating point value" + hint;
        QTest::newRow("amount beyond range") << "Ann total 1e400" << 1 << "Line 1: '1e400' is out of range";
        // Underflow is refused as well: -1e-400 is smaller than any double can hold.
        QTest::newRow("amount too small") << "Ann total -1e-400" << 1 << "Line 1: '-1e-400' is out of range";
        // The digits give 10^100005 and the exponent is -1000003, so the value is about 10^-899998
        // and underflows. The message quotes only the first 60 characters and then an ellipsis.
        QTest::newRow("100,006 digits, e-1000003") << "Ann total 1" + QString(100005, u'0') + "e-1000003" << 1
            << "Line 1: '1" + QString(59, u'0') + QChar(0x2026) + "' is out of range";
        QTest::newRow("long amount quoted short") << "Ann total " + QString(200000, u'5') + "x" << 1
            << "Line 1: '" + QString(60, u'5') + QChar(0x2026) + "' is not a valid floating point value";
        // 100 b's and 100 B's fold to the same agent. The repeat is quoted shortened, like a long
        // amount.
        QTest::newRow("long name quoted short") << "Ann & " + QString(100, u'b') + " & " + QString(100, u'B') + " total 1" << 1
            << "Line 1: the agent '" + QString(60, u'B') + QChar(0x2026) + "' is named twice.";
        QTest::newRow("amounts sum beyond range") << "A total 1e308\nB total 1e308" << 2
            << "Line 2: the Grand Total of column 'Total' is out of range";
        const QString zero(QChar(0));
        QTest::newRow("zero in the middle line") << "Ann total 1\nBob" + zero + " total 2\nCy total 3" << 2
            << "Line 2: the line holds a zero byte";
        QTest::newRow("zero in an amount, last line without a break") << "Ann total 1\n\n\nCy total 3" + zero << 4
            << "Line 4: the line holds a zero byte";
        QTest::newRow("zero alone on a line") << "Ann total 1\n" + zero + "\nBob total 2" << 2
            << "Line 2: the line holds a zero byte";
        QTest::newRow("zero after a BOM") << QStringLiteral("\uFEFF") + zero + "Ann total 1" << 1
            << "Line 1: the line holds a zero byte";
        QTest::newRow("an earlier bad line comes first") << "Ann total 1\nBob total x\n" + zero << 2
            << "Line 2: 'x' is not a valid floating point value";
        QTest::newRow("one agent's amounts beyond range") << "A & B total -1e308\nC total 1e308\n\nC total 1e308" << 4
            << "Line 4: the Grand Total of column 'C' is out of range";
    }
    void badLines()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        // A known grid is built first, so the test can show that a refused build leaves it, the
        // lists and the totals exactly as they were.
        engine->BuildGrid(u"Old & Data total 8", settings.splitRules());
        const QStringList before = dump(grid());
        try {
            engine->BuildGrid(text, settings.splitRules());
            // Reached only if BuildGrid returns without throwing.
            QFAIL("accepted");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.line(), line);
        }
        QCOMPARE(dump(grid()), before);
        QCOMPARE(engine->AgentLists(), QStringList{"Old & Data"});
        QCOMPARE(engine->Totals(), QStringList{"8"});
    }

    void twoCharSeparator()
    {
        // The default two-agent split gives 50/50, so 10 becomes 5 and 5.
        settings.AgentsSeparator = QStringLiteral("&&");
        engine->BuildGrid(u"Ann && Bob total 10", settings.splitRules());
        QCOMPARE(engine->Agents(), (QStringList{"Ann", "Bob"}));
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(grid().cell(2, 1), QStringLiteral("5"));
        QCOMPARE(grid().cell(3, 1), QStringLiteral("5"));
    }

    // 37 lines over agents A0–A4 and B0–B4 grow the grid well past 5×5. After ClearLists and
    // ClearGrid it is 5×5 again, and the next import must show only X and Y.
    void clearThenImportShowsNothingOld()
    {
        QString big;
        for (int i = 0; i < 37; ++i)
            big += QStringLiteral("A%1 & B%2 total %3\n").arg(i % 5).arg(i % 5).arg(i);
        engine->BuildGrid(big, settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        engine->ClearLists();
        engine->ClearGrid();
        QCOMPARE(grid().ColCount(), 5);
        QCOMPARE(grid().RowCount(), 5);
        engine->BuildGrid(u"X total 1\nY total 2", settings.splitRules());
        QCOMPARE(dump(grid()), (QStringList{"Agent|Total|X|Y", "X|1|1|", "Y|2||2", "|Total|X|Y", "Grand Total|3|1|2"}));
    }

    void clearKeepsWidths()
    {
        engine->BuildGrid(u"Averyveryverylongname & B total 100", settings.splitRules());
        const int w0 = grid().colWidth(0);
        const int w2 = grid().colWidth(2);
        engine->ClearLists();
        engine->ClearGrid();
        QCOMPARE(grid().colWidth(0), w0);
        QCOMPARE(grid().colWidth(2), w2);
    }

    // Fixed text width: 10 per character, minus 3 for any non-empty text. Each column gets its
    // widest text plus 10: "Grand Total" gives 11·10−3+10 = 117, "Ann" gives 37, and an empty new
    // column gets 10.
    void autoSize()
    {
        struct Fixed : TextMeasure {
            int textWidth(const QString &t) const override { return int(t.size()) * 10 - (t.isEmpty() ? 0 : 3); }
        } measure;
        engine->setTextMeasure(&measure);
        engine->BuildGrid(u"Ann & Bob total 1000", settings.splitRules());
        QCOMPARE(grid().colWidth(0), 11 * 10 - 3 + 10);  // "Grand Total"
        QCOMPARE(grid().colWidth(2), 3 * 10 - 3 + 10);   // "Ann"
        grid().setColCount(6);
        engine->AutoSizeColumns();
        QCOMPARE(grid().colWidth(5), 10);
        // Cleared before `measure` is destroyed at the end of this function.
        engine->setTextMeasure(nullptr);
    }

    // Shrinking pulls the current cell onto the last remaining row and column: (11,39) becomes
    // (2,6). setCurrent(0,0) lands on (1,1), so the header row and column 0 never become current.
    void shrinkMovesCurrentCell()
    {
        grid().setColCount(12);
        grid().setRowCount(40);
        grid().setCurrent(11, 39);
        grid().setRowCount(7);
        grid().setColCount(3);
        QCOMPARE(grid().Col(), 2);
        QCOMPARE(grid().Row(), 6);
        grid().setCurrent(0, 0);
        QCOMPARE(grid().Col(), 1);
        QCOMPARE(grid().Row(), 1);
    }

    // With three 33s that sum to 99, the global split gives each agent 33.3% (100 → 33.3, 1000 →
    // 333), while 34/33/33 is used as given. Shares are shown rounded, for example 0.125 → 0.12,
    // 0.375 → 0.37, 0.025 → 0.03 and 12345.67/4 → 3086.42. Very large shares are written with an
    // exponent.
    void globalSplit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("percentages");  // three-agent set
        QTest::addColumn<QStringList>("shares");      // by agent, sorted by name
        QTest::newRow("50/50") << "A & B total 1000" << QList<int>{33, 33, 33} << QStringList{"500", "500"};
        QTest::newRow("three 99, 100") << "A & B & C total 100" << QList<int>{33, 33, 33} << QStringList{"33.3", "33.3", "33.3"};
        QTest::newRow("three 99, 1000") << "A & B & C total 1000" << QList<int>{33, 33, 33} << QStringList{"333", "333", "333"};
        QTest::newRow("three 99, 250") << "A & B & C total 250" << QList<int>{33, 33, 33} << QStringList{"83.2", "83.2", "83.2"};
        QTest::newRow("three 100") << "A & B & C total 100" << QList<int>{34, 33, 33} << QStringList{"34", "33", "33"};
        QTest::newRow("0.25") << "A & B total 0.25" << QList<int>{33, 33, 33} << QStringList{"0.12", "0.12"};
        QTest::newRow("0.75") << "A & B total 0.75" << QList<int>{33, 33, 33} << QStringList{"0.37", "0.37"};
        QTest::newRow("0.05") << "A & B total 0.05" << QList<int>{33, 33, 33} << QStringList{"0.03", "0.03"};
        QTest::newRow("-0.25") << "A & B total -0.25" << QList<int>{33, 33, 33} << QStringList{"-0.12", "-0.12"};
        QTest::newRow("four") << "A & B & C & D total 12345.67" << QList<int>{33, 33, 33}
                              << QStringList{"3086.42", "3086.42", "3086.42", "3086.42"};
        QTest::newRow("huge") << "A & B total 4e15" << QList<int>{33, 33, 33} << QStringList{"2E15", "2E15"};
    }
    void globalSplit()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, percentages);
        QFETCH(QStringList, shares);
        // The settings store percentages as bytes.
        settings.ThreeAgents_Per1 = quint8(percentages[0]);
        settings.ThreeAgents_Per2 = quint8(percentages[1]);
        settings.ThreeAgents_Per3 = quint8(percentages[2]);
        engine->BuildGrid(line, settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        QStringList got;
        for (int c = 2; c < grid().ColCount(); ++c)
            got << grid().cell(c, 1);
        QCOMPARE(got, shares);
    }

    // With the default three-agent percentages, the row split gives each agent 33% and does not
    // raise 99 to 100: 100 → 33, 1000 → 330, 250 → 82.5.
    void rowSplitHasNoThreeAgentAdjustment_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("share");
        QTest::newRow("100") << "100" << "33";
        QTest::newRow("1000") << "1000" << "330";
        QTest::newRow("250") << "250" << "82.5";
    }
    void rowSplitHasNoThreeAgentAdjustment()
    {
        QFETCH(QString, amount);
        QFETCH(QString, share);
        engine->BuildGrid(QStringLiteral("Ann & Bob & Cy total ") + amount, settings.splitRules());
        // CalculateSplitRow splits the current cell's row, here row 1.
        grid().setCurrent(3, 1);
        engine->CalculateSplitRow(settings.splitRules());
        for (int c = 2; c <= 4; ++c)
            QCOMPARE(grid().cell(c, 1), share);
    }

    // Agents are matched whole: a name inside another agent's name is not
    // on the line, and each agent gets the percentage of its own place.
    void wholeNameMatching()
    {
        // Two-agent split of 60/40 by position on the line: the first agent named gets 60 and the
        // second gets 40.
        settings.TwoAgents_Per1 = 60;
        settings.TwoAgents_Per2 = 40;
        engine->BuildGrid(u"Joanne & Ann total 100\nAnn & Jo total 10\nAnn & Bobby total 50\nBob total 1", settings.splitRules());
        const int ann = columnOf(grid(), "Ann"), jo = columnOf(grid(), "Jo"), joanne = columnOf(grid(), "Joanne");
        const int bob = columnOf(grid(), "Bob"), bobby = columnOf(grid(), "Bobby");
        // IsSplitCell is true only where the column's agent is named on that row. "Jo" inside
        // "Joanne" and "Bob" inside "Bobby" do not count.
        QVERIFY(!engine->IsSplitCell(jo, 1, settings.splitRules()));
        QVERIFY(engine->IsSplitCell(joanne, 1, settings.splitRules()));
        QVERIFY(!engine->IsSplitCell(bob, 3, settings.splitRules()));
        QVERIFY(engine->IsSplitCell(bobby, 3, settings.splitRules()));
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(grid().cell(joanne, 1), QStringLiteral("60"));
        QCOMPARE(grid().cell(ann, 1), QStringLiteral("40"));
        QCOMPARE(grid().cell(jo, 1), QString());
        QCOMPARE(grid().cell(bob, 3), QString());
        // Only the current row matters here: row 2 is "Ann & Jo", so Ann gets 6 and Jo gets 4 of
        // 10.
        grid().setCurrent(jo, 2);
        engine->CalculateSplitRow(settings.splitRules());
        QCOMPARE(grid().cell(ann, 2), QStringLiteral("6"));
        QCOMPARE(grid().cell(jo, 2), QStringLiteral("4"));
        QCOMPARE(grid().cell(joanne, 2), QString());
    }

    // The header row, the agents row, the Grand Total row and columns 0 and 1 are never split
    // cells.
    void isSplitCellOutsideData()
    {
        engine->BuildGrid(u"Ann & Bob total 10", settings.splitRules());
        const int rows = grid().RowCount();
        for (int r : {0, rows - 2, rows - 1})
            QVERIFY(!engine->IsSplitCell(2, r, settings.splitRules()));
        QVERIFY(!engine->IsSplitCell(0, 1, settings.splitRules()));
        QVERIFY(!engine->IsSplitCell(1, 1, settings.splitRules()));
        QVERIFY(engine->IsSplitCell(2, 1, settings.splitRules()));
    }

    // A one-agent line keeps its amount under its agent. A six-agent line gets no shares from
    // either split, so its agent cells stay empty.
    void linesOfOneAndOfSixAgents()
    {
        engine->BuildGrid(u"A total 5\nA & B & C & D & E & F total 60", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(grid().cell(2, 1), QStringLiteral("5"));
        for (int c = 2; c < grid().ColCount(); ++c)
            QCOMPARE(grid().cell(c, 2), QString());
        grid().setCurrent(2, 2);
        engine->CalculateSplitRow(settings.splitRules());
        for (int c = 2; c < grid().ColCount(); ++c)
            QCOMPARE(grid().cell(c, 2), QString());
    }

    // The 34 in force at import has no effect. The split uses the 33/33/33 in force when it is
    // called, giving 33.3.
    void adjustmentUsesSettingsAtCallTime()
    {
        settings.ThreeAgents_Per1 = 34;
        engine->BuildGrid(u"A & B & C total 100", settings.splitRules());
        settings.ThreeAgents_Per1 = 33;
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(grid().cell(2, 1), QStringLiteral("33.3"));
    }

    // The lines name 3, 1 and 5 agents. Once the separator is "#", every line names a single
    // agent, so no three-agent rows remain.
    void presenceTests()
    {
        engine->BuildGrid(u"A & B & C total 3\nA total 1\nA & B & C & D & E total 5", settings.splitRules());
        QVERIFY(!engine->HasTwoAgentRows(settings.splitRules()));
        QVERIFY(engine->HasThreeAgentRows(settings.splitRules()));
        QVERIFY(!engine->HasFourAgentRows(settings.splitRules()));
        QVERIFY(engine->HasFiveAgentRows(settings.splitRules()));
        // The separator is read at each call.
        settings.AgentsSeparator = QStringLiteral("#");
        QVERIFY(!engine->HasThreeAgentRows(settings.splitRules()));
    }

    // The agent lists are split again with the separator given at each call, so the same grid
    // gives no share under "/" and 5 under "&".
    void separatorChangedAfterImport()
    {
        engine->BuildGrid(u"A & B total 10\nA total 1\nB total 2", settings.splitRules());
        settings.AgentsSeparator = QStringLiteral("/");
        engine->CalculateAllSplits(settings.splitRules());  // "A & B" now names one unknown agent
        QCOMPARE(grid().cell(2, 1), QString());
        settings.AgentsSeparator = QStringLiteral("&");
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(grid().cell(2, 1), QStringLiteral("5"));
    }

    // Thousands separators only where they group, in either number format.
    void groupSeparators_data()
    {
        // A thousands separator is accepted only between groups of three digits and is dropped
        // from the stored amount. The decimal mark is kept as written. A plain space or U+00A0 is
        // also accepted for a no-break thousands separator, but still only where it groups.
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");   // empty: refused
        QTest::newRow("1,250.00") << "." << "," << "Ann total 1,250.00" << "1250.00";
        QTest::newRow("1,234,567") << "." << "," << "Ann total 1,234,567" << "1234567";
        QTest::newRow("1,5") << "." << "," << "Ann total 1,5" << "";
        QTest::newRow("2,50") << "." << "," << "Ann total 2,50" << "";
        QTest::newRow("1.234,5 comma decimal") << "," << "." << "Ann total 1.234,5" << "1234,5";
        QTest::newRow("12.5 comma decimal (once 125)") << "," << "." << "Ann total 12.5" << "";
        QTest::newRow("1,250.00 comma decimal (once 1.25)") << "," << "." << "Ann total 1,250.00" << "";
        QTest::newRow("narrow no-break space") << "," << "\u202F" << "Ann total 1\u202F250,5" << "1250,5";
        QTest::newRow("no-break space for a narrow one") << "," << "\u202F" << "Ann total 1\u00A0250,5" << "1250,5";
        QTest::newRow("space for a no-break one") << "," << "\u00A0" << "Ann total 12 500" << "12500";
        QTest::newRow("space not grouping") << "," << "\u00A0" << "Ann total 12 50" << "";
    }
    void groupSeparators()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, thousands);
        QFETCH(QString, text);
        QFETCH(QString, amount);
        NumberFormat::setOverride(NumberFormat{decimal, thousands});
        // Restores the default format even when a QCOMPARE fails and returns from the function
        // early.
        const auto restore = qScopeGuard([] { NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")}); });
        try {
            engine->BuildGrid(text, settings.splitRules());
            QCOMPARE(engine->Totals(), QStringList{amount});
        } catch (const QvError &e) {
            QVERIFY2(amount.isEmpty(), qPrintable(e.message()));
            // Every refused amount must end with this format's hint in parentheses.
            QVERIFY2(e.message().endsWith(QStringLiteral("(%1)").arg(NumberFormat{decimal, thousands}.hint())),
                     qPrintable(e.message()));
        }
    }

    // The settings' decimal mark chooses the number format of the import,
    // the shares and the totals; an empty mark the system's.
    void decimalMarkSetting_data()
    {
        // The empty row expects the '.' format set by initTestCase: 1234.5/2 = 617.25.
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("totals");   // empty: refused
        QTest::addColumn<QString>("share");
        QTest::newRow("point") << "." << "A & B total 1,234.5" << QStringList{"1234.5"} << "617.25";
        QTest::newRow("comma") << "," << "A & B total 1.234,5" << QStringList{"1234,5"} << "617,25";
        QTest::newRow("comma refuses a point decimal") << "," << "A & B total 12.5" << QStringList{} << "";
        QTest::newRow("empty: the system's") << "" << "A & B total 1,234.5" << QStringList{"1234.5"} << "617.25";
    }
    void decimalMarkSetting()
    {
        QFETCH(QString, mark);
        QFETCH(QString, text);
        QFETCH(QStringList, totals);
        QFETCH(QString, share);
        settings.DecimalMark = mark;
        try {
            engine->BuildGrid(text, settings.splitRules());
        } catch (const QvError &e) {
            QVERIFY2(totals.isEmpty(), qPrintable(e.message()));
            return;
        }
        QCOMPARE(engine->Totals(), totals);
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
        QCOMPARE(grid().cell(2, 1), share);
        // The last row is the Grand Total row, and with one data row its Total cell is that row's
        // amount.
        QCOMPARE(grid().cell(1, grid().RowCount() - 1), totals.first());
    }

    // No-break spaces in names count as blanks.
    void noBreakSpacesInNames_data()
    {
        // No-break spaces (U+00A0, U+2007, U+202F) are trimmed at the ends of a name, and runs of
        // them with spaces inside a name collapse to one space. The agent lists are stored in that
        // form.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("agents");
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("trailing U+00A0") << "Ann\u00A0 total 5\nAnn total 7" << QStringList{"Ann"} << QStringList{"Ann", "Ann"};
        QTest::newRow("inner U+00A0") << "Mary\u00A0Ann & Bob total 10\nMary Ann total 5"
                                      << QStringList{"Bob", "Mary Ann"} << QStringList{"Mary Ann & Bob", "Mary Ann"};
        QTest::newRow("U+2007 and U+202F") << "\u202FBob\u2007& Ann total 4\nBob total 1"
                                            << QStringList{"Ann", "Bob"} << QStringList{"Bob & Ann", "Bob"};
        QTest::newRow("runs collapse") << "Mary \u00A0\u00A0Ann total 3\nMary Ann total 1"
                                       << QStringList{"Mary Ann"} << QStringList{"Mary Ann", "Mary Ann"};
    }
    void noBreakSpacesInNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, agents);
        QFETCH(QStringList, lists);
        engine->BuildGrid(text, settings.splitRules());
        QCOMPARE(engine->Agents(), agents);
        QCOMPARE(engine->AgentLists(), lists);
        // Every one-agent line placed its amount under that agent.
        for (int r = 1; r <= int(lists.size()); ++r)
            if (!lists[r - 1].contains(u'&'))
                QCOMPARE(grid().cell(columnOf(grid(), lists[r - 1]), r), grid().cell(1, r));
    }

    // A byte order mark reads as if it were not there, wherever it stands.
    void byteOrderMarksDropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("agents");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("at line start") << "\uFEFFBob total 5\nBob total 7"
                                       << QStringList{"Bob"} << QStringList{"Bob", "Bob"} << QStringList{"5", "7"};
        QTest::newRow("mid-name") << "Ann & Bo\uFEFFb total 10\nBob total 7" << QStringList{"Ann", "Bob"}
                                  << QStringList{"Ann & Bob", "Bob"} << QStringList{"10", "7"};
        QTest::newRow("in an amount") << "Bob total 1\uFEFF2\uFEFF.5\nAnn total \uFEFF3" << QStringList{"Ann", "Bob"}
                                      << QStringList{"Bob", "Ann"} << QStringList{"12.5", "3"};
        QTest::newRow("in the keyword") << "Bob to\uFEFFtal 4" << QStringList{"Bob"} << QStringList{"Bob"}
                                        << QStringList{"4"};
        QTest::newRow("in the separator") << "Ann \uFEFF& Bob total 4" << QStringList{"Ann", "Bob"}
                                          << QStringList{"Ann & Bob"} << QStringList{"4"};
        QTest::newRow("a line of marks only") << "Ann total 1\n\uFEFF\uFEFF\nBob total 2" << QStringList{"Ann", "Bob"}
                                              << QStringList{"Ann", "Bob"} << QStringList{"1", "2"};
        QTest::newRow("other invisible characters stay") << "Bob\u200B total 1\nBob total 2"
                                                         << QStringList{"Bob", "Bob\u200B"}
                                                         << QStringList{"Bob\u200B", "Bob"} << QStringList{"1", "2"};
    }
    void byteOrderMarksDropped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, agents);
        QFETCH(QStringList, lists);
        QFETCH(QStringList, amounts);
        engine->BuildGrid(text, settings.splitRules());
        QCOMPARE(engine->Agents(), agents);
        QCOMPARE(engine->AgentLists(), lists);
        QCOMPARE(engine->Totals(), amounts);
        for (int r = 1; r <= int(lists.size()); ++r)
            if (!lists[r - 1].contains(u'&'))
                QCOMPARE(grid().cell(columnOf(grid(), lists[r - 1]), r), amounts[r - 1]);
    }

    // A share beyond the range of a double refuses the split; no cell
    // changes and nothing shows INF.
    void shareBeyondRange_data()
    {
        // 1e308·255% and -1.7e308·200% both exceed the range of a double. The message names the
        // data row and the first agent whose share fails.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored 255 %") << "A & B total 1e308" << 255 << "Row 1: the share of 'A' is out of range";
        QTest::newRow("second row") << "A & B total 5\nC & D total -1.7e308" << 200 << "Row 2: the share of 'C' is out of range";
    }
    void shareBeyondRange()
    {
        QFETCH(QString, text);
        QFETCH(int, percentage);
        QFETCH(QString, message);
        // Sets the first two-agent percentage.
        settings.setPercentage(2, 1, percentage);
        engine->BuildGrid(text, settings.splitRules());
        const QStringList before = dump(grid());
        try {
            engine->CalculateAllSplits(settings.splitRules());
            QFAIL("global split accepted");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(dump(grid()), before);
        // Three rows up from the bottom, above the agents row and the Grand Total row, is the last
        // data row.
        const int row = grid().RowCount() - 3;
        grid().setCurrent(2, row);
        try {
            engine->CalculateSplitRow(settings.splitRules());
            QFAIL("row split accepted");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(dump(grid()), before);
    }

    // A column sum beyond the range stops the totals at that column.
    void totalBeyondRange()
    {
        // A gets 100% and B and C get 0%, so A receives 1.5e308 twice.
        settings.setPercentage(2, 1, 100);
        settings.setPercentage(2, 2, 0);
        // Column Total sums to -1.7e308+1.5e308+1.5e308 = 1.3e308 and fits. A's column reaches
        // 3e308. Columns are totalled left to right and stop at the first failure.
        engine->BuildGrid(u"D total -1.7e308\nA & B total 1.5e308\nA & C total 1.5e308", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        try {
            engine->CalculateTotals();
            QFAIL("no error");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("The Grand Total of column 'A' is out of range"));
        }
        const int last = grid().RowCount() - 1;
        QCOMPARE(grid().cell(1, last), QStringLiteral("1.3E308"));  // before the failing column: new
        // A had no one-agent line, so its old total from the import is 0.
        QCOMPARE(grid().cell(2, last), QStringLiteral("0"));        // failing column: old
        for (const QString &row : dump(grid()))
            QVERIFY2(!row.contains(QStringLiteral("INF")) && !row.contains(QStringLiteral("NAN")), qPrintable(row));
    }

    void totalsOfAnAmountOutOfRange()
    {
        engine->BuildGrid(u"A total 1", settings.splitRules());
        grid().setCell(2, 1, QStringLiteral("1e999"));
        try {
            engine->CalculateTotals();
            QFAIL("no error");
        } catch (const QvError &e) {
            // A cell that cannot be read is quoted without a line number.
            QCOMPARE(e.message(), QStringLiteral("'1e999' is out of range"));
        }
    }

    void totals()
    {
        // 0.1+0.2 must show as "0.3", and the Total column as 1000.3.
        engine->BuildGrid(u"A total 0.1\nA total 0.2\nB total 1e3", settings.splitRules());
        QCOMPARE(grid().cell(1, 4), QStringLiteral("Total"));
        QCOMPARE(grid().cell(2, 5), QStringLiteral("0.3"));
        QCOMPARE(grid().cell(1, 5), QStringLiteral("1000.3"));
        // The agents row is neither summed nor touched.
        grid().setCell(0, 4, QStringLiteral("x"));
        engine->CalculateTotals();
        QCOMPARE(grid().cell(0, 4), QStringLiteral("x"));
    }

    void totalsStopAtUnreadableCell()
    {
        engine->BuildGrid(u"A & B total 10\nA total 4\nB total 6", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        grid().setCell(2, 1, QStringLiteral("??"));   // column of A
        grid().setCell(1, 1, QStringLiteral("11"));
        grid().setCell(3, 1, QStringLiteral("7"));
        try {
            engine->CalculateTotals();
            QFAIL("no error");
        } catch (const QvError &e) {
            // '?\?' is written escaped so the literal is not read as a trigraph; the text is two
            // question marks.
            QCOMPARE(e.message(), QStringLiteral("'?\?' is not a valid floating point value"));
        }
        const int last = grid().totalsRow();
        QCOMPARE(grid().cell(1, last), QStringLiteral("21"));  // before the failing column: new
        QCOMPARE(grid().cell(2, last), QStringLiteral("4"));   // failing column: old
        QCOMPARE(grid().cell(3, last), QStringLiteral("6"));   // after: old
    }

    void fixTrailingPoints()
    {
        // FixTrailingPoints appends "0" to cells that end in '.'. Row 3 is B's line, so A's column
        // is empty there.
        engine->BuildGrid(u"A total 100.\nA total 5\nB total 1.5\nB total 100", settings.splitRules());
        grid().setCell(1, 2, QStringLiteral("."));
        grid().setCell(2, 2, QStringLiteral("."));
        // Column 1 is visited fully; the first empty cell (A's column, row 3) ends the pass.
        QCOMPARE(grid().cell(1, 1), QStringLiteral("100."));
        engine->FixTrailingPoints();
        QCOMPARE(grid().cell(1, 1), QStringLiteral("100.0"));
        QCOMPARE(grid().cell(1, 2), QStringLiteral(".0"));
        QCOMPARE(grid().cell(1, 3), QStringLiteral("1.5"));
        QCOMPARE(grid().cell(1, 4), QStringLiteral("100"));
        QCOMPARE(grid().cell(2, 1), QStringLiteral("100.0"));
        QCOMPARE(grid().cell(2, 2), QStringLiteral(".0"));
        // Only the grid changes; the stored amount keeps its trailing point.
        QCOMPARE(engine->Totals().first(), QStringLiteral("100."));
    }

    void fixTrailingPointsStopsAtFirstEmpty()
    {
        // Emptying row 2 of column 1 ends the whole pass. Row 3 of that column and A's column 2
        // are never visited.
        engine->BuildGrid(u"A total 1.\nA total 2\nA total 3.", settings.splitRules());
        grid().setCell(1, 2, QString());
        engine->FixTrailingPoints();
        QCOMPARE(grid().cell(1, 1), QStringLiteral("1.0"));
        QCOMPARE(grid().cell(1, 3), QStringLiteral("3."));
        QCOMPARE(grid().cell(2, 1), QStringLiteral("1."));
    }

    void commaLocale()
    {
        // The comma format is in force only while BuildGrid runs.
        NumberFormat::setOverride(NumberFormat{QStringLiteral(","), QStringLiteral(".")});
        // "12.5" no longer reads as 125 here (groupSeparators): the amount
        // of the second line is written with the comma.
        engine->BuildGrid(u"Ann & Bob total 1.234,5\nAnn total 12,5", settings.splitRules());
        // The default '.' format is back before the splits, yet shares and totals still use the
        // comma. The format read at BuildGrid carries into the later calls: 1234.5/2 = 617.25 and
        // 617.25+12.5 = 629.75.
        NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
        QCOMPARE(engine->Totals(), (QStringList{"1234,5", "12,5"}));
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
        QCOMPARE(grid().cell(2, 1), QStringLiteral("617,25"));
        QCOMPARE(grid().cell(2, grid().totalsRow()), QStringLiteral("629,75"));
    }
};

QTEST_APPLESS_MAIN(TestEngine)
#include "tst_engine.moc"
