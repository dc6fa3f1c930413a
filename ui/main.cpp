// Start-up: the splash window with the program's picture for 2500 ms, then
// the main window and the event loop.

#include "settings/Settings.h"
#include "tuning/ProcessTuning.h"
#include "ui/Startup.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <cstdio>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QIcon>
#include <QLocale>
#include <QThread>
#include <QWindow>

namespace {

// QUORVANE_NO_SPLASH=1 (or --no-splash) skips the wait, for tests and
// benchmarks that start the program many times.
bool skipSplashWait(int argc, char **argv)
{
    if (qEnvironmentVariableIntValue("QUORVANE_NO_SPLASH") == 1)
        return true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-splash") == 0)
            return true;
    }
    return false;
}

// Shows the splash window and makes sure its picture is on screen: the
// window system maps a new window asynchronously, so wait (briefly) until
// it is exposed before painting it.
void showSplash(TSplashScreen *splash)
{
    splash->show();
    QElapsedTimer timer;
    timer.start();
    while (!(splash->windowHandle() && splash->windowHandle()->isExposed()) && timer.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The program's icon: the pictures built into it, else the desktop theme's.
QIcon appIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/appicon"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral("org.quorvane.Quorvane")) : icon;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Answered on the terminal, with or without a display.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(Startup::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        std::fputs(Startup::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Without a display one sentence says so, instead of the platform's abort.
    if (Startup::needsDisplay(arguments) && Startup::displayName().isEmpty()) {
        std::fputs(Startup::noDisplaySentence(QString()).toLocal8Bit().constData(), stderr);
        return 1;
    }

    InstallLargeBufferAdvice();
    Startup::watchPlatformStart();
    QApplication app(argc, argv);
    Startup::platformStarted();
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));
    QApplication::setWindowIcon(appIcon());
    // The window in the desktop's language when there is a translation for
    // it, with Qt's own texts (Yes/No, file dialogs) in the same language.
    InstallTranslations(QLocale::system());

    SplashScreen = new TSplashScreen;
    showSplash(SplashScreen);
    if (!skipSplashWait(argc, argv))
        QThread::msleep(2500);  // the splash does not react during the wait

    TfrmMain window(TSettings::DefaultPath());
    window.show();  // FormShow destroys the splash and focuses the grid
    return app.exec();
}
