/*
 * Builds the main window from a command bar, the grid view, a status line, the settings, import
 * and About panels and four percentage popups, and routes their signals to slots that mostly
 * forward to m_controller. Split actions get a SplitStep from the controller, and carryOut applies
 * it to the widgets, looping through yes/no questions by handing each answer back to the
 * controller. FormCreate runs from the constructor, FormShow on the first show and FormClose on
 * each close attempt. Most handlers run their work inside RunGuarded, whose bool result the code
 * treats as success.
 */
#include "ui/Unit1.h"

#include "common/Error.h"
#include "engine/ImportText.h"
#include "ui/AboutPanel.h"
#include "ui/BusyCursor.h"
#include "ui/CommandBar.h"
#include "ui/Dialogs.h"
#include "ui/GridPainting.h"
#include "ui/GridView.h"
#include "ui/Guarded.h"
#include "ui/ImportPanel.h"
#include "ui/ImportTextbox.h"
#include "ui/KeyFilterEdit.h"
#include "ui/PercentagePopup.h"
#include "ui/SettingsPanel.h"
#include "ui/StatusLine.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>

namespace {

// Imports of this many characters or more show the busy cursor.
constexpr qsizetype BusyCursorChars = 64 * 1024;

// The window's font: 11 pixels high, the size the layout was drawn for, in a
// face with the narrow metrics the captions were measured with when one is
// installed, else the desktop's own.
QFont windowFont()
{
    // Families are tried in this order, with the desktop's own family last as the fallback.
    QFont font = QApplication::font();
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
    families << font.family();
    font.setFamilies(families);
    // A pixel size, not a point size, so the height does not follow the screen's resolution.
    font.setPixelSize(11);
    return font;
}

} // namespace

TfrmMain::TfrmMain(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), m_controller(settingsPath)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Quorvane V1.01"));
    // The client area the layout was drawn for; the window frame comes around it.
    move(309, 134);
    resize(912, 506);
    setAcceptDrops(true);
    setFont(windowFont());

    m_bar = new CommandBar(this);
    m_bar->setGeometry(0, 0, width(), 41);
    // The grid view shows the engine's own grid; the window owns the view through the unique_ptr.
    m_grid = std::make_unique<GridView>(&m_controller.engine().grid(), this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // The status line takes the bottom of the grid's place.
    m_grid->setGeometry(0, 41, width(), qMax(0, height() - 41 - StatusLine::Height));
    m_status = new StatusLine(this);
    m_status->setGeometry(0, height() - StatusLine::Height, width(), StatusLine::Height);
    m_grid->setDrawCellHandler([this](QPainter &painter, int col, int row, const QRect &rect) {
        GridDrawCell(painter, col, row, rect);
    });
    // The engine gets a pointer to the grid view's text measure, so m_grid has to stay alive while
    // the engine uses it.
    m_controller.engine().setTextMeasure(&m_grid->textMeasure());
    // One long agent list must not hide the grid: column 0 is fitted to at
    // most half of the grid's visible width.
    connect(m_grid.get(), &GridView::visibleWidthChanged, this,
            [this](int width) { m_controller.engine().setFirstColumnLimit(width / 2); });
    // The signal fires only on a change, so the first limit is set here from the current width,
    // e.g. 912 gives 456.
    m_controller.engine().setFirstColumnLimit(m_grid->width() / 2);
    m_settingsPanel = new SettingsPanel(this);
    m_importPanel = new ImportPanel(this);
    // Only places 2 to 5 get a popup; places 0 and 1 stay empty.
    for (int n = 2; n <= 5; ++n)
        m_popups[size_t(n)] = new PercentagePopup(n, this);
    m_aboutPanel = new AboutPanel(this);
    connectPieces();

    // Runs last, once every piece exists and is connected, since it fills the settings panel and
    // refreshes the grid.
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::connectPieces()
{
    connect(m_bar, &CommandBar::importDataClicked, this, &TfrmMain::btnImportDataClick);
    connect(m_bar, &CommandBar::saveGridClicked, this, &TfrmMain::btnSaveGridClick);
    connect(m_bar, &CommandBar::clearGridClicked, this, &TfrmMain::btnClearGridClick);
    connect(m_bar, &CommandBar::startManualSplitClicked, this, &TfrmMain::btnStartManualSplitClick);
    connect(m_bar, &CommandBar::globalSplitClicked, this, &TfrmMain::btnGlobalSplitClick);
    connect(m_bar, &CommandBar::splitSettingsClicked, this, &TfrmMain::btnSplitSettingsClick);
    connect(m_bar, &CommandBar::aboutClicked, this, &TfrmMain::btnAboutClick);
    connect(m_bar, &CommandBar::exitClicked, this, &TfrmMain::btnExitClick);

    connect(m_grid.get(), &GridView::cellClicked, this, &TfrmMain::GridClick);
    connect(m_grid.get(), &GridView::keyTyped, this, &TfrmMain::GridKeyPress);

    connect(m_settingsPanel, &SettingsPanel::closeClicked, this, &TfrmMain::pnlSettingsButtonClick);
    connect(m_settingsPanel, &SettingsPanel::saveChangesClicked, this, &TfrmMain::btnSettingsSaveChangesClick);
    connect(m_settingsPanel, &SettingsPanel::cancelClicked, this, &TfrmMain::btnSettingsCancelClick);

    connect(m_importPanel, &ImportPanel::closeClicked, this, &TfrmMain::pnlImportDataButtonClick);
    connect(m_importPanel, &ImportPanel::importFromFileClicked, this, &TfrmMain::btnImportDataFromFileClick);
    connect(m_importPanel, &ImportPanel::importFromTextboxClicked, this, &TfrmMain::btnImportDataFromTextboxClick);
    connect(m_importPanel, &ImportPanel::fileDropped, this, &TfrmMain::loadDroppedFile);

    // Each popup's OK goes to its own slot, which passes its agent count on to popupOk.
    connect(popup(2), &PercentagePopup::okClicked, this, &TfrmMain::btnTwoAgentsSplitSettingsOKClick);
    connect(popup(3), &PercentagePopup::okClicked, this, &TfrmMain::btnThreeAgentsSplitSettingsOKClick);
    connect(popup(4), &PercentagePopup::okClicked, this, &TfrmMain::btnFourAgentsSplitSettingsOKClick);
    connect(popup(5), &PercentagePopup::okClicked, this, &TfrmMain::btnFiveAgentsSplitSettingsOKClick);

    connect(m_aboutPanel, &AboutPanel::okClicked, this, &TfrmMain::btnAbouOKClick);
    connect(m_status, &StatusLine::clicked, this, &TfrmMain::lblUnallocatedClick);
}

// Applies one SplitStep in a fixed order: disable the bar, refresh the grid, open a popup with its
// prefill, dismiss a popup, enable the bar, show the error, show the message, focus a box. A step
// with a question asks yes or no, the controller's answer is the next step, and the loop goes on
// until a step has no question.
void TfrmMain::carryOut(SplitStep step, bool heavy)
{
    for (;;) {
        if (step.disableBar)
            DisableCommandBar();
        if (step.gridChanged)
            refreshGrid();
        if (step.showPopup)
            popup(step.showPopup)->open(step.prefill);
        // dismiss is told whether another popup opens in the same step, which was shown just
        // before.
        if (step.hidePopup)
            popup(step.hidePopup)->dismiss(step.showPopup != 0);
        if (step.enableBar)
            EnableCommandBar();
        if (!step.error.isEmpty())
            Dialogs::error(this, step.error);
        if (!step.message.isEmpty())
            Dialogs::message(this, step.message);
        // The focus comes after the dialogs, so it lands in the box once they have closed.
        if (step.focusPopup)
            popup(step.focusPopup)->focusBox(step.focusBox);
        if (step.question.isEmpty())
            return;
        const bool yes = Dialogs::ask(this, step.question);
        // heavy shows the busy cursor only while the controller works out its answer; it ends with
        // the loop body.
        BusyCursor busy(heavy);
        step = m_controller.answer(yes);
    }
}

void TfrmMain::runStep(const std::function<SplitStep()> &step)
{
    // The step is both computed and applied inside RunGuarded.
    RunGuarded(this, [&] { carryOut(step()); });
}

// ---------------------------------------------------------------------------
// Lifetime

void TfrmMain::FormCreate()
{
    // The settings panel and the grid are filled even when start() fails.
    RunGuarded(this, [this] { m_controller.start(); });
    ShowSettings();
    refreshGrid();
}

void TfrmMain::FormShow()
{
    // The splash screen goes away on the first show only; clearing the pointer keeps finish() from
    // running twice.
    if (SplashScreen) {
        SplashScreen->finish(this);
        SplashScreen->deleteLater();
        SplashScreen = nullptr;
    }
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

// Writing the settings is retried for as long as the user picks Retry; Discard closes without
// them, and any other answer keeps the window open (closes stays false).
bool TfrmMain::FormClose()
{
    bool closes = false;
    RunGuarded(this, [this, &closes] {
        for (;;) {
            try {
                m_controller.writeSettings();
                closes = true;
                return;
            } catch (const QvError &e) {
                const Dialogs::WriteFailure answer = Dialogs::writeFailed(this, e.message());
                if (answer != Dialogs::WriteFailure::Retry) {
                    closes = answer == Dialogs::WriteFailure::Discard;
                    return;
                }
            }
        }
    });
    return closes;
}

void TfrmMain::btnExitClick() { close(); }

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits FormShow to the first show, not each later one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Once a close was accepted, m_closing stays true and later close events pass without writing
    // the settings again.
    if (!m_closing && FormClose())
        m_closing = true;
    event->setAccepted(m_closing);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Same layout as the constructor: the 41-pixel bar at the top, the status line at the bottom,
    // the grid between them.
    m_bar->setGeometry(0, 0, width(), 41);
    m_grid->setGeometry(0, 41, width(), qMax(0, height() - 41 - StatusLine::Height));
    if (m_status)
        m_status->setGeometry(0, height() - StatusLine::Height, width(), StatusLine::Height);
}

// ---------------------------------------------------------------------------
// Command bar and overlay panels

void TfrmMain::DisableCommandBar() { m_bar->setAllEnabled(false); }
void TfrmMain::EnableCommandBar() { m_bar->setAllEnabled(true); }

void TfrmMain::showManualMode() { m_bar->showManualMode(m_controller.manualMode()); }

// A marked panel that closes ends manual split mode (the About panel leaves it).
void TfrmMain::closeOverlay(CaptionPanel *panel)
{
    // Only when closePanel returns true is manual split mode ended and the command bar updated.
    if (m_bar->closePanel(panel)) {
        m_controller.setManualMode(false);
        showManualMode();
    }
}

void TfrmMain::btnAboutClick() { m_bar->openPanel(m_aboutPanel); }
// The About panel is closed with closePanel directly, so manual mode is left as it was.
void TfrmMain::btnAbouOKClick() { m_bar->closePanel(m_aboutPanel); }

void TfrmMain::btnClearGridClick()
{
    // The grid is refreshed and the split commands disabled even when clearGrid fails.
    RunGuarded(this, [this] { m_controller.clearGrid(); });
    refreshGrid();
    m_bar->setSplitCommandsEnabled(false);
    showManualMode();
}

void TfrmMain::refreshGrid()
{
    m_grid->refresh();
    try {
        const Reconcile::Report report = m_controller.unallocated(Reconcile::Detail::Counts);
        // The status line is linked, a click hint, only while some amount is unallocated.
        m_status->showStatus(SplitController::statusText(report), report.unallocated > 0);
    } catch (const QvError &e) {
        // A cell that is no amount: its error stands in the status line.
        m_status->showStatus(e.message(), false);
    }
}

void TfrmMain::lblUnallocatedClick()
{
    RunGuarded(this, [this] {
        const int row = m_controller.nextUnallocatedRow();
        // Only a row above 0 moves the current cell, and it stays in the current column.
        if (row > 0)
            m_grid->moveCurrentTo(m_controller.grid().Col(), row);
    });
}

void TfrmMain::btnSaveGridClick()
{
    RunGuarded(this, [this] {
        // The file types offered, the first the default.
        const std::pair<QString, SplitController::SaveFormat> types[] = {
            {tr("Excel File (*.xls)"), SplitController::SaveFormat::Xls},
            {tr("Excel Workbook (*.xlsx)"), SplitController::SaveFormat::Xlsx},
            {tr("CSV (*.csv)"), SplitController::SaveFormat::Csv},
        };
        QStringList filters;
        QString selected;
        // The filter of the controller's current format is preselected; with no match, selected
        // stays empty.
        for (const auto &[filter, format] : types) {
            filters << filter;
            if (format == m_controller.saveGridFormat())
                selected = filter;
        }
        // ";;" is the separator Qt's file dialogs expect between filters.
        const QString chosen = Dialogs::saveFileName(this, tr("Export to Excel File"), filters.join(QStringLiteral(";;")),
                                                     m_controller.saveGridName(), &selected);
        // The selected filter picks the format; Xls remains when none matches.
        SplitController::SaveFormat chosenFormat = SplitController::SaveFormat::Xls;
        for (const auto &[filter, format] : types)
            if (selected == filter)
                chosenFormat = format;
        // takeSaveGridName decides the file name; an empty one means nothing is saved.
        const QString name = m_controller.takeSaveGridName(chosen, chosenFormat);
        if (!name.isEmpty())
            m_controller.saveGrid(name, chosenFormat);
    });
}

// ---------------------------------------------------------------------------
// Import panel

void TfrmMain::btnImportDataClick()
{
    m_bar->openPanel(m_importPanel);
    m_importPanel->clearText();
    m_importPanel->focusEditor();
}

void TfrmMain::pnlImportDataButtonClick() { closeOverlay(m_importPanel); }

void TfrmMain::btnImportDataFromFileClick()
{
    RunGuarded(this, [this] {
        const QString file = Dialogs::openFileName(this, tr("Open file with data"),
                                                   tr("Any file (*)"));
        // Cancelled: the editor, the grid and the panel stay as they are.
        if (file.isEmpty())
            return;
        QString text;
        {
            BusyCursor busy(true);
            text = LoadImportFile(file);  // a failure imports nothing
        }
        importText(std::move(text), true);
    });
}

void TfrmMain::btnImportDataFromTextboxClick()
{
    RunGuarded(this, [this] { importText(m_importPanel->text(), false); });
}

void TfrmMain::importText(QString text, bool fromFile)
{
    // 64 * 1024 = 65536 characters or more show the busy cursor, both for the import and for the
    // split steps carryOut runs after it.
    const bool heavy = text.size() >= BusyCursorChars;
    SplitStep step;
    {
        BusyCursor busy(heavy);
        step = m_controller.importText(text);
    }
    if (!step.error.isEmpty()) {
        // Nothing changed: the panel stays open. A loaded file goes into the
        // editor now, so that the refused line can be shown and mended.
        if (fromFile)
            m_importPanel->setText(text);
        // step.refusedLine names the line the import refused, selected in the editor.
        m_importPanel->selectLine(step.refusedLine);
        Dialogs::error(this, step.error);
        m_importPanel->focusEditor();
        return;
    }
    // The command bar stays disabled and the marker keeps its value; the
    // lines are in the grid now, so the text and the editor's document are
    // released before the split.
    text = QString();
    m_importPanel->hide();
    m_importPanel->clearText();
    // The step from the import is applied with the same heavy flag, so a large import keeps the
    // busy cursor through its split questions.
    carryOut(step, heavy);
}

// With the import panel hidden, a dropped file opens it first, but only when the import command is
// enabled; otherwise false and nothing happens. The loaded text replaces the editor's content, and
// the panel is raised and focused only when loading worked.
bool TfrmMain::loadDroppedFile(const QString &path)
{
    if (!m_importPanel->isVisible()) {
        if (!m_bar->importEnabled())
            return false;
        btnImportDataClick();
    }
    const bool loaded = RunGuarded(this, [&] { m_importPanel->setText(LoadImportFile(path)); });
    if (loaded) {
        m_importPanel->raise();
        m_importPanel->focusEditor();
    }
    return loaded;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when a drop could be used, the panel open or import enabled, and the
    // data names a file.
    const bool usable = m_importPanel->isVisible() || m_bar->importEnabled();
    if (usable && !ImportTextbox::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString file = ImportTextbox::droppedFile(event->mimeData());
    event->setAccepted(!file.isEmpty());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // The result of loadDroppedFile is not used here; the drop is already accepted.
    loadDroppedFile(file);
}

// ---------------------------------------------------------------------------
// Split workflow

void TfrmMain::btnStartManualSplitClick()
{
    // The controller keeps the mode; the command bar only shows it.
    m_controller.toggleManualMode();
    showManualMode();
}

// Each split action computes its step in the controller and carryOut applies it to the window.
void TfrmMain::btnGlobalSplitClick() { runStep([this] { return m_controller.globalSplit(); }); }
void TfrmMain::AskPercentagesForGlobalSplit() { runStep([this] { return m_controller.askPercentagesForGlobalSplit(); }); }
void TfrmMain::GridClick() { runStep([this] { return m_controller.gridClick(); }); }
// runStep calls the lambda before it returns, so the reference to key is used while key lives.
void TfrmMain::GridKeyPress(const QString &key) { runStep([this, &key] { return m_controller.gridKey(key); }); }

void TfrmMain::btnTwoAgentsSplitSettingsOKClick() { popupOk(2); }
void TfrmMain::btnThreeAgentsSplitSettingsOKClick() { popupOk(3); }
void TfrmMain::btnFourAgentsSplitSettingsOKClick() { popupOk(4); }
void TfrmMain::btnFiveAgentsSplitSettingsOKClick() { popupOk(5); }

// The popup's texts are read when the step is computed, inside RunGuarded.
void TfrmMain::popupOk(int n) { runStep([this, n] { return m_controller.popupOk(n, popup(n)->texts()); }); }

void TfrmMain::txtTwoAgents_Per1KeyPress(QChar &Key)
{
    // A null character tells the caller to drop the key.
    if (!KeyFilterEdit::percentagePasses(Key))
        Key = QChar();
}

void TfrmMain::txtAgentsSeparatorKeyPress(QChar &Key)
{
    // Whether the key passes depends on the separator text already in the box.
    if (!KeyFilterEdit::separatorPasses(m_settingsPanel->separatorText(), Key))
        Key = QChar();
}

void TfrmMain::GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect)
{
    PaintCell(painter, m_controller.engine(), m_controller.settings(), ACol, ARow, Rect);
}

// ---------------------------------------------------------------------------
// Settings panel

void TfrmMain::btnSplitSettingsClick() { m_bar->openPanel(m_settingsPanel); }
// The caption bar's close button acts as a click on Cancel.
void TfrmMain::pnlSettingsButtonClick() { m_settingsPanel->clickCancel(); }
void TfrmMain::btnSettingsCancelClick() { closeOverlay(m_settingsPanel); }

void TfrmMain::btnSettingsSaveChangesClick()
{
    RunGuarded(this, [this] {
        // A failed check shows either the error dialog or the message, moves the focus to
        // fault.focus and keeps the panel open.
        const SettingsPanel::Fault fault = m_settingsPanel->check();
        if (fault.failed()) {
            if (!fault.error.isEmpty())
                Dialogs::error(this, fault.error);
            else
                Dialogs::message(this, fault.message);
            fault.focus->setFocus(Qt::OtherFocusReason);
            return;
        }
        // When storing fails the panel stays open with the user's edits.
        if (!StoreSettings())
            return;
        closeOverlay(m_settingsPanel);
        refreshGrid();
    });
}

void TfrmMain::ShowSettings()
{
    RunGuarded(this, [this] { m_settingsPanel->showSettings(m_controller.settings()); });
}

// Starts from a copy of the current settings, so values the panel does not show keep theirs; the
// panel's values go on top and the result goes to the controller. Returns true only when
// RunGuarded reports success.
bool TfrmMain::StoreSettings()
{
    return RunGuarded(this, [this] {
        TSettings values = m_controller.settings();
        m_settingsPanel->storeSettings(values);
        m_controller.storeSettings(values);
    });
}
