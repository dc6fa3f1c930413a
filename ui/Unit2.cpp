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

TSplashScreen::TSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Splash Screen"));
    setFixedSize(416, 350);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 415, 350);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setPixmap(ProgramPicture());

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
