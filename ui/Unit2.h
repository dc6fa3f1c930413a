#pragma once

#include <QPixmap>
#include <QSplashScreen>

class QLabel;

// The splash window: borderless, the program's picture and nothing else.
// It is shown before the main window exists and does not react to input;
// finish(mainWindow) closes it once the main window is on screen.
class TSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    TSplashScreen();

    // The program's picture (413 x 348), also shown on the About panel.
    static QPixmap ProgramPicture();

private:
    QLabel *m_image;
};

// The splash window from the program's start until the main window is first
// shown; nullptr afterwards.
extern TSplashScreen *SplashScreen;
