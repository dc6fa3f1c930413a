/*
 * Runs the main window's split workflow without any widgets. Each public call updates the engine,
 * the settings or this object's own state, then returns a SplitStep that tells the window what to
 * do next. m_question records the last Yes/No question asked, so answer() can continue the chain:
 * import leads to AutoCalculate, then UseDefaults, then either a full split or a series of
 * percentage popups. During that series the pending flags choose the next popup, and the pre-chain
 * settings are held so typed percentages last only for the split in progress. QvError from the
 * engine becomes SplitStep::error, except in saveGrid() and unallocated(), which let it through.
 */
#include "app/SplitController.h"

#include "engine/AgentList.h"
#include "common/Error.h"
#include "export/CsvWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "settings/PercentageCheck.h"

namespace {

// The range check also guards every m_pending index: the array has MaxSplitAgents + 1 entries, so
// a negative or larger count never reaches it.
bool isPopupCount(int n)
{
    return n >= MinSplitAgents && n <= MaxSplitAgents;
}

// Copies every setting of `values` into `target`, which keeps its file.
void assignValues(TSettings &target, const TSettings &values)
{
    // Saving and restoring the path keeps the target writing to its own file, whatever path
    // `values` carries.
    const QString path = target.path();
    target = values;
    target.setPath(path);
}
} // namespace

SplitController::SplitController(const QString &settingsPath)
    : m_settings(settingsPath)
{
}

void SplitController::start()
{
    // All flags are cleared, so no popup series from an earlier session carries on.
    for (bool &flag : m_pending)
        flag = false;
    m_engine.ClearLists();
    m_settings.LoadSettings();
}

bool SplitController::pending(int n) const
{
    // The range check runs first, so for example pending(6) with the 2..5 range is false and reads
    // no array entry.
    return isPopupCount(n) && m_pending[n];
}

// ---------------------------------------------------------------------------
// Import and global split

SplitStep SplitController::importText(QStringView text)
{
    SplitStep step;
    try {
        // If the import is refused, the step carries only the error and the 1-based refused line;
        // gridChanged stays false, and m_question keeps what it held.
        m_engine.BuildGrid(text, m_settings.splitRules());
    } catch (const QvError &e) {
        step.error = e.message();
        step.refusedLine = e.line();
        return step;
    }
    step.gridChanged = true;
    step.question = tr("Auto calculate the splits?");
    // Recording the question is what routes the window's Yes/No in answer(). The window must
    // answer before another call sets a new question.
    m_question = Question::AutoCalculate;
    return step;
}

SplitStep SplitController::globalSplit()
{
    SplitStep step;
    // The bar is enabled again only by a later step: answer() after a full split, a popup OK that
    // ends the series, or askPercentagesForGlobalSplit() when no popup is needed.
    step.disableBar = true;
    step.question = tr("Use default split percentages?");
    m_question = Question::UseDefaults;
    return step;
}

SplitStep SplitController::answer(bool yes)
{
    // The question is taken and cleared before branching. A second answer() with no new question
    // therefore falls into None and returns an empty step.
    const Question question = m_question;
    m_question = Question::None;
    SplitStep step;
    switch (question) {
    case Question::None:
        break;
    case Question::AutoCalculate:
        if (!yes) {
            step.enableBar = true;
            break;
        }
        // Yes leads into the same question globalSplit() asks, so import and Global Split share
        // the rest of the path.
        step.question = tr("Use default split percentages?");
        m_question = Question::UseDefaults;
        break;
    case Question::UseDefaults:
        // This returns the popup step as it is, skipping the enableBar below; the bar stays
        // disabled while popups are open.
        if (!yes)
            return askPercentagesForGlobalSplit();
        splitAll(step);
        step.enableBar = true;
        break;
    }
    return step;
}

SplitStep SplitController::askPercentagesForGlobalSplit()
{
    const SplitRules rules = m_settings.splitRules();
    // Example: rows with 2 and 4 agents set pending[2] and pending[4]. The popup for 2 opens first
    // with box 1 focused, and popupOk() later finds 4.
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n)
        m_pending[n] = m_engine.HasAgentRows(n, rules);

    SplitStep step;
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        if (m_engine.HasAgentRows(n, rules)) {
            step.showPopup = n;
            step.focusPopup = n;
            step.focusBox = 1;
            return step;
        }
    }
    // No row has a count in the popup range, so there is nothing to ask.
    step.enableBar = true;
    return step;
}

void SplitController::splitAll(SplitStep &step)
{
    // Set before the try, so the window repaints even when a calculation throws partway through.
    step.gridChanged = true;
    try {
        // Totals use the splits just computed, and column sizing uses the final text. An exception
        // skips whatever steps remain.
        m_engine.CalculateAllSplits(m_settings.splitRules());
        m_engine.CalculateTotals(m_settings.splitRules());
        m_engine.AutoSizeColumns();
    } catch (const QvError &e) {
        step.error = e.message();
    }
}

// ---------------------------------------------------------------------------
// The grid

SplitStep SplitController::gridClick()
{
    if (!m_manualMode) {
        SplitStep step;
        step.gridChanged = true;  // the header highlight follows the current cell
        return step;
    }
    // gridChanged is set again because splitAtCurrentCell() returns an empty step for a cell that
    // is not a split cell.
    SplitStep step = splitAtCurrentCell();
    step.gridChanged = true;
    return step;
}

SplitStep SplitController::gridKey(const QString &key)
{
    // The separator key splits in manual mode and outside it; any other key does nothing.
    if (key != m_settings.AgentsSeparator)
        return {};
    return splitAtCurrentCell();
}

SplitStep SplitController::splitAtCurrentCell()
{
    const SplitGrid &grid = m_engine.grid();
    const int row = grid.Row();
    if (!m_engine.IsSplitCell(grid.Col(), row, m_settings.splitRules()))
        return {};

    SplitStep step;
    step.gridChanged = true;
    try {
        if (m_settings.AskForPercentages) {
            // The agent count comes from column 0 of the current row. A count outside the popup
            // range gives no popup and no split calculation, but the code below still runs.
            const int n = CountAgents(grid.cell(0, row), m_settings.AgentsSeparator);
            if (isPopupCount(n)) {
                step.disableBar = true;
                step.showPopup = n;
                for (int p = 1; p <= n; ++p)
                    step.prefill << m_settings.percentage(n, p);
                step.focusPopup = n;
                // For 4 agents the focus starts on box 4; for any other count it starts on box 1.
                step.focusBox = n == 4 ? 4 : 1;
            }
        } else {
            m_engine.CalculateSplitRow(m_settings.splitRules());
            m_engine.CalculateTotals(m_settings.splitRules());
        }
        m_engine.FixTrailingPoints();
        // Sizing waits while a popup is open; popupOk() sizes the columns after its calculation.
        if (!step.showPopup)
            m_engine.AutoSizeColumns();
    } catch (const QvError &e) {
        step.error = e.message();
    }
    return step;
}

// ---------------------------------------------------------------------------
// The percentage popups

void SplitController::holdSettings()
{
    // Only the first popup of a series saves the settings. Later popups keep that copy, so release
    // restores the settings from before the series.
    if (!m_held) {
        m_held = m_settings;
        m_typedCounts = 0;
    }
}

void SplitController::releaseSettings()
{
    // The typed percentages are dropped here. The bits are cleared even when nothing was held.
    if (m_held) {
        m_settings = *m_held;
        m_held.reset();
    }
    m_typedCounts = 0;
}

SplitStep SplitController::popupOk(int n, const QStringList &texts)
{
    SplitStep step;
    if (!isPopupCount(n))
        return step;

    const PercentageCheck check = CheckPercentages(n, texts, PopupPercentageMessages());
    // Empty, out-of-range and sum faults go to the message box, and a non-integer goes to the
    // error box. In every case the popup stays open, with focus on the box the check names.
    switch (check.fault) {
    case PercentageCheck::None:
        break;
    case PercentageCheck::Empty:
    case PercentageCheck::OutOfRange:
    case PercentageCheck::Sum:
        step.message = check.message;
        break;
    case PercentageCheck::NotInteger:
        step.error = check.message;
        break;
    }
    if (check.fault != PercentageCheck::None) {
        step.focusPopup = n;
        step.focusBox = check.box;
        return step;
    }

    // Holding happens before the typed values are written, so the held copy keeps the pre-series
    // percentages.
    holdSettings();
    for (int p = 1; p <= n; ++p)
        m_settings.setPercentage(n, p, check.values.at(p - 1));
    // Example: n = 3 sets bit 3 (value 8). storeSettings() reads this bit to keep the typed
    // 3-agent values.
    m_typedCounts |= 1u << n;
    step.gridChanged = true;
    step.hidePopup = n;

    if (m_manualMode) {
        // The current row only; the chain ends here and the pending flags
        // stay as they are.
        try {
            m_engine.CalculateSplitRow(m_settings.splitRules());
            m_engine.CalculateTotals(m_settings.splitRules());
            m_engine.AutoSizeColumns();
        } catch (const QvError &e) {
            step.error = e.message();
        }
        // Released right after the row calculation, so the typed percentages apply to this row
        // only.
        releaseSettings();
        step.enableBar = true;
        return step;
    }

    // The search only looks above n, because the series climbs from the smallest count. Example:
    // with 2 and 4 pending, OK on the 2-agent popup opens the 4-agent one.
    for (int k = n + 1; k <= MaxSplitAgents && !step.showPopup; ++k) {
        if (m_pending[k])
            step.showPopup = k;
    }
    // When no popup remains, the global split runs with every typed percentage in effect, then the
    // held settings come back.
    if (!step.showPopup) {
        splitAll(step);
        releaseSettings();
        step.enableBar = true;
    }
    m_pending[n] = false;
    return step;
}

// ---------------------------------------------------------------------------
// Clear, settings, Save Grid

void SplitController::clearGrid()
{
    // Pending flags and held settings are left as they are.
    m_engine.ClearLists();
    m_engine.ClearGrid();
    m_manualMode = false;
}

void SplitController::storeSettings(const TSettings &values)
{
    if (!m_held) {
        assignValues(m_settings, values);
        return;
    }
    // The held copy takes the new values so they outlive the series. The settings in use take them
    // too, and then the typed percentages for each bit in m_typedCounts are copied back. Example:
    // if values were typed for 2 agents, those stay, and 3..5 come from `values`.
    assignValues(*m_held, values);
    const TSettings typed = m_settings;
    assignValues(m_settings, values);
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        if (m_typedCounts & (1u << n)) {
            for (int p = 1; p <= n; ++p)
                m_settings.setPercentage(n, p, typed.percentage(n, p));
        }
    }
}

QString SplitController::saveExtension(SaveFormat format)
{
    // Xls, and any value outside the enum, falls through to ".xls".
    switch (format) {
    case SaveFormat::Xlsx: return QStringLiteral(".xlsx");
    case SaveFormat::Csv: return QStringLiteral(".csv");
    case SaveFormat::Xls: break;
    }
    return QStringLiteral(".xls");
}

QString SplitController::takeSaveGridName(const QString &chosen, SaveFormat format)
{
    // An empty name, which is what a cancelled dialog gives, leaves the remembered name and format
    // unchanged.
    if (chosen.isEmpty())
        return QString();
    m_saveFormat = format;
    // The extension runs from the last dot, unless a folder separator comes
    // after it.
    const QString extension = saveExtension(format);
    // Example: "/d/run.v2/out" has its last '/' after its last '.', so cut points at '/' and
    // ".xls" is appended. "out.XLS" saved as Xls becomes "out.XLS.xls", because the comparison is
    // case-sensitive.
    const qsizetype cut = qMax(chosen.lastIndexOf(QLatin1Char('.')), chosen.lastIndexOf(QLatin1Char('/')));
    // A cut of -1 (neither character present) or one landing on '/' means the name has no
    // extension.
    const bool hasIt = cut >= 0 && chosen.at(cut) == QLatin1Char('.') && chosen.mid(cut) == extension;
    m_saveName = hasIt ? chosen : chosen + extension;
    return m_saveName;
}

void SplitController::saveGrid(const QString &fileName, SaveFormat format) const
{
    // Xls takes no decimal mark; Xlsx and Csv get the engine's system decimal.
    switch (format) {
    case SaveFormat::Xls:
        SaveGridAsXls(m_engine.grid(), fileName);
        return;
    case SaveFormat::Xlsx:
        SaveGridAsXlsx(m_engine.grid(), fileName, m_engine.SystemFormat().decimal);
        return;
    case SaveFormat::Csv:
        SaveGridAsCsv(m_engine.grid(), fileName, m_engine.SystemFormat().decimal);
        return;
    }
}

Reconcile::Report SplitController::unallocated(Reconcile::Detail detail) const
{
    return Reconcile::Build(m_engine.grid(), m_engine.InputLines(), m_settings.splitRules(),
                            m_engine.SystemFormat().decimal, detail);
}

QString SplitController::statusText(const Reconcile::Report &report)
{
    // The lambda picks the singular or plural text by n == 1, then fills %1 with n. Example: 140
    // and 12 give "140 lines · 12 agents · ".
    const auto count = [](int n, const QString &one, const QString &many) { return (n == 1 ? one : many).arg(n); };
    const QString dot = QStringLiteral(" \u00B7 ");
    QString text = count(report.dataLines, tr("%1 line"), tr("%1 lines")) + dot
                   + count(report.agents, tr("%1 agent"), tr("%1 agents")) + dot;
    if (report.unallocated == 0)
        return text + tr("every line adds up");
    // %1 is the report total, and %2 is the counted line phrase.
    text += tr("unallocated %1 on %2")
                .arg(report.total, count(report.unallocated, tr("%1 line"), tr("%1 lines")));
    QStringList notes;
    // Each reason adds a note only when its count is nonzero. The notes go inside one pair of
    // parentheses, joined by ", ".
    if (const int n = report.count(Reconcile::Reason::MoreThanFive))
        notes << count(n, tr("%1 names more than 5 agents"), tr("%1 name more than 5 agents"));
    if (const int n = report.count(Reconcile::Reason::NotYetSplit))
        notes << tr("%1 not yet split").arg(n);
    if (!notes.isEmpty())
        text += QStringLiteral(" (%1)").arg(notes.join(QStringLiteral(", ")));
    return text;
}

QString SplitController::statusText() const
{
    try {
        // An error becomes the status text itself, so this call never throws.
        return statusText(unallocated(Reconcile::Detail::Counts));
    } catch (const QvError &e) {
        return e.message();
    }
}

int SplitController::nextUnallocatedRow() const
{
    try {
        // Uses the full line report and starts from the current row. An error gives 0, the same
        // result as every line adding up.
        return Reconcile::NextRow(unallocated(), m_engine.grid().Row());
    } catch (const QvError &) {
        return 0;
    }
}
