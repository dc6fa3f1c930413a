/*
 * Builds the popup for one agent count from a row of a layout table: each place gets a label, a
 * digits-only box and a percent sign, stacked 24 pixels apart, with a centred OK button below.
 * Both Enter anywhere in the popup and the OK button raise okClicked(). The window reads the boxes
 * through texts() and hides the popup with dismiss().
 */
#include "ui/PercentagePopup.h"

#include "ui/KeyFilterEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
struct PopupLayout
{
    const char *panel;
    const char *caption;
    const char *ok;
    QRect geometry;
};

// Indexed by agent count, so entries 0 and 1 are empty; the constructor reads the row for `agents`
// directly.
const PopupLayout popupLayouts[6] = {
    {},
    {},
    {"pnlTwoAgentsSplitSettings", QT_TRANSLATE_NOOP("PercentagePopup", "Two Agents Split Pecentages"),
     "btnTwoAgentsSplitSettingsOK", {342, 187, 229, 131}},
    {"pnlThreeAgentsSplitSettings", QT_TRANSLATE_NOOP("PercentagePopup", "Three Agents Split Pecentages"),
     "btnThreeAgentsSplitSettingsOK", {337, 175, 237, 155}},
    {"pnlFourAgentsSplitSettings", QT_TRANSLATE_NOOP("PercentagePopup", "Four Agents Split Pecentages"),
     "btnFourAgentsSplitSettingsOK", {336, 165, 239, 175}},
    {"pnlFiveAgentsSplitSettings", QT_TRANSLATE_NOOP("PercentagePopup", "Five Agents Split Pecentages"),
     "btnFiveAgentsSplitSettingsOK", {336, 154, 239, 199}},
};
} // namespace

PercentagePopup::PercentagePopup(int agents, QWidget *parent)
    : CaptionPanel(tr(popupLayouts[agents].caption), false, parent), m_agents(agents)
{
    const PopupLayout &layout = popupLayouts[agents];
    setObjectName(QLatin1String(layout.panel));
    setGeometry(layout.geometry);

    const int rowTop = captionHeight() + 10;
    for (int p = 1; p <= agents; ++p) {
        // For 3 agents the rows sit at rowTop, rowTop + 24 and rowTop + 48.
        const int y = rowTop + (p - 1) * 24;
        auto *label = new QLabel(tr("Agent %1:").arg(p), this);
        // The label sits 3 pixels lower than its 21-pixel box, so its 15-pixel text is level with
        // the box.
        label->setGeometry(48, y + 3, 52, 15);
        auto *box = new KeyFilterEdit(KeyFilterEdit::Filter::Percentage, this);
        box->setObjectName(QStringLiteral("txt%1Agents_Per%2").arg(agents).arg(p));
        box->setGeometry(104, y, 37, 21);
        auto *percent = new QLabel(QStringLiteral("%"), this);
        percent->setGeometry(145, y + 3, 14, 15);
        // Slot p holds the box for place p; slot 0 and the slots above `agents` stay null.
        m_boxes[size_t(p)] = box;
    }

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QLatin1String(layout.ok));
    m_ok->setAutoDefault(false);
    // Centred near the bottom: for two agents, x is (229 - 75) / 2 = 77 and y is 131 - 33 = 98.
    m_ok->setGeometry((layout.geometry.width() - 75) / 2, layout.geometry.height() - 33, 75, 25);
    connect(m_ok, &QPushButton::clicked, this, &PercentagePopup::okClicked);

    setTabOrder(m_boxes[1], m_boxes[2]);
    setTabOrder(m_boxes[2], m_ok);
    QWidget *previous = m_ok;
    for (int p = 3; p <= agents; ++p) {
        setTabOrder(previous, m_boxes[size_t(p)]);
        previous = m_boxes[size_t(p)];
    }
}

QStringList PercentagePopup::texts() const
{
    QStringList list;
    for (int p = 1; p <= m_agents; ++p)
        list << m_boxes[size_t(p)]->text();
    return list;
}

void PercentagePopup::open(const QList<int> &values)
{
    show();
    raise();
    // Extra values are ignored, and missing ones leave their boxes as they were.
    for (int p = 1; p <= m_agents && p <= values.size(); ++p)
        m_boxes[size_t(p)]->setText(QString::number(values.at(p - 1)));
}

void PercentagePopup::focusBox(int place)
{
    if (place < 1 || place > m_agents)
        return;
    KeyFilterEdit *box = m_boxes[size_t(place)];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void PercentagePopup::keyPressEvent(QKeyEvent *event)
{
    // The boxes and the OK button leave Enter to the popup.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The event is accepted, so Enter goes no further than the popup.
        event->accept();
        Q_EMIT okClicked();
        return;
    }
    CaptionPanel::keyPressEvent(event);
}

void PercentagePopup::dismiss(bool dropFocus)
{
    // Only a focused widget inside this popup is cleared; focus elsewhere in the window is left
    // alone.
    if (QWidget *focused = QApplication::focusWidget(); dropFocus && focused && isAncestorOf(focused))
        focused->clearFocus();
    hide();
}
