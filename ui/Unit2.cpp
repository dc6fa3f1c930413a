#include "ui/Unit2.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TSplashScreen *SplashScreen = nullptr;

static void initResources()
{
    // The pictures live in the window library; a static library needs its
    // resources registered by hand.
    Q_INIT_RESOURCE(resources);
}

TSplashScreen::TSplashScreen()
    : QSplashScreen(QPixmap(), Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(tr("Splash Screen"));
    setFixedSize(416, 350);
    // Clicks neither reach it nor close it; only finish() does.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // The picture at its natural size from the top-left corner.
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(0, 0, 415, 350);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image->setScaledContents(false);
    m_image->setPixmap(ProgramPicture());

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QPixmap TSplashScreen::ProgramPicture()
{
    static bool registered = false;
    if (!registered) {
        initResources();
        registered = true;
    }
    return QPixmap(QStringLiteral(":/images/quorvane.jpg"));
}
