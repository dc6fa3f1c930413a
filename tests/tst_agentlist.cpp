/*
 * Table-driven QTest cases for the agent-list helpers: counting, splitting, picking by index,
 * finding a name's 1-based place, and collapsing blanks. Each _data slot adds named rows, and its
 * partner slot reads them back with QFETCH, so a new case needs only a new row. The rows fix edge
 * cases such as empty pieces, whole multi-character separators and case-insensitive matching.
 */
#include "engine/AgentList.h"

#include <QTest>

class TestAgentList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void count_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<int>("count");
        // An empty list still counts as one agent. An empty piece between doubled separators or
        // after a trailing one is counted too.
        QTest::newRow("empty") << "" << "&" << 1;
        QTest::newRow("one") << "Ann" << "&" << 1;
        QTest::newRow("two") << "Ann & Bob" << "&" << 2;
        QTest::newRow("doubled") << "Ann & & Bob" << "&" << 3;
        QTest::newRow("trailing") << "Ann &" << "&" << 2;
        // A two-character separator is cut as a whole, so "&&" gives two pieces, not three.
        QTest::newRow("two-char separator") << "Ann && Bob" << "&&" << 2;
        // An empty separator splits nothing, so the whole text is one piece.
        QTest::newRow("empty separator") << "Ann & Bob" << "" << 1;
    }
    void count()
    {
        QFETCH(QString, list);
        QFETCH(QString, sep);
        QFETCH(int, count);
        QCOMPARE(CountAgents(list, sep), count);
        // CountAgents and the size of SplitAgents must agree on every row.
        QCOMPARE(int(SplitAgents(list, sep).size()), count);
    }

    void getAgent_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("agent");
        QTest::newRow("first") << "Ann & Bob & Cy" << "&" << 0 << "Ann";
        QTest::newRow("last") << "Ann & Bob & Cy" << "&" << 2 << "Cy";
        // The empty piece between doubled separators keeps its index, so index 2 still finds Bob.
        QTest::newRow("doubled gap") << "Ann & & Bob" << "&" << 1 << "";
        QTest::newRow("doubled after") << "Ann & & Bob" << "&" << 2 << "Bob";
        QTest::newRow("trailing") << "Ann &" << "&" << 1 << "";
        // An index past the last piece gives an empty string rather than an error.
        QTest::newRow("beyond") << "Ann & Bob" << "&" << 5 << "";
        // Without a separator in the text the single piece comes back untrimmed, while pieces cut
        // out of a longer list lose their blanks.
        QTest::newRow("single keeps blanks") << " Ann " << "&" << 0 << " Ann ";
        QTest::newRow("whole two-char cut") << "Ann && Bob" << "&&" << 1 << "Bob";
        QTest::newRow("empty separator") << "Ann & Bob" << "" << 0 << "Ann & Bob";
    }
    void getAgent()
    {
        QFETCH(QString, list);
        QFETCH(QString, sep);
        QFETCH(int, index);
        QFETCH(QString, agent);
        QCOMPARE(GetAgent(index, list, sep), agent);
    }

    // Names match whole, without regard to letter case (accented letters too).
    void position_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("place");
        QTest::newRow("second") << "Bob" << "Ann & Bob & Cy" << 2;
        // The result is 1-based and 0 means absent; "cy" finds "Cy" in third place.
        QTest::newRow("case") << "cy" << "Ann & Bob & Cy" << 3;
        QTest::newRow("absent") << "Dan" << "Ann & Bob & Cy" << 0;
        // "Ann" inside "Joanne" is not a match, so the first whole match, in place 2, is reported.
        QTest::newRow("not inside another name") << "Ann" << "Joanne & Ann" << 2;
        QTest::newRow("prefix is not a match") << "Bob" << "Ann & Bobby" << 0;
        QTest::newRow("accented case") << "Émile" << "Ann & émile" << 2;
        // An empty name never matches, not even the empty piece between doubled separators.
        QTest::newRow("empty name") << "" << "Ann & & Bob" << 0;
        // When a name occurs twice in different case, the first place wins.
        QTest::newRow("first of two") << "Ann" << "Ann & Bob & ann" << 1;
    }
    void position()
    {
        QFETCH(QString, name);
        QFETCH(QString, list);
        QFETCH(int, place);
        // Every row uses "&" as the separator.
        QCOMPARE(AgentPosition(name, list, u"&"), place);
    }

    void collapse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("result");
        QTest::newRow("blanks only") << "   \t " << "";
        // Runs of spaces shrink to one space and the ends are trimmed of blanks including tabs,
        // but a tab between words is kept as it is.
        QTest::newRow("runs") << "Ann   &  Bob" << "Ann & Bob";
        QTest::newRow("ends") << "  Ann total 5\t" << "Ann total 5";
        QTest::newRow("inner tab stays") << "Ann\tBob" << "Ann\tBob";
    }
    void collapse()
    {
        QFETCH(QString, line);
        QFETCH(QString, result);
        QCOMPARE(CollapseSpaces(line), result);
    }
};

QTEST_APPLESS_MAIN(TestAgentList)
#include "tst_agentlist.moc"
