#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// The splash window: borderless, the program's picture and nothing else.
// It is shown before the main window exists and does not react to input.
class TSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget *parent = nullptr);

    // The program's picture (413 x 348), also shown on the About panel.
    static QPixmap ProgramPicture();

    QLabel *Image1;
};

// The splash window from the program's start until the main window is first
// shown; nullptr afterwards.
extern TSplashScreen *SplashScreen;
