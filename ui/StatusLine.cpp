/*
 * Sets up the sunken, plain-text status label, turns a left-button press into clicked(), and lets
 * showStatus match the cursor and tooltip to whether a click leads anywhere.
 */
#include "ui/StatusLine.h"

#include <QMouseEvent>

StatusLine::StatusLine(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblUnallocated"));
    setContentsMargins(6, 0, 6, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
}

void StatusLine::showStatus(const QString &text, bool linked)
{
    setText(text);
    setCursor(linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(linked ? tr("Click to go to the next line whose shares do not add up to its amount") : QString());
}

void StatusLine::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep QLabel's handling.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}
