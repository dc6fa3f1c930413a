#pragma once

#include "ui/CaptionPanel.h"

class QLabel;
class QPushButton;

// The About panel "pnlAbout": the program's picture (Image1) and the "OK"
// button (btnAbouOK) along its bottom edge.
class AboutPanel : public CaptionPanel
{
    Q_OBJECT
public:
    explicit AboutPanel(QWidget *parent);

Q_SIGNALS:
    void okClicked();

private:
    QLabel *m_image;
    QPushButton *m_ok;
};
