/*
 * Builds the command bar's eight flat buttons at fixed positions, with three etched separators,
 * forwards each click as its own signal and manages the enabled states. The split commands start
 * disabled and show their Start caption. openPanel and closePanel are meant to be called in pairs
 * around a CaptionPanel. Opening disables the whole bar. Closing enables it again and, through the
 * panel's tag, switches the split commands back off if they were off when the panel opened.
 */
#include "ui/CommandBar.h"

#include "ui/CaptionPanel.h"
#include "ui/FlatButton.h"

#include <QFrame>

namespace {
// A vertical etched line at the left edge of its box.
void bevel(QWidget *parent, const char *name, int left, int top)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The frame box is 9 pixels wide, but the line is drawn only in its leftmost 2 pixels.
    line->setGeometry(left, top, 9, 34);
    line->setFrameRect(QRect(0, 0, 2, 34));
}
} // namespace

CommandBar::CommandBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlControls"));
    m_import = flatButton(this, "btnImportData", tr("Import Data"), {8, 8, 81, 25});
    m_save = flatButton(this, "btnSaveGrid", tr("Save Grid"), {104, 8, 81, 25});
    m_clear = flatButton(this, "btnClearGrid", tr("Clear Grid"), {196, 8, 81, 25});
    // No text here; showManualMode just below sets its caption.
    m_manual = flatButton(this, "btnStartManualSplit", QString(), {292, 8, 97, 25});
    m_global = flatButton(this, "btnGlobalSplit", tr("Global Split"), {400, 8, 81, 25});
    m_settings = flatButton(this, "btnSplitSettings", tr("Split Settings"), {488, 8, 81, 25});
    m_about = flatButton(this, "btnAbout", tr("About"), {584, 8, 81, 25});
    m_exit = flatButton(this, "btnExit", tr("Exit"), {676, 8, 81, 25});
    showManualMode(false);
    setSplitCommandsEnabled(false);
    // Tab order runs left to right along the bar, each button linked to the next.
    QWidget *const order[] = {m_import, m_save, m_clear, m_manual, m_global, m_settings, m_about, m_exit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    bevel(this, "Bevel1", 96, 4);
    bevel(this, "Bevel2", 284, 3);
    bevel(this, "Bevel3", 576, 3);

    connect(m_import, &QPushButton::clicked, this, &CommandBar::importDataClicked);
    connect(m_save, &QPushButton::clicked, this, &CommandBar::saveGridClicked);
    connect(m_clear, &QPushButton::clicked, this, &CommandBar::clearGridClicked);
    connect(m_manual, &QPushButton::clicked, this, &CommandBar::startManualSplitClicked);
    connect(m_global, &QPushButton::clicked, this, &CommandBar::globalSplitClicked);
    connect(m_settings, &QPushButton::clicked, this, &CommandBar::splitSettingsClicked);
    connect(m_about, &QPushButton::clicked, this, &CommandBar::aboutClicked);
    connect(m_exit, &QPushButton::clicked, this, &CommandBar::exitClicked);
}

void CommandBar::setAllEnabled(bool enabled)
{
    for (QPushButton *b : {m_import, m_save, m_clear, m_manual, m_global, m_settings, m_about, m_exit})
        b->setEnabled(enabled);
}

void CommandBar::setSplitCommandsEnabled(bool enabled)
{
    m_manual->setEnabled(enabled);
    m_global->setEnabled(enabled);
}

bool CommandBar::splitCommandsEnabled() const
{
    // In this class both split buttons are always switched together, so the manual button stands
    // for both.
    return m_manual->isEnabled();
}

bool CommandBar::importEnabled() const
{
    return m_import->isEnabled();
}

void CommandBar::showManualMode(bool on)
{
    m_manual->setText(on ? tr("Stop Manual Split") : tr("Start Manual Split"));
}

void CommandBar::openPanel(CaptionPanel *panel)
{
    // The marker must be taken before setAllEnabled(false) below, which would otherwise make every
    // panel look opened while the split commands were off.
    if (!splitCommandsEnabled())
        panel->setTag(1);
    panel->show();
    panel->raise();
    setAllEnabled(false);
}

bool CommandBar::closePanel(CaptionPanel *panel)
{
    panel->hide();
    // setAllEnabled(true) also turns the split commands on, so for a marked panel they are
    // switched off again below.
    setAllEnabled(true);
    if (panel->tag() != 1)
        return false;
    setSplitCommandsEnabled(false);
    panel->setTag(0);
    return true;
}
