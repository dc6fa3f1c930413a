#pragma once

#include "engine/Reconcile.h"
#include "engine/SplitEngine.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the window has to do after a step of the workflow, in this order:
// disable the command bar, repaint the grid, show a popup (pre-filled when
// `prefill` holds values) and hide another, enable the command bar, show the
// error or the message, move the focus, then ask the question and pass the
// answer to SplitController::answer().
struct SplitStep
{
    bool disableBar = false;
    bool gridChanged = false;
    int showPopup = 0;          // percentage popup for n agents (2..5), 0 none
    QList<int> prefill;         // values for its boxes 1..n; empty: keep the boxes
    int hidePopup = 0;          // popup to hide (its focus is dropped first)
    bool enableBar = false;
    QString error;              // for the error box
    QString message;            // for the message box with an OK button
    int focusPopup = 0;         // popup whose box `focusBox` takes the focus
    int focusBox = 0;
    int refusedLine = 0;        // import: the 1-based line that was refused
    QString question;           // Yes/No question; the answer goes to answer()

    bool operator==(const SplitStep &) const = default;
};

// The workflow of the main window without its widgets: it owns the engine and
// the settings in use, manual split mode, the pending flags and the settings
// held while a chain of percentage popups is running, and it decides every
// step of the import, the global split, the popups and the manual split. It
// shows nothing; each call returns the step the window carries out. Engine
// failures come back as SplitStep::error.
class SplitController
{
    // The questions are the window's texts, in the window's language.
    Q_DECLARE_TR_FUNCTIONS(SplitController)

public:
    explicit SplitController(const QString &settingsPath);

    SplitEngine &engine() { return m_engine; }
    const SplitEngine &engine() const { return m_engine; }
    const SplitGrid &grid() const { return m_engine.grid(); }
    TSettings &settings() { return m_settings; }
    const TSettings &settings() const { return m_settings; }

    // Start: empty lists, the settings file read, no popup pending.
    void start();

    // Manual split mode ("Start Manual Split" / "Stop Manual Split").
    bool manualMode() const { return m_manualMode; }
    void setManualMode(bool on) { m_manualMode = on; }
    void toggleManualMode() { m_manualMode = !m_manualMode; }

    // Popups for n agents (2..5) still to come in the current global split.
    bool pending(int n) const;
    // The settings in use before a chain of popups stored typed percentages;
    // empty when no chain holds any.
    const std::optional<TSettings> &heldSettings() const { return m_held; }

    // Import of the editor's text. Refused: error and refusedLine set, nothing
    // changed. Accepted: the grid changed and the question "Auto calculate the
    // splits?" follows.
    SplitStep importText(QStringView text);
    // "Global Split": disables the bar and asks "Use default split percentages?".
    SplitStep globalSplit();
    // The answer to the last question asked.
    SplitStep answer(bool yes);
    // Sets the pending flags from the rows present and shows the first popup,
    // or enables the command bar when no line has 2 to 5 agents.
    SplitStep askPercentagesForGlobalSplit();

    // A cell selected on the grid (click or navigation key): splits in manual
    // split mode only.
    SplitStep gridClick();
    // A character typed on the grid: splits when it is the separator.
    SplitStep gridKey(const QString &key);
    // OK of the popup for n agents with its box texts.
    SplitStep popupOk(int n, const QStringList &texts);

    // "Clear Grid": empty grid and lists, manual split mode off.
    void clearGrid();

    // Values checked by the settings panel become the settings in use. While
    // a chain of popups is running they go into the held settings too, and
    // the percentages typed for the split still to come stay in use.
    void storeSettings(const TSettings &values);

    // "Save Grid" formats: the spreadsheet file (.xls, the default), an Excel
    // workbook with number cells (.xlsx), CSV (.csv).
    enum class SaveFormat { Xls, Xlsx, Csv };
    // The extension a format's files end in: ".xls", ".xlsx", ".csv".
    static QString saveExtension(SaveFormat format);

    // "Save Grid": the name the dialog offers (the last one chosen) and the
    // format last chosen, and the file a chosen name is written to (the
    // format's extension added unless the name ends in it, letter case
    // included); name and format are remembered either way. Empty chosen:
    // nothing.
    const QString &saveGridName() const { return m_saveName; }
    SaveFormat saveGridFormat() const { return m_saveFormat; }
    QString takeSaveGridName(const QString &chosen, SaveFormat format = SaveFormat::Xls);
    // Writes the grid in the format; throws QvError.
    void saveGrid(const QString &fileName, SaveFormat format = SaveFormat::Xls) const;

    // The data lines whose shares do not add up to their amounts, with the
    // totals (engine/Reconcile.h); with Detail::Counts only their number,
    // reasons and total. Throws QvError for a cell that is no amount.
    Reconcile::Report unallocated(Reconcile::Detail detail = Reconcile::Detail::Lines) const;
    // The status line under the grid ("140 lines · 12 agents · unallocated
    // 217.86 on 43 lines (3 name more than 5 agents)"); the error text when a
    // cell is no amount.
    QString statusText() const;
    // The same text for a report, in the window's language.
    static QString statusText(const Reconcile::Report &report);
    // The row of the next such line after the current cell's, wrapping round
    // to the first; 0 when every line adds up.
    int nextUnallocatedRow() const;

    // The settings written when the window closes: those held before a
    // running chain of popups, else the ones in use. Throws QvError.
    const TSettings &settingsToWrite() const { return m_held ? *m_held : m_settings; }
    void writeSettings() const { settingsToWrite().SaveSettings(); }

private:
    enum class Question { None, AutoCalculate, UseDefaults };

    SplitStep splitAtCurrentCell();
    // Global split and totals; an engine failure goes into step.error.
    void splitAll(SplitStep &step);
    void holdSettings();
    void releaseSettings();

    TSettings m_settings;
    SplitEngine m_engine;
    bool m_manualMode = false;
    bool m_pending[MaxSplitAgents + 1] = {};
    std::optional<TSettings> m_held;
    unsigned m_typedCounts = 0;  // bit n: the chain stored typed values for n agents
    Question m_question = Question::None;
    QString m_saveName;
    SaveFormat m_saveFormat = SaveFormat::Xls;
};
