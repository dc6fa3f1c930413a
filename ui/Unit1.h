#pragma once

#include "engine/SplitEngine.h"
#include "settings/Settings.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class CaptionPanel;
class ColorButton;
class GridView;
class ImportTextbox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

// The program's one working window: the command bar, the split grid, the
// import, settings and About panels and the four percentage popups. Every
// handler catches the core's errors at its boundary and shows them, leaving
// the window usable.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    // settingsPath: the settings file read at creation and written at close.
    explicit TfrmMain(const QString &settingsPath, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Owned objects. The engine holds the grid model and the working lists
    // (AgentLists, Agents, Totals) and reads Settings at each call.
    std::unique_ptr<TSettings> Settings;
    std::unique_ptr<SplitEngine> Engine;

    // Popups still to come in the current global split with typed percentages.
    bool PendingTwo = false;
    bool PendingThree = false;
    bool PendingFour = false;
    bool PendingFive = false;

    // Command bar.
    QWidget *pnlControls = nullptr;
    QPushButton *btnImportData = nullptr;
    QPushButton *btnSaveGrid = nullptr;
    QPushButton *btnClearGrid = nullptr;
    QPushButton *btnStartManualSplit = nullptr;
    QPushButton *btnGlobalSplit = nullptr;
    QPushButton *btnSplitSettings = nullptr;
    QPushButton *btnAbout = nullptr;
    QPushButton *btnExit = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QFrame *Bevel3 = nullptr;

    GridView *Grid = nullptr;

    // Overlay panels.
    CaptionPanel *pnlSettings = nullptr;
    CaptionPanel *pnlImportData = nullptr;
    CaptionPanel *pnlAbout = nullptr;
    CaptionPanel *pnlTwoAgentsSplitSettings = nullptr;
    CaptionPanel *pnlThreeAgentsSplitSettings = nullptr;
    CaptionPanel *pnlFourAgentsSplitSettings = nullptr;
    CaptionPanel *pnlFiveAgentsSplitSettings = nullptr;

    // Import panel.
    QLabel *Label33 = nullptr;
    QPushButton *btnImportDataFromFile = nullptr;
    ImportTextbox *Textbox = nullptr;
    QPushButton *btnImportDataFromTextbox = nullptr;

    // About panel.
    QLabel *Image1 = nullptr;
    QPushButton *btnAbouOK = nullptr;

    // Settings panel.
    QCheckBox *chbAlwaysAskForPercentages = nullptr;
    QLineEdit *txtAgentsSeparator = nullptr;
    ColorButton *clrbtnHighlightedSplitRows = nullptr;
    ColorButton *clrbtnAgentsRow = nullptr;
    ColorButton *clrbtnAgentsColumn = nullptr;
    ColorButton *clrbtnTotalsRow = nullptr;
    QPushButton *btnSettingsSaveChanges = nullptr;
    QPushButton *btnSettingsCancel = nullptr;

    // The popup for n agents (2..5) and its box for place p (1..n), its OK.
    CaptionPanel *popup(int n) const;
    QLineEdit *popupBox(int n, int p) const;
    QPushButton *popupOK(int n) const;
    // The settings panel's percentage box for place p of n agents.
    QLineEdit *settingsBox(int n, int p) const;

    bool &pending(int n);

    // Captions of btnStartManualSplit; manual split mode is on while it reads
    // the second.
    static QString startManualSplitCaption();
    static QString stopManualSplitCaption();

    // The settings values kept while a chain of percentage popups holds typed
    // values in Settings; empty when no chain is pending.
    const std::optional<TSettings> &settingsBeforePopups() const { return m_settingsBeforePopups; }

    // The name "Save Grid" offers next (the last one chosen, extended).
    const QString &saveGridName() const { return m_saveName; }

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
    void StoreSettings();

public:
    // Key filters: Key is the typed character; set to QChar() to drop it.
    void txtTwoAgents_Per1KeyPress(QChar &Key);
    void txtAgentsSeparatorKeyPress(QChar &Key);

    // Cell painter of the grid.
    void GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommandBar();
    void buildImportPanel();
    void buildAboutPanel();
    void buildPercentagePopups();
    void buildSettingsPanel();
    void setTabOrders();

    // Overlay-panel rule: opening half (marker) and closing half.
    void markIfIdle(CaptionPanel *panel);
    void closeOverlayPanel(CaptionPanel *panel, bool resetCaption);

    void showError(const QString &text);
    void refreshGrid();

    // Steps shared by a grid click and the separator key on the grid.
    void splitAtCurrentCell();
    void showPrefilledPopup(int n);
    // The OK handler of the popup for n agents.
    void percentagePopupOK(int n);
    // Holds the settings before a popup stores typed values, and puts them
    // back once the split that used them has run.
    void keepSettingsBeforePopups();
    void restoreSettingsAfterPopups();
    void storeSettingsInto(TSettings &target);

    // Global split with the current percentages, then the column totals.
    void splitAllAndSum();

    bool m_shown = false;
    bool m_closing = false;
    QString m_saveName;
    std::optional<TSettings> m_settingsBeforePopups;
    unsigned m_typedCounts = 0;  // bit n set: the chain stored typed values for n agents

    std::array<CaptionPanel *, 6> m_popups{};
    std::array<std::array<QLineEdit *, 6>, 6> m_popupBoxes{};
    std::array<QPushButton *, 6> m_popupOKs{};
    std::array<std::array<QLineEdit *, 6>, 6> m_settingsBoxes{};
};

// The main window for the rest of the program's life once it is created.
extern TfrmMain *frmMain;
