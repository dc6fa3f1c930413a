// The main window as people use it: a cancelled file dialog loses nothing,
// the file road imports without filling the editor, no amount is shown cut,
// a long agent list leaves room for the grid, the percentage popups take
// what is typed, the "Confirm" questions stand in the middle of the screen.

#include "MainWindowFixture.h"
#include "TestFiles.h"

#include "ui/Dialogs.h"
#include "ui/FlatButton.h"
#include "ui/GridPainting.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QToolTip>

namespace {
// Rows: 1 "Ann & Bob" 2409.4, 2 "Cy" 3305.82, 3 "Ann & Bob & Cy" 9999.99.
// Columns: 2 Ann, 3 Bob, 4 Cy. The shares and Grand Totals are wider than
// the names the columns were fitted to at the import.
const QString wideShares = QStringLiteral("Ann & Bob total 2409.4\nCy total 3305.82\nAnn & Bob & Cy total 99999.99\n");

// Joins "Agent1" to "AgentN" with " & "; for example, 3 gives "Agent1 & Agent2 & Agent3".
QString longList(int agents)
{
    QStringList names;
    for (int i = 1; i <= agents; ++i)
        names << QStringLiteral("Agent%1").arg(i);
    return names.join(QStringLiteral(" & "));
}
} // namespace

// Every test function and data row starts with a freshly opened window and closes it afterwards.
// The helpers read the grid model, the painted grid and its tooltips.
class TestWindowUse : public QObject, public MainWindowFixture
{
    Q_OBJECT

    int textWidth(const QString &text) const { return grid()->textMeasure().textWidth(text); }

    // Cells whose text does not fit their column ("col,row: text").
    QStringList cutCells() const
    {
        QStringList cut;
        for (int r = 0; r < model().RowCount(); ++r) {
            for (int c = 0; c < model().ColCount(); ++c) {
                const QString &t = cell(c, r);
                // A cell counts as cut when its measured text is wider than the column less 2
                // pixels; in a 60-pixel column, texts up to 58 pixels pass. Empty cells are
                // skipped.
                if (!t.isEmpty() && textWidth(t) > model().colWidth(c) - 2)
                    cut << QStringLiteral("%1,%2: %3").arg(c).arg(r).arg(t);
            }
        }
        return cut;
    }

    QString gridText() const
    {
        // Cells are joined by '|' and rows by newlines, so two snapshots are equal only if every
        // cell is unchanged.
        QStringList rows;
        for (int r = 0; r < model().RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model().ColCount(); ++c)
                cells << cell(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }

    // Drags the right border of column col in the header row by dx.
    void dragBorder(int col, int dx) const
    {
        // right() + 1 is the first pixel past the header cell, where the border sits, at the
        // cell's vertical centre. A dx of -8 makes the column 8 pixels narrower, as draggedWidth
        // checks.
        const QRect r = grid()->cellRect(col, 0);
        const QPoint from(r.right() + 1, r.center().y());
        const QPoint to = from + QPoint(dx, 0);
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid()->viewport(), to);
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, to);
    }

    QString toolTipOf(int col, int row) const { return grid()->toolTipAt(grid()->cellRect(col, row).center()); }

private Q_SLOTS:
    // init and cleanup wrap each data row, so no row sees the grid, popups or status bar left by
    // another.
    void init() { open(); }
    void cleanup() { close(); }

    // -- The file dialog ------------------------------------------------------

    void cancelledFileDialogChangesNothing_data()
    {
        QTest::addColumn<bool>("imported");  // a split grid is on screen before
        QTest::newRow("empty grid") << false;
        QTest::newRow("split grid") << true;
    }

    void cancelledFileDialogChangesNothing()
    {
        QFETCH(bool, imported);
        // With a split grid already on screen the status bar must read ready() rather than idle().
        // This is recorded before the dialog is used.
        if (imported)
            import(wideShares, {true, true});
        const QString before = gridText();
        const QString bar0 = imported ? ready() : idle();
        QCOMPARE(bar(), bar0);

        click("btnImportData");
        QTest::keyClicks(textbox(), QStringLiteral("Dee & Eve total 10"));
        Dialogs::reset();
        // Dialogs::reset clears what was recorded, so shown() reports only what follows. The next
        // file dialog then returns an empty name, as a cancelled dialog would.
        Dialogs::setNextFileNames({QString()});
        click("btnImportDataFromFile");

        // After the cancel there is exactly one open dialog and no question or error. The typed
        // text, the grid and the open panel stay as they were, and the bar shows busy() while the
        // panel is open.
        QCOMPARE(shown(QStringLiteral("open")), QStringList{QStringLiteral("Open file with data")});
        QVERIFY(shown(QStringLiteral("ask")).isEmpty());
        QVERIFY(shown(QStringLiteral("error")).isEmpty());
        QCOMPARE(textbox()->toPlainText(), QStringLiteral("Dee & Eve total 10"));
        QCOMPARE(gridText(), before);
        QVERIFY(panel("pnlImportData")->isVisible());
        QCOMPARE(bar(), busy());

        // The typed text can still be imported.
        Dialogs::setNextAnswers({false});
        // The typed line can still be imported: with one No queued, row 1 starts with "Dee & Eve".
        click("btnImportDataFromTextbox");
        QCOMPARE(cell(0, 1), QStringLiteral("Dee & Eve"));
    }

    void fileRoad_data()
    {
        // Each row gives the file's bytes, the line number the error must name (0 when the file is
        // accepted) and the editor's text afterwards.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("refusedLine");   // 0: accepted
        QTest::addColumn<QString>("editor");    // the editor afterwards
        QTest::newRow("accepted: the editor stays as it was") << QByteArray("Ann & Bob total 100\r\nCy\ttotal 7\r\n") << 0
                                                             << QStringLiteral("typed");
        QTest::newRow("refused line 3: the file goes into the editor")
            << QByteArray("Ann & Bob total 100\n\nCy\ttotal seven\nDee total 1\n") << 3
            << QStringLiteral("Ann & Bob total 100\n\nCy  total seven\nDee total 1\n");
        QTest::newRow("refused line 1 of CR LF lines") << QByteArray("Ann total\r\nBob total 2\r\n") << 1
                                                       << QStringLiteral("Ann total\nBob total 2\n");
        // The explicit length 32 keeps the zero byte and the bytes after it in the QByteArray. The
        // editor then holds a QChar(0) at that place.
        QTest::newRow("refused line 2: a zero byte") << QByteArray("Ann & Bob total 100\nCy\0 total 7\n", 32) << 2
                                                     << QStringLiteral("Ann & Bob total 100\nCy") + QChar(0)
                                                            + QStringLiteral(" total 7\n");
        // The explicit length 66 keeps every byte of the content, zero bytes included. The file is
        // accepted, so the editor keeps "typed".
        QTest::newRow("accepted: UTF-16 without BOM")
            << QByteArray("A\0n\0n\0 \0&\0 \0B\0o\0b\0 \0t\0o\0t\0a\0l\0 \0" "1\0" "0\0" "0\0\r\0\n\0"
                          "C\0y\0\t\0t\0o\0t\0a\0l\0 \0" "7\0\r\0\n\0", 66)
            << 0 << QStringLiteral("typed");
    }

    void fileRoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, refusedLine);
        QFETCH(QString, editor);
        // The file is written and the grid filled before the panel opens, so a refused file can be
        // checked against the earlier grid.
        const QString path = dir->filePath(QStringLiteral("data.txt"));
        QVERIFY(writeFile(path, content));
        import(wideShares, {true, true});
        const QString before = gridText();

        click("btnImportData");
        QTest::keyClicks(textbox(), QStringLiteral("typed"));
        Dialogs::reset();
        Dialogs::setNextFileNames({path});
        // Two Yes answers are queued for the questions an accepted file brings; for a refused file
        // no question may be asked at all.
        Dialogs::setNextAnswers({true, true});
        click("btnImportDataFromFile");

        // Accepted: the file's rows replace the grid. 100 shared by Ann and Bob puts 50 in column
        // 3, and Cy alone keeps 7 in column 4. The panel closes and the bar is ready.
        if (refusedLine == 0) {
            QVERIFY(shown(QStringLiteral("error")).isEmpty());
            QCOMPARE(cell(0, 1), QStringLiteral("Ann & Bob"));
            QCOMPARE(cell(3, 1), QStringLiteral("50"));
            QCOMPARE(cell(4, 2), QStringLiteral("7"));
            QVERIFY(!panel("pnlImportData")->isVisible());
            QCOMPARE(bar(), ready());
            // Opened again, the panel shows an empty editor as always.
            click("btnImportData");
            QVERIFY(textbox()->toPlainText().isEmpty());
            return;
        }
        const QStringList errors = shown(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        // Exactly one error, starting with "Line N:". No question is asked, the grid keeps its
        // earlier content and the panel stays open and busy.
        QVERIFY2(errors.first().startsWith(QStringLiteral("Line %1:").arg(refusedLine)), qPrintable(errors.first()));
        QVERIFY(shown(QStringLiteral("ask")).isEmpty());
        QCOMPARE(gridText(), before);
        QVERIFY(panel("pnlImportData")->isVisible());
        QCOMPARE(textbox()->toPlainText(), editor);
        // The refused line is selected in the editor. blockNumber is zero-based, hence + 1, and
        // the selection equals that line; refusedLine 3 selects "Cy  total seven".
        const QTextCursor cursor = textbox()->textCursor();
        QCOMPARE(cursor.blockNumber() + 1, refusedLine);
        QCOMPARE(cursor.selectedText(), editor.split(QLatin1Char('\n')).at(refusedLine - 1));
        QCOMPARE(bar(), busy());
    }

    // -- Fitted columns -------------------------------------------------------

    void noAmountShownCut_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("import answered Yes, Yes") << QStringLiteral("import");
        QTest::newRow("Global Split with the stored percentages") << QStringLiteral("global");
        QTest::newRow("Global Split with typed percentages") << QStringLiteral("typed");
        QTest::newRow("manual split of row 3") << QStringLiteral("manual");
    }

    void noAmountShownCut()
    {
        QFETCH(QString, road);
        // The import road splits while importing with Yes, Yes. The others import with one No and
        // split later: by the stored percentages, by typed ones in the two-agent then three-agent
        // popup, or by clicking a cell of row 3.
        if (road == QLatin1String("import")) {
            import(wideShares, {true, true});
        } else {
            import(wideShares, {false});
            if (road == QLatin1String("global")) {
                Dialogs::setNextAnswers({true});
                click("btnGlobalSplit");
            } else if (road == QLatin1String("typed")) {
                Dialogs::setNextAnswers({false});
                click("btnGlobalSplit");
                fillPopup(2, {QStringLiteral("70"), QStringLiteral("30")});
                QTest::mouseClick(popupOK(2), Qt::LeftButton);
                fillPopup(3, {QStringLiteral("33"), QStringLiteral("33"), QStringLiteral("34")});
                QTest::mouseClick(popupOK(3), Qt::LeftButton);
            } else {
                click("btnStartManualSplit");
                clickCell(2, 3);
            }
        }
        // Column 2 must hold its Grand Total and a share in row 3, so that the width check
        // measures amounts and not only a name.
        QVERIFY(!cell(2, totalsRow()).isEmpty());
        QVERIFY(!cell(2, 3).isEmpty());
        QCOMPARE(cutCells(), QStringList());
        // The fitted width: the widest text plus 10 pixels.
        int widest = 0;
        // The widest text of column 2 over all rows, header and totals included, plus 10 must
        // equal the column width exactly; widest 52 gives 62.
        for (int r = 0; r < model().RowCount(); ++r)
            widest = std::max(widest, textWidth(cell(2, r)));
        QCOMPARE(model().colWidth(2), widest + 10);
    }

    void draggedWidth_data()
    {
        QTest::addColumn<int>("drag");       // pixels the user moves column 2's border after the import
        QTest::addColumn<bool>("kept");      // the dragged width survives the split
        QTest::newRow("wider: kept") << 60 << true;
        QTest::newRow("narrower than the shares: fitted again") << -8 << false;
    }

    void draggedWidth()
    {
        QFETCH(int, drag);
        QFETCH(bool, kept);
        import(wideShares, {false});
        // The drag must change the width by exactly drag pixels. After Global Split, a wider
        // column is kept and a narrower one is fitted again; in both cases no cell is cut.
        const int imported = model().colWidth(2);
        dragBorder(2, drag);
        const int dragged = model().colWidth(2);
        QCOMPARE(dragged, imported + drag);
        Dialogs::setNextAnswers({true});
        click("btnGlobalSplit");
        QCOMPARE(model().colWidth(2) == dragged, kept);
        QCOMPARE(cutCells(), QStringList());
    }

    void cutCellShowsWholeTextAsToolTip_data()
    {
        QTest::addColumn<int>("width");     // column 2 dragged to this width
        QTest::addColumn<QString>("tip");   // tooltip of the Grand Total of column 2
        // 20 pixels cannot show "34504.7", so the tooltip holds the whole text; at 120 pixels it
        // fits and there is no tooltip.
        QTest::newRow("narrowed: whole text") << 20 << QStringLiteral("34504.7");
        QTest::newRow("wide enough: none") << 120 << QString();
    }

    void cutCellShowsWholeTextAsToolTip()
    {
        QFETCH(int, width);
        QFETCH(QString, tip);
        import(wideShares, {true, true});
        // Right after the import the column was fitted, so the Grand Total shows no tooltip yet.
        QVERIFY(toolTipOf(2, totalsRow()).isEmpty());
        // Drags by the difference, so the column ends at exactly width; a 62-pixel column and
        // width 20 give a drag of -42.
        dragBorder(2, width - model().colWidth(2));
        QCOMPARE(model().colWidth(2), width);
        QCOMPARE(cell(2, totalsRow()), QStringLiteral("34504.7"));
        QCOMPARE(toolTipOf(2, totalsRow()), tip);
        // The event road shows the same text.
        QHelpEvent help(QEvent::ToolTip, grid()->cellRect(2, totalsRow()).center(),
                        grid()->viewport()->mapToGlobal(grid()->cellRect(2, totalsRow()).center()));
        // A real ToolTip help event sent to the viewport must show the same text as toolTipAt, or
        // nothing when there is none. hideText keeps the tooltip from lasting into later tests.
        QApplication::sendEvent(grid()->viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    void firstColumnCapped_data()
    {
        QTest::addColumn<int>("agents");   // agents on the long line
        QTest::addColumn<bool>("capped");
        // A long agent list caps column 0 at half the viewport's width. Three agents fit, so their
        // column gets text width + 10.
        QTest::newRow("3 agents") << 3 << false;
        QTest::newRow("40 agents") << 40 << true;
        QTest::newRow("200 agents") << 200 << true;
    }

    void firstColumnCapped()
    {
        QFETCH(int, agents);
        QFETCH(bool, capped);
        const QString list = longList(agents);
        import(list + QStringLiteral(" total 10\nAgent1 & Agent2 total 4\n"), {true, true});
        // Integer division: an 801-pixel viewport gives a cap of 400.
        const int half = grid()->viewport()->width() / 2;
        QCOMPARE(model().colWidth(0), capped ? half : textWidth(list) + 10);
        // Only a capped cell gets the whole list as tooltip; row 2's short name has none.
        QCOMPARE(toolTipOf(0, 1), capped ? list : QString());
        QVERIFY(toolTipOf(0, 2).isEmpty());
        // The agent columns start inside the view.
        QVERIFY(!grid()->cellRect(2, 1).isNull());
    }

    void firstColumnCapFollowsTheView()
    {
        // processEvents lets the resize reach the grid's viewport before the import measures it.
        w->resize(1200, 600);
        QApplication::processEvents();
        const QString list = longList(100);
        import(list + QStringLiteral(" total 10\n"), {true, true});
        QCOMPARE(model().colWidth(0), grid()->viewport()->width() / 2);
        // After the window is narrowed, Global Split must take the cap from the new viewport
        // width, not keep the one from the import.
        w->resize(700, 600);
        QApplication::processEvents();
        Dialogs::setNextAnswers({true});
        click("btnGlobalSplit");
        QCOMPARE(model().colWidth(0), grid()->viewport()->width() / 2);
    }

    // -- Percentage popups ----------------------------------------------------

    void popupBoxSelectsItsText_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("box");        // box that gets the focus
        QTest::addColumn<QString>("typed");  // typed into it then
        QTest::addColumn<QString>("result"); // its text afterwards
        QTest::newRow("first focus of a global split's popup") << QStringLiteral("global") << 1 << QStringLiteral("70")
                                                               << QStringLiteral("70");
        QTest::newRow("first focus of a popup from the grid") << QStringLiteral("grid") << 1 << QStringLiteral("6")
                                                              << QStringLiteral("6");
        QTest::newRow("after the sum message") << QStringLiteral("sum") << 1 << QStringLiteral("40")
                                               << QStringLiteral("40");
        QTest::newRow("after the empty-box message") << QStringLiteral("empty") << 2 << QStringLiteral("5")
                                                     << QStringLiteral("5");
    }

    void popupBoxSelectsItsText()
    {
        QFETCH(QString, road);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // The grid road reopens the window with AskForPercentages=1 in its settings, so that
        // clicking a cell during a manual split brings up the two-agent popup that is checked
        // below.
        if (road == QLatin1String("grid"))
            open("[Settings]\nAskForPercentages=1\n");
        import(QStringLiteral("Ann & Bob total 100\n"), {false});
        if (road == QLatin1String("grid")) {
            click("btnStartManualSplit");
            clickCell(2, 1);
        } else {
            // The boxes are filled before the popup opens. 60 and 50 make 110, which brings the
            // sum message on Return; an empty second box brings the empty-box message instead. The
            // global road presses nothing, so its first focus is checked.
            typeInto(popupBox(2, 1), QStringLiteral("60"));
            typeInto(popupBox(2, 2), road == QLatin1String("empty") ? QString() : QStringLiteral("50"));
            Dialogs::setNextAnswers({false});
            click("btnGlobalSplit");
            if (road != QLatin1String("global"))
                QTest::keyClick(popupBox(2, 1), Qt::Key_Return);
        }
        QVERIFY(popup(2)->isVisible());
        // The focused box must have all its text selected, so typing replaces it: box 1 holding 60
        // becomes "40", not "6040".
        QLineEdit *focused = popupBox(2, box);
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(focused->selectedText(), focused->text());
        QTest::keyClicks(focused, typed);
        QCOMPARE(focused->text(), result);
    }

    void enterActsAsOk_data()
    {
        QTest::addColumn<QString>("where");
        // Return is pressed in either box or on the focused OK button; the last row uses keypad
        // Enter.
        QTest::newRow("Enter in the Agent 1 box") << QStringLiteral("txt2Agents_Per1");
        QTest::newRow("Enter in the Agent 2 box") << QStringLiteral("txt2Agents_Per2");
        QTest::newRow("Enter on the OK button") << QStringLiteral("btnTwoAgentsSplitSettingsOK");
        QTest::newRow("keypad Enter") << QStringLiteral("keypad");
    }

    void enterActsAsOk()
    {
        QFETCH(QString, where);
        import(QStringLiteral("Ann & Bob total 100\n"), {true, false});
        QVERIFY(popup(2)->isVisible());
        typeInto(popupBox(2, 1), QStringLiteral("70"));
        typeInto(popupBox(2, 2), QStringLiteral("30"));
        if (where == QLatin1String("keypad")) {
            // Keypad Enter is a separate key, Key_Enter with KeypadModifier, so it is tested apart
            // from Return.
            QTest::keyClick(popupBox(2, 2), Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            QWidget *target = w->findChild<QWidget *>(where);
            QVERIFY(target);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
        }
        // The popup closes and 70 and 30 go to columns 2 and 3 of row 1. The bar is ready and no
        // message appears.
        QVERIFY(!popup(2)->isVisible());
        QCOMPARE(cell(2, 1), QStringLiteral("70"));
        QCOMPARE(cell(3, 1), QStringLiteral("30"));
        QCOMPARE(bar(), ready());
        QVERIFY(shown(QStringLiteral("message")).isEmpty());
    }
    // -- Flat buttons: hover and focus can be seen ----------------------------

    void flatButtonShowsHoverAndFocus_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"btnImportData", "btnSaveGrid", "btnClearGrid", "btnSplitSettings", "btnAbout",
                                 "btnExit"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void flatButtonShowsHoverAndFocus()
    {
        QFETCH(QString, name);
        // The cast yields null, and the test fails, if the named button is not a FlatButton.
        auto *b = qobject_cast<FlatButton *>(button(name.toLatin1().constData()));
        QVERIFY(b);
        QVERIFY(b->isFlat());
        const QPoint edge(2, b->height() / 2);  // on the focus frame
        const QColor frame = FlatButton::focusFrame(b->palette());
        const QImage plain = b->grab().toImage();
        // Unfocused, that pixel must differ from the frame colour, so the later match shows that
        // focus drew the frame.
        QVERIFY(plain.pixelColor(edge) != frame);

        // TabFocusReason gives keyboard focus, the kind that draws the focus frame.
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        QCOMPARE(b->grab().toImage().pixelColor(edge), frame);
        b->clearFocus();

        // The enter and leave events are sent directly rather than moving the mouse. Hover must
        // change the picture.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(b, &enter);
        QVERIFY(b->isHovered());
        QVERIFY(b->grab().toImage() != plain);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
        QVERIFY(!b->isHovered());
        // After leaving, the grab must equal the plain image pixel for pixel, so hover leaves no
        // trace.
        QCOMPARE(b->grab().toImage(), plain);
    }

    // -- Dark themes ----------------------------------------------------------

    void cellTextColourOnDarkPalette_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("ruled");
        QTest::addColumn<QColor>("expected");
        const QColor text(230, 230, 230), buttonText(240, 240, 240), highlighted(255, 255, 200), prepared(220, 220, 220);
        // Fills with ruled set must give black text. The last row gives the totals fill without
        // ruled and falls back to the prepared colour.
        QTest::newRow("plain cell: the prepared text colour") << int(CellFill::Prepared) << false << prepared;
        QTest::newRow("corner: button text") << int(CellFill::ButtonFace) << false << buttonText;
        QTest::newRow("current headers: highlighted text") << int(CellFill::Highlight) << false << highlighted;
        QTest::newRow("agents column: black") << int(CellFill::AgentsColumn) << true << QColor(Qt::black);
        QTest::newRow("agents row: black") << int(CellFill::AgentsRow) << true << QColor(Qt::black);
        QTest::newRow("totals row: black") << int(CellFill::TotalsRow) << true << QColor(Qt::black);
        QTest::newRow("empty split cell: black") << int(CellFill::HighlightedSplit) << true << QColor(Qt::black);
        QTest::newRow("unreadable colour text: prepared") << int(CellFill::TotalsRow) << false << prepared;
        Q_UNUSED(text);
    }

    void cellTextColourOnDarkPalette()
    {
        QFETCH(int, fill);
        QFETCH(bool, ruled);
        QFETCH(QColor, expected);
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(50, 50, 50));
        dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(QPalette::Highlight, QColor(20, 60, 120));
        dark.setColor(QPalette::HighlightedText, QColor(255, 255, 200));
        // The prepared colour passed in is the same 220 grey the rows expect for the plain cell
        // and the fallback.
        QCOMPARE(CellTextColor(CellFill(fill), ruled, QColor(220, 220, 220), dark), expected);
    }

    void plainCellsReadableOnDarkPalette()
    {
        // The dark palette is set application-wide before the import and then on the grid itself.
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        import(QStringLiteral("Ann & Bob total 100\nCy total 88888\n"), {false});
        grid()->setPalette(dark);
        // Row 1, column 4 (Cy) is a plain cell; row 2 column 1 holds 88888.
        const QRect r = grid()->cellRect(1, 2);
        const QImage image = grid()->viewport()->grab(r).toImage();
        bool light = false, black = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                light = light || c.lightness() > 180;
                black = black || c.lightness() < 10;
            }
        }
        // The default palette is restored before the checks, so a failing QVERIFY does not leave
        // the dark palette for later tests.
        QApplication::setPalette(QPalette());
        QVERIFY2(light, "the amount is not drawn in the palette's light text colour");
        QVERIFY2(!black, "black text on the dark plain cell");
    }

    // -- Caption bars ---------------------------------------------------------

    void captionBarsUseTheWindowFontFamily_data()
    {
        QTest::addColumn<QString>("panel");
        for (const char *name : {"pnlImportData", "pnlSettings", "pnlAbout", "pnlTwoAgentsSplitSettings"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void captionBarsUseTheWindowFontFamily()
    {
        QFETCH(QString, panel);
        // this-> is needed because the local QString named panel hides the fixture's panel()
        // method.
        auto *label = this->panel(panel.toLatin1().constData())->findChild<QLabel *>(QStringLiteral("captionLabel"));
        QVERIFY(label);
        // QFontInfo compares the family actually used, not only the one asked for.
        QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(w->font()).family());
        QVERIFY(label->font().bold());
    }

    // -- "Confirm" boxes --------------------------------------------------------

    void confirmBoxCentredOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("windowAt");
        QTest::addColumn<QString>("question");
        // The rows move the window and one question is four times as long. A box placed relative
        // to the window, or centred at a size other than its final one, would miss the screen
        // centre.
        QTest::newRow("window in the top left corner") << QPoint(0, 0) << QStringLiteral("Auto calculate the splits?");
        QTest::newRow("window far right and low") << QPoint(400, 300) << QStringLiteral("Use default split percentages?");
        QTest::newRow("a wide question")
            << QPoint(30, 60) << QStringLiteral("Use default split percentages? ").repeated(4).trimmed();
    }

    void confirmBoxCentredOnTheScreen()
    {
        QFETCH(QPoint, windowAt);
        QFETCH(QString, question);
        w->move(windowAt);
        // confirmBox returns a box owned by the caller and not yet shown; its title must be
        // Confirm and Yes its default button.
        const std::unique_ptr<QMessageBox> box = Dialogs::confirmBox(w.get(), question);
        QCOMPARE(box->windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The centres may differ by up to 2 pixels of Manhattan distance; 1 pixel off in both x
        // and y passes.
        const QPoint screenCentre = w->screen()->availableGeometry().center();
        const QPoint boxCentre = box->geometry().center();
        QVERIFY2((boxCentre - screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                                .arg(boxCentre.x()).arg(boxCentre.y()).arg(screenCentre.x()).arg(screenCentre.y())));
        // Centred at its final size: the text is not cut.
        QVERIFY(box->width() >= box->sizeHint().width());
        box->hide();
    }

#ifdef QUORVANE_BIN
    // -- Start-up without a display, --help, --version ------------------------

    void startWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");   // DISPLAY; "-" unset
        QTest::addColumn<QString>("wayland");   // WAYLAND_DISPLAY; "-" unset
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        // A failed start exits with 1 and names its cause on stderr; the display value appears in
        // quotes. --help and --version exit with 0 even without a display.
        QTest::newRow("no display at all") << QStringList() << "-" << "-" << 1 << QString() << "neither DISPLAY nor WAYLAND_DISPLAY";
        QTest::newRow("a display that cannot be opened") << QStringList() << ":987" << "-" << 1 << QString() << "\":987\"";
        QTest::newRow("a Wayland socket that is not there") << QStringList() << "-" << "quorvane-none" << 1 << QString() << "\"quorvane-none\"";
        QTest::newRow("--help without a display") << QStringList{"--help"} << "-" << "-" << 0 << "--no-splash" << QString();
        QTest::newRow("--version without a display") << QStringList{"--version"} << "-" << "-" << 0 << "quorvane " << QString();
    }

    void startWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing the platform and display variables makes the child start with no display unless
        // the row sets one.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(name));
        if (display != QLatin1String("-"))
            env.insert(QStringLiteral("DISPLAY"), display);
        if (wayland != QLatin1String("-"))
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        // XDG_RUNTIME_DIR points at the test's own directory, and QUORVANE_NO_SPLASH is set to 1.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->path());
        env.insert(QStringLiteral("QUORVANE_NO_SPLASH"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANE_BIN), arguments);
        // Waits up to 30 seconds; a program that hangs fails here.
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        if (!stdoutHas.isEmpty())
            QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        // A failed start must write exactly one line to stderr; a successful run must write
        // nothing there.
        if (exitCode != 0) {
            QVERIFY2(err.contains(stderrHas), qPrintable(err));
            QCOMPARE(err.count(QLatin1Char('\n')), 1);  // one sentence
        } else {
            QVERIFY2(err.isEmpty(), qPrintable(err));
        }
    }
#endif
};

QTEST_MAIN(TestWindowUse)
#include "tst_window_use.moc"
