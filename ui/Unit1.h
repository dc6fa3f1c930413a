#pragma once

#include "app/SplitController.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class AboutPanel;
class CaptionPanel;
class CommandBar;
class GridView;
class ImportPanel;
class PercentagePopup;
class QPainter;
class SettingsPanel;
class StatusLine;

// The program's one working window. It creates the command bar, the grid and
// the panels, connects them, and turns the controller's steps into boxes,
// popups and focus moves. Every handler runs guarded: no exception leaves it.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    // settingsPath: the settings file read at creation and written at close.
    explicit TfrmMain(const QString &settingsPath, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The workflow state behind the window (settings, grid, pending flags,
    // manual split mode).
    const SplitController &controller() const { return m_controller; }

    // Puts the file's text into the import editor, opening the import panel
    // first when it is closed and the command bar allows it. Used for files
    // dropped on the window or the editor. False when nothing was loaded.
    bool loadDroppedFile(const QString &path);

public Q_SLOTS:
    // Lifetime.
    void FormCreate();
    void FormShow();
    // Writes the settings; false when the user chose to stay.
    bool FormClose();
    void btnExitClick();

    // Command bar and overlay panels.
    void DisableCommandBar();
    void EnableCommandBar();
    void btnClearGridClick();
    void btnAboutClick();
    void btnAbouOKClick();
    void btnSaveGridClick();
    // The status line under the grid: the current cell moves to the next
    // line whose shares do not add up.
    void lblUnallocatedClick();

    // Import panel.
    void btnImportDataClick();
    void pnlImportDataButtonClick();
    void btnImportDataFromFileClick();
    void btnImportDataFromTextboxClick();

    // Split workflow.
    void btnStartManualSplitClick();
    void btnGlobalSplitClick();
    void AskPercentagesForGlobalSplit();
    void GridClick();
    void GridKeyPress(const QString &key);
    void btnTwoAgentsSplitSettingsOKClick();
    void btnThreeAgentsSplitSettingsOKClick();
    void btnFourAgentsSplitSettingsOKClick();
    void btnFiveAgentsSplitSettingsOKClick();

    // Settings panel.
    void btnSplitSettingsClick();
    void pnlSettingsButtonClick();
    void btnSettingsSaveChangesClick();
    void btnSettingsCancelClick();
    void ShowSettings();
    // False when the panel's values could not be stored (the failure was shown).
    bool StoreSettings();

    // Key filters: Key is the typed character, set to QChar() when dropped.
    void txtTwoAgents_Per1KeyPress(QChar &Key);
    void txtAgentsSeparatorKeyPress(QChar &Key);

public:
    // Cell painter of the grid (called by the grid view for each cell).
    void GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void connectPieces();
    // Repaints the grid and brings the status line up to date.
    void refreshGrid();
    // Carries out a step of the controller and the steps that answering its
    // questions leads to. heavy: show the busy cursor while they work.
    void carryOut(SplitStep step, bool heavy = false);
    // Takes a step of the controller and carries it out, guarded.
    void runStep(const std::function<SplitStep()> &step);
    void popupOk(int n);
    // Imports `text` (the editor's, or a loaded file's that the editor gets
    // only when a line is refused) and carries on with the questions.
    void importText(QString text, bool fromFile);
    PercentagePopup *popup(int n) const { return m_popups[size_t(n)]; }
    // The closing half of the overlay-panel rule, ending manual split mode.
    void closeOverlay(CaptionPanel *panel);
    void showManualMode();

    // Declared first, so that it outlives the grid view below, which draws it.
    SplitController m_controller;
    // Destroyed (as a member) before the controller; the other widgets are
    // children that the window deletes afterwards.
    std::unique_ptr<GridView> m_grid;
    CommandBar *m_bar = nullptr;
    SettingsPanel *m_settingsPanel = nullptr;
    ImportPanel *m_importPanel = nullptr;
    AboutPanel *m_aboutPanel = nullptr;
    StatusLine *m_status = nullptr;
    std::array<PercentagePopup *, 6> m_popups{};
    bool m_shown = false;
    bool m_closing = false;
};
