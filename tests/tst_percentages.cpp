// The check of typed percentage sets (every value an integer from 0 to 100,
// then the sum), with the message sets of the popups (shared by
// quorvane-split) and of the settings panel; the split rules the settings
// hand to the engine.

#include "engine/SplitRules.h"
#include "settings/PercentageCheck.h"
#include "settings/Settings.h"

#include <QtTest>

// Registers the fault enum as a Qt metatype so it can serve as a QTest data column and be fetched
// and compared.
Q_DECLARE_METATYPE(PercentageCheck::Fault)

namespace {

// "2=50,50" -> a set of two; "2=50" -> one text for two boxes.
QList<PercentageTexts> parseSets(const QStringList &setTexts)
{
    // Each text "n=a,b,..." becomes one set: the part before '=' is the agent count n, and the
    // part after, split at commas, gives the box texts in order.
    QList<PercentageTexts> sets;
    for (const QString &setText : setTexts) {
        const qsizetype eq = setText.indexOf(u'=');
        // split() keeps empty parts, so "5=20,20,20,20," has an empty fifth text and "3=200,,-100"
        // an empty second; "2=50" has just one text, leaving box 2 with none.
        sets.append(PercentageTexts{setText.left(eq).toInt(), setText.mid(eq + 1).split(u',')});
    }
    return sets;
}

} // namespace

// Each data-driven slot is paired with its _data slot, and QTest runs the slot once per row that
// slot adds.
class TestPercentages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkPercentages_data();
    void checkPercentages();
    void oneSetEqualsListOfOne();
    void acceptedSums_data();
    void acceptedSums();
    void threeAgentAdjustment_data();
    void threeAgentAdjustment();
    void splitRulesFromSettings();
};

void TestPercentages::checkPercentages_data()
{
    QTest::addColumn<QString>("front");        // "popup" (also quorvane-split) or "panel"
    // One "n=texts" string per set: a single set for the popups, four sets in order for the panel.
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<PercentageCheck::Fault>("fault");
    QTest::addColumn<int>("agents");
    // The set (by agent count) and the 1-based box reported; compared only when a fault is
    // expected.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    // The accepted values, flattened in set order; expected to be empty whenever there is a fault.
    QTest::addColumn<QList<qint32>>("values");

    using F = PercentageCheck;
    const QList<qint32> none;
    // Popups and quorvane-split: one set at a time.
    QTest::newRow("popup 2: 50 50") << "popup" << QStringList{"2=50,50"} << F::None << 0 << 0 << "" << QList<qint32>{50, 50};
    // Three agents: 33 + 33 + 33 = 99 is accepted as well as 100, which no other count allows (see
    // acceptedSums).
    QTest::newRow("popup 3: sum 99") << "popup" << QStringList{"3=33,33,33"} << F::None << 0 << 0 << "" << QList<qint32>{33, 33, 33};
    QTest::newRow("popup 3: sum 100") << "popup" << QStringList{"3=34,33,33"} << F::None << 0 << 0 << "" << QList<qint32>{34, 33, 33};
    // "$32" is hex 3 * 16 + 2 = 50, and " 50" has a leading blank; both parse, unlike a trailing
    // blank.
    QTest::newRow("popup: hex and leading blanks") << "popup" << QStringList{"2=$32, 50"} << F::None << 0 << 0 << "" << QList<qint32>{50, 50};
    // In 32-bit arithmetic 2147483647 + 2147483647 + 102 = 4294967396 wraps to 100, so only the
    // range check on each value can catch this set; box 1 fails first.
    QTest::newRow("popup: 32-bit wrap to 100 is no way round") << "popup" << QStringList{"3=2147483647,2147483647,102"}
                                                                << F::OutOfRange << 3 << 1
                                                                << "'2147483647' is not a percentage from 0 to 100" << none;
    // Every value an integer from 0 to 100, whatever the sum.
    QTest::newRow("popup: 0 and 100") << "popup" << QStringList{"2=0,100"} << F::None << 0 << 0 << "" << QList<qint32>{0, 100};
    QTest::newRow("popup: 100 and 0") << "popup" << QStringList{"2=100,0"} << F::None << 0 << 0 << "" << QList<qint32>{100, 0};
    QTest::newRow("popup: 100 0 0 0 0") << "popup" << QStringList{"5=100,0,0,0,0"} << F::None << 0 << 0 << "" << QList<qint32>{100, 0, 0, 0, 0};
    QTest::newRow("popup: -0, +100") << "popup" << QStringList{"2=-0,+100"} << F::None << 0 << 0 << "" << QList<qint32>{0, 100};
    QTest::newRow("popup: hex 100 ($64, 0x00)") << "popup" << QStringList{"2=$64,0x00"} << F::None << 0 << 0 << "" << QList<qint32>{100, 0};
    // Builds the out-of-range message around the text exactly as typed, not the number it parses
    // to.
    const auto notPercent = [](const char *typed) {
        return QStringLiteral("'%1' is not a percentage from 0 to 100").arg(QLatin1StringView(typed));
    };
    QTest::newRow("popup: 101") << "popup" << QStringList{"2=101,0"} << F::OutOfRange << 2 << 1 << notPercent("101") << none;
    QTest::newRow("popup: 200") << "popup" << QStringList{"2=50,200"} << F::OutOfRange << 2 << 2 << notPercent("200") << none;
    QTest::newRow("popup: -1") << "popup" << QStringList{"2=50,-1"} << F::OutOfRange << 2 << 2 << notPercent("-1") << none;
    // -1 + 101 = 100, but every value is range-checked before any sum, so box 1 is reported.
    QTest::newRow("popup: -1,101 sums to 100") << "popup" << QStringList{"2=-1,101"} << F::OutOfRange << 2 << 1 << notPercent("-1") << none;
    QTest::newRow("popup: -100") << "popup" << QStringList{"3=100,-100,100"} << F::OutOfRange << 3 << 2 << notPercent("-100") << none;
    QTest::newRow("popup: 255 (stored as 255)") << "popup" << QStringList{"2=255,45"} << F::OutOfRange << 2 << 1 << notPercent("255") << none;
    // 256 kept in a byte is 0, so 0 + 100 would look like 100; the range check catches it first.
    QTest::newRow("popup: 256 (stored as 0)") << "popup" << QStringList{"2=256,100"} << F::OutOfRange << 2 << 1 << notPercent("256") << none;
    QTest::newRow("popup: 200,-100 sums to 100") << "popup" << QStringList{"2=200,-100"} << F::OutOfRange << 2 << 1 << notPercent("200") << none;
    QTest::newRow("popup: -100,200 sums to 100") << "popup" << QStringList{"2=-100,200"} << F::OutOfRange << 2 << 1 << notPercent("-100") << none;
    // 300 - 256 = 44 and -200 + 256 = 56, which make 100 as bytes; box 1 is still rejected by
    // range.
    QTest::newRow("popup: 300,-200 (low bytes 44, 56)") << "popup" << QStringList{"2=300,-200"} << F::OutOfRange << 2 << 1 << notPercent("300") << none;
    // Three values are bad; the first in box order (box 2) is reported, not the one farthest from
    // the range.
    QTest::newRow("popup: four bad, the first typed") << "popup" << QStringList{"4=25,-25,125,-25"} << F::OutOfRange << 4 << 2 << notPercent("-25") << none;
    QTest::newRow("popup: hex $65 is 101") << "popup" << QStringList{"2=$65,-1"} << F::OutOfRange << 2 << 1 << notPercent("$65") << none;
    QTest::newRow("popup: hex 0xC8 is 200") << "popup" << QStringList{"2=0xC8,-0x64"} << F::OutOfRange << 2 << 1 << notPercent("0xC8") << none;
    // $FFFFFFFF reads as -1 in 32 bits and is rejected, but the message quotes the typed hex.
    QTest::newRow("popup: hex $FFFFFFFF is -1") << "popup" << QStringList{"2=$FFFFFFFF,101"} << F::OutOfRange << 2 << 1 << notPercent("$FFFFFFFF") << none;
    QTest::newRow("popup: leading blanks quoted as typed") << "popup" << QStringList{"2=  200,-100"} << F::OutOfRange << 2 << 1 << notPercent("  200") << none;
    // Within one set, parse and range faults share a single pass in box order, so whichever box
    // comes first is reported, of either kind.
    QTest::newRow("popup: not an integer before out of range") << "popup" << QStringList{"2=abc,200"} << F::NotInteger << 2 << 1
                                                               << "'abc' is not a valid integer value" << none;
    QTest::newRow("popup: out of range before not an integer") << "popup" << QStringList{"2=200,abc"} << F::OutOfRange << 2 << 1
                                                               << notPercent("200") << none;
    // Empty boxes are looked for over the whole set before any value is parsed, so box 2 wins over
    // the bad box 1.
    QTest::newRow("popup: empty beats out of range") << "popup" << QStringList{"3=200,,-100"} << F::Empty << 3 << 2
                                                     << "Please enter percent value for Agent 2!" << none;
    // The sum (110) is only checked once every box is a valid percentage.
    QTest::newRow("popup: out of range beats a sum") << "popup" << QStringList{"2=60,101"} << F::OutOfRange << 2 << 2
                                                     << notPercent("101") << none;
    // The typed text is 73 characters; the message quotes its first 60 and adds an ellipsis.
    QTest::newRow("popup: long value quoted in part") << "popup" << QStringList{"2=" + QString(70, u'0') + "101,0"}
                                                      << F::OutOfRange << 2 << 1
                                                      << QStringLiteral("'%1…' is not a percentage from 0 to 100").arg(QString(60, u'0'))
                                                      << none;
    // Only the first n texts are checked; the extra "x" is never read.
    QTest::newRow("popup: texts beyond n ignored") << "popup" << QStringList{"4=25,25,25,25,x"} << F::None << 0 << 0 << "" << QList<qint32>{25, 25, 25, 25};
    // A box with no text counts as empty.
    QTest::newRow("popup: missing text") << "popup" << QStringList{"2=50"} << F::Empty << 2 << 2
                                         << "Please enter percent value for Agent 2!" << none;
    QTest::newRow("popup: first empty") << "popup" << QStringList{"2=,100"} << F::Empty << 2 << 1
                                        << "Please enter percent value for Agent 1!" << none;
    // The popup text for the fifth box has no blank before the 5, while the panel's has one (see
    // the panel rows); the texts are pinned exactly.
    QTest::newRow("popup: fifth empty, no blank") << "popup" << QStringList{"5=20,20,20,20,"} << F::Empty << 5 << 5
                                                  << "Please enter percent value for Agent5!" << none;
    QTest::newRow("popup: empty beats bad number") << "popup" << QStringList{"3=abc,,50"} << F::Empty << 3 << 2
                                                   << "Please enter percent value for Agent 2!" << none;
    // Leading blanks are accepted but a trailing one is not.
    QTest::newRow("popup: trailing blank") << "popup" << QStringList{"2=50 ,50"} << F::NotInteger << 2 << 1
                                           << "'50 ' is not a valid integer value" << none;
    QTest::newRow("popup: second not integer") << "popup" << QStringList{"2=50,4.5"} << F::NotInteger << 2 << 2
                                               << "'4.5' is not a valid integer value" << none;
    // A sum fault always names box 1.
    QTest::newRow("popup 2: sum 110") << "popup" << QStringList{"2=60,50"} << F::Sum << 2 << 1
                                      << "The sum of the percentages isn't 100%!" << none;
    // Only the three-agent message names 99 % as well as 100 %.
    QTest::newRow("popup 3: sum 98") << "popup" << QStringList{"3=33,33,32"} << F::Sum << 3 << 1
                                     << "The sum of the percentages isn't 99% or 100%!" << none;
    QTest::newRow("popup 4: sum 99") << "popup" << QStringList{"4=25,25,25,24"} << F::Sum << 4 << 1
                                     << "The sum of the percentages isn't 100%!" << none;
    QTest::newRow("popup 5: sum 99 is not enough") << "popup" << QStringList{"5=20,20,20,20,19"} << F::Sum << 5 << 1
                                                   << "The sum of the percentages isn't 100%!" << none;

    // Settings panel: all four sets, each step over every set.
    const QString ok2 = "2=50,50", ok3 = "3=33,33,33", ok4 = "4=25,25,25,25", ok5 = "5=20,20,20,20,20";
    // With no fault, the values of all four sets come back concatenated: 2 + 3 + 4 + 5 = 14
    // values.
    QTest::newRow("panel: all good") << "panel" << QStringList{ok2, ok3, ok4, ok5} << F::None << 0 << 0 << ""
                                     << QList<qint32>{50, 50, 33, 33, 33, 25, 25, 25, 25, 20, 20, 20, 20, 20};
    // The panel runs each step over all four sets before the next step, so an empty box in set 3
    // beats a bad number in set 2.
    QTest::newRow("panel: empty in a later set beats a bad number") << "panel" << QStringList{"2=x,50", "3=33,,33", ok4, ok5}
                                                                   << F::Empty << 3 << 2
                                                                   << "Please enter percent value for 3 Agents Split->Agent 2!" << none;
    QTest::newRow("panel: fifth box message has its blank") << "panel" << QStringList{ok2, ok3, ok4, "5=20,20,20,20,"}
                                                            << F::Empty << 5 << 5
                                                            << "Please enter percent value for 5 Agents Split->Agent 5!" << none;
    // The parse and range step runs over every set before any sum is checked, so set 4's bad box
    // is reported instead of set 2's sum of 110.
    QTest::newRow("panel: bad number in a later set beats a sum") << "panel" << QStringList{"2=60,50", ok3, "4=25,25,x,25", ok5}
                                                                 << F::NotInteger << 4 << 3 << "'x' is not a valid integer value" << none;
    // Range and parse faults share one step, so the earlier set wins whichever kind it holds.
    QTest::newRow("panel: out of range in the first set beats a bad number in a later one")
        << "panel" << QStringList{"2=200,-100", ok3, "4=25,25,x,25", ok5} << F::OutOfRange << 2 << 1
        << notPercent("200") << none;
    QTest::newRow("panel: bad number in the first set beats out of range in a later one")
        << "panel" << QStringList{"2=50,5x", "3=33,33,133", ok4, ok5} << F::NotInteger << 2 << 2
        << "'5x' is not a valid integer value" << none;
    QTest::newRow("panel: out of range in a later set beats a sum") << "panel" << QStringList{"2=60,50", ok3, ok4, "5=20,20,20,-20,60"}
                                                                   << F::OutOfRange << 5 << 4 << notPercent("-20") << none;
    // The empty step comes first, so set 4's empty box beats set 2's out-of-range value.
    QTest::newRow("panel: empty in a later set beats out of range") << "panel" << QStringList{"2=256,-156", ok3, "4=25,,25,25", ok5}
                                                                   << F::Empty << 4 << 2
                                                                   << "Please enter percent value for 4 Agents Split->Agent 2!" << none;
    QTest::newRow("panel: 0 and 100 everywhere") << "panel" << QStringList{"2=0,100", "3=100,0,0", "4=0,0,100,0", "5=0,0,0,0,100"}
                                                 << F::None << 0 << 0 << ""
                                                 << QList<qint32>{0, 100, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 100};
    // Sums are checked set by set, and only the first wrong set (two agents, 110) is reported.
    QTest::newRow("panel: two sums wrong, first reported") << "panel" << QStringList{"2=60,50", ok3, ok4, "5=1,1,1,1,1"}
                                                           << F::Sum << 2 << 1
                                                           << "Sum of the percentages for Two Agents Split is not 100%!" << none;
    QTest::newRow("panel: three") << "panel" << QStringList{ok2, "3=30,30,30", ok4, ok5} << F::Sum << 3 << 1
                                  << "Sum of the percentages for Three Agents Split is not 99% or 100%!" << none;
    // The panel's four- and five-agent sum messages have no '!', unlike those for two and three.
    QTest::newRow("panel: four, no exclamation mark") << "panel" << QStringList{ok2, ok3, "4=25,25,25,24", ok5} << F::Sum << 4 << 1
                                                      << "Sum of the percentages for Four Agents Split is not 100%" << none;
    QTest::newRow("panel: five, no exclamation mark") << "panel" << QStringList{ok2, ok3, ok4, "5=20,20,20,20,21"} << F::Sum << 5 << 1
                                                      << "Sum of the percentages for Five Agents Split is not 100%" << none;
}

void TestPercentages::checkPercentages()
{
    QFETCH(QString, front);
    QFETCH(QStringList, sets);
    QFETCH(PercentageCheck::Fault, fault);
    QFETCH(int, agents);
    QFETCH(int, box);
    QFETCH(QString, message);
    QFETCH(QList<qint32>, values);

    // Both fronts use the same check; only the message set differs.
    const PercentageMessages messages = front == u"panel" ? SettingsPanelPercentageMessages()
                                                          : PopupPercentageMessages();
    const PercentageCheck check = CheckPercentages(parseSets(sets), messages);
    QCOMPARE(check.fault, fault);
    QCOMPARE(check.message, message);
    QCOMPARE(check.values, values);
    // agents and box are compared only when a fault is reported.
    if (fault != PercentageCheck::None) {
        QCOMPARE(check.agents, agents);
        QCOMPARE(check.box, box);
    }
}

// The one-set form must agree with a list of one set; the texts give, in turn, no fault, an empty
// box, a bad number, a sum of 110 and values out of range.
void TestPercentages::oneSetEqualsListOfOne()
{
    for (const QStringList &texts : {QStringList{"60", "40"}, QStringList{"60", ""}, QStringList{"6x", "40"},
                                     QStringList{"60", "50"}, QStringList{"200", "-100"}}) {
        const PercentageCheck one = CheckPercentages(2, texts, PopupPercentageMessages());
        const PercentageCheck list = CheckPercentages({PercentageTexts{2, texts}}, PopupPercentageMessages());
        QCOMPARE(one.fault, list.fault);
        QCOMPARE(one.message, list.message);
        QCOMPARE(one.box, list.box);
        QCOMPARE(one.values, list.values);
    }
}

void TestPercentages::acceptedSums_data()
{
    QTest::addColumn<int>("agents");
    QTest::addColumn<int>("sum");
    QTest::addColumn<bool>("accepted");
    // For every supported agent count, 100 is accepted, 101 and 98 never are, and 99 only for
    // three agents.
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        QTest::addRow("%d agents, 100", n) << n << 100 << true;
        QTest::addRow("%d agents, 101", n) << n << 101 << false;
        QTest::addRow("%d agents, 99", n) << n << 99 << (n == 3);
        QTest::addRow("%d agents, 98", n) << n << 98 << false;
    }
}

void TestPercentages::acceptedSums()
{
    QFETCH(int, agents);
    QFETCH(int, sum);
    QFETCH(bool, accepted);
    QCOMPARE(IsAcceptedPercentageSum(agents, sum), accepted);
}

void TestPercentages::threeAgentAdjustment_data()
{
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    QTest::addColumn<int>("p3");
    QTest::addColumn<double>("adjustment");
    // In these rows 0.3 appears exactly when the three-agent set sums to 99; sums of 100, 98 and 0
    // give no adjustment.
    QTest::newRow("33 33 33") << 33 << 33 << 33 << 0.3;
    QTest::newRow("50 25 24") << 50 << 25 << 24 << 0.3;
    QTest::newRow("34 33 33") << 34 << 33 << 33 << 0.0;
    QTest::newRow("33 33 32") << 33 << 33 << 32 << 0.0;
    QTest::newRow("0 0 0") << 0 << 0 << 0 << 0.0;
}

void TestPercentages::threeAgentAdjustment()
{
    QFETCH(int, p1);
    QFETCH(int, p2);
    QFETCH(int, p3);
    QFETCH(double, adjustment);
    SplitRules rules;
    rules.setPercentage(3, 1, quint8(p1));
    rules.setPercentage(3, 2, quint8(p2));
    rules.setPercentage(3, 3, quint8(p3));
    // Other sets play no part.
    rules.setPercentage(2, 1, 99);
    // QCOMPARE compares doubles fuzzily, so 0.3 matches even if it was computed.
    QCOMPARE(rules.threeAgentAdjustment(), adjustment);
}

void TestPercentages::splitRulesFromSettings()
{
    TSettings settings;
    settings.AgentsSeparator = QStringLiteral(" + ");
    // Every (n, p) gets its own value, counting up from 1, so any mix-up of sets or positions in
    // the copy shows.
    int value = 1;
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n)
        for (int p = 1; p <= n; ++p)
            settings.setPercentage(n, p, value++);
    const SplitRules rules = settings.splitRules();
    QCOMPARE(rules.separator, QStringLiteral(" + "));
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n)
        for (int p = 1; p <= n; ++p)
            QCOMPARE(rules.percentage(n, p), settings.percentage(n, p));
    // A count outside the supported range, or a position beyond its count, reads as 0.
    QCOMPARE(rules.percentage(1, 1), quint8(0));
    QCOMPARE(rules.percentage(6, 1), quint8(0));
    QCOMPARE(rules.percentage(2, 3), quint8(0));

    // A value, not a view: later changes to the settings reach the next call only.
    settings.AgentsSeparator = QStringLiteral("/");
    settings.setPercentage(2, 1, 77);
    QCOMPARE(rules.separator, QStringLiteral(" + "));
    // The rules keep the value the loop gave (2, 1) before splitRules() was called.
    QCOMPARE(rules.percentage(2, 1), quint8(1));
    QCOMPARE(settings.splitRules().percentage(2, 1), quint8(77));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPercentages)
#include "tst_percentages.moc"
