// The main window's status line of unallocated amounts, the exact-shares
// check box and the spreadsheet types of "Save Grid".

#include "MainWindowFixture.h"
#include "ZipEntries.h"

#include "export/XlsWriter.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Text fed to import: five lines once the blank line is dropped, naming six agents (Ann to Fay).
// Unsplit, every shared line counts in full, so 1250 + 100 + 120.50 + 0.05 = 1470.55 on four
// lines; the Cy line is left out.
const QString MonthEnd = QStringLiteral("Ann & Bob total 1,250.00\n"
                                        "\n"
                                        "Ann & Bob & Cy total 100\n"
                                        "Cy total 40\n"
                                        "Ann & Bob & Cy & Dee & Eve & Fay total 120.50\n"
                                        "Bob & Dee total 0.05\n");

} // namespace

// Each private slot runs as one test; the fixture supplies the window `w`, the temporary `dir` and
// the helpers for import, clicks, cells and dialog answers.
class TestMainWindowMoney : public QObject, public MainWindowFixture
{
    Q_OBJECT

    QString status() const { return child<QLabel>("lblUnallocated")->text(); }
    // A left click on the status label is the jump request that clickMovesToTheNextLine relies on.
    void clickStatus() const { QTest::mouseClick(child<QLabel>("lblUnallocated"), Qt::LeftButton); }

private Q_SLOTS:
    // Every test starts on a freshly opened window, so no test depends on another's grid or
    // settings.
    void init() { open(); }
    void cleanup() { close(); }

    // The status line follows every import, split, totals and Clear Grid.
    void statusLineFollowsTheGrid()
    {
        // An empty grid reports zero counts and the all-clear wording.
        QCOMPARE(status(), QStringLiteral("0 lines \u00B7 0 agents \u00B7 every line adds up"));

        // Imported without a split: every shared line waits.
        import(MonthEnd, {false});
        QCOMPARE(status(), QStringLiteral("5 lines \u00B7 6 agents \u00B7 unallocated 1470.55 on 4 lines "
                                          "(1 names more than 5 agents, 3 not yet split)"));

        // Queues "yes" for the next question dialog; the assertion below checks which question
        // took it.
        Dialogs::setNextAnswers({true});
        click("btnGlobalSplit");
        QCOMPARE(shown(QStringLiteral("ask")).last(), QStringLiteral("Use default split percentages?"));
        QCOMPARE(status(), QStringLiteral("5 lines \u00B7 6 agents \u00B7 unallocated 120.59 on 3 lines "
                                          "(1 names more than 5 agents)"));
    }

    // Answering yes to both import questions gives the same status as the global split above.
    void statusAfterSplitAndClear()
    {
        import(MonthEnd, {true, true});
        QCOMPARE(status(), QStringLiteral("5 lines \u00B7 6 agents \u00B7 unallocated 120.59 on 3 lines "
                                          "(1 names more than 5 agents)"));
        click("btnClearGrid");
        QCOMPARE(status(), QStringLiteral("0 lines \u00B7 0 agents \u00B7 every line adds up"));
    }

    void statusAfterManualSplit()
    {
        import(QStringLiteral("Ann & Bob total 0.05\nCy total 3\n"), {false});
        // The count drops to "1 line" in the singular, and the unsplit note names that line.
        QCOMPARE(status(), QStringLiteral("2 lines \u00B7 3 agents \u00B7 unallocated 0.05 on 1 line (1 not yet split)"));
        click("btnStartManualSplit");
        clickCell(2, 1);
        QCOMPARE(cell(2, 1), QStringLiteral("0.03"));
        // Once a share is entered the "not yet split" note goes, and the remainder is shown with
        // its sign even when below zero.
        QCOMPARE(status(), QStringLiteral("2 lines \u00B7 3 agents \u00B7 unallocated -0.01 on 1 line"));
    }

    // A click on the status line moves the current cell to the next line
    // that does not add up, wrapping round, and splits nothing.
    void clickMovesToTheNextLine()
    {
        import(MonthEnd, {true, true});
        // Reported rows: 2 (three agents), 4 (six agents), 5 (rounding).
        grid()->moveCurrentTo(3, 1);
        // Grid coordinates are given column first: moveCurrentTo(3, 1) lands on row 1, column 3.
        QCOMPARE(model().Row(), 1);
        // Starting from row 1, the clicks visit 2, 4 and 5, then wrap back to 2; the column stays
        // 3 throughout.
        const QList<int> expected{2, 4, 5, 2};
        for (int row : expected) {
            clickStatus();
            QCOMPARE(model().Row(), row);
            QCOMPARE(model().Col(), 3);
        }
        // In manual split mode the move splits nothing either.
        click("btnStartManualSplit");
        clickStatus();
        QCOMPARE(model().Row(), 4);
        QCOMPARE(cell(2, 4), QString());
        // Section 2 is the third part of the status, after the line and agent counts; it is
        // unchanged by the move.
        QCOMPARE(status().section(u'\u00B7', 2).trimmed(),
                 QStringLiteral("unallocated 120.59 on 3 lines (1 names more than 5 agents)"));
        // Nothing to go to: the current cell stays.
        click("btnClearGrid");
        // With the grid cleared no line is reported, so the click must leave the current row where
        // it was.
        const int row = model().Row();
        clickStatus();
        QCOMPARE(model().Row(), row);
    }

    // The check box below "Save Changes" and "Cancel": stored with the other
    // settings, written at close, and the splits follow it.
    void exactSharesCheckBox()
    {
        click("btnSplitSettings");
        auto *box = child<QCheckBox>("chbExactShares");
        QVERIFY(box->isVisible());
        QVERIFY(!box->isChecked());
        // The box must sit below the two buttons, and the panel must still fit inside the window.
        QVERIFY(box->geometry().top() >= button("btnSettingsSaveChanges")->geometry().bottom());
        QVERIFY(panel("pnlSettings")->geometry().bottom() < w->height());
        box->click();
        click("btnSettingsCancel");
        // Cancel stores nothing, so the setting stays off although the box is ticked.
        QVERIFY(!settings().ExactShares);
        click("btnSplitSettings");
        QVERIFY(box->isChecked());  // the edit is kept, as the other boxes keep theirs
        click("btnSettingsSaveChanges");
        QVERIFY(settings().ExactShares);

        import(QStringLiteral("Ann & Bob & Cy total 100\n"), {true, true});
        // With exact shares, 100 / 3 gives 33.33 three times plus the missing cent on the first
        // agent, so the line sums to 100.00 and the status reports no remainder.
        QCOMPARE(cell(2, 1), QStringLiteral("33.34"));
        QCOMPARE(cell(3, 1), QStringLiteral("33.33"));
        QCOMPARE(cell(4, 1), QStringLiteral("33.33"));
        QCOMPARE(status(), QStringLiteral("1 line \u00B7 3 agents \u00B7 every line adds up"));

        QVERIFY(w->close());
        // The setting is written to the ini file only when the window closes.
        QVERIFY(iniFile().contains("ExactShares=1\n"));
        // A window on that file starts with the box checked.
        open(iniFile());
        QVERIFY(child<QCheckBox>("chbExactShares")->isChecked());
        QVERIFY(settings().ExactShares);
    }

    // A window closed without touching the box writes no ExactShares key at all.
    void defaultFileHasNoExactSharesKey()
    {
        QVERIFY(w->close());
        QVERIFY(!iniFile().contains("ExactShares"));
    }

    // "Save Grid" offers three types, the .xls first; the chosen type decides
    // the format and the extension rule.
    void saveGridTypes_data()
    {
        // An empty filter leaves the dialog's first offered type, the .xls one.
        QTest::addColumn<QString>("filter");   // empty: as offered
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        // Each row pairs the name typed in the dialog with the file expected on disk and its
        // leading bytes.
        QTest::newRow("default .xls") << "" << "month" << "month.xls" << QByteArray("\x09\x08\x08\x00", 4);
        // An .xlsx file is a zip archive, hence the zip signature.
        QTest::newRow("xlsx") << "Excel Workbook (*.xlsx)" << "month" << "month.xlsx" << QByteArray("PK\x03\x04");
        QTest::newRow("xlsx kept") << "Excel Workbook (*.xlsx)" << "month.xlsx" << "month.xlsx" << QByteArray("PK\x03\x04");
        // The extension check is case-sensitive: ".XLSX" does not count, so ".xlsx" is appended.
        QTest::newRow("xlsx: case counts") << "Excel Workbook (*.xlsx)" << "month.XLSX" << "month.XLSX.xlsx"
                                           << QByteArray("PK\x03\x04");
        QTest::newRow("xlsx: .xls gets .xlsx") << "Excel Workbook (*.xlsx)" << "month.xls" << "month.xls.xlsx"
                                               << QByteArray("PK\x03\x04");
        QTest::newRow("csv") << "CSV (*.csv)" << "month" << "month.csv" << QByteArray("Agent,Total,");
        QTest::newRow("csv kept") << "CSV (*.csv)" << "month.csv" << "month.csv" << QByteArray("Agent,Total,");
    }
    void saveGridTypes()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        import(MonthEnd, {true, true});
        // Queue the answers the next save dialog will return.
        Dialogs::setNextFileNames({dir->filePath(chosen)});
        Dialogs::setNextSaveFilters({filter});
        click("btnSaveGrid");
        QCOMPARE(shown(QStringLiteral("error")), QStringList());
        // The offered filter string fixes the order of the types, .xls first.
        QCOMPARE(Dialogs::lastSaveFilter(),
                 QStringLiteral("Excel File (*.xls);;Excel Workbook (*.xlsx);;CSV (*.csv)"));
        const QByteArray bytes = readFile(dir->filePath(written));
        QVERIFY2(bytes.startsWith(magic), qPrintable(written));
        // The controller remembers the path actually written, extension included.
        QCOMPARE(controller().saveGridName(), dir->filePath(written));
    }

    // With no filter queued the default type is used, and ".xls" is appended to "grid".
    void xlsBytesUnchanged()
    {
        import(MonthEnd, {true, true});
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("grid"))});
        click("btnSaveGrid");
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        WriteGridAsXls(model(), expected);
        // The saved file must match, byte for byte, what WriteGridAsXls produces for the same
        // model.
        QCOMPARE(readFile(dir->filePath(QStringLiteral("grid.xls"))), expected.data());
    }

    void xlsxHoldsNumbers()
    {
        import(MonthEnd, {true, true});
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("grid"))});
        Dialogs::setNextSaveFilters({QStringLiteral("Excel Workbook (*.xlsx)")});
        click("btnSaveGrid");
        // Unzip the workbook and read the first worksheet's XML.
        const QString sheet = QString::fromUtf8(readZipEntries(readFile(dir->filePath(QStringLiteral("grid.xlsx"))))
                                                    .value(QStringLiteral("xl/worksheets/sheet1.xml")));
        // Cell B2 must hold 1250 as a numeric value, with or without a style attribute; the
        // message shows the start of the sheet.
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\"(?: s=\"\\d+\")?><v>1250</v></c>"))),
                 qPrintable(sheet.left(1500)));
        // The next "Save Grid" offers the type and the name chosen last.
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("again"))});
        // No filter is queued here, yet an .xlsx file results, because the last chosen type is
        // offered again.
        click("btnSaveGrid");
        QVERIFY(readFile(dir->filePath(QStringLiteral("again.xlsx"))).startsWith("PK"));
    }

    void csvGuardsFormulas()
    {
        import(QStringLiteral("=cmd & Ann total 10\n"), {true, true});
        Dialogs::setNextFileNames({dir->filePath(QStringLiteral("grid"))});
        Dialogs::setNextSaveFilters({QStringLiteral("CSV (*.csv)")});
        click("btnSaveGrid");
        const QByteArray csv = readFile(dir->filePath(QStringLiteral("grid.csv")));
        // A leading "=" gets an apostrophe, so a spreadsheet shows the name as text rather than
        // evaluating it as a formula.
        QVERIFY2(csv.contains("'=cmd & Ann,10,"), csv.constData());
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMainWindowMoney)
#include "tst_mainwindow_money.moc"
