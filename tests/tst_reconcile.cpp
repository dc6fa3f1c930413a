/*
 * Tests the reconcile report, which lists the split-grid lines whose shares do not add up to their
 * amount, each with a reason, plus the unallocated total, a tab-separated report text, a status
 * line and row-to-row navigation. Each test builds a grid from text through SplitEngine and
 * settings.splitRules(), may split it, then reads the report through report(). That helper builds
 * both the full and the counts-only report and checks that they agree. The number format is fixed
 * to a '.' decimal mark and ',' grouping for the whole case, and init() gives every test fresh
 * default settings and a new engine.
 */
#include "common/Error.h"
#include "engine/ExactShares.h"
#include "engine/Reconcile.h"
#include "engine/SplitEngine.h"
#include "TestSettings.h"
#include "settings/Settings.h"

#include <QTest>

using Reconcile::Reason;

namespace {

// "input|agents|amount|shares|difference|reason" per reported line.
QStringList linesOf(const Reconcile::Report &report)
{
    QStringList out;
    // The multi-argument arg() fills %2 to %6 in one pass, so a '%' inside an agent name or amount
    // is never read as a placeholder.
    for (const Reconcile::Line &l : report.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(l.inputLine)
                   .arg(l.agents, l.amount, l.shares, l.difference, Reconcile::ReasonText(l));
    return out;
}

} // namespace

class TestReconcile : public QObject
{
    Q_OBJECT
private:
    // Replaced by init() before every test row, so changes to the percentages or ExactShares never
    // carry over into the next row.
    TSettings settings;
    std::unique_ptr<SplitEngine> engine;
    // The full report; the counts-only report of the same grid (what the
    // status line reads) must agree with the lines of the full one.
    Reconcile::Report report()
    {
        // The '.' passed here is the decimal mark used to read and write the grid's numbers,
        // matching the override set in initTestCase.
        Reconcile::Report full = Reconcile::Build(engine->grid(), engine->InputLines(), settings.splitRules(), u".");
        const Reconcile::Report counts = Reconcile::Build(engine->grid(), engine->InputLines(), settings.splitRules(),
                                                          u".", Reconcile::Detail::Counts);
        // One slot per Reason value, counted from the full lines so both reports' per-reason
        // tallies can be checked against it.
        std::array<int, 4> reasons{};
        for (const Reconcile::Line &l : full.lines)
            ++reasons[size_t(l.reason)];
        // QVERIFY and QCOMPARE return from the enclosing function on failure, and report() returns
        // a value, so the checks run inside a void lambda; a failure is still recorded for the
        // test.
        [&] {
            QVERIFY(counts.lines.empty());
            QCOMPARE(counts.dataLines, full.dataLines);
            QCOMPARE(counts.agents, full.agents);
            // unallocated is a count of reported lines, not an amount; the counts-only report must
            // give it even though it holds no lines.
            QCOMPARE(counts.unallocated, int(full.lines.size()));
            QCOMPARE(full.unallocated, int(full.lines.size()));
            QCOMPARE(counts.reasons, reasons);
            QCOMPARE(full.reasons, reasons);
            QCOMPARE(counts.total, full.total);
            QCOMPARE(Reconcile::StatusText(counts), Reconcile::StatusText(full));
        }();
        return full;
    }

private Q_SLOTS:
    // Fixes '.' as the decimal mark and ',' as the group separator, so parsing and the expected
    // texts do not depend on the system locale.
    void initTestCase() { NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { NumberFormat::setOverride(std::nullopt); }
    // Qt runs this before each test function and each data row.
    void init()
    {
        settings = TSettings();
        setDefaults(settings);
        engine = std::make_unique<SplitEngine>();
    }

    // One line of a split grid: reported or not, and why.
    void oneLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("percentages");   // "n=p1,p2,..." or empty
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("expected");     // empty: the line adds up
        QTest::newRow("halves of 1000 add up") << "A & B total 1000" << "" << true << "";
        QTest::newRow("halves of 0.3 add up") << "A & B total 0.3" << "" << true << "";
        QTest::newRow("one agent adds up") << "A total 12.5" << "" << true << "";
        QTest::newRow("one agent unsplit adds up") << "A total 12.5" << "" << false << "";
        // 0.3, 0.18 and 0.12 are not exact in binary floating point, yet the line must not be
        // reported.
        QTest::newRow("binary sums are not a difference") << "A & B & C total 0.6" << "3=50,30,20" << true << "";
        // Under the default settings the three shares come to 99.9 of 100, a difference of 0.1 put
        // down to the percentage set, not to rounding.
        QTest::newRow("three-agent set") << "A & B & C total 100" << "" << true
                                         << "1|A & B & C|100|99.9|0.1|three-agent set";
        QTest::newRow("three-agent set of 1000") << "A & B & C total 1000" << "" << true
                                                 << "1|A & B & C|1000|999|1|three-agent set";
        // Each half of 0.025 becomes 0.03, so the shares total 0.06 and the difference (amount
        // minus shares) is 0.05 - 0.06 = -0.01.
        QTest::newRow("rounding up") << "A & B total 0.05" << "" << true << "1|A & B|0.05|0.06|-0.01|rounding";
        // Here each half of 0.125 becomes 0.12, so the shares total 0.24 and 0.01 is left over.
        QTest::newRow("rounding down") << "A & B total 0.25" << "" << true << "1|A & B|0.25|0.24|0.01|rounding";
        // Every share of 0.01 is under half a cent and becomes 0, so the whole cent is
        // unallocated.
        QTest::newRow("rounding with 34/33/33") << "A & B & C total 0.01" << "3=34,33,33" << true
                                                << "1|A & B & C|0.01|0|0.01|rounding";
        // Six agents get no shares at all, so the full amount is the difference.
        QTest::newRow("six agents") << "A & B & C & D & E & F total 60" << "" << true
                                    << "1|A & B & C & D & E & F|60|0|60|more than five agents";
        // The two-agent line gets no shares without a split, while the one-agent line two rows up
        // adds up even unsplit.
        QTest::newRow("not yet split") << "A & B total 10" << "" << false << "1|A & B|10|0|10|not yet split";
        // -0.05 - (-0.06) = 0.01; the sign follows the same amount-minus-shares rule.
        QTest::newRow("negative amount") << "A & B total -0.05" << "" << true << "1|A & B|-0.05|-0.06|0.01|rounding";
        // The ',' is read as a group separator, and the amount column shows 1000 without it.
        QTest::newRow("thousands separators removed") << "A & B & C total 1,000" << "" << true
                                                      << "1|A & B & C|1000|999|1|three-agent set";
    }
    void oneLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, percentages);
        QFETCH(bool, split);
        QFETCH(QString, expected);
        if (!percentages.isEmpty()) {
            // The count comes before '='; the texts after it supply boxes 1 to n of that set.
            const int n = percentages.section(u'=', 0, 0).toInt();
            const QStringList values = percentages.section(u'=', 1).split(u',');
            for (int p = 1; p <= n; ++p)
                settings.setPercentage(n, p, values[p - 1].toInt());
        }
        engine->BuildGrid(line, settings.splitRules());
        if (split) {
            engine->CalculateAllSplits(settings.splitRules());
            engine->CalculateTotals();
        }
        const Reconcile::Report r = report();
        QCOMPARE(r.dataLines, 1);
        QCOMPARE(linesOf(r), expected.isEmpty() ? QStringList() : QStringList{expected});
        // The report's total is the one reported line's difference, or "0" when nothing is
        // reported.
        QCOMPARE(r.total, expected.isEmpty() ? QStringLiteral("0") : expected.section(u'|', 4, 4));
    }

    void rowSplitOfTheThreeAgentSet()
    {
        // The row split uses 33 % each (99 % in all) and two decimals.
        engine->BuildGrid(u"A & B & C total 250", settings.splitRules());
        engine->grid().setCurrent(2, 1);
        engine->CalculateSplitRow(settings.splitRules());
        QCOMPARE(linesOf(report()), QStringList{"1|A & B & C|250|247.5|2.5|three-agent set"});
    }

    void otherSetsNamedByTheirCount()
    {
        // A hand-edited settings file may hold a two-agent set of 90 %.
        settings.TwoAgents_Per1 = 40;
        engine->BuildGrid(u"A & B total 100", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(linesOf(report()), QStringList{"1|A & B|100|90|10|two-agent set"});
    }

    // The month-end shape: several reasons at once, input lines counted
    // with blank lines, the total and the texts built from it.
    void monthEnd()
    {
        // Input lines count the empty line and the blank-only line, so the reported lines are
        // numbered 3, 6, 7 and 8, while only 6 lines hold data and six distinct agents appear.
        engine->BuildGrid(u"Ann & Bob total 1,250.00\n"
                          u"\n"
                          u"Ann & Bob & Cy total 100\n"
                          u"Cy total 40\n"
                          u"   \n"
                          u"Ann & Bob & Cy & Dee & Eve & Fay total 120.50\n"
                          u"Bob & Dee total 0.05\n"
                          u"Ann & Bob & Cy total 1000\n", settings.splitRules());
        engine->CalculateAllSplits(settings.splitRules());
        engine->CalculateTotals();
        const Reconcile::Report r = report();
        QCOMPARE(r.dataLines, 6);
        QCOMPARE(r.agents, 6);
        const QStringList expected{
            "3|Ann & Bob & Cy|100|99.9|0.1|three-agent set",
            "6|Ann & Bob & Cy & Dee & Eve & Fay|120.50|0|120.5|more than five agents",
            "7|Bob & Dee|0.05|0.06|-0.01|rounding",
            "8|Ann & Bob & Cy|1000|999|1|three-agent set",
        };
        QCOMPARE(linesOf(r), expected);
        // 0.1 + 120.5 - 0.01 + 1 = 121.59; the amount column keeps the typed 120.50, while the
        // difference shows 120.5.
        QCOMPARE(r.total, QStringLiteral("121.59"));
        QCOMPARE(r.count(Reason::PercentageSet), 2);
        QCOMPARE(r.count(Reason::MoreThanFive), 1);
        QCOMPARE(r.count(Reason::Rounding), 1);
        QCOMPARE(r.count(Reason::NotYetSplit), 0);

        QCOMPARE(Reconcile::ReportText(r),
                 QStringLiteral("3\tAnn & Bob & Cy\t100\t99.9\t0.1\tthree-agent set\n"
                                "6\tAnn & Bob & Cy & Dee & Eve & Fay\t120.50\t0\t120.5\tmore than five agents\n"
                                "7\tBob & Dee\t0.05\t0.06\t-0.01\trounding\n"
                                "8\tAnn & Bob & Cy\t1000\t999\t1\tthree-agent set\n"
                                "Total unallocated\t121.59\t4\n"));
        QCOMPARE(Reconcile::StatusText(r),
                 QStringLiteral("6 lines \u00B7 6 agents \u00B7 unallocated 121.59 on 4 lines (1 names more than 5 agents)"));

        // Walking the reported lines, wrapping round.
        QCOMPARE(Reconcile::NextRow(r, 0), 2);
        QCOMPARE(Reconcile::NextRow(r, 2), 4);
        QCOMPARE(Reconcile::NextRow(r, 4), 5);
        QCOMPARE(Reconcile::NextRow(r, 5), 6);
        // From the last reported row the walk wraps back to the first.
        QCOMPARE(Reconcile::NextRow(r, 6), 2);
        QCOMPARE(Reconcile::NextRow(r, 1), 2);

        // With exact shares only the line of six agents is left.
        engine->BuildGrid(u"Ann & Bob & Cy total 100\nAnn & Bob & Cy & Dee & Eve & Fay total 120.50\n", settings.splitRules());
        settings.ExactShares = true;
        engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(linesOf(report()), QStringList{"2|Ann & Bob & Cy & Dee & Eve & Fay|120.50|0|120.5|more than five agents"});
    }

    void statusText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("expected");
        QTest::newRow("singular") << "A & B total 0.05" << true
                                  << "1 line \u00B7 2 agents \u00B7 unallocated -0.01 on 1 line";
        QTest::newRow("everything adds up") << "A total 5\nB total 6" << true
                                            << "2 lines \u00B7 2 agents \u00B7 every line adds up";
        QTest::newRow("two of six or more") << "A & B & C & D & E & F total 1\nA & B & C & D & E & F & G total 2" << true
                                            << "2 lines \u00B7 7 agents \u00B7 unallocated 3 on 2 lines "
                                               "(2 name more than 5 agents)";
        // Unsplit, the two-agent line is reported as not yet split and the six-agent line as more
        // than five agents; the one-agent line adds up, giving 1 + 2 = 3 on 2 lines.
        QTest::newRow("not yet split") << "A & B total 1\nA & B & C & D & E & F total 2\nC total 1" << false
                                       << "3 lines \u00B7 6 agents \u00B7 unallocated 3 on 2 lines "
                                          "(1 names more than 5 agents, 1 not yet split)";
        // Empty input gives zero counts and the all-clear text, not an error.
        QTest::newRow("no lines") << "" << true << "0 lines \u00B7 0 agents \u00B7 every line adds up";
    }
    void statusText()
    {
        QFETCH(QString, text);
        QFETCH(bool, split);
        QFETCH(QString, expected);
        engine->BuildGrid(text, settings.splitRules());
        if (split)
            engine->CalculateAllSplits(settings.splitRules());
        QCOMPARE(Reconcile::StatusText(report()), expected);
    }

    void clearedGridHasNothing()
    {
        engine->BuildGrid(u"A & B total 10", settings.splitRules());
        engine->ClearLists();
        // After both clears the report holds only the total line with 0 and 0, and NextRow has no
        // row to go to, so it gives 0.
        engine->ClearGrid();
        const Reconcile::Report r = report();
        QCOMPARE(r.dataLines, 0);
        QCOMPARE(r.agents, 0);
        QVERIFY(r.lines.empty());
        QCOMPARE(Reconcile::ReportText(r), QStringLiteral("Total unallocated\t0\t0\n"));
        QCOMPARE(Reconcile::NextRow(r, 1), 0);
    }

    void rowsWithoutInputLinesUseTheirRow()
    {
        engine->BuildGrid(u"\n\nA & B total 10", settings.splitRules());
        QCOMPARE(engine->InputLines(), (std::vector<int>{3}));
        QCOMPARE(linesOf(Reconcile::Build(engine->grid(), {}, settings.splitRules(), u".")),
                 QStringList{"1|A & B|10|0|10|not yet split"});
    }

    void unreadableShareRaisesTheConversionError()
    {
        engine->BuildGrid(u"A & B total 10", settings.splitRules());
        // With '.' as the decimal mark, "5,0" cannot be read as a share, and Build throws QvError
        // with the conversion message instead of reporting the line.
        engine->grid().setCell(2, 1, QStringLiteral("5,0"));
        try {
            report();
            QFAIL("no error raised");
        } catch (const QvError &e) {
            QCOMPARE(e.message(), QStringLiteral("'5,0' is not a valid floating point value"));
        }
    }

    void commaDecimalMark()
    {
        // The override is set before the engine is built, and ',' is also passed to Build, so grid
        // text and report agree on the comma mark.
        NumberFormat::setOverride(NumberFormat{QStringLiteral(","), QStringLiteral(".")});
        auto local = std::make_unique<SplitEngine>();
        local->BuildGrid(u"A & B total 0,05", settings.splitRules());
        local->CalculateAllSplits(settings.splitRules());
        const Reconcile::Report r = Reconcile::Build(local->grid(), local->InputLines(), settings.splitRules(), u",");
        // '.' is restored before comparing, because a failing QCOMPARE returns at once and would
        // otherwise leave ',' in place for later tests.
        NumberFormat::setOverride(NumberFormat{QStringLiteral("."), QStringLiteral(",")});
        QCOMPARE(linesOf(r), QStringList{"1|A & B|0,05|0,06|-0,01|rounding"});
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReconcile)
#include "tst_reconcile.moc"
