// The settings panel of TfrmMain: its controls, filling them from the
// settings object, checking and storing them.

#include "ui/Unit1.h"

#include "common/Error.h"
#include "settings/ColorText.h"
#include "settings/PercentageCheck.h"
#include "ui/CaptionPanel.h"
#include "ui/ColorButton.h"
#include "ui/Dialogs.h"
#include "ui/GridView.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// A check box whose caption wraps onto further lines within its width.
class WrappingCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        QStyleOptionButton box = option;
        box.rect = QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);

        const QRect textRect = rect().adjusted(indicator.right() + 6, 0, 0, 0);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text())
                             .adjusted(-1, 0, 1, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

struct GroupLayout
{
    int agents;
    const char *name;
    const char *caption;
    QRect geometry;
    int rowStep;
    const char *word;  // "Two" in txtTwoAgents_Per1
};

const GroupLayout groupLayouts[] = {
    {2, "grb2AgentsSplit", "2 Agents Split", {16, 32, 129, 93}, 36, "Two"},
    {3, "grb3AgentsSplit", "3 Agents Split", {172, 32, 129, 93}, 24, "Three"},
    {4, "grb4AgentsSplit", "4 Agents Split", {16, 132, 129, 141}, 28, "Four"},
    {5, "grb5AgentsSplit", "5 Agents Split", {172, 132, 129, 141}, 24, "Five"},
};

QLabel *rightLabel(const QString &text, QWidget *parent, int right, int top, int height)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(4, top, right - 4, height);
    return label;
}

} // namespace

void TfrmMain::buildSettingsPanel()
{
    pnlSettings = new CaptionPanel(QStringLiteral("Settings"), true, this);
    pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
    pnlSettings->setGeometry(294, 13, 324, 481);
    pnlSettings->hide();
    connect(pnlSettings, &CaptionPanel::closeClicked, this, &TfrmMain::pnlSettingsButtonClick);

    for (const GroupLayout &g : groupLayouts) {
        auto *group = new QGroupBox(QLatin1String(g.caption), pnlSettings);
        group->setObjectName(QLatin1String(g.name));
        group->setGeometry(g.geometry);
        const int first = g.agents == 2 ? 24 : 20;
        for (int p = 1; p <= g.agents; ++p) {
            const int y = first + (p - 1) * g.rowStep;
            auto *label = new QLabel(QStringLiteral("Agent %1:").arg(p), group);
            label->setGeometry(10, y + 3, 52, 15);
            auto *box = new QLineEdit(group);
            box->setObjectName(QStringLiteral("txt%1Agents_Per%2").arg(QLatin1String(g.word)).arg(p));
            box->setGeometry(66, y, 37, 21);
            box->setProperty("percentageBox", true);
            box->installEventFilter(this);
            auto *percent = new QLabel(QStringLiteral("%"), group);
            percent->setGeometry(107, y + 3, 14, 15);
            m_settingsBoxes[size_t(g.agents)][size_t(p)] = box;
        }
    }

    chbAlwaysAskForPercentages = new WrappingCheckBox(
        QStringLiteral("Always ask for percentages when manually adding/changing a split"), pnlSettings);
    chbAlwaysAskForPercentages->setObjectName(QStringLiteral("chbAlwaysAskForPercentages"));
    chbAlwaysAskForPercentages->setGeometry(16, 280, 289, 29);

    rightLabel(QStringLiteral("Agents Separator Symbol:"), pnlSettings, 160, 308, 21);
    txtAgentsSeparator = new QLineEdit(pnlSettings);
    txtAgentsSeparator->setObjectName(QStringLiteral("txtAgentsSeparator"));
    txtAgentsSeparator->setGeometry(164, 308, 37, 21);
    txtAgentsSeparator->installEventFilter(this);

    struct ColourRow { ColorButton **button; const char *name; const char *label; int top; };
    const ColourRow colours[] = {
        {&clrbtnHighlightedSplitRows, "clrbtnHighlightedSplitRows", "Color for highlighted split Rows:", 336},
        {&clrbtnAgentsRow, "clrbtnAgentsRow", "Color for the Agents Row:", 360},
        {&clrbtnAgentsColumn, "clrbtnAgentsColumn", "Color for the Agents Column:", 384},
        {&clrbtnTotalsRow, "clrbtnTotalsRow", "Color for the Totals Row:", 408},
    };
    for (const ColourRow &c : colours) {
        rightLabel(QLatin1String(c.label), pnlSettings, 160, c.top - 2, 21);
        auto *button = new ColorButton(pnlSettings);
        button->setObjectName(QLatin1String(c.name));
        button->setGeometry(164, c.top, 65, 17);
        *c.button = button;
    }

    auto *divider = new QFrame(pnlSettings);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(4, 436, 301, 2);

    btnSettingsSaveChanges = new QPushButton(QStringLiteral("Save Changes"), pnlSettings);
    btnSettingsSaveChanges->setObjectName(QStringLiteral("btnSettingsSaveChanges"));
    btnSettingsSaveChanges->setAutoDefault(false);
    btnSettingsSaveChanges->setGeometry(53, 444, 81, 25);
    btnSettingsCancel = new QPushButton(QStringLiteral("Cancel"), pnlSettings);
    btnSettingsCancel->setObjectName(QStringLiteral("btnSettingsCancel"));
    btnSettingsCancel->setAutoDefault(false);
    btnSettingsCancel->setGeometry(177, 444, 81, 25);
    connect(btnSettingsSaveChanges, &QPushButton::clicked, this, &TfrmMain::btnSettingsSaveChangesClick);
    connect(btnSettingsCancel, &QPushButton::clicked, this, &TfrmMain::btnSettingsCancelClick);

    // Tab order: the 2-, 3-, 5- and 4-agent groups (the last in the order
    // Agent 3, 2, 4, 1), the check box, the two buttons, the separator box.
    const QList<QWidget *> order{
        settingsBox(2, 1), settingsBox(2, 2),
        settingsBox(3, 1), settingsBox(3, 2), settingsBox(3, 3),
        settingsBox(5, 1), settingsBox(5, 2), settingsBox(5, 3), settingsBox(5, 4), settingsBox(5, 5),
        settingsBox(4, 3), settingsBox(4, 2), settingsBox(4, 4), settingsBox(4, 1),
        chbAlwaysAskForPercentages, btnSettingsSaveChanges, btnSettingsCancel, txtAgentsSeparator};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QLineEdit *TfrmMain::settingsBox(int n, int p) const
{
    return (n >= 2 && n <= 5 && p >= 1 && p <= n) ? m_settingsBoxes[size_t(n)][size_t(p)] : nullptr;
}

void TfrmMain::ShowSettings()
{
    chbAlwaysAskForPercentages->setChecked(Settings->AskForPercentages);
    txtAgentsSeparator->setText(Settings->AgentsSeparator);
    clrbtnHighlightedSplitRows->setColorValue(StringToColor(Settings->clrHighlightedSplitRows));
    clrbtnAgentsRow->setColorValue(StringToColor(Settings->clrAgentsRow));
    clrbtnAgentsColumn->setColorValue(StringToColor(Settings->clrAgentsColumn));
    clrbtnTotalsRow->setColorValue(StringToColor(Settings->clrTotalsRow));
    for (int n = 2; n <= 5; ++n) {
        for (int p = 1; p <= n; ++p)
            settingsBox(n, p)->setText(QString::number(Settings->percentage(n, p)));
    }
}

void TfrmMain::storeSettingsInto(TSettings &target)
{
    target.AgentsSeparator = txtAgentsSeparator->text();
    target.AskForPercentages = chbAlwaysAskForPercentages->isChecked();
    target.clrAgentsColumn = ColorToString(clrbtnAgentsColumn->colorValue());
    target.clrAgentsRow = ColorToString(clrbtnAgentsRow->colorValue());
    target.clrHighlightedSplitRows = ColorToString(clrbtnHighlightedSplitRows->colorValue());
    target.clrTotalsRow = ColorToString(clrbtnTotalsRow->colorValue());
    for (int n = 2; n <= 5; ++n) {
        for (int p = 1; p <= n; ++p)
            target.setPercentage(n, p, StrToInt(settingsBox(n, p)->text()));
    }
}

void TfrmMain::StoreSettings()
{
    if (!m_settingsBeforePopups) {
        storeSettingsInto(*Settings);
        return;
    }
    // A chain of popups holds typed percentages: the saved values go into
    // the settings it will put back, and into the live settings except for
    // the percentages typed for the split still to run.
    storeSettingsInto(*m_settingsBeforePopups);
    const TSettings typed = *Settings;
    storeSettingsInto(*Settings);
    for (int n = 2; n <= 5; ++n) {
        if (m_typedCounts & (1u << n)) {
            for (int p = 1; p <= n; ++p)
                Settings->setPercentage(n, p, typed.percentage(n, p));
        }
    }
}

void TfrmMain::btnSplitSettingsClick()
{
    markIfIdle(pnlSettings);
    pnlSettings->show();
    pnlSettings->raise();
    DisableCommandBar();
}

void TfrmMain::pnlSettingsButtonClick()
{
    btnSettingsCancel->click();
}

void TfrmMain::btnSettingsCancelClick()
{
    closeOverlayPanel(pnlSettings, true);
}

void TfrmMain::btnSettingsSaveChangesClick()
{
    QList<PercentageTexts> sets;
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        PercentageTexts set{n, {}};
        for (int p = 1; p <= n; ++p)
            set.texts << settingsBox(n, p)->text();
        sets << set;
    }
    const PercentageCheck check = CheckPercentages(sets, SettingsPanelPercentageMessages());
    if (check.fault != PercentageCheck::None) {
        if (check.fault == PercentageCheck::NotInteger)
            showError(check.message);
        else
            Dialogs::message(this, check.message);
        settingsBox(check.agents, check.box)->setFocus(Qt::OtherFocusReason);
        return;
    }

    try {
        StoreSettings();
    } catch (const QvError &e) {
        showError(e.message());
        return;
    }
    closeOverlayPanel(pnlSettings, true);
    refreshGrid();
}
