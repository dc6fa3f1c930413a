// The split workflow of the main window: global split, the percentage popups
// and their chain, manual split mode by click, arrow key and separator key.

#include "MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>

namespace {
// Rows: 1 "Ann & Bob" 100, 2 "Cy" 50, 3 "Ann & Bob & Cy & Dee" 200.
// Columns: 2 Ann, 3 Bob, 4 Cy, 5 Dee.
const QString twoAndFour = QStringLiteral("Ann & Bob total 100\nCy total 50\nAnn & Bob & Cy & Dee total 200\n");
// Rows: 1 "Ann & Bob & Cy" 300, 2 five agents 100. Columns 2..6 A1..A5, 7 Ann, 8 Bob, 9 Cy.
const QString threeAndFive = QStringLiteral("Ann & Bob & Cy total 300\nA1 & A2 & A3 & A4 & A5 total 100\n");

// Builds one import line naming n agents N1 to Nn, e.g. agentsLine(3) gives "N1 & N2 & N3 total
// 100", so a popup test can target one agent count.
QString agentsLine(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << QStringLiteral("N%1").arg(i);
    return names.join(QStringLiteral(" & ")) + QStringLiteral(" total 100");
}
}

// Each slot opens a fresh window in init and closes it in cleanup, so no split or setting carries
// over between cases.
class TestMainWindowSplit : public QObject, public MainWindowFixture
{
    Q_OBJECT

    QString row(int r, int fromCol, int toCol) const
    {
        // Joins the cells of row r from fromCol to toCol with '|'; cell takes the column first.
        // Two empty cells read "|" and four read "|||".
        QStringList cells;
        for (int c = fromCol; c <= toCol; ++c)
            cells << cell(c, r);
        return cells.join(QLatin1Char('|'));
    }

private Q_SLOTS:
    void init() { open(); }
    void cleanup() { close(); }

    void manualSplitToggle()
    {
        import(twoAndFour, {false});
        // Two clicks toggle manual split mode on and off; the button caption shows which, and the
        // bar ends ready.
        click("btnStartManualSplit");
        QCOMPARE(manualCaption(), QStringLiteral("Stop Manual Split"));
        click("btnStartManualSplit");
        QCOMPARE(manualCaption(), QStringLiteral("Start Manual Split"));
        QCOMPARE(bar(), ready());
    }

    void globalSplitDefault()
    {
        import(twoAndFour, {false});
        // Answering yes to the defaults question splits every multi-agent line at once: 50 % of
        // 100 gives 50|50, 25 % of 200 gives 50 for each of four agents.
        Dialogs::setNextAnswers({true});
        click("btnGlobalSplit");
        QCOMPARE(shown(QStringLiteral("ask")).last(), QStringLiteral("Use default split percentages?"));
        QCOMPARE(row(1, 2, 3), QStringLiteral("50|50"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("50|50|50|50"));
        QCOMPARE(row(totalsRow(), 1, 5), QStringLiteral("350|100|100|100|50"));
        QCOMPARE(bar(), ready());
    }

    void globalSplitNoWithoutMultiAgentLines()
    {
        import(QStringLiteral("Ann total 5\nBob total 6"), {false});
        // Declining the defaults with no multi-agent line opens none of the four popups, and the
        // bar goes straight to ready.
        Dialogs::setNextAnswers({false});
        click("btnGlobalSplit");
        for (int n = 2; n <= 5; ++n)
            QVERIFY(!popup(n)->isVisible());
        QCOMPARE(bar(), ready());
    }

    void popupChainTwoAndFour()
    {
        import(twoAndFour, {true, false});
        // Pending flags are set only for the agent counts that appear on lines: 2 and 4 here.
        QVERIFY(pending(2) && pending(4) && !pending(3) && !pending(5));
        QVERIFY(popup(2)->isVisible());
        QVERIFY(popupBox(2, 1)->hasFocus());
        QCOMPARE(bar(), busy());

        // The first pending popup, two agents, takes the focus on box 1; its OK hides it and shows
        // the four-agent popup without moving the focus there.
        fillPopup(2, {"60", "40"});
        click("btnTwoAgentsSplitSettingsOK");
        QVERIFY(!popup(2)->isVisible());
        QVERIFY(popup(4)->isVisible());
        // The next popup is shown without taking the focus.
        QVERIFY(!popup(4)->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!pending(2) && pending(4));
        QCOMPARE(bar(), busy());
        // The typed 60 is held in the settings until the last popup of the chain; no row is split
        // before that.
        QCOMPARE(settings().TwoAgents_Per1, quint8(60));  // held for the split to come
        QVERIFY(row(1, 2, 3) == QStringLiteral("|"));       // nothing split yet

        fillPopup(4, {"10", "20", "30", "40"});
        click("btnFourAgentsSplitSettingsOK");
        QVERIFY(!popup(4)->isVisible());
        QVERIFY(!pending(4));
        // Once the chain ends all lines are split: row 3 of 200 at 10/20/30/40 % gives
        // 20|40|60|80, and the totals add Ann 60 + 20 = 80, Bob 40 + 40 = 80, Cy 50 + 60 = 110,
        // Dee 80.
        QCOMPARE(row(1, 2, 3), QStringLiteral("60|40"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("20|40|60|80"));
        QCOMPARE(row(totalsRow(), 2, 5), QStringLiteral("80|80|110|80"));
        QCOMPARE(bar(), ready());
        // The typed sets served this split only.
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
        QCOMPARE(settings().FourAgents_Per4, quint8(25));
        QVERIFY(!controller().heldSettings());
    }

    void popupChainThreeAndFive()
    {
        // Flags left from an earlier chain (ended early in manual split mode)
        // are cleared by the presence tests.
        import(twoAndFour, {false});
        // Declining defaults in manual mode lets the first OK end the chain, which leaves pending
        // flags for 2 and 4 set.
        click("btnStartManualSplit");
        Dialogs::setNextAnswers({false});
        click("btnGlobalSplit");
        fillPopup(2, {"50", "50"});
        click("btnTwoAgentsSplitSettingsOK");
        click("btnStartManualSplit");
        QVERIFY(pending(2) && pending(4));
        import(threeAndFive, {true, false});
        QVERIFY(!pending(2) && pending(3) && !pending(4) && pending(5));
        QVERIFY(popup(3)->isVisible());
        QVERIFY(popupBox(3, 1)->hasFocus());
        QVERIFY(!popup(5)->isVisible());

        fillPopup(3, {"33", "33", "33"});
        click("btnThreeAgentsSplitSettingsOK");
        QVERIFY(popup(5)->isVisible());
        QVERIFY(!popup(5)->isAncestorOf(QApplication::focusWidget()));
        fillPopup(5, {"10", "20", "30", "20", "20"});
        click("btnFiveAgentsSplitSettingsOK");
        // Sum 99 in a global split: the three-agent adjustment applies.
        QCOMPARE(row(1, 7, 9), QStringLiteral("99.9|99.9|99.9"));
        QCOMPARE(row(2, 2, 6), QStringLiteral("10|20|30|20|20"));
        QCOMPARE(bar(), ready());
        QVERIFY(!pending(3) && !pending(5));
    }

    void popupChecks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<QString>("first");    // share of the first agent when accepted
        QTest::addColumn<int>("focus");        // box that takes the focus when refused
        // Popup checks run empty boxes first, then the 0..100 range, then the sum; an empty box
        // wins even when an out-of-range box comes before it.
        QTest::newRow("2 sum 110") << 2 << QStringList{"60", "50"} << "The sum of the percentages isn't 100%!" << "" << 1;
        QTest::newRow("2 first empty") << 2 << QStringList{"", ""} << "Please enter percent value for Agent 1!" << "" << 1;
        QTest::newRow("2 second empty") << 2 << QStringList{"60", ""} << "Please enter percent value for Agent 2!" << "" << 2;
        QTest::newRow("2 with zero") << 2 << QStringList{"100", "0"} << "" << "100" << 0;
        // Three agents at 33 % of 100 store the first share as "33.3", the same 99 % adjustment.
        QTest::newRow("3 sum 99") << 3 << QStringList{"33", "33", "33"} << "" << "33.3" << 0;
        QTest::newRow("3 sum 100") << 3 << QStringList{"34", "33", "33"} << "" << "34" << 0;
        QTest::newRow("3 sum 98") << 3 << QStringList{"33", "33", "32"} << "The sum of the percentages isn't 99% or 100%!" << "" << 1;
        QTest::newRow("3 sum 101") << 3 << QStringList{"34", "34", "33"} << "The sum of the percentages isn't 99% or 100%!" << "" << 1;
        QTest::newRow("4 third empty") << 4 << QStringList{"25", "25", "", "25"} << "Please enter percent value for Agent 3!" << "" << 3;
        QTest::newRow("4 sum 99") << 4 << QStringList{"25", "25", "25", "24"} << "The sum of the percentages isn't 100%!" << "" << 1;
        QTest::newRow("5 fifth empty") << 5 << QStringList{"20", "20", "20", "20", ""} << "Please enter percent value for Agent5!" << "" << 5;
        QTest::newRow("5 fourth empty") << 5 << QStringList{"20", "20", "20", "", ""} << "Please enter percent value for Agent 4!" << "" << 4;
        // Typed values from 0 to 100 only (the key filter lets any digits through).
        QTest::newRow("2 200 then 0") << 2 << QStringList{"200", "0"} << "'200' is not a percentage from 0 to 100" << "" << 1;
        QTest::newRow("2 101 second") << 2 << QStringList{"0", "101"} << "'101' is not a percentage from 0 to 100" << "" << 2;
        // With 255 and 256 both out of range, the first one in box order, box 2, is named and
        // focused.
        QTest::newRow("3 255 and 256, the first named") << 3 << QStringList{"0", "255", "256"} << "'255' is not a percentage from 0 to 100" << "" << 2;
        QTest::newRow("4 out of range beats a wrong sum") << 4 << QStringList{"25", "25", "25", "125"} << "'125' is not a percentage from 0 to 100" << "" << 4;
        QTest::newRow("2 empty beats out of range") << 2 << QStringList{"300", ""} << "Please enter percent value for Agent 2!" << "" << 2;
        QTest::newRow("5 sum 100") << 5 << QStringList{"40", "15", "15", "15", "15"} << "" << "40" << 0;
    }
    void popupChecks()
    {
        QFETCH(int, n);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(QString, first);
        QFETCH(int, focus);
        import(agentsLine(n), {true, false});
        QVERIFY(popup(n)->isVisible());
        fillPopup(n, values);
        // A real mouse click on the OK button goes through the same path as the named click
        // elsewhere.
        QTest::mouseClick(popupOK(n), Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(shown(QStringLiteral("message")).isEmpty());
            QVERIFY(!popup(n)->isVisible());
            QCOMPARE(bar(), ready());
            // On success the first agent's share appears in cell (2, 1), the first agent column of
            // the single line.
            QCOMPARE(cell(2, 1), first);
        } else {
            QCOMPARE(shown(QStringLiteral("message")), QStringList{message});
            QVERIFY(popup(n)->isVisible());
            QVERIFY(popupBox(n, focus)->hasFocus());
            QCOMPARE(bar(), busy());
            QVERIFY(cell(2, 1).isEmpty());
            // A refused popup leaves no held set and does not touch the stored defaults.
            QVERIFY(!controller().heldSettings());
            QCOMPARE(settings().percentage(n, 1), settings().percentage(n, 2));  // defaults untouched
        }
    }

    void popupNonIntegerText()
    {
        import(agentsLine(2), {true, false});
        // setText goes around the popup key filter, so the letters reach the integer check and
        // show as an error; the popup stays and the stored 50 remains.
        popupBox(2, 1)->setText(QStringLiteral("6x"));  // as pasted through the context menu
        popupBox(2, 2)->setText(QStringLiteral("40"));
        click("btnTwoAgentsSplitSettingsOK");
        QCOMPARE(shown(QStringLiteral("error")), QStringList{QStringLiteral("'6x' is not a valid integer value")});
        QVERIFY(popup(2)->isVisible());
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
    }

    void popupKeyFilter()
    {
        import(agentsLine(2), {true, false});
        QLineEdit *box = popupBox(2, 1);
        box->clear();
        // Only digits pass typing, and Backspace works; a Ctrl+V paste of digits is refused; Home
        // then Delete removes the first character, so "12" becomes "2".
        QTest::keyClicks(box, QStringLiteral("1a-2 .3"));
        QCOMPARE(box->text(), QStringLiteral("123"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("2"));
    }

    void popupTabOrder()
    {
        for (int n = 2; n <= 5; ++n) {
            // In every popup the OK button follows box 2 and comes before boxes 3 to n, e.g. for
            // four agents: box 1, box 2, OK, box 3, box 4.
            QList<QWidget *> expected{popupBox(n, 1), popupBox(n, 2), popupOK(n)};
            for (int p = 3; p <= n; ++p)
                expected << popupBox(n, p);
            for (qsizetype i = 0; i + 1 < expected.size(); ++i)
                QCOMPARE(nextTabStop(expected[i]), expected[i + 1]);
        }
    }

    void manualSplitByClick()
    {
        import(threeAndFive, {false});
        // Mode off: a click on a split cell does nothing.
        clickCell(7, 1);
        QCOMPARE(row(1, 7, 9), QStringLiteral("||"));

        click("btnStartManualSplit");
        // Only a cell in the column of an agent on that row splits it.
        clickCell(2, 1);  // A1 is not on row 1
        QCOMPARE(row(1, 7, 9), QStringLiteral("||"));
        clickCell(8, 1);
        QCOMPARE(model().Col(), 8);
        // Manual split: 33 % each, no three-agent adjustment.
        QCOMPARE(row(1, 7, 9), QStringLiteral("99|99|99"));
        QCOMPARE(row(totalsRow(), 7, 9), QStringLiteral("99|99|99"));
        QCOMPARE(bar(), ready());
        // A filled row is split anew.
        click("btnSplitSettings");
        typeInto(edit(QStringLiteral("txtThreeAgents_Per1")), QStringLiteral("34"));
        click("btnSettingsSaveChanges");
        clickCell(9, 1);
        QCOMPARE(row(1, 7, 9), QStringLiteral("102|99|99"));
    }

    void manualSplitByArrowKey()
    {
        import(twoAndFour, {false});
        click("btnStartManualSplit");
        grid()->setFocus();
        // Selecting the first column does not split; moving right onto Ann's column in manual mode
        // does.
        grid()->selectCell(1, 1);
        QCOMPARE(row(1, 2, 3), QStringLiteral("|"));
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(model().Col(), 2);
        QCOMPARE(row(1, 2, 3), QStringLiteral("50|50"));
        // Down onto row 2 moves the current cell but splits nothing, Cy being alone there; the
        // next Down reaches the four-agent line and splits it.
        QTest::keyClick(grid(), Qt::Key_Down);  // onto Cy's row: Ann is not on it
        QCOMPARE(model().Row(), 2);
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(row(3, 2, 5), QStringLiteral("50|50|50|50"));
    }

    void separatorKeySplitsInEitherMode()
    {
        import(twoAndFour, {false});
        grid()->setFocus();
        grid()->selectCell(3, 1);
        // Only the separator character, "&" by default, splits the current cell's row; '#' does
        // nothing, and this works with manual mode off.
        QTest::keyClick(grid(), '#');
        QCOMPARE(row(1, 2, 3), QStringLiteral("|"));
        QTest::keyClick(grid(), '&');
        QCOMPARE(row(1, 2, 3), QStringLiteral("50|50"));
        QCOMPARE(row(totalsRow(), 2, 3), QStringLiteral("50|50"));

        // On a column whose agent is not on the row, the separator key leaves the cell empty.
        grid()->selectCell(4, 1);  // Cy is not on row 1
        QTest::keyClick(grid(), '&');
        QVERIFY(cell(4, 1).isEmpty());

        click("btnStartManualSplit");
        grid()->selectCell(5, 2);   // not a split cell: nothing
        // In manual mode, selecting a split cell is enough to split its row, without any key.
        grid()->selectCell(5, 3);   // the click itself splits in manual mode
        QCOMPARE(row(3, 2, 5), QStringLiteral("50|50|50|50"));
    }

    void askForPercentagesPrefillsPopup()
    {
        // With AskForPercentages on, a manual click opens the popup prefilled with the stored set
        // instead of splitting, and the bar turns busy.
        open("[Settings]\nAskForPercentages=1\nFourAgents_Per1=10\nFourAgents_Per2=20\n"
             "FourAgents_Per3=30\nFourAgents_Per4=40\nThreeAgents_Per1=40\nThreeAgents_Per2=30\nThreeAgents_Per3=30\n");
        import(twoAndFour, {false});
        click("btnStartManualSplit");
        clickCell(3, 3);
        QVERIFY(popup(4)->isVisible());
        QCOMPARE(bar(), busy());
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(popupBox(4, p)->text(), QString::number(p * 10));
        QVERIFY(popupBox(4, 4)->hasFocus());
        QVERIFY(row(3, 2, 5) == QStringLiteral("|||"));

        // The edited shares 20/20/30/30 of 200 give 40|40|60|60; afterwards the stored set
        // 10/20/30/40 is restored and the flag for 4 cleared.
        typeInto(popupBox(4, 4), QStringLiteral("30"));
        typeInto(popupBox(4, 1), QStringLiteral("20"));
        click("btnFourAgentsSplitSettingsOK");
        QVERIFY(!popup(4)->isVisible());
        QCOMPARE(row(3, 2, 5), QStringLiteral("40|40|60|60"));
        QCOMPARE(bar(), ready());
        QCOMPARE(settings().FourAgents_Per1, quint8(10));  // stored set back
        QVERIFY(!pending(4));

        // The separator key on the two-agent row opens its popup, Agent 1 focused.
        grid()->setFocus();
        grid()->selectCell(1, 1);
        QTest::keyClick(grid(), '&');
        // The separator key on (1, 1) opens nothing, as it is not a split cell; selecting (2, 1)
        // in manual mode opens the two-agent popup prefilled with 50 and focused on box 1.
        QVERIFY(!popup(2)->isVisible());  // (1, 1) is not a split cell
        grid()->selectCell(2, 1);
        QVERIFY(popup(2)->isVisible());   // the click in manual mode opened it
        QCOMPARE(popupBox(2, 1)->text(), QStringLiteral("50"));
        QVERIFY(popupBox(2, 1)->hasFocus());
    }

    void separatorKeyPopupContinuesAsGlobalSplit()
    {
        // With manual mode off, the popup opened by the separator key goes on like a global split:
        // no later flag is set, so after its OK the remaining lines also split with the stored
        // defaults.
        open("[Settings]\nAskForPercentages=1\n");
        import(twoAndFour, {false});
        grid()->setFocus();
        grid()->selectCell(2, 1);
        QTest::keyClick(grid(), '&');
        QVERIFY(popup(2)->isVisible());
        typeInto(popupBox(2, 1), QStringLiteral("70"));
        typeInto(popupBox(2, 2), QStringLiteral("30"));
        click("btnTwoAgentsSplitSettingsOK");
        // Mode off: no later flag is set, so every line is split.
        QCOMPARE(row(1, 2, 3), QStringLiteral("70|30"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("50|50|50|50"));
        QCOMPARE(bar(), ready());
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
    }

    void manualModeDuringGlobalChain()
    {
        import(twoAndFour, {false});
        // The current cell is set on row 1 before the chain, since in manual mode the popup OK
        // splits only that row.
        grid()->selectCell(3, 1);  // the OK acts on the current cell's row
        click("btnStartManualSplit");
        Dialogs::setNextAnswers({false});
        click("btnGlobalSplit");
        QVERIFY(popup(2)->isVisible());
        fillPopup(2, {"70", "30"});
        // The OK splits row 1 at 70|30 and ends the chain: the four-agent popup never opens, row 3
        // stays empty and both flags stay set.
        click("btnTwoAgentsSplitSettingsOK");
        QCOMPARE(row(1, 2, 3), QStringLiteral("70|30"));
        QCOMPARE(row(3, 2, 5), QStringLiteral("|||"));
        QVERIFY(!popup(4)->isVisible());
        QVERIFY(pending(2) && pending(4));  // the chain ended early
        QCOMPARE(bar(), ready());
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
    }

    // Settings saved in the panel survive a popup split and reach the file.
    void panelSettingsSurvivePopupSplit()
    {
        // Shares saved in the panel, 70/30, must survive the 60/40 held during the popup chain:
        // once it ends the stored set is back and is the one written on close.
        click("btnSplitSettings");
        typeInto(edit("txtTwoAgents_Per1"), QStringLiteral("70"));
        typeInto(edit("txtTwoAgents_Per2"), QStringLiteral("30"));
        click("btnSettingsSaveChanges");
        QCOMPARE(settings().TwoAgents_Per1, quint8(70));

        import(twoAndFour, {true, false});
        fillPopup(2, {"60", "40"});
        click("btnTwoAgentsSplitSettingsOK");
        fillPopup(4, {"25", "25", "25", "25"});
        click("btnFourAgentsSplitSettingsOK");
        QCOMPARE(row(1, 2, 3), QStringLiteral("60|40"));
        QCOMPARE(settings().TwoAgents_Per1, quint8(70));
        QCOMPARE(settings().TwoAgents_Per2, quint8(30));

        QVERIFY(w->close());
        QVERIFY(iniFile().contains("TwoAgents_Per1=70\n"));
        QVERIFY(iniFile().contains("TwoAgents_Per2=30\n"));
    }

    void closeDuringChainWritesSettingsBeforeIt()
    {
        import(twoAndFour, {true, false});
        // Closing the window while the chain still holds 60 writes the set from before the chain,
        // 50, not the held share.
        fillPopup(2, {"60", "40"});
        click("btnTwoAgentsSplitSettingsOK");
        QVERIFY(popup(4)->isVisible());
        QVERIFY(w->close());
        QVERIFY(iniFile().contains("TwoAgents_Per1=50\n"));
        QVERIFY(!iniFile().contains("TwoAgents_Per1=60"));
    }
};

QTEST_MAIN(TestMainWindowSplit)
#include "tst_mainwindow_split.moc"
