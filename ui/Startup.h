#pragma once

#include <QString>
#include <QStringList>

// What the program does before it opens any window: answer --help and
// --version on the terminal, and refuse to start without a display with one
// clear sentence instead of the platform library's abort.
namespace Startup {

// The help text of `quorvane --help`.
QString helpText();
// The answer of `quorvane --version`.
QString versionText();

// The sentence printed when no display can be opened. display: the
// display that was tried ("" when neither DISPLAY nor WAYLAND_DISPLAY
// names one).
QString noDisplaySentence(const QString &display);

// The display the window would open, from the environment: DISPLAY, else
// WAYLAND_DISPLAY; empty when neither is set. A platform chosen on the
// command line (-platform) or by QT_QPA_PLATFORM needs none, and then
// needsDisplay() is false.
QString displayName();
bool needsDisplay(const QStringList &arguments);

// While the application object is created: a platform that cannot start
// ends the program with noDisplaySentence() and exit status 1; the
// platform's own messages are held back and passed on once it started.
void watchPlatformStart();
void platformStarted();

}
