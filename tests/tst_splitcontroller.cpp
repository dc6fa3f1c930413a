// The window's workflow without widgets: import and its questions, global
// split, the chain of percentage popups, manual split mode, the settings held
// during a chain, Save Grid names and the settings written at close.

#include "TestFiles.h"

#include "app/SplitController.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Registers SplitStep with Qt's meta-type system, so that globalSplit_data can use it as a QTest
// column type and globalSplit can QFETCH it.
Q_DECLARE_METATYPE(SplitStep)

namespace {
// Rows: 1 "Ann & Bob" 100, 2 "Cy" 50, 3 "Ann & Bob & Cy & Dee" 200.
// Columns: 2 Ann, 3 Bob, 4 Cy, 5 Dee.
const QString twoAndFour = QStringLiteral("Ann & Bob total 100\nCy total 50\nAnn & Bob & Cy & Dee total 200\n");
// Rows: 1 "Ann & Bob & Cy" 300, 2 five agents 100. Columns 2..6 A1..A5, 7 Ann, 8 Bob, 9 Cy.
const QString threeAndFive = QStringLiteral("Ann & Bob & Cy total 300\nA1 & A2 & A3 & A4 & A5 total 100\n");

// The exact wording the controller asks after an import. importRoad compares the asked questions
// to these strings, so any change to the controller's wording makes those rows fail.
const QString autoCalculate = QStringLiteral("Auto calculate the splits?");
const QString useDefaults = QStringLiteral("Use default split percentages?");

// A step that only shows popup n with the focus in box `box`.
SplitStep popupStep(int n, int box)
{
    // Every other field keeps its default. A QCOMPARE against this step therefore also requires
    // the controller's step to carry no question, prefill, hidden popup, bar change or grid
    // change.
    SplitStep step;
    step.showPopup = n;
    step.focusPopup = n;
    step.focusBox = box;
    return step;
}
} // namespace

// Each test calls make(), which replaces both the temporary directory and the controller, so no
// settings or grid state carries over from one test to the next.
class TestSplitController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so when the test object is destroyed the controller goes before the
    // directory that holds its settings file.
    std::unique_ptr<SplitController> m_ctl;

    // Resolves inside the current temporary directory, so it is only meaningful after make() has
    // created m_dir.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("quorvane.ini")); }

    // A started controller on a settings file holding `ini` (none when empty).
    SplitController &make(const QByteArray &ini = QByteArray())
    {
        // A fresh directory on every call; a settings file from an earlier test is never seen.
        m_dir = std::make_unique<QTemporaryDir>();
        // With an empty ini no file is written, so the controller starts on a missing settings
        // file. startState shows that this case gives TwoAgents_Per1 of 50.
        if (!ini.isEmpty() && !writeFile(iniPath(), ini))
            qFatal("cannot write %s", qPrintable(iniPath()));
        // start() runs before the reference is returned; every test relies on the started state,
        // such as the five-row grid that startState checks.
        m_ctl = std::make_unique<SplitController>(iniPath());
        m_ctl->start();
        return *m_ctl;
    }

    // Joins the cells of row r from fromCol to toCol inclusive with '|', passing the column first
    // to cell(). Two empty cells give "|", and row(1, 2, 3) after a default split of twoAndFour
    // gives "50|50".
    QString row(int r, int fromCol, int toCol) const
    {
        QStringList cells;
        for (int c = fromCol; c <= toCol; ++c)
            cells << m_ctl->grid().cell(c, r);
        return cells.join(QLatin1Char('|'));
    }
    // Reads the grid's last row. In popupChainTwoAndFour, for example, Cy gets 50 + 60 = 110 and
    // Ann gets 60 + 20 = 80.
    QString totals(int fromCol, int toCol) const { return row(m_ctl->grid().RowCount() - 1, fromCol, toCol); }
    // One character for each popup count from 2 to 5, '1' when that popup is pending. "1010", for
    // instance, means the 2- and 4-agent popups wait.
    QString pendingFlags() const
    {
        QString s;
        for (int n = 2; n <= 5; ++n)
            s += m_ctl->pending(n) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Imports `text` and answers the questions; returns the last step.
    SplitStep importAnswering(const QString &text, const QList<bool> &answers, QStringList *asked = nullptr)
    {
        // Stops as soon as a step carries no question, so surplus answers are ignored. The "no"
        // road, for example, ends after its single question. Each question is recorded before it
        // is answered.
        SplitStep step = m_ctl->importText(text);
        for (bool yes : answers) {
            if (step.question.isEmpty())
                break;
            if (asked)
                *asked << step.question;
            step = m_ctl->answer(yes);
        }
        return step;
    }

private Q_SLOTS:
    // A fresh controller: manual mode off, no popup pending, no held settings, the default
    // two-agent share, a five-row grid and no remembered Save Grid name.
    void startState()
    {
        SplitController &ctl = make();
        QVERIFY(!ctl.manualMode());
        QCOMPARE(pendingFlags(), QStringLiteral("0000"));
        QVERIFY(!ctl.heldSettings());
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(50));
        QCOMPARE(ctl.grid().RowCount(), 5);
        QCOMPARE(ctl.saveGridName(), QString());
    }

    // The import road with each answer to its questions.
    void importRoad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("enableBar");
        QTest::addColumn<int>("popup");          // popup shown at the end, focus in its box 1
        QTest::addColumn<QString>("annBob");     // shares of row 1
        QTest::addColumn<QString>("pending");
        // Declining auto calculation ends the questions at once: row 1 stays empty ("|"), nothing
        // is pending and the bar is enabled.
        QTest::newRow("no") << twoAndFour << QList<bool>{false} << QStringList{autoCalculate}
                            << true << 0 << "|" << "0000";
        // Accepting the defaults splits every line at once. Ann & Bob's 100 becomes 50|50 and no
        // popup is shown.
        QTest::newRow("yes yes") << twoAndFour << QList<bool>{true, true} << QStringList{autoCalculate, useDefaults}
                                 << true << 0 << "50|50" << "0000";
        // Typed percentages with 2- and 4-agent lines: the bar stays disabled, popup 2 opens
        // first, and flags 2 and 4 are pending.
        QTest::newRow("yes no: 2 and 4") << twoAndFour << QList<bool>{true, false}
                                         << QStringList{autoCalculate, useDefaults} << false << 2 << "|" << "1010";
        // With 3- and 5-agent lines popup 3 comes first and flags 3 and 5 are set. Row 1's columns
        // 2..4 (A1..A3) are checked as empty.
        QTest::newRow("yes no: 3 and 5") << threeAndFive << QList<bool>{true, false}
                                         << QStringList{autoCalculate, useDefaults} << false << 3 << "||" << "0101";
        // Lines of one agent and of six agents fall outside the popups for 2 to 5, so nothing is
        // asked or pending. The empty annBob skips the row check.
        QTest::newRow("yes no: single and long lines")
            << QStringLiteral("Ann total 5\nA & B & C & D & E & F total 60") << QList<bool>{true, false}
            << QStringList{autoCalculate, useDefaults} << true << 0 << "" << "0000";
    }
    void importRoad()
    {
        QFETCH(QString, text);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, enableBar);
        QFETCH(int, popup);
        QFETCH(QString, annBob);
        QFETCH(QString, pending);
        make();
        QStringList asked;
        const SplitStep last = importAnswering(text, answers, &asked);
        QCOMPARE(asked, questions);
        QCOMPARE(last.question, QString());
        QCOMPARE(last.enableBar, enableBar);
        QCOMPARE(last.showPopup, popup);
        if (popup) {
            QCOMPARE(last.focusPopup, popup);
            QCOMPARE(last.focusBox, 1);
            // Popups opened by an import carry no prefill, so the boxes keep whatever they held.
            QVERIFY(last.prefill.isEmpty());  // the boxes keep what they held
        }
        QCOMPARE(pendingFlags(), pending);
        // The number of columns to read comes from the expected text: "50|50" has one '|', so
        // columns 2..3 are read.
        if (!annBob.isEmpty())
            QCOMPARE(row(1, 2, int(annBob.count(QLatin1Char('|'))) + 2), annBob);
    }

    // A refused import must leave the grid from the earlier default split in place and must not
    // start any question.
    void importRefusedChangesNothing()
    {
        SplitController &ctl = make();
        importAnswering(twoAndFour, {true, true});
        const SplitStep step = ctl.importText(u"Ann & Bob total 10\n\nCy total abc\nDee total 4");
        QCOMPARE(step.refusedLine, 3);
        QVERIFY2(step.error.startsWith(QStringLiteral("Line 3:")), qPrintable(step.error));
        QVERIFY(step.question.isEmpty());
        QVERIFY(!step.gridChanged);
        QCOMPARE(row(1, 2, 3), QStringLiteral("50|50"));
        // An answer without a question does nothing.
        QCOMPARE(ctl.answer(true), SplitStep());
    }

    // Three endings for a global split after the defaults question: a full default split, the
    // 2-agent popup for typed values, or nothing to ask when no line has several agents.
    void globalSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defaultsAnswer");
        QTest::addColumn<SplitStep>("last");
        QTest::addColumn<QString>("row3");
        SplitStep done;
        done.gridChanged = true;
        done.enableBar = true;
        SplitStep nothingToAsk;
        nothingToAsk.enableBar = true;
        QTest::newRow("defaults") << twoAndFour << true << done << "50|50|50|50";
        QTest::newRow("typed") << twoAndFour << false << popupStep(2, 1) << "|||";
        QTest::newRow("typed, no multi-agent line") << QStringLiteral("Ann total 5\nBob total 6\nCy total 7") << false
                                                    << nothingToAsk << "";
    }
    // The import declines auto calculation first, so the grid is still unsplit when globalSplit
    // runs. Its first step must disable the bar and ask only the defaults question.
    void globalSplit()
    {
        QFETCH(QString, text);
        QFETCH(bool, defaultsAnswer);
        QFETCH(SplitStep, last);
        QFETCH(QString, row3);
        SplitController &ctl = make();
        importAnswering(text, {false});
        SplitStep first;
        first.disableBar = true;
        first.question = QStringLiteral("Use default split percentages?");
        QCOMPARE(ctl.globalSplit(), first);
        QCOMPARE(ctl.answer(defaultsAnswer), last);
        // row(3, 2, 5) covers Ann..Dee on the 200 line, so the defaults give 50 each.
        if (!row3.isEmpty())
            QCOMPARE(row(3, 2, 5), row3);
    }

    // The whole chain for lines of 2 and 4 agents: the typed sets serve this
    // one split and the stored ones come back.
    void popupChainTwoAndFour()
    {
        // The first popup OK splits nothing yet (row 1 stays "|") although gridChanged is set. The
        // typed 60 is in use while the stored 50 is held and is what would be written.
        SplitController &ctl = make();
        QCOMPARE(importAnswering(twoAndFour, {true, false}), popupStep(2, 1));
        QCOMPARE(pendingFlags(), QStringLiteral("1010"));

        SplitStep second;
        second.gridChanged = true;
        second.showPopup = 4;  // no focus, no pre-filling
        second.hidePopup = 2;
        QCOMPARE(ctl.popupOk(2, {"60", "40"}), second);
        QCOMPARE(pendingFlags(), QStringLiteral("0010"));
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(60));  // held for the split to come
        QVERIFY(ctl.heldSettings());
        QCOMPARE(ctl.heldSettings()->TwoAgents_Per1, quint8(50));
        QCOMPARE(ctl.settingsToWrite().TwoAgents_Per1, quint8(50));
        QCOMPARE(row(1, 2, 3), QStringLiteral("|"));

        SplitStep last;
        last.gridChanged = true;
        last.hidePopup = 4;
        last.enableBar = true;
        // The last OK splits every line with the typed sets. Row 3's 200 becomes 10, 20, 30 and 40
        // percent, that is 20|40|60|80, and the held defaults come back into use.
        QCOMPARE(ctl.popupOk(4, {"10", "20", "30", "40"}), last);
        QCOMPARE(pendingFlags(), QStringLiteral("0000"));
        QCOMPARE(row(1, 2, 3), QStringLiteral("60|40"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("20|40|60|80"));
        QCOMPARE(totals(2, 5), QStringLiteral("80|80|110|80"));
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(50));
        QCOMPARE(ctl.settings().FourAgents_Per4, quint8(25));
        QVERIFY(!ctl.heldSettings());
    }

    // Three boxes of 33 sum to 99, which the 3-agent popup accepts. Each share of the 300 line is
    // expected as 99.9, not the plain 33% of 99.
    void popupChainThreeAndFive()
    {
        SplitController &ctl = make();
        QCOMPARE(importAnswering(threeAndFive, {true, false}), popupStep(3, 1));
        QCOMPARE(ctl.popupOk(3, {"33", "33", "33"}).showPopup, 5);
        const SplitStep last = ctl.popupOk(5, {"10", "20", "30", "20", "20"});
        QVERIFY(last.enableBar);
        // Sum 99 in a global split: the three-agent adjustment applies.
        QCOMPARE(row(1, 7, 9), QStringLiteral("99.9|99.9|99.9"));
        QCOMPARE(row(2, 2, 6), QStringLiteral("10|20|30|20|20"));
        QCOMPARE(pendingFlags(), QStringLiteral("0000"));
    }

    // A popup's OK with bad boxes: the message or error, the box to focus,
    // and nothing changed.
    void popupRefusals_data()
    {
        // Each row gives the popup size, the box texts, the expected message or error (a text that
        // is not an integer goes to error, every other refusal to message) and the box that takes
        // the focus.
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("focusBox");
        QTest::newRow("2 sum 110") << 2 << QStringList{"60", "50"} << "The sum of the percentages isn't 100%!" << "" << 1;
        QTest::newRow("2 first empty") << 2 << QStringList{"", ""} << "Please enter percent value for Agent 1!" << "" << 1;
        QTest::newRow("2 second empty") << 2 << QStringList{"60", ""} << "Please enter percent value for Agent 2!" << "" << 2;
        QTest::newRow("2 not a number") << 2 << QStringList{"40", "6x"} << "" << "'6x' is not a valid integer value" << 2;
        QTest::newRow("3 sum 98") << 3 << QStringList{"33", "33", "32"} << "The sum of the percentages isn't 99% or 100%!" << "" << 1;
        QTest::newRow("4 third empty") << 4 << QStringList{"25", "25", "", "25"} << "Please enter percent value for Agent 3!" << "" << 3;
        QTest::newRow("5 fifth empty") << 5 << QStringList{"20", "20", "20", "20", ""} << "Please enter percent value for Agent5!" << "" << 5;
        // 200 and -100 sum to 100, so the range check must refuse the value on its own, whatever
        // the sum.
        QTest::newRow("2 200 -100 sums to 100") << 2 << QStringList{"200", "-100"} << "'200' is not a percentage from 0 to 100" << "" << 1;
        QTest::newRow("3 -1 second") << 3 << QStringList{"50", "-1", "51"} << "'-1' is not a percentage from 0 to 100" << "" << 2;
        // A quint8 field would hold 256 as 0, making 25 * 4 + 0 = 100. The range check has to
        // catch the value before it is stored.
        QTest::newRow("5 256 fifth (stored as 0)") << 5 << QStringList{"25", "25", "25", "25", "256"}
                                                   << "'256' is not a percentage from 0 to 100" << "" << 5;
        // Both boxes are bad; the non-integer in box 1 is reported before the out-of-range 101.
        QTest::newRow("2 not a number before out of range") << 2 << QStringList{"6x", "101"} << "" << "'6x' is not a valid integer value" << 1;
    }
    void popupRefusals()
    {
        QFETCH(int, n);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(QString, error);
        QFETCH(int, focusBox);
        SplitController &ctl = make();
        // The joined text holds lines of 2, 3, 4 and 5 agents, so all four popups are pending and
        // any n can be tried.
        importAnswering(twoAndFour + threeAndFive + QStringLiteral("B1 & B2 & B3 & B4 & B5 total 5\n"), {true, false});
        const QString before = pendingFlags();
        SplitStep refused;
        refused.message = message;
        refused.error = error;
        refused.focusPopup = n;
        refused.focusBox = focusBox;
        QCOMPARE(ctl.popupOk(n, texts), refused);
        QCOMPARE(pendingFlags(), before);
        QVERIFY(!ctl.heldSettings());
        // The default shares for n are equal, so agent 1 matching agent 2 shows that none of the
        // typed values reached the settings.
        QCOMPARE(ctl.settings().percentage(n, 1), ctl.settings().percentage(n, 2));  // defaults untouched
    }

    // Manual split mode on during a global split's chain: the first OK splits
    // only the current row and ends the chain; later flags stay set.
    void manualModeEndsChain()
    {
        // The current cell is column 3 (Bob) on row 1, the Ann & Bob line, so only that row is
        // split when manual mode handles the OK.
        SplitController &ctl = make();
        importAnswering(twoAndFour, {false});
        ctl.engine().grid().setCurrent(3, 1);
        ctl.toggleManualMode();
        ctl.globalSplit();
        QCOMPARE(ctl.answer(false), popupStep(2, 1));
        SplitStep step;
        step.gridChanged = true;
        step.hidePopup = 2;
        step.enableBar = true;
        // The OK splits only row 1, leaves row 3 empty, keeps flags 2 and 4 set and ends the chain
        // without swapping in the typed settings.
        QCOMPARE(ctl.popupOk(2, {"70", "30"}), step);
        QCOMPARE(row(1, 2, 3), QStringLiteral("70|30"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("|||"));
        QCOMPARE(pendingFlags(), QStringLiteral("1010"));
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(50));

        // The next chain's presence tests clear the flags of counts not present.
        ctl.toggleManualMode();
        // A new import's presence checks reset the flags: 2 and 4 clear, and 3 and 5 are set for
        // threeAndFive.
        importAnswering(threeAndFive, {true, false});
        QCOMPARE(pendingFlags(), QStringLiteral("0101"));
    }

    // A cell selected or the separator typed on the grid.
    void gridSplit_data()
    {
        // The ask settings turn on AskForPercentages and store four-agent shares of 10, 20, 30 and
        // 40, which must come back as popup 4's prefill.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("key");    // empty: a click
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("popup");
        QTest::addColumn<QList<int>>("prefill");
        QTest::addColumn<int>("focusBox");
        QTest::addColumn<QString>("row1");   // Ann|Bob after the step
        QTest::addColumn<QString>("row3");
        const QByteArray ask("[Settings]\nAskForPercentages=1\nFourAgents_Per1=10\nFourAgents_Per2=20\n"
                             "FourAgents_Per3=30\nFourAgents_Per4=40\n");
        // A click with manual mode off does nothing: no popup and both rows unsplit.
        QTest::newRow("click, mode off") << QByteArray() << false << "" << QPoint(2, 1) << 0 << QList<int>{} << 0 << "|" << "|||";
        // A click in manual mode on Ann's cell of row 1 splits that row with the defaults and
        // needs no popup.
        QTest::newRow("click, mode on") << QByteArray() << true << "" << QPoint(2, 1) << 0 << QList<int>{} << 0 << "50|50" << "|||";
        // Column 4 is Cy, who is not on the Ann & Bob line, so the click changes nothing.
        QTest::newRow("click, not a split cell") << QByteArray() << true << "" << QPoint(4, 1) << 0 << QList<int>{} << 0 << "|" << "|||";
        // The separator key splits the current row even with manual mode off; row 3's 200 gives 50
        // to each of the four agents.
        QTest::newRow("separator, mode off") << QByteArray() << false << "&" << QPoint(5, 3) << 0 << QList<int>{} << 0 << "|" << "50|50|50|50";
        QTest::newRow("other key") << QByteArray() << true << "#" << QPoint(5, 3) << 0 << QList<int>{} << 0 << "|" << "|||";
        // With AskForPercentages set, a click in the four-agent row opens popup 4 with the stored
        // shares, and the focus goes to box 4.
        QTest::newRow("ask: four agents, Agent 4 focused") << ask << true << "" << QPoint(3, 3) << 4
                                                           << QList<int>{10, 20, 30, 40} << 4 << "|" << "|||";
        QTest::newRow("ask: two agents by separator") << ask << false << "&" << QPoint(2, 1) << 2
                                                      << QList<int>{50, 50} << 1 << "|" << "|||";
    }
    // The bar must be disabled exactly when a popup is shown, and no grid change may happen before
    // its OK.
    void gridSplit()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, manual);
        QFETCH(QString, key);
        QFETCH(QPoint, cell);
        QFETCH(int, popup);
        QFETCH(QList<int>, prefill);
        QFETCH(int, focusBox);
        QFETCH(QString, row1);
        QFETCH(QString, row3);
        SplitController &ctl = make(ini);
        importAnswering(twoAndFour, {false});
        ctl.setManualMode(manual);
        ctl.engine().grid().setCurrent(cell.x(), cell.y());
        const SplitStep step = key.isEmpty() ? ctl.gridClick() : ctl.gridKey(key);
        QCOMPARE(step.showPopup, popup);
        QCOMPARE(step.disableBar, popup != 0);
        QCOMPARE(step.prefill, prefill);
        QCOMPARE(step.focusBox, focusBox);
        QCOMPARE(row(1, 2, 3), row1);
        QCOMPARE(row(3, 2, 5), row3);
    }

    // With the popup of a separator key answered while the mode is off, the
    // OK goes on as in a global split.
    void separatorPopupContinuesAsGlobalSplit()
    {
        // Only AskForPercentages is set, so the 2-agent popup is asked and every other count uses
        // the default shares.
        SplitController &ctl = make("[Settings]\nAskForPercentages=1\n");
        importAnswering(twoAndFour, {false});
        ctl.engine().grid().setCurrent(2, 1);
        QCOMPARE(ctl.gridKey(QStringLiteral("&")).showPopup, 2);
        // The OK splits row 1 with 70/30 and goes on to split row 3 with the defaults (50 each of
        // 200); the typed 70 is not kept as the setting.
        QVERIFY(ctl.popupOk(2, {"70", "30"}).enableBar);
        QCOMPARE(row(1, 2, 3), QStringLiteral("70|30"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("50|50|50|50"));
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(50));
    }

    // Settings stored from the panel during a chain go into the held
    // settings; the typed set stays in use until the split has run.
    void storeSettingsDuringChain()
    {
        // Storing from the panel while a chain runs changes the separator in use at once but
        // leaves the typed 60 in use; the stored 70/30 go only to the settings to be written.
        SplitController &ctl = make();
        importAnswering(twoAndFour, {true, false});
        ctl.popupOk(2, {"60", "40"});
        TSettings values = ctl.settings();
        values.TwoAgents_Per1 = 70;
        values.TwoAgents_Per2 = 30;
        values.AgentsSeparator = QStringLiteral("+");
        ctl.storeSettings(values);
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(60));  // typed, for the split to come
        QCOMPARE(ctl.settings().AgentsSeparator, QStringLiteral("+"));
        QCOMPARE(ctl.settingsToWrite().TwoAgents_Per1, quint8(70));
        QCOMPARE(ctl.settingsToWrite().AgentsSeparator, QStringLiteral("+"));
        QCOMPARE(ctl.settings().path(), iniPath());

        // The chain ends: the stored values are the ones in use.
        values.AgentsSeparator = QStringLiteral("&");
        // The separator goes back to '&' before the chain ends, so the last popup OK runs with the
        // same separator the lines were read with.
        ctl.storeSettings(values);
        ctl.popupOk(4, {"25", "25", "25", "25"});
        // The split used the typed 60/40, and the values stored during the chain are in use
        // afterwards.
        QCOMPARE(row(1, 2, 3), QStringLiteral("60|40"));
        QCOMPARE(ctl.settings().TwoAgents_Per1, quint8(70));
        QCOMPARE(ctl.settings().TwoAgents_Per2, quint8(30));

        ctl.writeSettings();
        QVERIFY(readFile(iniPath()).contains("TwoAgents_Per1=70\n"));
    }

    void closeDuringChainWritesSettingsBeforeIt()
    {
        // Closing in the middle of a chain writes the held settings, so the file gets the stored
        // 50 and never the typed 60.
        SplitController &ctl = make();
        importAnswering(twoAndFour, {true, false});
        ctl.popupOk(2, {"60", "40"});
        ctl.writeSettings();
        const QByteArray ini = readFile(iniPath());
        QVERIFY(ini.contains("TwoAgents_Per1=50\n"));
        QVERIFY(!ini.contains("TwoAgents_Per1=60"));
    }

    // Clearing the grid turns manual mode off, brings back the empty five-row grid and empties the
    // engine's agent lists, agents and totals.
    void clearGridEndsManualMode()
    {
        SplitController &ctl = make();
        importAnswering(twoAndFour, {true, true});
        ctl.toggleManualMode();
        QVERIFY(ctl.manualMode());
        ctl.clearGrid();
        QVERIFY(!ctl.manualMode());
        QCOMPARE(ctl.grid().RowCount(), 5);
        QVERIFY(ctl.engine().AgentLists().isEmpty());
        QVERIFY(ctl.engine().Agents().isEmpty());
        QVERIFY(ctl.engine().Totals().isEmpty());
        // Two toggles after the clear leave the mode off, so toggling is a plain flip with no
        // state left over from before the clear.
        ctl.toggleManualMode();
        ctl.toggleManualMode();
        QVERIFY(!ctl.manualMode());
    }

    // "Save Grid": ".xls" added unless the name ends in it; the name is
    // remembered; a cancelled dialog keeps the last one.
    void saveGridName_data()
    {
        // The suffix test is case-sensitive and only an exact ".xls" counts: "report.XLS",
        // "my.data" and "report." all get ".xls" added. A dot in a folder name plays no part.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare") << "report" << "report.xls";
        QTest::newRow("xls") << "report.xls" << "report.xls";
        QTest::newRow("upper") << "report.XLS" << "report.XLS.xls";
        QTest::newRow("other") << "my.data" << "my.data.xls";
        QTest::newRow("dot") << "report." << "report..xls";
        QTest::newRow("dotted folder") << "a.b/report" << "a.b/report.xls";
        QTest::newRow("cancelled") << "" << "";
    }
    // The first call records "/tmp/earlier.xls", so a cancelled dialog (an empty name) can be
    // checked to keep it.
    void saveGridName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        SplitController &ctl = make();
        QCOMPARE(ctl.takeSaveGridName(QStringLiteral("/tmp/earlier")), QStringLiteral("/tmp/earlier.xls"));
        QCOMPARE(ctl.takeSaveGridName(chosen), written);
        QCOMPARE(ctl.saveGridName(), written.isEmpty() ? QStringLiteral("/tmp/earlier.xls") : written);
    }
};

// Builds main() on a non-GUI application object, so the controller is tested without widgets.
QTEST_GUILESS_MAIN(TestSplitController)
#include "tst_splitcontroller.moc"
