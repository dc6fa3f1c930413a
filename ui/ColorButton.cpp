/*
 * Implements a colour-picker tool button whose popup menu lists sixteen named standard colours
 * with swatch icons, then an Other entry that opens the colour dialog. Each menu choice stores the
 * value through setColorValue and then emits colorChanged, while a direct setColorValue call only
 * stores and repaints. The icon is a swatch rebuilt from m_value whenever the value or the button
 * size changes.
 */
#include "ui/ColorButton.h"

#include "settings/ColorText.h"
#include "ui/GridPainting.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace {
struct StandardColor { const char *name; qint32 value; };

// The sixteen colours of the standard palette, in the order the palette
// always listed them.
const StandardColor standardColors[] = {
    {QT_TRANSLATE_NOOP("ColorButton", "Black"), ColorValue::rgb(0, 0, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Maroon"), ColorValue::rgb(128, 0, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Green"), ColorValue::rgb(0, 128, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Olive"), ColorValue::rgb(128, 128, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Navy"), ColorValue::rgb(0, 0, 128)},
    {QT_TRANSLATE_NOOP("ColorButton", "Purple"), ColorValue::rgb(128, 0, 128)},
    {QT_TRANSLATE_NOOP("ColorButton", "Teal"), ColorValue::rgb(0, 128, 128)},
    {QT_TRANSLATE_NOOP("ColorButton", "Gray"), ColorValue::rgb(128, 128, 128)},
    {QT_TRANSLATE_NOOP("ColorButton", "Silver"), ColorValue::rgb(192, 192, 192)},
    {QT_TRANSLATE_NOOP("ColorButton", "Red"), ColorValue::rgb(255, 0, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Lime"), ColorValue::rgb(0, 255, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Yellow"), ColorValue::rgb(255, 255, 0)},
    {QT_TRANSLATE_NOOP("ColorButton", "Blue"), ColorValue::rgb(0, 0, 255)},
    {QT_TRANSLATE_NOOP("ColorButton", "Fuchsia"), ColorValue::rgb(255, 0, 255)},
    {QT_TRANSLATE_NOOP("ColorButton", "Aqua"), ColorValue::rgb(0, 255, 255)},
    {QT_TRANSLATE_NOOP("ColorButton", "White"), ColorValue::rgb(255, 255, 255)},
};

// Draws a solid rectangle with a dark grey one-pixel outline.
QPixmap swatch(const QColor &color, QSize size)
{
    // Sizes below 4x4 are raised to 4, so the outline still leaves room for the colour.
    size = size.expandedTo(QSize(4, 4));
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}
}

ColorButton::ColorButton(QWidget *parent)
    : QToolButton(parent)
{
    // Tab skips colour buttons; a click still reaches them.
    setFocusPolicy(Qt::ClickFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setPopupMode(QToolButton::InstantPopup);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("colorMenu"));
    for (const StandardColor &c : standardColors) {
        QAction *action = menu->addAction(QIcon(swatch(ColorValueToQColor(c.value), QSize(16, 12))), tr(c.name));
        action->setData(c.value);
        // The lambda captures the value by copy, so each action sets its own colour when
        // triggered.
        connect(action, &QAction::triggered, this, [this, value = c.value] {
            setColorValue(value);
            Q_EMIT colorChanged(value);
        });
    }
    menu->addSeparator();
    QAction *other = menu->addAction(tr("&Other..."));
    other->setObjectName(QStringLiteral("otherColor"));
    connect(other, &QAction::triggered, this, [this] {
        // The dialog opens on the current colour; Cancel gives an invalid QColor, and then the
        // button keeps its value and emits nothing.
        const QColor chosen = QColorDialog::getColor(ColorValueToQColor(m_value), this);
        if (!chosen.isValid())
            return;
        // Only red, green and blue are passed on; any alpha from the dialog is dropped.
        const qint32 value = ColorValue::rgb(chosen.red(), chosen.green(), chosen.blue());
        setColorValue(value);
        Q_EMIT colorChanged(value);
    });
    setMenu(menu);
    // Gives the button an icon before its first resize event arrives.
    updateIcon();
}

void ColorButton::setColorValue(qint32 value)
{
    m_value = value;
    updateIcon();
}

void ColorButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    updateIcon();
}

void ColorButton::updateIcon()
{
    // The swatch fills the button but for its frame and the menu arrow.
    const QSize size(std::max(8, width() - 22), std::max(6, height() - 8));
    setIconSize(size);
    setIcon(QIcon(swatch(ColorValueToQColor(m_value), size)));
}
