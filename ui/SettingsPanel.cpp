/*
 * Builds the settings panel at fixed pixel positions. It holds a group of percentage boxes for
 * each agent count from 2 to 5, the ask-for-percentages box, the separator box, four colour
 * buttons and the exact-shares box. showSettings() copies a TSettings into the controls, and
 * check() validates all percentage texts together and names the box to focus. storeSettings()
 * writes the controls back. Save and Cancel only raise signals, so the window decides the order of
 * these calls.
 */
#include "ui/SettingsPanel.h"

#include "settings/ColorText.h"
#include "settings/PercentageCheck.h"
#include "settings/Settings.h"
#include "ui/ColorButton.h"
#include "ui/KeyFilterEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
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
    // Drawn by hand because a plain check box keeps its caption on one line. The indicator is
    // drawn first, then the wrapped caption, then a focus frame around the text.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        QStyleOptionButton box = option;
        // The indicator keeps the style's x and size but is centred in the full height, so it sits
        // mid-way beside a two-line caption.
        box.rect = QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);

        // The caption starts 6 pixels right of the indicator and takes the rest of the width.
        const QRect textRect = rect().adjusted(indicator.right() + 6, 0, 0, 0);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The focus frame hugs the wrapped text, 1 pixel wider on each side, rather than the
            // whole widget.
            focus.rect = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text())
                             .adjusted(-1, 0, 1, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    // Any point inside the widget counts as the button, so a click on the second caption line
    // toggles it too.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// Describes one percentage group: its agent count, object name, caption, place in the panel, the
// vertical step between rows, and the word used in its box names.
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
    {2, "grb2AgentsSplit", QT_TRANSLATE_NOOP("SettingsPanel", "2 Agents Split"), {16, 32, 129, 93}, 36, "Two"},
    {3, "grb3AgentsSplit", QT_TRANSLATE_NOOP("SettingsPanel", "3 Agents Split"), {172, 32, 129, 93}, 24, "Three"},
    {4, "grb4AgentsSplit", QT_TRANSLATE_NOOP("SettingsPanel", "4 Agents Split"), {16, 132, 129, 141}, 28, "Four"},
    {5, "grb5AgentsSplit", QT_TRANSLATE_NOOP("SettingsPanel", "5 Agents Split"), {172, 132, 129, 141}, 24, "Five"},
};

// Creates a right-aligned label spanning from x 4 up to `right`, so its text ends just left of a
// control placed a few pixels further on (164 for right = 160).
void rightLabel(const QString &text, QWidget *parent, int right, int top, int height)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(4, top, right - 4, height);
}

QPushButton *panelButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

} // namespace

SettingsPanel::SettingsPanel(QWidget *parent)
    : CaptionPanel(tr("Settings"), true, parent)
{
    setObjectName(QStringLiteral("pnlSettings"));
    // 481 pixels high for the controls down to the two buttons; the
    // exact-shares check box below them adds its own strip.
    setGeometry(294, 13, 324, 481 + ExactSharesStrip);

    for (const GroupLayout &g : groupLayouts) {
        auto *group = new QGroupBox(tr(g.caption), this);
        group->setObjectName(QLatin1String(g.name));
        group->setGeometry(g.geometry);
        // Rows start 24 pixels down in the 2-agent group and 20 in the others. With the steps from
        // the table, 2 agents get rows at 24 and 60. 4 agents get rows at 20, 48, 76 and 104; the
        // last box ends at 125, inside the 141-pixel group.
        const int first = g.agents == 2 ? 24 : 20;
        for (int p = 1; p <= g.agents; ++p) {
            const int y = first + (p - 1) * g.rowStep;
            auto *label = new QLabel(tr("Agent %1:").arg(p), group);
            label->setGeometry(10, y + 3, 52, 15);
            auto *edit = new KeyFilterEdit(KeyFilterEdit::Filter::Percentage, group);
            edit->setObjectName(QStringLiteral("txt%1Agents_Per%2").arg(QLatin1String(g.word)).arg(p));
            edit->setGeometry(66, y, 37, 21);
            auto *percent = new QLabel(QStringLiteral("%"), group);
            percent->setGeometry(107, y + 3, 14, 15);
            // Indexed as [agents][place]; only places 1 to agents of counts 2 to 5 get a box.
            m_boxes[size_t(g.agents)][size_t(p)] = edit;
        }
    }

    m_askForPercentages = new WrappingCheckBox(
        tr("Always ask for percentages when manually adding/changing a split"), this);
    m_askForPercentages->setObjectName(QStringLiteral("chbAlwaysAskForPercentages"));
    // 29 pixels high, leaving room for the caption on two wrapped lines.
    m_askForPercentages->setGeometry(16, 280, 289, 29);

    rightLabel(tr("Agents Separator Symbol:"), this, 160, 308, 21);
    m_separator = new KeyFilterEdit(KeyFilterEdit::Filter::Separator, this);
    m_separator->setObjectName(QStringLiteral("txtAgentsSeparator"));
    m_separator->setGeometry(164, 308, 37, 21);

    struct ColourRow { ColorButton **button; const char *name; const char *label; int top; };
    // Each row names the member to fill, so one loop creates all four buttons and stores each
    // pointer into its member.
    const ColourRow colours[] = {
        {&m_highlightedSplitRows, "clrbtnHighlightedSplitRows", QT_TR_NOOP("Color for highlighted split Rows:"), 336},
        {&m_agentsRow, "clrbtnAgentsRow", QT_TR_NOOP("Color for the Agents Row:"), 360},
        {&m_agentsColumn, "clrbtnAgentsColumn", QT_TR_NOOP("Color for the Agents Column:"), 384},
        {&m_totalsRow, "clrbtnTotalsRow", QT_TR_NOOP("Color for the Totals Row:"), 408},
    };
    for (const ColourRow &c : colours) {
        // The label is 2 pixels higher and 4 taller than the 17-pixel button, so both share a
        // centre line: for top 336, both centres fall at 344.5.
        rightLabel(tr(c.label), this, 160, c.top - 2, 21);
        auto *button = new ColorButton(this);
        button->setObjectName(QLatin1String(c.name));
        button->setGeometry(164, c.top, 65, 17);
        *c.button = button;
    }

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    // A line across the panel just above the Save and Cancel buttons, which start at 444.
    divider->setGeometry(4, 436, 301, 2);

    m_save = panelButton(this, "btnSettingsSaveChanges", tr("Save Changes"), {53, 444, 81, 25});
    m_cancel = panelButton(this, "btnSettingsCancel", tr("Cancel"), {177, 444, 81, 25});
    // Right below the two buttons, so that the grown panel still ends inside
    // the window (its lower edge at 505 of 506 pixels).
    m_exactShares = new QCheckBox(tr("Exact shares: each line's shares add up exactly"), this);
    m_exactShares->setObjectName(QStringLiteral("chbExactShares"));
    // Top 471 with height 17 ends at 488, below the buttons' bottom edge at 469.
    m_exactShares->setGeometry(16, 471, 289, 17);

    connect(m_save, &QPushButton::clicked, this, &SettingsPanel::saveChangesClicked);
    connect(m_cancel, &QPushButton::clicked, this, &SettingsPanel::cancelClicked);

    // Tab order: the 2-, 3-, 5- and 4-agent groups (the last in the order
    // Agent 3, 2, 4, 1), the check box, the two buttons, the separator box.
    QWidget *const order[] = {
        box(2, 1), box(2, 2),
        box(3, 1), box(3, 2), box(3, 3),
        box(5, 1), box(5, 2), box(5, 3), box(5, 4), box(5, 5),
        box(4, 3), box(4, 2), box(4, 4), box(4, 1),
        m_askForPercentages, m_save, m_cancel, m_separator, m_exactShares};
    // Links each entry to the next: 19 widgets give 18 calls. The order is the list's, not the
    // layout's.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString SettingsPanel::separatorText() const
{
    return m_separator->text();
}

void SettingsPanel::clickCancel()
{
    m_cancel->click();
}

// Colours arrive as text and go through StringToColor. Every percentage box of every agent count
// is overwritten, and earlier typing is lost.
void SettingsPanel::showSettings(const TSettings &settings)
{
    m_askForPercentages->setChecked(settings.AskForPercentages);
    m_separator->setText(settings.AgentsSeparator);
    m_highlightedSplitRows->setColorValue(StringToColor(settings.clrHighlightedSplitRows));
    m_agentsRow->setColorValue(StringToColor(settings.clrAgentsRow));
    m_agentsColumn->setColorValue(StringToColor(settings.clrAgentsColumn));
    m_totalsRow->setColorValue(StringToColor(settings.clrTotalsRow));
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        for (int p = 1; p <= n; ++p)
            box(n, p)->setText(QString::number(settings.percentage(n, p)));
    }
    m_exactShares->setChecked(settings.ExactShares);
}

SettingsPanel::Fault SettingsPanel::check() const
{
    // All agent counts are checked in one call, with one text list per count holding its boxes in
    // place order.
    QList<PercentageTexts> sets;
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        PercentageTexts set{n, {}};
        for (int p = 1; p <= n; ++p)
            set.texts << box(n, p)->text();
        sets << set;
    }
    const PercentageCheck check = CheckPercentages(sets, SettingsPanelPercentageMessages());
    // The Fault stays default-built when everything passes. Otherwise, a NotInteger fault puts the
    // check's message in error and any other fault puts it in message. In both cases, focus gets
    // the box at the check's agent count and place.
    Fault fault;
    if (check.fault == PercentageCheck::None)
        return fault;
    (check.fault == PercentageCheck::NotInteger ? fault.error : fault.message) = check.message;
    fault.focus = box(check.agents, check.box);
    return fault;
}

void SettingsPanel::storeSettings(TSettings &target) const
{
    // Writes every field back from the controls. Colours become text again through ColorToString,
    // and percentages are converted with StrToInt, with no check in this method.
    target.AgentsSeparator = m_separator->text();
    target.AskForPercentages = m_askForPercentages->isChecked();
    target.clrAgentsColumn = ColorToString(m_agentsColumn->colorValue());
    target.clrAgentsRow = ColorToString(m_agentsRow->colorValue());
    target.clrHighlightedSplitRows = ColorToString(m_highlightedSplitRows->colorValue());
    target.clrTotalsRow = ColorToString(m_totalsRow->colorValue());
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n) {
        for (int p = 1; p <= n; ++p)
            target.setPercentage(n, p, StrToInt(box(n, p)->text()));
    }
    target.ExactShares = m_exactShares->isChecked();
}
