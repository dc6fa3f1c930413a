// The settings panel of the main window: layout, checks and messages, key
// filters, Save Changes, Cancel and the close button.

#include "MainWindowFixture.h"

#include "settings/ColorText.h"
#include "ui/ColorButton.h"

#include <QClipboard>
#include <QCheckBox>
#include <QGroupBox>

namespace {
// Builds the object name of a percentage box from the agent count n and the 1-based place p, e.g.
// boxName(3, 2) gives "txtThreeAgents_Per2". The word table is indexed by n directly, so n above 5
// reads past its end; every call here passes n from 2 to 5.
QString boxName(int n, int p)
{
    static const char *const words[] = {"", "", "Two", "Three", "Four", "Five"};
    return QStringLiteral("txt%1Agents_Per%2").arg(QLatin1String(words[n])).arg(p);
}
}

// Qt Test runs init before and cleanup after every slot, so each case starts from a freshly opened
// window with the settings panel already shown.
class TestMainWindowSettings : public QObject, public MainWindowFixture
{
    Q_OBJECT

    void setBoxes(int n, const QStringList &values)
    {
        // Fills boxes 1 to n of the n-agent group in order; QStringList::value returns a default
        // QString past the end of the list, so a short list sends that to the remaining boxes.
        for (int p = 1; p <= n; ++p)
            typeInto(edit(boxName(n, p)), values.value(p - 1));
    }

private Q_SLOTS:
    void init()
    {
        // The panel is opened through its button rather than shown directly, so the status bar and
        // panel tag go through the same change a user causes (checked in openAndCancelAtStart).
        open();
        click("btnSplitSettings");
    }
    void cleanup() { close(); }

    void layout()
    {
        // Pixel geometry of the panel: the group boxes sit in two columns at x 16 and 172, the
        // upper pair at y 32 and 93 high, the lower pair at y 132 and 141 high.
        QVERIFY(panel("pnlSettings")->isVisible());
        QCOMPARE(child<QGroupBox>("grb2AgentsSplit")->geometry(), QRect(16, 32, 129, 93));
        QCOMPARE(child<QGroupBox>("grb3AgentsSplit")->geometry(), QRect(172, 32, 129, 93));
        QCOMPARE(child<QGroupBox>("grb4AgentsSplit")->geometry(), QRect(16, 132, 129, 141));
        QCOMPARE(child<QGroupBox>("grb5AgentsSplit")->geometry(), QRect(172, 132, 129, 141));
        QCOMPARE(child<QGroupBox>("grb4AgentsSplit")->title(), QStringLiteral("4 Agents Split"));
        auto *check = child<QCheckBox>("chbAlwaysAskForPercentages");
        QCOMPARE(check->text(), QStringLiteral("Always ask for percentages when manually adding/changing a split"));
        QCOMPARE(check->geometry(), QRect(16, 280, 289, 29));
        QCOMPARE(edit("txtAgentsSeparator")->geometry(), QRect(164, 308, 37, 21));
        const char *colours[] = {"clrbtnHighlightedSplitRows", "clrbtnAgentsRow", "clrbtnAgentsColumn", "clrbtnTotalsRow"};
        // The four colour buttons share x 164 and step down 24 pixels each: tops at 336, 360, 384
        // and 408.
        for (int i = 0; i < 4; ++i) {
            auto *b = child<ColorButton>(colours[i]);
            QCOMPARE(b->geometry().topLeft(), QPoint(164, 336 + 24 * i));
            QCOMPARE(b->height(), 17);
        }
        QCOMPARE(button("btnSettingsSaveChanges")->geometry(), QRect(53, 444, 81, 25));
        QCOMPARE(button("btnSettingsSaveChanges")->text(), QStringLiteral("Save Changes"));
        QCOMPARE(button("btnSettingsCancel")->geometry(), QRect(177, 444, 81, 25));
        QCOMPARE(button("btnSettingsCancel")->text(), QStringLiteral("Cancel"));
        // Rows 36, 24, 28 and 24 pixels apart.
        QCOMPARE(edit(boxName(2, 2))->y() - edit(boxName(2, 1))->y(), 36);
        QCOMPARE(edit(boxName(3, 3))->y() - edit(boxName(3, 2))->y(), 24);
        QCOMPARE(edit(boxName(4, 4))->y() - edit(boxName(4, 3))->y(), 28);
        QCOMPARE(edit(boxName(5, 5))->y() - edit(boxName(5, 4))->y(), 24);
        // Every percentage box is 37 by 21, the same as the separator box.
        QCOMPARE(edit(boxName(5, 1))->size(), QSize(37, 21));
        // Colours and percentages from the defaults.
        QCOMPARE(child<ColorButton>("clrbtnTotalsRow")->colorValue(), StringToColor(QStringLiteral("clGreen")));
        // The five-agent default is 20, that is 100 / 5; AlwaysAskForPercentages is unchecked by
        // default.
        QCOMPARE(edit(boxName(5, 3))->text(), QStringLiteral("20"));
        QVERIFY(!check->isChecked());
    }

    void tabOrder()
    {
        // The expected focus chain is not the group order: the five-agent group comes before the
        // four-agent group, its boxes go 3, 2, 4, 1, and the separator box follows the two
        // buttons.
        QStringList names{boxName(2, 1), boxName(2, 2), boxName(3, 1), boxName(3, 2), boxName(3, 3),
                          boxName(5, 1), boxName(5, 2), boxName(5, 3), boxName(5, 4), boxName(5, 5),
                          boxName(4, 3), boxName(4, 2), boxName(4, 4), boxName(4, 1),
                          "chbAlwaysAskForPercentages", "btnSettingsSaveChanges", "btnSettingsCancel",
                          "txtAgentsSeparator"};
        QWidget *focus = edit(boxName(2, 1));
        focus->setFocus();
        // Starts at index 1 because the first name is focused by hand; each Tab must land on the
        // next name, and the Tab after the last one is not checked.
        for (qsizetype i = 1; i < names.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), names[i]);
        }
    }

    void openAndCancelAtStart()
    {
        // The panel opened in init has set the bar to busy and the panel tag to 1; Cancel must
        // hide it and restore both.
        QCOMPARE(bar(), busy());
        QCOMPARE(panel("pnlSettings")->tag(), 1);
        click("btnSettingsCancel");
        QVERIFY(!panel("pnlSettings")->isVisible());
        QCOMPARE(bar(), idle());
        QCOMPARE(panel("pnlSettings")->tag(), 0);
    }

    // Both rows first cancel the panel from init; the second then loads data and enters manual
    // split mode, so closing the reopened panel must bring back the ready bar and leave the mode
    // on.
    void closeButtonIsCancel_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("barAfter");
        QTest::newRow("at start") << false << idle();
        QTest::newRow("after import") << true << ready();
    }
    void closeButtonIsCancel()
    {
        QFETCH(bool, imported);
        QFETCH(QString, barAfter);
        // The panel from init is closed first, so import and the manual split button act on the
        // window, not on the panel.
        click("btnSettingsCancel");
        if (imported) {
            import(QStringLiteral("Ann & Bob total 10"), {true, true});
            click("btnStartManualSplit");
        }
        click("btnSplitSettings");
        typeInto(edit(boxName(2, 1)), QStringLiteral("70"));
        // The panel's own close button behaves as Cancel: the typed 70 is dropped, the stored 50
        // stays and no message is shown.
        QTest::mouseClick(panel("pnlSettings")->closeButton(), Qt::LeftButton);
        QVERIFY(!panel("pnlSettings")->isVisible());
        QCOMPARE(bar(), barAfter);
        QCOMPARE(manualCaption(), imported ? QStringLiteral("Stop Manual Split") : QStringLiteral("Start Manual Split"));
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
    }

    void cancelKeepsEdits()
    {
        // Cancel neither stores nor resets the boxes: after reopening, the unsaved 70 is still
        // there, and a later Save stores both typed values and returns the bar to idle.
        typeInto(edit(boxName(2, 1)), QStringLiteral("70"));
        typeInto(edit(boxName(2, 2)), QStringLiteral("30"));
        click("btnSettingsCancel");
        QCOMPARE(settings().TwoAgents_Per1, quint8(50));
        click("btnSplitSettings");
        QCOMPARE(edit(boxName(2, 1))->text(), QStringLiteral("70"));
        click("btnSettingsSaveChanges");
        QCOMPARE(settings().TwoAgents_Per1, quint8(70));
        QCOMPARE(settings().TwoAgents_Per2, quint8(30));
        QVERIFY(!panel("pnlSettings")->isVisible());
        QCOMPARE(bar(), idle());
    }

    // An empty box is reported with its own message and takes the focus; with
    // several empty, only the first in the order of the groups.
    void emptyBox_data()
    {
        QTest::addColumn<QList<QPoint>>("cleared");  // (agents, place) of each box emptied
        QTest::addColumn<QPoint>("reported");
        // Both 2/2 and 3/1 are empty, but only 2/2 is reported because the two-agent group is
        // checked first.
        QTest::newRow("2/2 and 3/1: the first only") << QList<QPoint>{{2, 2}, {3, 1}} << QPoint(2, 2);
        QTest::newRow("3/3") << QList<QPoint>{{3, 3}} << QPoint(3, 3);
        QTest::newRow("4/1") << QList<QPoint>{{4, 1}} << QPoint(4, 1);
        QTest::newRow("5/5") << QList<QPoint>{{5, 5}} << QPoint(5, 5);
    }
    void emptyBox()
    {
        QFETCH(QList<QPoint>, cleared);
        QFETCH(QPoint, reported);
        // clear bypasses the key filter and leaves the box truly empty.
        for (const QPoint &box : cleared)
            edit(boxName(box.x(), box.y()))->clear();
        click("btnSettingsSaveChanges");
        QCOMPARE(shown(QStringLiteral("message")),
                 QStringList{QStringLiteral("Please enter percent value for %1 Agents Split->Agent %2!")
                                 .arg(reported.x()).arg(reported.y())});
        // A refused save keeps the panel open with the bar busy, and nothing is stored: the
        // two-agent second share is still its default 50.
        QVERIFY(edit(boxName(reported.x(), reported.y()))->hasFocus());
        QVERIFY(panel("pnlSettings")->isVisible());
        QCOMPARE(bar(), busy());
        QCOMPARE(settings().TwoAgents_Per2, quint8(50));
    }

    void sums_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");  // empty: stored
        const QString three = QStringLiteral("Sum of the percentages for Three Agents Split is not 99% or 100%!");
        // Three agents pass with 99 (33 + 33 + 33) or 100 (34 + 33 + 33) and are refused at 98 and
        // 101; two, four and five agents need exactly 100.
        QTest::newRow("3: 33 33 33") << 3 << QStringList{"33", "33", "33"} << "";
        QTest::newRow("3: 34 33 33") << 3 << QStringList{"34", "33", "33"} << "";
        QTest::newRow("3: 33 33 32") << 3 << QStringList{"33", "33", "32"} << three;
        QTest::newRow("3: 34 34 33") << 3 << QStringList{"34", "34", "33"} << three;
        QTest::newRow("2: 100 0") << 2 << QStringList{"100", "0"} << "";
        QTest::newRow("2: 60 50") << 2 << QStringList{"60", "50"} << "Sum of the percentages for Two Agents Split is not 100%!";
        QTest::newRow("4: 25 25 25 24") << 4 << QStringList{"25", "25", "25", "24"} << "Sum of the percentages for Four Agents Split is not 100%";
        QTest::newRow("5: 20 20 20 20 21") << 5 << QStringList{"20", "20", "20", "20", "21"} << "Sum of the percentages for Five Agents Split is not 100%";
        // Leading zeros count as their value: 7 + 23 + 30 + 20 + 20 = 100 is stored, and the box
        // keeps the text "007".
        QTest::newRow("5: 007 23 30 20 20") << 5 << QStringList{"007", "23", "30", "20", "20"} << "";
    }
    void sums()
    {
        QFETCH(int, n);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        setBoxes(n, values);
        click("btnSettingsSaveChanges");
        // On success the panel closes and each stored share equals the integer value of its text.
        if (message.isEmpty()) {
            QVERIFY(shown(QStringLiteral("message")).isEmpty());
            QVERIFY(!panel("pnlSettings")->isVisible());
            for (int p = 1; p <= n; ++p) {
                QCOMPARE(int(settings().percentage(n, p)), values[p - 1].toInt());
                QCOMPARE(edit(boxName(n, p))->text(), values[p - 1]);  // 007 stays 007
            }
        } else {
            QCOMPARE(shown(QStringLiteral("message")), QStringList{message});
            QVERIFY(panel("pnlSettings")->isVisible());
            QVERIFY(edit(boxName(n, 1))->hasFocus());
            // On refusal the first box of the failing group takes the focus; the first two stored
            // shares stay equal because each group's defaults are all 100 / n.
            QCOMPARE(int(settings().percentage(n, 1)), int(settings().percentage(n, 2)));  // untouched
        }
    }

    // A value outside 0..100 is refused whatever the sums; the first in the
    // order of the groups is named and takes the focus.
    void percentageRange_data()
    {
        QTest::addColumn<QList<QPoint>>("boxes");  // (agents, place) of each box set
        QTest::addColumn<QStringList>("texts");    // its text, as pasted
        QTest::addColumn<QPoint>("reported");
        QTest::addColumn<QString>("typed");        // the text named; empty: stored
        // The range check runs before any sum check, and the first box named is the first out of
        // range in group order.
        QTest::newRow("2: 200 -100") << QList<QPoint>{{2, 1}, {2, 2}} << QStringList{"200", "-100"} << QPoint(2, 1) << "200";
        QTest::newRow("2: -100 200") << QList<QPoint>{{2, 1}, {2, 2}} << QStringList{"-100", "200"} << QPoint(2, 1) << "-100";
        // -1, -1 and 101 sum to 99, which the three-agent rule alone would accept, yet the range
        // check refuses -1 in box 3/1.
        QTest::newRow("3/3: 101 of sum 99") << QList<QPoint>{{3, 1}, {3, 2}, {3, 3}} << QStringList{"-1", "-1", "101"}
                                            << QPoint(3, 1) << "-1";
        // 4/4 is reported although 5/1 is also out of range, since the four-agent group is checked
        // before the five-agent group.
        QTest::newRow("4/4 before 5/1") << QList<QPoint>{{5, 1}, {4, 4}} << QStringList{"256", "255"} << QPoint(4, 4) << "255";
        // 60 + 50 in the two-agent group is a wrong sum, but the range failure in 5/5 wins.
        QTest::newRow("5/5 after a wrong sum in 2") << QList<QPoint>{{2, 1}, {5, 5}} << QStringList{"60", "120"}
                                                    << QPoint(5, 5) << "120";
        // The limits 0 and 100 themselves are accepted and stored.
        QTest::newRow("0 and 100 stored") << QList<QPoint>{{2, 1}, {2, 2}} << QStringList{"0", "100"} << QPoint() << "";
    }
    void percentageRange()
    {
        QFETCH(QList<QPoint>, boxes);
        QFETCH(QStringList, texts);
        QFETCH(QPoint, reported);
        QFETCH(QString, typed);
        // setText goes around the key filter, so signs and out-of-range digits reach the boxes as
        // a paste would.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            edit(boxName(boxes[i].x(), boxes[i].y()))->setText(texts[i]);
        click("btnSettingsSaveChanges");
        if (typed.isEmpty()) {
            QVERIFY(shown(QStringLiteral("message")).isEmpty());
            QVERIFY(!panel("pnlSettings")->isVisible());
            for (qsizetype i = 0; i < boxes.size(); ++i)
                QCOMPARE(int(settings().percentage(boxes[i].x(), boxes[i].y())), texts[i].toInt());
            return;
        }
        QCOMPARE(shown(QStringLiteral("message")),
                 QStringList{QStringLiteral("'%1' is not a percentage from 0 to 100").arg(typed)});
        // A range failure comes as a message, not through the error dialog used for text that is
        // not an integer.
        QVERIFY(shown(QStringLiteral("error")).isEmpty());
        QVERIFY(edit(boxName(reported.x(), reported.y()))->hasFocus());
        QVERIFY(panel("pnlSettings")->isVisible());
        QCOMPARE(bar(), busy());
        // Integer division gives the defaults: 100 / 2 = 50, 100 / 3 = 33, 100 / 4 = 25, 100 / 5 =
        // 20.
        for (const QPoint &box : boxes)  // the defaults 50, 33, 25, 20 untouched
            QCOMPARE(int(settings().percentage(box.x(), box.y())), 100 / box.x());
    }

    void notANumberIsRefused()
    {
        // Text that is not an integer is reported through the error dialog, the panel stays open
        // and the stored 25 is kept.
        edit(boxName(4, 2))->setText(QStringLiteral("12a"));  // as pasted through the context menu
        click("btnSettingsSaveChanges");
        QCOMPARE(shown(QStringLiteral("error")), QStringList{QStringLiteral("'12a' is not a valid integer value")});
        QVERIFY(panel("pnlSettings")->isVisible());
        QCOMPARE(settings().FourAgents_Per2, quint8(25));
    }

    void percentageKeyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits") << "0123456789" << "0123456789";
        // Only digits pass the filter: "1a-+ 2.,x" keeps its 1 and 2 and becomes "12".
        QTest::newRow("letters and signs") << "1a-+ 2.,x" << "12";
        QTest::newRow("only junk") << "abc" << "";
    }
    void percentageKeyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // The same typing is checked in every box of all four groups.
        for (int n = 2; n <= 5; ++n) {
            for (int p = 1; p <= n; ++p) {
                QLineEdit *box = edit(boxName(n, p));
                box->clear();
                QTest::keyClicks(box, typed);
                QCOMPARE(box->text(), result);
            }
        }
        QLineEdit *box = edit(boxName(2, 1));
        box->setText(QStringLiteral("45"));
        box->end(false);
        // Backspace passes the filter: "45" becomes "4".
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("4"));
    }

    void separatorKeyFilter()
    {
        QLineEdit *sep = edit(QStringLiteral("txtAgentsSeparator"));
        QCOMPARE(sep->text(), QStringLiteral("&"));
        sep->setFocus();
        sep->end(false);
        // With one character present, a typed '#' and Backspace are both refused, so the text
        // stays "&".
        QTest::keyClick(sep, '#');
        QTest::keyClick(sep, Qt::Key_Backspace);
        QCOMPARE(sep->text(), QStringLiteral("&"));
        sep->home(false);
        // Delete at the start is allowed and empties the box, and into an empty box one typed
        // character goes in; a second, '+', is then refused.
        QTest::keyClick(sep, Qt::Key_Delete);
        QCOMPARE(sep->text(), QString());
        QTest::keyClick(sep, '#');
        QCOMPARE(sep->text(), QStringLiteral("#"));
        QTest::keyClick(sep, '+');
        QCOMPARE(sep->text(), QStringLiteral("#"));
        // Two or more characters (put in otherwise): typing passes.
        sep->setText(QStringLiteral("&&"));
        sep->end(false);
        QTest::keyClick(sep, Qt::Key_Backspace);
        QCOMPARE(sep->text(), QStringLiteral("&"));
    }

    // Control characters never reach the separator, however they arrive: a
    // paste holding one is refused whole.
    void separatorRefusesControlCharacters_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // A line break followed by text shaped like an ini entry; the test later checks that this
        // entry never reaches the file.
        const QString injected = QStringLiteral("&\nTwoAgents_Per1=90");
        // "keys" pastes with Ctrl+V, "paste" calls QLineEdit::paste, and "insert" calls
        // QLineEdit::insert with the text itself.
        QTest::newRow("Ctrl+V, line break") << "keys" << injected << "";
        QTest::newRow("context menu paste, line break") << "paste" << injected << "";
        QTest::newRow("insert, CR LF") << "insert" << QStringLiteral("&\r\nx") << "";
        QTest::newRow("paste, tab") << "paste" << QStringLiteral("\t") << "";
        QTest::newRow("paste, paragraph separator") << "paste" << QStringLiteral("&\u2029") << "";
        QTest::newRow("paste, NEL") << "paste" << QStringLiteral("&\u0085") << "";
        // Plain text does get in by either paste way, even two characters ("++"), although typing
        // allows only one.
        QTest::newRow("paste, plain") << "paste" << QStringLiteral("#") << "#";
        QTest::newRow("Ctrl+V, plain") << "keys" << QStringLiteral("++") << "++";
    }
    void separatorRefusesControlCharacters()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QLineEdit *sep = edit(QStringLiteral("txtAgentsSeparator"));
        sep->clear();
        sep->setFocus();
        // The clipboard is set in every case, though the insert way passes the text directly.
        QApplication::clipboard()->setText(text);
        if (how == QLatin1String("keys"))
            QTest::keyClick(sep, Qt::Key_V, Qt::ControlModifier);
        else if (how == QLatin1String("paste"))
            sep->paste();
        else
            sep->insert(text);
        QCOMPARE(sep->text(), result);

        // After Save the stored separator must equal what the box holds; closing the window writes
        // the file, where TwoAgents_Per1 must keep only its default 50.
        click("btnSettingsSaveChanges");
        QCOMPARE(settings().AgentsSeparator, result);
        QVERIFY(w->close());
        QVERIFY(!iniFile().contains("TwoAgents_Per1=90"));
        QVERIFY(iniFile().contains("TwoAgents_Per1=50\n"));
    }

    void saveStoresEverything()
    {
        edit(QStringLiteral("txtAgentsSeparator"))->clear();
        child<QCheckBox>("chbAlwaysAskForPercentages")->setChecked(true);
        child<ColorButton>("clrbtnTotalsRow")->setColorValue(StringToColor(QStringLiteral("clBlue")));
        // A named colour is stored by its name and an unnamed one as "$" followed by eight hex
        // digits, so 0x0080FF40 becomes "$0080FF40"; a colour left alone keeps its default
        // clWhite.
        child<ColorButton>("clrbtnAgentsRow")->setColorValue(0x0080FF40);
        click("btnSettingsSaveChanges");
        QVERIFY(!panel("pnlSettings")->isVisible());
        QCOMPARE(settings().AgentsSeparator, QString());
        QVERIFY(settings().AskForPercentages);
        QCOMPARE(settings().clrTotalsRow, QStringLiteral("clBlue"));
        QCOMPARE(settings().clrAgentsRow, QStringLiteral("$0080FF40"));
        QCOMPARE(settings().clrAgentsColumn, QStringLiteral("clWhite"));

        // Nothing is written until the window closes.
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(w->close());
        const QByteArray ini = iniFile();
        QVERIFY(ini.contains("AgentsSeparator=\n"));
        QVERIFY(ini.contains("AskForPercentages=1\n"));
        QVERIFY(ini.contains("clrTotalsRow=clBlue\n"));
    }

    void unsavedEditsAreNotWritten()
    {
        // A typed but unsaved 90 is lost on close; the file gets the stored 50.
        typeInto(edit(boxName(2, 1)), QStringLiteral("90"));
        QVERIFY(w->close());
        QVERIFY(iniFile().contains("TwoAgents_Per1=50\n"));
    }

    void unreadableColourAtStart()
    {
        // The unreadable colour stops the loading with an error dialog, yet the window opens with
        // the bar idle; the shares given before it are loaded, but box 2/1 stays empty because the
        // filling stopped.
        open("[Settings]\nclrAgentsRow=pink\nTwoAgents_Per1=70\nTwoAgents_Per2=30\n");
        QCOMPARE(shown(QStringLiteral("error")), QStringList{QStringLiteral("'pink' is not a valid integer value")});
        QVERIFY(w->isVisible());
        QCOMPARE(bar(), idle());
        QCOMPARE(settings().TwoAgents_Per1, quint8(70));  // loaded before the filling stopped
        QVERIFY(edit(boxName(2, 1))->text().isEmpty());
        // The grid still paints (with the prepared fill for the unreadable colour).
        import(QStringLiteral("Ann & Bob total 10"), {true, true});
        // grab on the viewport returns a non-null pixmap only if painting the imported rows
        // succeeds.
        QVERIFY(!grid()->viewport()->grab().isNull());
        click("btnSplitSettings");
        // With box 2/1 left empty by the stopped filling, Save reports it as the last message.
        click("btnSettingsSaveChanges");
        QCOMPARE(shown(QStringLiteral("message")).last(),
                 QStringLiteral("Please enter percent value for 2 Agents Split->Agent 1!"));
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot of the
// class.
QTEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindow_settings.moc"
