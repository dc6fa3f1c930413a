// The split workflow of TfrmMain: global split, manual split mode, the grid's
// click and separator key, and the four percentage popups with their chain.

#include "ui/Unit1.h"

#include "engine/AgentList.h"
#include "common/Error.h"
#include "settings/ColorText.h"
#include "settings/PercentageCheck.h"
#include "ui/CaptionPanel.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Object name of a percentage popup, its caption, the object name of its OK button, and its
// geometry in the main window.
struct PopupLayout
{
    const char *panel;
    const char *caption;
    const char *ok;
    QRect geometry;
};

// Indexed by agent count; entries 0 and 1 stay empty so popupLayouts[n] lines up with n for the
// counts 2 to 5, the only ones with a popup.
const PopupLayout popupLayouts[6] = {
    {},
    {},
    {"pnlTwoAgentsSplitSettings", "Two Agents Split Pecentages", "btnTwoAgentsSplitSettingsOK", {342, 187, 229, 131}},
    {"pnlThreeAgentsSplitSettings", "Three Agents Split Pecentages", "btnThreeAgentsSplitSettingsOK", {337, 175, 237, 155}},
    {"pnlFourAgentsSplitSettings", "Four Agents Split Pecentages", "btnFourAgentsSplitSettingsOK", {336, 165, 239, 175}},
    {"pnlFiveAgentsSplitSettings", "Five Agents Split Pecentages", "btnFiveAgentsSplitSettingsOK", {336, 154, 239, 199}},
};

} // namespace

// Builds one hidden CaptionPanel for each agent count 2 to 5. Each holds n rows of an "Agent p:"
// label, a percentage box and a "%" label, plus an OK button. The result goes into m_popups,
// m_popupBoxes and m_popupOKs, which popup(), popupBox() and popupOK() read.
void TfrmMain::buildPercentagePopups()
{
    for (int n = 2; n <= 5; ++n) {
        const PopupLayout &layout = popupLayouts[n];
        auto *panel = new CaptionPanel(QLatin1String(layout.caption), false, this);
        panel->setObjectName(QLatin1String(layout.panel));
        panel->setGeometry(layout.geometry);
        panel->hide();
        m_popups[size_t(n)] = panel;

        // Rows start 10 pixels below the caption bar and step 24 pixels, so place 3 sits at rowTop
        // + 48.
        const int rowTop = panel->captionHeight() + 10;
        for (int p = 1; p <= n; ++p) {
            const int y = rowTop + (p - 1) * 24;
            auto *label = new QLabel(QStringLiteral("Agent %1:").arg(p), panel);
            label->setGeometry(48, y + 3, 52, 15);
            auto *box = new QLineEdit(panel);
            box->setObjectName(QStringLiteral("txt%1Agents_Per%2").arg(n).arg(p));
            box->setGeometry(104, y, 37, 21);
            // The property marks the box for eventFilter, which sends its key presses through
            // txtTwoAgents_Per1KeyPress; the filter is installed on this window.
            box->setProperty("percentageBox", true);
            box->installEventFilter(this);
            auto *percent = new QLabel(QStringLiteral("%"), panel);
            percent->setGeometry(145, y + 3, 14, 15);
            m_popupBoxes[size_t(n)][size_t(p)] = box;
        }

        auto *ok = new QPushButton(QStringLiteral("OK"), panel);
        ok->setObjectName(QLatin1String(layout.ok));
        ok->setAutoDefault(false);
        // Centred across the width: the two-agent popup, 229 wide, puts the button at x = (229 -
        // 75) / 2 = 77, with its top 33 pixels above the bottom.
        ok->setGeometry((layout.geometry.width() - 75) / 2, layout.geometry.height() - 33, 75, 25);
        m_popupOKs[size_t(n)] = ok;

        // Agent 1, Agent 2, OK, then the boxes of the later places.
        setTabOrder(popupBox(n, 1), popupBox(n, 2));
        setTabOrder(popupBox(n, 2), ok);
        QWidget *previous = ok;
        // For n = 2 this loop does not run; for n = 5 it adds Agent 3, Agent 4 and Agent 5 after
        // OK.
        for (int p = 3; p <= n; ++p) {
            setTabOrder(previous, popupBox(n, p));
            previous = popupBox(n, p);
        }
    }
    // The named members point to the same panels as m_popups.
    pnlTwoAgentsSplitSettings = m_popups[2];
    pnlThreeAgentsSplitSettings = m_popups[3];
    pnlFourAgentsSplitSettings = m_popups[4];
    pnlFiveAgentsSplitSettings = m_popups[5];

    connect(m_popupOKs[2], &QPushButton::clicked, this, &TfrmMain::btnTwoAgentsSplitSettingsOKClick);
    connect(m_popupOKs[3], &QPushButton::clicked, this, &TfrmMain::btnThreeAgentsSplitSettingsOKClick);
    connect(m_popupOKs[4], &QPushButton::clicked, this, &TfrmMain::btnFourAgentsSplitSettingsOKClick);
    connect(m_popupOKs[5], &QPushButton::clicked, this, &TfrmMain::btnFiveAgentsSplitSettingsOKClick);
}

// Any count outside 2 to 5 gives nullptr.
CaptionPanel *TfrmMain::popup(int n) const
{
    return (n >= 2 && n <= 5) ? m_popups[size_t(n)] : nullptr;
}

// Place 0 is never filled, so p runs from 1 to n.
QLineEdit *TfrmMain::popupBox(int n, int p) const
{
    return (n >= 2 && n <= 5 && p >= 1 && p <= n) ? m_popupBoxes[size_t(n)][size_t(p)] : nullptr;
}

QPushButton *TfrmMain::popupOK(int n) const
{
    return (n >= 2 && n <= 5) ? m_popupOKs[size_t(n)] : nullptr;
}

// Every count other than 2, 3 and 4 falls to PendingFive, so a valid reference comes back for any
// n.
bool &TfrmMain::pending(int n)
{
    switch (n) {
    case 2: return PendingTwo;
    case 3: return PendingThree;
    case 4: return PendingFour;
    default: return PendingFive;
    }
}

// ---------------------------------------------------------------------------
// Settings held while typed percentages are in use

void TfrmMain::keepSettingsBeforePopups()
{
    // Only the first OK of a chain takes the copy; later OKs keep it, so the restore goes back to
    // the values from before the first popup. m_typedCounts is cleared along with the new copy.
    if (!m_settingsBeforePopups) {
        m_settingsBeforePopups = *Settings;
        m_typedCounts = 0;
    }
}

// Dropping the copy lets the next chain take a fresh one; m_typedCounts is cleared even when no
// copy was held.
void TfrmMain::restoreSettingsAfterPopups()
{
    if (m_settingsBeforePopups) {
        *Settings = *m_settingsBeforePopups;
        m_settingsBeforePopups.reset();
    }
    m_typedCounts = 0;
}

void TfrmMain::splitAllAndSum()
{
    // On QvError the grid is still refreshed, so whatever the engine changed before failing shows
    // behind the error.
    try {
        Engine->CalculateAllSplits(Settings->splitRules());
        Engine->CalculateTotals();
    } catch (const QvError &e) {
        refreshGrid();
        showError(e.message());
        return;
    }
    refreshGrid();
}

// ---------------------------------------------------------------------------
// Command bar

void TfrmMain::btnStartManualSplitClick()
{
    // The caption is the manual split state itself: the start caption means manual mode is off.
    if (btnStartManualSplit->text() == startManualSplitCaption())
        btnStartManualSplit->setText(stopManualSplitCaption());
    else
        btnStartManualSplit->setText(startManualSplitCaption());
}

void TfrmMain::btnGlobalSplitClick()
{
    // The bar is disabled on both paths: "yes" enables it after the split, "no" leaves it disabled
    // until the popup chain ends.
    DisableCommandBar();
    if (Dialogs::ask(this, QStringLiteral("Use default split percentages?"))) {
        splitAllAndSum();
        EnableCommandBar();
    } else {
        AskPercentagesForGlobalSplit();
    }
}

void TfrmMain::AskPercentagesForGlobalSplit()
{
    // Every count with rows of that many agents is marked pending; only the lowest opens now, the
    // rest follow one after another from percentagePopupOK.
    for (int n = 2; n <= 5; ++n)
        pending(n) = Engine->HasAgentRows(n, Settings->splitRules());

    for (int n = 2; n <= 5; ++n) {
        if (Engine->HasAgentRows(n, Settings->splitRules())) {
            popup(n)->show();
            popup(n)->raise();
            popupBox(n, 1)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // No rows of 2 to 5 agents: nothing is split and the bar is enabled again.
    EnableCommandBar();
}

// ---------------------------------------------------------------------------
// The grid

void TfrmMain::GridClick()
{
    // Repainted first, so the new current cell shows even when no split follows.
    Grid->viewport()->update();
    // Outside manual mode a click only moves the current cell.
    if (btnStartManualSplit->text() == startManualSplitCaption())
        return;
    splitAtCurrentCell();
}

void TfrmMain::GridKeyPress(const QString &key)
{
    // Typing the agents separator on a split cell does what a click does in manual mode; the key
    // is compared as a whole string.
    if (key != Settings->AgentsSeparator)
        return;
    splitAtCurrentCell();
}

void TfrmMain::splitAtCurrentCell()
{
    const SplitGrid &grid = Engine->grid();
    const int col = grid.Col();
    const int row = grid.Row();
    if (!Engine->IsSplitCell(col, row, Settings->splitRules()))
        return;

    try {
        if (Settings->AskForPercentages) {
            // The agent count comes from column 0 of the current row; a count outside 2 to 5 opens
            // no popup and splits nothing.
            const int n = CountAgents(grid.cell(0, row), Settings->AgentsSeparator);
            if (n >= 2 && n <= 5)
                showPrefilledPopup(n);
        } else {
            Engine->CalculateSplitRow(Settings->splitRules());
            Engine->CalculateTotals();
        }
        // Runs after either branch, also when only a popup opened and nothing has been split yet.
        Engine->FixTrailingPoints();
    } catch (const QvError &e) {
        refreshGrid();
        showError(e.message());
        return;
    }
    refreshGrid();
}

// The bar stays disabled until this popup's OK finishes.
void TfrmMain::showPrefilledPopup(int n)
{
    DisableCommandBar();
    popup(n)->show();
    popup(n)->raise();
    for (int p = 1; p <= n; ++p)
        popupBox(n, p)->setText(QString::number(Settings->percentage(n, p)));
    // The four-agent popup takes the focus in its fourth box, the others in the first.
    popupBox(n, n == 4 ? 4 : 1)->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// The popups' OK buttons

void TfrmMain::btnTwoAgentsSplitSettingsOKClick() { percentagePopupOK(2); }
void TfrmMain::btnThreeAgentsSplitSettingsOKClick() { percentagePopupOK(3); }
void TfrmMain::btnFourAgentsSplitSettingsOKClick() { percentagePopupOK(4); }
void TfrmMain::btnFiveAgentsSplitSettingsOKClick() { percentagePopupOK(5); }

// On a failed check the popup stays open with the focus in the faulty box, the first one for a
// wrong sum. On success the typed values go into Settings for now, after a copy of the old ones is
// kept, and n is marked in m_typedCounts. Manual mode then splits the current row; otherwise the
// chain moves on.
void TfrmMain::percentagePopupOK(int n)
{
    QStringList texts;
    for (int p = 1; p <= n; ++p)
        texts << popupBox(n, p)->text();
    // check.box is used as a 1-based place, while check.values holds one value per place from
    // index 0.
    const PercentageCheck check = CheckPercentages(n, texts, PopupPercentageMessages());
    switch (check.fault) {
    case PercentageCheck::None:
        break;
    case PercentageCheck::Empty:
        Dialogs::message(this, check.message);
        popupBox(n, check.box)->setFocus(Qt::OtherFocusReason);
        return;
    case PercentageCheck::NotInteger:
        showError(check.message);
        popupBox(n, check.box)->setFocus(Qt::OtherFocusReason);
        return;
    case PercentageCheck::Sum:
        Dialogs::message(this, check.message);
        popupBox(n, 1)->setFocus(Qt::OtherFocusReason);
        return;
    }

    keepSettingsBeforePopups();
    for (int p = 1; p <= n; ++p)
        Settings->setPercentage(n, p, check.values.at(p - 1));
    // One bit per count typed: typing for 2 and 4 agents sets bits 2 and 4, i.e. 20.
    m_typedCounts |= 1u << n;

    // The stop caption means manual mode is on.
    if (btnStartManualSplit->text() == stopManualSplitCaption()) {
        // Manual split: the current row only; the chain ends here and the
        // pending flags stay as they are.
        try {
            Engine->CalculateSplitRow(Settings->splitRules());
            Engine->CalculateTotals();
        } catch (const QvError &e) {
            showError(e.message());
        }
        // In manual mode the typed values serve this one row only and are restored right after the
        // split, also after an error.
        restoreSettingsAfterPopups();
        EnableCommandBar();
        popup(n)->hide();
        refreshGrid();
        return;
    }

    // The lowest pending count above n opens next; counts at or below n are not revisited.
    int next = 0;
    for (int k = n + 1; k <= 5 && !next; ++k) {
        if (pending(k))
            next = k;
    }
    if (next) {
        popup(next)->show();
        popup(next)->raise();
        // The next popup waits for the user to click into it: hiding this
        // one must not hand it the focus.
        if (QWidget *focused = QApplication::focusWidget(); focused && popup(n)->isAncestorOf(focused))
            focused->clearFocus();
    } else {
        // The last popup of the chain splits all rows with every typed percentage in force, then
        // restores the settings.
        splitAllAndSum();
        restoreSettingsAfterPopups();
        EnableCommandBar();
    }
    // Hidden only after the next popup is shown and the focus cleared; clearing its pending flag
    // keeps it from opening again.
    popup(n)->hide();
    pending(n) = false;
    refreshGrid();
}

// ---------------------------------------------------------------------------
// Key filters of the percentage boxes and the separator box

void TfrmMain::txtTwoAgents_Per1KeyPress(QChar &Key)
{
    // Only digits and backspace (character 8) pass; the null character that replaces any other key
    // makes eventFilter swallow it.
    const bool digit = Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
    if (!digit && Key != QChar(8))
        Key = QChar();
}

void TfrmMain::txtAgentsSeparatorKeyPress(QChar &Key)
{
    // With one character already in the box, any typed character is dropped.
    if (txtAgentsSeparator->text().size() == 1)
        Key = QChar();
}

namespace {

// The character a key press types, as an edit box sees it: false for keys
// that type none (Delete, navigation, Tab, modifiers alone).
bool typedCharacter(const QKeyEvent *event, QChar *ch)
{
    // Tab, Backtab and Delete type nothing; Backspace becomes character 8.
    const int key = event->key();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    case Qt::Key_Backspace:
        *ch = QChar(8);
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl plus a letter without Alt gives its control character: Ctrl+A is 1, Ctrl+V is 22.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Shortcuts such as Ctrl+V type a control character.
        *ch = QChar(key - Qt::Key_A + 1);
        return true;
    }
    const QString text = event->text();
    // A key with no text, or one typing DEL (0x7F), types nothing.
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return false;
    *ch = text.at(0);
    return true;
}

} // namespace

// Only key presses to the separator box or to a QLineEdit marked percentageBox are filtered. When
// the key filter turns the character null, the event is consumed and the box never sees it; every
// other event goes to QWidget::eventFilter.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool isSeparator = watched == txtAgentsSeparator;
        // The separator test comes first, so the separator box always takes its own filter.
        const bool isPercentage = !isSeparator && qobject_cast<QLineEdit *>(watched)
                                  && watched->property("percentageBox").toBool();
        if (isSeparator || isPercentage) {
            QChar ch;
            // Keys that type no character are never blocked.
            if (typedCharacter(keyEvent, &ch)) {
                if (isSeparator)
                    txtAgentsSeparatorKeyPress(ch);
                else
                    txtTwoAgents_Per1KeyPress(ch);
                if (ch.isNull())
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
