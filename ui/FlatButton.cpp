/*
 * A flat QPushButton that paints its own hover fill and border before the style draws, and a
 * two-pixel focus frame after it; the enter and leave events keep the hover flag and ask for a
 * repaint.
 */
#include "ui/FlatButton.h"

#include <QEnterEvent>
#include <QPainter>

FlatButton::FlatButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setFlat(true);
    // Not auto-default, so taking the focus inside a dialog never makes this button the default
    // one.
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
}

QColor FlatButton::hoverFill(const QPalette &palette)
{
    QColor fill = palette.color(QPalette::Active, QPalette::Highlight);
    // Alpha 56 out of 255, about a fifth of the full highlight.
    fill.setAlpha(56);
    return fill;
}

QColor FlatButton::focusFrame(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight);
}

QRect FlatButton::focusRect(const QRect &buttonRect)
{
    // For QRect(0, 0, 100, 30) this gives (1,1)-(97,27), and the second, inner rectangle of the
    // frame is then (2,2)-(96,26).
    return buttonRect.adjusted(1, 1, -2, -2);
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void FlatButton::paintEvent(QPaintEvent *event)
{
    if (m_hovered && isEnabled()) {
        QPainter painter(this);
        // Drawn before the base paint, so the caption lands on top of the fill.
        painter.fillRect(rect(), hoverFill(palette()));
        painter.setPen(focusFrame(palette()));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        // Two pixels wide, along the inside of the button.
        QPainter painter(this);
        painter.setPen(focusFrame(palette()));
        painter.setBrush(Qt::NoBrush);
        const QRect frame = focusRect(rect());
        painter.drawRect(frame);
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
    }
}
