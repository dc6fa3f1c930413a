#pragma once

#include <QPushButton>
#include <QRect>

// A flat push button of the command bar and the panels: object name, caption
// and place as given, never the default button.
inline QPushButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}
