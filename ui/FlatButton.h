#pragma once

#include <QPushButton>
#include <QRect>

// A flat push button of the command bar and the panels: no bevel of its own,
// a highlight while the mouse is over it and a frame while it has the
// keyboard focus, so that both can be seen; never the default button.
class FlatButton : public QPushButton
{
    Q_OBJECT
public:
    FlatButton(const QString &caption, QWidget *parent);

    bool isHovered() const { return m_hovered; }

    // The hover fill and the focus frame in a palette: the highlight colour,
    // faint for the fill and full for the frame.
    static QColor hoverFill(const QPalette &palette);
    static QColor focusFrame(const QPalette &palette);
    // The rectangle the focus frame is drawn along, inside the button.
    static QRect focusRect(const QRect &buttonRect);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
};

// Creates a flat button with its object name, caption and place.
inline QPushButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new FlatButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}
