// The main window: start state, command bar and overlay panels, the import
// road, Clear Grid, Save Grid, closing, files dropped on the window.

#include "MainWindowFixture.h"

#include "common/Error.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <new>
#include <stdexcept>

namespace {
// Three lines with one, two and four agents, whose totals 100, 50 and 200 add up to 350.
const QString twoAndFour = QStringLiteral("Ann & Bob total 100\nCy total 50\nAnn & Bob & Cy & Dee total 200\n");
}

// Qt Test runs `init` before and `cleanup` after each test function, so every test starts from a
// window given by `open()`.
class TestMainWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { open(); }
    void cleanup() { close(); }

    void startState()
    {
        QCOMPARE(w->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane V1.01"));
        QCOMPARE(w->size(), QSize(912, 506));
        // Before any import the bar matches `idle()`; after an import it is `ready()`, and while
        // an overlay panel is open it is `busy()`.
        QCOMPARE(bar(), idle());
        QCOMPARE(manualCaption(), QStringLiteral("Start Manual Split"));
        QCOMPARE(child<QWidget>("pnlControls")->geometry(), QRect(0, 0, 912, 41));
        // The status line under the grid takes the grid's last 20 pixels.
        QCOMPARE(grid()->geometry(), QRect(0, 41, 912, 445));
        QCOMPARE(child<QWidget>("lblUnallocated")->geometry(), QRect(0, 486, 912, 20));
        QVERIFY(grid()->hasFocus());
        for (const char *name : {"pnlSettings", "pnlImportData", "pnlAbout", "pnlTwoAgentsSplitSettings",
                                 "pnlThreeAgentsSplitSettings", "pnlFourAgentsSplitSettings",
                                 "pnlFiveAgentsSplitSettings"})
            QVERIFY2(!panel(name)->isVisible(), name);
        // No split-percentage popup for 2 to 5 agents waits for shares at start.
        QVERIFY(!pending(2) && !pending(3) && !pending(4) && !pending(5));
        // An empty grid still has 5 columns and 5 rows; `clearGrid` expects the same size back.
        QCOMPARE(model().ColCount(), 5);
        QCOMPARE(model().RowCount(), 5);
        // The settings panel was filled from the (missing) file's defaults.
        QCOMPARE(edit("txtThreeAgents_Per2")->text(), QStringLiteral("33"));
        QCOMPARE(edit("txtAgentsSeparator")->text(), QStringLiteral("&"));
    }

    // Every control of the command bar and the panels that has a fixed place:
    // caption, place, parent; buttons flat where drawn so; panels with their
    // close button and a clear marker. An unchecked caption or place is empty.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("flatOrCloseButton");  // buttons: flat; panels: close button
        const QString bar = QStringLiteral("pnlControls");
        const QString window = QStringLiteral("frmMain");
        const QString import = QStringLiteral("pnlImportData");
        const QString about = QStringLiteral("pnlAbout");
        QTest::newRow("import") << "btnImportData" << "Import Data" << QRect(8, 8, 81, 25) << bar << true;
        QTest::newRow("save") << "btnSaveGrid" << "Save Grid" << QRect(104, 8, 81, 25) << bar << true;
        QTest::newRow("clear") << "btnClearGrid" << "Clear Grid" << QRect(196, 8, 81, 25) << bar << true;
        QTest::newRow("manual") << "btnStartManualSplit" << "Start Manual Split" << QRect(292, 8, 97, 25) << bar << true;
        QTest::newRow("global") << "btnGlobalSplit" << "Global Split" << QRect(400, 8, 81, 25) << bar << true;
        QTest::newRow("settings") << "btnSplitSettings" << "Split Settings" << QRect(488, 8, 81, 25) << bar << true;
        QTest::newRow("about") << "btnAbout" << "About" << QRect(584, 8, 81, 25) << bar << true;
        QTest::newRow("exit") << "btnExit" << "Exit" << QRect(676, 8, 81, 25) << bar << true;
        // The settings panel grows by the strip of its exact-shares check box.
        QTest::newRow("settings panel") << "pnlSettings" << "Settings" << QRect(294, 13, 324, 492) << window << true;
        // An empty caption skips the text check, so only the box's place inside the settings panel
        // is tested.
        QTest::newRow("exact shares") << "chbExactShares" << "" << QRect(16, 471, 289, 17) << "pnlSettings" << false;
        QTest::newRow("status line") << "lblUnallocated" << "0 lines \u00B7 0 agents \u00B7 every line adds up"
                                     << QRect(0, 486, 912, 20) << window << false;
        QTest::newRow("import panel") << "pnlImportData" << "Import Data" << QRect(261, 35, 391, 437) << window << true;
        // The popup panels are built without a close button, hence false.
        QTest::newRow("two") << "pnlTwoAgentsSplitSettings" << "Two Agents Split Pecentages" << QRect(342, 187, 229, 131) << window << false;
        QTest::newRow("three") << "pnlThreeAgentsSplitSettings" << "Three Agents Split Pecentages" << QRect(337, 175, 237, 155) << window << false;
        QTest::newRow("four") << "pnlFourAgentsSplitSettings" << "Four Agents Split Pecentages" << QRect(336, 165, 239, 175) << window << false;
        QTest::newRow("five") << "pnlFiveAgentsSplitSettings" << "Five Agents Split Pecentages" << QRect(336, 154, 239, 199) << window << false;
        QTest::newRow("about panel") << "pnlAbout" << "About" << QRect(242, 46, 429, 415) << window << false;
        // A null `QRect` makes `layout()` skip the geometry check.
        QTest::newRow("import label") << "Label33" << "Paste the data in the textbox below or" << QRect() << import << false;
        QTest::newRow("from file") << "btnImportDataFromFile" << "Import data from file" << QRect(205, 32, 120, 21) << import << true;
        QTest::newRow("editor") << "Textbox" << "" << QRect(8, 64, 365, 329) << import << false;
        QTest::newRow("from textbox") << "btnImportDataFromTextbox" << "Import data from the textbox" << QRect(120, 396, 145, 25) << import << true;
        QTest::newRow("picture") << "Image1" << "" << QRect(4, 28, 417, 353) << about << false;
        QTest::newRow("about OK") << "btnAbouOK" << "OK" << QRect(1, 383, 421, 25) << about << true;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(QString, parent);
        QFETCH(bool, flatOrCloseButton);
        QWidget *widget = child(name.toLatin1().constData());
        // Rows that give `QRect()` are null here, so their place goes unchecked.
        if (!geometry.isNull())
            QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        // Panels are tested first: for them the bool means a close button, for buttons it means
        // flat, and labels are compared only when a caption is given. Every panel's marker starts
        // at 0.
        if (auto *p = qobject_cast<CaptionPanel *>(widget)) {
            QCOMPARE(p->caption(), caption);
            QCOMPARE(p->closeButton() != nullptr, flatOrCloseButton);
            QCOMPARE(p->tag(), 0);
        } else if (auto *b = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(b->text(), caption);
            QCOMPARE(b->isFlat(), flatOrCloseButton);
        } else if (auto *l = qobject_cast<QLabel *>(widget); l && !caption.isEmpty()) {
            QCOMPARE(l->text(), caption);
        }
    }

    void commandBarOrderAndBevels()
    {
        // `i + 1 < 8` walks the seven neighbouring pairs of the eight bar buttons, so Tab moves
        // left to right across the bar.
        for (int i = 0; i + 1 < 8; ++i)
            QCOMPARE(button(barButtons()[i])->nextInFocusChain(), button(barButtons()[i + 1]));
        const QList<QPair<const char *, QPoint>> bevels{{"Bevel1", {96, 4}}, {"Bevel2", {284, 3}}, {"Bevel3", {576, 3}}};
        for (const auto &b : bevels) {
            auto *frame = child<QFrame>(b.first);
            QCOMPARE(frame->frameShape(), QFrame::VLine);
            QCOMPARE(frame->frameShadow(), QFrame::Sunken);
            // Each bevel sits between two button groups, for example Bevel1 at x 96 between Import
            // (8 to 89) and Save (104).
            QCOMPARE(frame->geometry(), QRect(b.second, QSize(9, 34)));
        }
    }

    void importEditorIsFixedWidth()
    {
        const QFontMetrics metrics(textbox()->font());
        // Equal widths for four narrow and four wide letters show that the editor font is
        // monospaced.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
    }

    // The whole import road with each answer to the two questions.
    void importRoad_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("annBobRow");   // shares of row 1, "Ann|Bob"
        QTest::addColumn<QString>("barAfter");
        QTest::addColumn<int>("popupShown");
        const QString q1 = QStringLiteral("Auto calculate the splits?");
        const QString q2 = QStringLiteral("Use default split percentages?");
        // A "no" to the first question asks nothing more and leaves the split cells empty.
        QTest::newRow("no") << QList<bool>{false} << QStringList{q1} << "|" << ready() << 0;
        // "Yes" twice fills Ann and Bob with 50 each from the default two-agent shares.
        QTest::newRow("yes yes") << QList<bool>{true, true} << QStringList{q1, q2} << "50|50" << ready() << 0;
        // "Yes" then "no" leaves the cells empty and opens the two-agent popup, value 2, for
        // typing shares; the bar stays `busy()`.
        QTest::newRow("yes no") << QList<bool>{true, false} << QStringList{q1, q2} << "|" << busy() << 2;
    }
    void importRoad()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QString, annBobRow);
        QFETCH(QString, barAfter);
        QFETCH(int, popupShown);

        click("btnImportData");
        QVERIFY(panel("pnlImportData")->isVisible());
        QCOMPARE(bar(), busy());
        QVERIFY(textbox()->hasFocus());
        // Opening the import panel sets its marker to 1.
        QCOMPARE(panel("pnlImportData")->tag(), 1);

        textbox()->setPlainText(twoAndFour);
        // The answers are queued before the click so the questions get them in order.
        Dialogs::setNextAnswers(answers);
        click("btnImportDataFromTextbox");

        QVERIFY(!panel("pnlImportData")->isVisible());
        QCOMPARE(shown(QStringLiteral("ask")), questions);
        QCOMPARE(bar(), barAfter);
        QCOMPARE(model().ColCount(), 6);
        QCOMPARE(model().RowCount(), 6);
        QCOMPARE(cell(2, 0), QStringLiteral("Ann"));
        QCOMPARE(cell(5, 4), QStringLiteral("Dee"));
        QCOMPARE(cell(4, 2), QStringLiteral("50"));  // one-agent line
        QCOMPARE(cell(2, 1) + '|' + cell(3, 1), annBobRow);
        // Column 1 of the totals row sums the line totals: 100 + 50 + 200 = 350.
        QCOMPARE(cell(1, totalsRow()), QStringLiteral("350"));
        // Only the popup for `popupShown` agents is visible; 0 means none.
        for (int n = 2; n <= 5; ++n)
            QCOMPARE(popup(n)->isVisible(), n == popupShown);
        if (popupShown) {
            // The first entry box of the shown popup takes the focus.
            QVERIFY(popupBox(popupShown, 1)->hasFocus());
            // The two-agent and four-agent lines both await shares; the data has no line with
            // three or five agents.
            QVERIFY(pending(2) && pending(4));
            QVERIFY(!pending(3) && !pending(5));
        }
        // The marker outlives the import.
        QCOMPARE(panel("pnlImportData")->tag(), 1);
    }

    void importPanelOpensEmpty()
    {
        import(twoAndFour, {false});
        // Reopening the panel after an import gives an empty editor, not the last text.
        click("btnImportData");
        QVERIFY(textbox()->toPlainText().isEmpty());
        QVERIFY(textbox()->hasFocus());
    }

    void importLeavesManualModeAsItWas()
    {
        import(twoAndFour, {false});
        click("btnStartManualSplit");
        QCOMPARE(manualCaption(), QStringLiteral("Stop Manual Split"));
        import(twoAndFour, {false});
        QCOMPARE(manualCaption(), QStringLiteral("Stop Manual Split"));
        QCOMPARE(bar(), ready());
    }

    void importAllSingleOrLongLines()
    {
        import(QStringLiteral("Ann total 5\nA & B & C & D & E & F total 60"), {true, false});
        // A one-agent line and a six-agent line need no popup for 2 to 5 agents, so even after
        // "yes, no" the bar ends `ready()`.
        for (int n = 2; n <= 5; ++n)
            QVERIFY(!popup(n)->isVisible());
        QCOMPARE(bar(), ready());
    }

    void failedImportKeepsTextAndSelectsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");   // a prefix
        QTest::addColumn<QString>("selected");
        QTest::newRow("bad amount") << QStringLiteral("Ann & Bob total 10\n\nCy total abc\nDee total 4")
                                    << QStringLiteral("Line 3:") << QStringLiteral("Cy total abc");
        // A one-character string holding U+0000 keeps the zero through the concatenations below.
        const QString zero(QChar(0));
        QTest::newRow("zero character") << "Ann & Bob total 10\nBo" + zero + "b total 4\nCy total 1"
                                        << QStringLiteral("Line 2: the line holds a zero byte")
                                        << "Bo" + zero + "b total 4";
        QTest::newRow("zero character, last line")
            << "\uFEFFAnn & Bob total 10\n\nCy total 1" + zero
            << QStringLiteral("Line 3: the line holds a zero byte") << "Cy total 1" + zero;
    }
    void failedImportKeepsTextAndSelectsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        import(twoAndFour, {true, true});
        Dialogs::log().clear();
        const QString before = cell(2, 1);
        click("btnImportData");
        textbox()->setPlainText(text);
        Dialogs::setNextAnswers({true, true});
        click("btnImportDataFromTextbox");

        const QStringList errors = shown(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(message), qPrintable(errors.first()));
        // A failed parse asks neither question.
        QVERIFY(shown(QStringLiteral("ask")).isEmpty());
        QVERIFY(panel("pnlImportData")->isVisible());
        QCOMPARE(bar(), busy());
        QCOMPARE(textbox()->toPlainText(), text);
        // The offending line is selected in the editor, with the text left as typed.
        QCOMPARE(textbox()->textCursor().selectedText(), selected);
        QCOMPARE(cell(2, 1), before);  // the earlier grid stands

        // Corrected and imported again.
        textbox()->setPlainText(QStringLiteral("Ann & Bob total 10"));
        Dialogs::setNextAnswers({true, true});
        click("btnImportDataFromTextbox");
        // 5 is half of 10 under the default two-agent shares.
        QCOMPARE(cell(2, 1), QStringLiteral("5"));
        QCOMPARE(bar(), ready());
    }

    void importFromFile()
    {
        const QString path = dir->filePath(QStringLiteral("data.txt"));
        QVERIFY(writeFile(path, "Ann\t&\tBob\ttotal\t100\r\nCy total 7\r\n"));
        click("btnImportData");
        Dialogs::setNextFileNames({path});
        Dialogs::setNextAnswers({true, true});
        click("btnImportDataFromFile");
        // Exactly one open dialog was shown, and it took the queued path.
        QCOMPARE(shown(QStringLiteral("open")).size(), 1);
        // Tabs became blanks: the names and the amount read as with spaces.
        QCOMPARE(cell(0, 1), QStringLiteral("Ann & Bob"));
        QCOMPARE(cell(1, 1), QStringLiteral("100"));
        // 50 is half of 100 under the default two-agent shares.
        QCOMPARE(cell(2, 1), QStringLiteral("50"));
        // Cy's one-agent line keeps all 7.
        QCOMPARE(cell(4, 2), QStringLiteral("7"));
        QCOMPARE(bar(), ready());
    }

    void importFromFileCancelledImportsNothing()
    {
        click("btnImportData");
        textbox()->setPlainText(twoAndFour);
        // An empty file name makes the open dialog count as cancelled.
        Dialogs::setNextFileNames({QString()});
        Dialogs::setNextAnswers({false});
        click("btnImportDataFromFile");
        // A cancelled dialog changes nothing: no import, the text stays.
        QVERIFY(shown(QStringLiteral("ask")).isEmpty());
        // This is still the empty 5 by 5 grid from the start.
        QCOMPARE(model().RowCount(), 5);
        QCOMPARE(textbox()->toPlainText(), twoAndFour);
        QVERIFY(panel("pnlImportData")->isVisible());
    }

    void importFromMissingFile()
    {
        click("btnImportData");
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("missing.txt"))});
        click("btnImportDataFromFile");
        const QStringList errors = shown(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        // The open failure reaches the error box; the panel stays open with its empty editor, no
        // question is asked and the bar stays `busy()`.
        QVERIFY(errors.first().startsWith(QStringLiteral("Cannot open file")));
        QVERIFY(panel("pnlImportData")->isVisible());
        QVERIFY(textbox()->toPlainText().isEmpty());
        QVERIFY(shown(QStringLiteral("ask")).isEmpty());
        QCOMPARE(bar(), busy());
    }

    void pastedTabsBecomeSpaces()
    {
        click("btnImportData");
        // The clipboard takes ownership of the mime data, so it is created with `new` and not
        // deleted here.
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("Ann\t&\tBob total 4\r\nCy total 2"));
        QApplication::clipboard()->setMimeData(mime);
        textbox()->paste();
        // Pasted tabs become two spaces each, and the CR LF comes back as a single LF.
        QCOMPARE(textbox()->toPlainText(), QStringLiteral("Ann  &  Bob total 4\nCy total 2"));
        // A typed Tab inserts two spaces as well, rather than moving the focus.
        QTest::keyClick(textbox(), Qt::Key_Tab);
        QVERIFY(textbox()->toPlainText().endsWith(QStringLiteral("2  ")));
    }

    // A file dropped on the window or the editor, or handed over directly,
    // opens the import panel (when the command bar allows) with its text.
    void droppedFile_data()
    {
        QTest::addColumn<QString>("route");   // "load", "window", "editor"
        QTest::addColumn<bool>("aboutOpen");  // the About panel holds the command bar
        QTest::newRow("handed over") << "load" << false;
        QTest::newRow("dropped on the window") << "window" << false;
        QTest::newRow("dropped on the editor") << "editor" << false;
        QTest::newRow("handed over, About open") << "load" << true;
        QTest::newRow("dropped on the window, About open") << "window" << true;
    }
    void droppedFile()
    {
        QFETCH(QString, route);
        QFETCH(bool, aboutOpen);
        const QString path = dir->filePath(QStringLiteral("drop.txt"));
        QVERIFY(writeFile(path, "Ann\t& Bob total 8\n"));
        if (aboutOpen)
            click("btnAbout");
        QMimeData data;
        // The drag carries a local-file URL; the window reads the file's contents from it.
        data.setUrls({QUrl::fromLocalFile(path)});

        bool accepted = false;
        if (route == QLatin1String("load")) {
            accepted = w->loadDroppedFile(path);
        } else {
            QWidget *target = w.get();
            const QPoint at(500, 300);
            if (route == QLatin1String("editor")) {
                click("btnImportData");
                textbox()->setPlainText(QStringLiteral("old"));
                target = textbox()->viewport();
            }
            // The drop follows only an accepted enter, as in a real drag; a refused enter ends the
            // route with no drop.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            accepted = enter.isAccepted();
            if (accepted) {
                QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(target, &move);
                QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(target, &drop);
            }
        }
        // With About open both routes refuse: nothing is accepted and the import panel stays
        // hidden.
        QCOMPARE(accepted, !aboutOpen);
        QCOMPARE(panel("pnlImportData")->isVisible(), !aboutOpen);
        if (aboutOpen)
            return;
        // The file's text, not its name, tabs as blanks.
        QCOMPARE(textbox()->toPlainText(), QStringLiteral("Ann  & Bob total 8\n"));
        QCOMPARE(panel("pnlImportData")->tag(), 1);
        QCOMPARE(bar(), busy());
        Dialogs::setNextAnswers({true, true});
        click("btnImportDataFromTextbox");
        // 4 is half of 8, read from the dropped file's text.
        QCOMPARE(cell(3, 1), QStringLiteral("4"));
    }

    // Overlay-panel rule and its markers, on the About panel: opened before
    // any import it is marked and its closing disables the split commands
    // again; it leaves manual split mode as it is.
    void aboutMarker_data()
    {
        QTest::addColumn<bool>("imported");     // imported, manual split mode on
        QTest::addColumn<bool>("staleMarker");  // marker already set before opening
        QTest::addColumn<int>("tagWhileOpen");
        QTest::addColumn<QString>("barAfter");
        QTest::addColumn<QString>("captionAfter");
        QTest::newRow("at start") << false << false << 1 << idle() << "Start Manual Split";
        QTest::newRow("after import") << true << false << 0 << ready() << "Stop Manual Split";
        // A marker set before opening makes closing drop the bar to `idle()` even after an import,
        // yet the manual-split caption stays.
        QTest::newRow("stale marker keeps the caption") << true << true << 1 << idle() << "Stop Manual Split";
    }
    void aboutMarker()
    {
        QFETCH(bool, imported);
        QFETCH(bool, staleMarker);
        QFETCH(int, tagWhileOpen);
        QFETCH(QString, barAfter);
        QFETCH(QString, captionAfter);
        if (imported) {
            // About is opened and closed once before the import, so its marker is back to 0 when
            // the import happens.
            click("btnAbout");
            click("btnAbouOK");
            import(twoAndFour, {true, true});
            click("btnStartManualSplit");
        }
        if (staleMarker)
            panel("pnlAbout")->setTag(1);
        click("btnAbout");
        QVERIFY(panel("pnlAbout")->isVisible());
        QCOMPARE(bar(), busy());
        // The marker is 1 when nothing was imported yet or a stale marker stood, and 0 after an
        // import.
        QCOMPARE(panel("pnlAbout")->tag(), tagWhileOpen);
        click("btnAbouOK");
        QVERIFY(!panel("pnlAbout")->isVisible());
        QCOMPARE(bar(), barAfter);
        QCOMPARE(manualCaption(), captionAfter);
        // Closing the panel always resets its marker to 0.
        QCOMPARE(panel("pnlAbout")->tag(), 0);
    }

    void importPanelClosedAfterImport()
    {
        import(twoAndFour, {true, true});
        click("btnStartManualSplit");
        QCOMPARE(bar(), ready());
        click("btnImportData");
        QCOMPARE(panel("pnlImportData")->tag(), 1);  // kept from the first opening
        textbox()->setPlainText(QStringLiteral("kept"));
        // Closing with the marker still 1 disables the split commands and ends manual split mode,
        // but keeps the typed text and the grid.
        QTest::mouseClick(panel("pnlImportData")->closeButton(), Qt::LeftButton);
        QVERIFY(!panel("pnlImportData")->isVisible());
        QCOMPARE(bar(), idle());
        QCOMPARE(manualCaption(), QStringLiteral("Start Manual Split"));
        QCOMPARE(panel("pnlImportData")->tag(), 0);
        QCOMPARE(textbox()->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(cell(2, 1), QStringLiteral("50"));  // the data stays
    }

    void clearGrid()
    {
        click("btnClearGrid");
        // Clear Grid on an empty grid leaves the bar `idle()`.
        QCOMPARE(bar(), idle());
        import(twoAndFour, {true, true});
        click("btnStartManualSplit");
        textbox()->setPlainText(QStringLiteral("untouched"));
        // Clearing also ends manual split mode and empties the engine's lists, while the import
        // editor's text stays.
        click("btnClearGrid");
        QCOMPARE(bar(), idle());
        QCOMPARE(manualCaption(), QStringLiteral("Start Manual Split"));
        QCOMPARE(model().ColCount(), 5);
        QCOMPARE(model().RowCount(), 5);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                QVERIFY(cell(c, r).isEmpty());
        // The engine is emptied as well as the view: agent lists, agents and totals.
        QVERIFY(controller().engine().AgentLists().isEmpty());
        QVERIFY(controller().engine().Agents().isEmpty());
        QVERIFY(controller().engine().Totals().isEmpty());
        QCOMPARE(textbox()->toPlainText(), QStringLiteral("untouched"));
    }

    // Save Grid: the extension rule and the file.
    void saveGrid_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare") << "report" << "report.xls";
        QTest::newRow("xls") << "report.xls" << "report.xls";
        // Only a lower-case ".xls" ending is kept as is; any other ending, even "XLS", gets ".xls"
        // appended.
        QTest::newRow("upper") << "report.XLS" << "report.XLS.xls";
        QTest::newRow("other") << "my.data" << "my.data.xls";
        // A trailing dot counts as an ending too, so the name gets two dots.
        QTest::newRow("dot") << "report." << "report..xls";
        // Only the file name's ending counts, not a dot in the folder's name.
        QTest::newRow("dotted folder") << "a.b/report" << "a.b/report.xls";
    }
    void saveGrid()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // The a.b folder must exist for the last row to be written.
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("a.b")));
        import(twoAndFour, {true, true});
        Dialogs::setNextFileNames({dir->filePath(chosen)});
        click("btnSaveGrid");
        const QByteArray bytes = readFile(dir->filePath(written));
        QVERIFY2(!bytes.isEmpty(), qPrintable(written));
        // The fixed leading and trailing bytes, plus the "Grand Total" text, check that a whole
        // grid file was written.
        QCOMPARE(bytes.left(12), QByteArray::fromHex("090808000000100000000000"));
        QVERIFY(bytes.endsWith(QByteArray::fromHex("0a000000")));
        QVERIFY(bytes.contains("Grand Total"));
        // When a suffix was added, no file carries the chosen name itself.
        if (written != chosen)
            QVERIFY(!QFile::exists(dir->filePath(chosen)));
        QCOMPARE(bar(), ready());
    }

    void saveGridRemembersExtendedName()
    {
        QCOMPARE(controller().saveGridName(), QString());
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("report"))});
        click("btnSaveGrid");
        // The remembered name is the one actually written, with ".xls" added.
        QCOMPARE(controller().saveGridName(), dir->filePath(QStringLiteral("report.xls")));
        Dialogs::setNextFileNames({QString()});
        click("btnSaveGrid");
        // A cancelled save keeps the earlier name.
        QCOMPARE(controller().saveGridName(), dir->filePath(QStringLiteral("report.xls")));
    }

    void saveGridCancelledWritesNothing()
    {
        Dialogs::setNextFileNames({QString()});
        click("btnSaveGrid");
        QCOMPARE(shown(QStringLiteral("save")).size(), 1);
        // A cancelled dialog leaves the folder without any file.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    }

    void saveGridFailureIsShown()
    {
        // The folders in the path do not exist, so the file cannot be created.
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("no/such/folder/out"))});
        click("btnSaveGrid");
        const QStringList errors = shown(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Cannot create file")), qPrintable(errors.first()));
        // The bar stays `idle()` because nothing was imported before the save.
        QCOMPARE(bar(), idle());
    }

    // Closing writes the settings file, by Exit and by the close button alike.
    void closeWritesSettings()
    {
        // No settings file exists before the first close.
        QVERIFY(!QFile::exists(iniPath()));
        click("btnExit");
        QVERIFY(!w->isVisible());
        QSettings ini(iniPath(), QSettings::IniFormat);
        // Default values are written even when no setting was changed.
        QCOMPARE(ini.value(QStringLiteral("Settings/TwoAgents_Per1")).toString(), QStringLiteral("50"));
        QCOMPARE(ini.value(QStringLiteral("Settings/clrTotalsRow")).toString(), QStringLiteral("clGreen"));
        QVERIFY(shown(QStringLiteral("writeFailed")).isEmpty());
    }

    void closeButtonWritesSettingsOnce()
    {
        click("btnSplitSettings");
        typeInto(edit(QStringLiteral("txtAgentsSeparator")), QStringLiteral("+"));
        click("btnSettingsSaveChanges");
        QVERIFY(w->close());
        // A saved change to the separator reaches the file at close.
        QVERIFY(iniFile().contains("AgentsSeparator=+"));
        QFile::remove(iniPath());
        // The window is closed; a second close does not write again.
        w->close();
        QVERIFY(!QFile::exists(iniPath()));
    }

    void closeWhenSettingsCannotBeWritten()
    {
        // A folder stands where the settings file should be written.
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("quorvane.ini")));
        // Stay keeps the window open after the failed write.
        Dialogs::setNextWriteFailure({Dialogs::WriteFailure::Stay});
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QStringList failures = shown(QStringLiteral("writeFailed"));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().startsWith(QStringLiteral("Unable to write to")), qPrintable(failures.first()));

        // Retry fails again; closing without saving ends it.
        Dialogs::setNextWriteFailure({Dialogs::WriteFailure::Retry, Dialogs::WriteFailure::Discard});
        QVERIFY(w->close());
        // Three failures in all: the first close, then Retry failing again, then the failure
        // answered with Discard.
        QCOMPARE(shown(QStringLiteral("writeFailed")).size(), 3);
        QVERIFY(!w->isVisible());
        // Nothing replaced the folder that blocks the settings file.
        QVERIFY(QFileInfo(iniPath()).isDir());
    }

    // No exception leaves a handler: it is shown in the error box and the
    // grid, the command bar and the window stay as they were.
    void guardedHandlerFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // `kind` chooses what the handler throws; `text` is the message the error box must show.
        QTest::newRow("out of memory") << 0 << "Out of memory";
        QTest::newRow("core error") << 1 << "'x' is not a valid floating point value";
        QTest::newRow("standard exception") << 2 << "vector::_M_range_check";
        QTest::newRow("anything else") << 3 << "Unknown error";
    }
    void guardedHandlerFailure()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        import(twoAndFour, {true, true});
        Dialogs::log().clear();
        const QString before = cell(2, 1) + cell(1, totalsRow());
        bool ranOn = false;
        // `RunGuarded` catches whatever the lambda throws and shows it, returning false instead of
        // letting it escape.
        const bool done = RunGuarded(w.get(), [&] {
            switch (kind) {
            case 0: throw std::bad_alloc();
            case 1: throw QvError(QStringLiteral("'x' is not a valid floating point value"));
            case 2: throw std::out_of_range("vector::_M_range_check");
            // An int is of no exception class, so it is reported as "Unknown error".
            default: throw 42;
            }
            // This is reached only if no throw happens; `ranOn` shows the handler stopped at the
            // throw.
            ranOn = true;
        });
        QVERIFY(!done);
        QVERIFY(!ranOn);
        QCOMPARE(shown(QStringLiteral("error")), QStringList{text});
        // Split cell and totals cell are compared as one joined string.
        QCOMPARE(cell(2, 1) + cell(1, totalsRow()), before);
        QCOMPARE(bar(), ready());
        QVERIFY(w->isVisible());
        // The window goes on working.
        click("btnClearGrid");
        QCOMPARE(bar(), idle());
    }

    void gridPaintsSplitCellsRed()
    {
        import(QStringLiteral("Ann & Bob total 100\nCy total 5"), {false});
        // The window returns to its start size of 912 by 506 before the viewport is grabbed.
        w->resize(912, 506);
        const QImage image = grid()->viewport()->grab().toImage();
        // A point of the fill away from any text.
        auto centre = [&](int c, int r) { return image.pixelColor(grid()->cellRect(c, r).topLeft() + QPoint(3, 3)); };
        QCOMPARE(centre(2, 1), QColor(255, 0, 0));            // empty split cell
        QCOMPARE(centre(4, model().RowCount() - 1).green(), 128);  // Grand Total row, clGreen
        QCOMPARE(centre(4, 1), grid()->palette().color(QPalette::Base));  // Cy is not on row 1
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
