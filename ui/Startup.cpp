/*
 * Answers --help and --version, decides from the environment and arguments whether a display must
 * be found, and guards the creation of the application object. watchPlatformStart installs a
 * message handler that holds back every Qt message and turns a fatal one into the no-display
 * sentence with exit status 1. platformStarted puts the earlier handler back and replays the held
 * messages in their order. The two calls must bracket the platform start as a pair, or later
 * messages keep being held.
 */
#include "ui/Startup.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Startup {

QString helpText()
{
    return QStringLiteral(
        "Usage: quorvane [--no-splash] [Qt options]\n"
        "Divides amounts among agents in a grid: paste or load lines such as\n"
        "\"Ann & Bob total 1,250.00\", split them, save the grid as a spreadsheet.\n"
        "\n"
        "Options:\n"
        "  --no-splash  skip the 2500 ms wait of the start-up picture\n"
        "               (as does QUORVANE_NO_SPLASH=1)\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n"
        "The window needs a display (DISPLAY or WAYLAND_DISPLAY); the standard Qt\n"
        "options such as -platform NAME and -style NAME are accepted too.\n");
}

QString versionText()
{
    // QUORVANE_VERSION has to be a string literal macro, since it is joined to the text at compile
    // time.
    return QStringLiteral("quorvane " QUORVANE_VERSION "\n");
}

QString noDisplaySentence(const QString &display)
{
    // An empty display is what displayName() returns when neither variable is set.
    if (display.isEmpty())
        return QStringLiteral("quorvane: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                              "is set); start it from a desktop session or under xvfb-run.\n");
    return QStringLiteral("quorvane: cannot open the display \"%1\"; start the window from a desktop session "
                          "or under xvfb-run.\n")
        .arg(display);
}

QString displayName()
{
    // DISPLAY wins when both variables are set.
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : x11;
}

bool needsDisplay(const QStringList &arguments)
{
    // Any non-empty QT_QPA_PLATFORM, or -platform / --platform given alone or with "=", counts as
    // a chosen platform and skips the display check.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    for (const QString &a : arguments) {
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform")
            || a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            return false;
    }
    return true;
}

namespace {
// The message context holds only borrowed pointers, so each of its strings is copied here to
// outlive the handler call.
struct Held
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString message;
};

// The handler that was in place before watchPlatformStart; null stands for Qt's default output.
QtMessageHandler previousHandler = nullptr;
QList<Held> held;

void startHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Any fatal message while watching is taken as a failure to open the display; _Exit ends at
    // once, without destructors or atexit handlers, and the held messages are dropped.
    if (type == QtFatalMsg) {
        const QByteArray sentence = noDisplaySentence(displayName()).toLocal8Bit();
        std::fputs(sentence.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.append(Held{type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function),
                     context.line, message});
}
} // namespace

void watchPlatformStart()
{
    previousHandler = qInstallMessageHandler(startHandler);
}

void platformStarted()
{
    // The earlier handler goes back before the replay, so replayed messages are not caught and
    // held again.
    qInstallMessageHandler(previousHandler);
    // exchange leaves held empty, so a second call replays nothing.
    const QList<Held> messages = std::exchange(held, {});
    for (const Held &m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        // With no earlier handler the messages go to Qt's default output.
        if (previousHandler)
            previousHandler(m.type, context, m.message);
        else
            qt_message_output(m.type, context, m.message);
    }
}

}
