#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Every modal box and file dialog of the program goes through here, so tests
// can answer them in advance: queue the next answers, and a queued answer is
// taken instead of showing the box. Each shown box is recorded in log().
namespace Dialogs {

// "Confirm" box with Yes (default) and No; true only for Yes.
bool ask(QWidget *parent, const QString &question);
// Message box with an OK button.
void message(QWidget *parent, const QString &text);
// The application's error box.
void error(QWidget *parent, const QString &text);
// Error box for a failed settings write at close: Retry, Close without
// saving, or Stay (the default).
enum class WriteFailure { Retry, Discard, Stay };
WriteFailure writeFailed(QWidget *parent, const QString &text);
// File dialogs; empty string when cancelled.
QString openFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir = QString());
QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &name);

// Test hooks.
void setNextAnswers(const QList<bool> &answers);      // ask()
void setNextFileNames(const QStringList &names);       // open/save ("" = cancel)
void setNextWriteFailure(const QList<WriteFailure> &answers);
struct Shown { QString kind; QString text; };          // kind: ask, message, error, writeFailed, open, save
QList<Shown> &log();
void reset();                                          // clears queues and log
}
