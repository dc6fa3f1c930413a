#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows its colour; pressing it offers the standard palette
// and an entry "&Other..." that opens the colour dialog. Tab skips it.
// Holds a colour value in the settings' encoding (see settings/ColorText.h).
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    qint32 colorValue() const { return m_value; }
    void setColorValue(qint32 value);

Q_SIGNALS:
    // The user picked a colour (setColorValue() does not signal).
    void colorChanged(qint32 value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateIcon();
    qint32 m_value = 0;
};
