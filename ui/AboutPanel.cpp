/*
 * Builds the About panel as a fixed-size captioned overlay. The picture from
 * TSplashScreen::ProgramPicture() fills the body, and a flat OK button spans the bottom; its click
 * is re-emitted as okClicked.
 */
#include "ui/AboutPanel.h"

#include "ui/FlatButton.h"
#include "ui/Unit2.h"

#include <QLabel>
#include <QPushButton>

AboutPanel::AboutPanel(QWidget *parent)
    : CaptionPanel(tr("About"), false, parent)
{
    setObjectName(QStringLiteral("pnlAbout"));
    setGeometry(242, 46, 429, 415);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(4, 28, 417, 353);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image->setPixmap(TSplashScreen::ProgramPicture());

    m_ok = flatButton(this, "btnAbouOK", tr("OK"), {1, 383, 421, 25});
    connect(m_ok, &QPushButton::clicked, this, &AboutPanel::okClicked);
}
