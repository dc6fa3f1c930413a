/*
 * Implements a framed overlay panel with a navy caption bar that drags it. The bar and its label
 * ignore the mouse, so presses on them reach the panel's mousePressEvent, which starts a drag when
 * the press falls inside the bar's rectangle. mouseMoveEvent then moves the panel, kept inside its
 * parent, until the left button is released. resizeEvent lays out the bar, the label and the
 * optional close button from the clamped caption height. A panel starts hidden and raises itself
 * each time it is shown.
 */
#include "ui/CaptionPanel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {
// Height of a window caption bar on the desktop this program was laid out on.
int captionBarHeight()
{
    // The style's title-bar metric is clamped to 18..22 pixels: a style reporting 30 gives 22, and
    // one reporting 12 gives 18.
    const int styled = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return std::clamp(styled, 18, 22);
}
}

CaptionPanel::CaptionPanel(const QString &caption, bool closeButton, QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("captionBar"));
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0, 0, 128));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    m_bar->setPalette(barPalette);
    // The bar lets mouse presses through to the panel, which drags.
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_label = new QLabel(caption, m_bar);
    m_label->setObjectName(QStringLiteral("captionLabel"));
    // The window's font family, 13 pixels high (10 points as designed).
    QFont captionFont = parent ? parent->font() : QApplication::font();
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    m_label->setFont(captionFont);
    m_label->setPalette(barPalette);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (closeButton) {
        // A child of the panel (not of the bar), so it gets its clicks.
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("closeButton"));
        m_close->setText(QStringLiteral("\u00D7"));
        m_close->setToolTip(tr("Close"));
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setAutoRaise(false);
        connect(m_close, &QToolButton::clicked, this, &CaptionPanel::closeClicked);
    }
    hide();
}

QString CaptionPanel::caption() const
{
    return m_label->text();
}

int CaptionPanel::captionHeight() const
{
    return captionBarHeight();
}

void CaptionPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int border = frameWidth();
    const int h = captionHeight();
    m_bar->setGeometry(border, border, width() - 2 * border, h);
    // The label starts 4 pixels in and stops short of a square of caption height kept for the
    // close button; with a 300-wide bar and h = 20 it is 276 wide.
    m_label->setGeometry(4, 0, m_bar->width() - 4 - (m_close ? h : 0), h);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (m_close) {
        // The button is a square 4 pixels smaller than the bar, inset 2 pixels from the bar's
        // right end and top; raise keeps it above the bar in stacking order.
        const int side = h - 4;
        m_close->setGeometry(border + m_bar->width() - side - 2, border + 2, side, side);
        m_close->raise();
    }
}

void CaptionPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    raise();
}

void CaptionPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_bar->geometry().contains(pos)) {
        raise();
        m_dragging = true;
        // The offset is the press point in panel coordinates, so each move keeps the same spot of
        // the bar under the cursor.
        m_dragOffset = pos;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CaptionPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // The cursor is mapped into the parent and the grab offset subtracted, then clamped: with a
    // parent 800 wide and a panel 429 wide, x stays within 0..371. A panel wider than its parent
    // gets maxX 0 and sticks to the left edge.
    QPoint target = mapToParent(event->position().toPoint()) - m_dragOffset;
    if (QWidget *p = parentWidget()) {
        const int maxX = std::max(0, p->width() - width());
        const int maxY = std::max(0, p->height() - height());
        target.setX(std::clamp(target.x(), 0, maxX));
        target.setY(std::clamp(target.y(), 0, maxY));
    }
    move(target);
    event->accept();
}

void CaptionPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of another button during a drag goes to QFrame, and the drag continues.
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
