#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

// Every modal box and file dialog of the program goes through here, so tests
// can answer them in advance: queue the next answers, and a queued answer is
// taken instead of showing the box. Each shown box is recorded in log().
namespace Dialogs {

// "Confirm" box with Yes (default) and No; true only for Yes.
bool ask(QWidget *parent, const QString &question);
// The box ask() shows, not yet shown: it places itself in the centre of the
// screen its parent is on once it has its final size.
std::unique_ptr<QMessageBox> confirmBox(QWidget *parent, const QString &question);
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
// selectedFilter, when given: in, the filter the dialog opens with (empty:
// the first); out, the filter the user chose.
QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &name,
                     QString *selectedFilter = nullptr);

// A filter in the "Description|pattern|..." form in Qt's form:
// "Any file|*.*" -> "Any file (*)". A filter without '|' is returned as is.
// openFileName() and saveFileName() accept either form.
QString qtFilter(const QString &filter);

// Test hooks. Each setNext... replaces its queue; every call above takes the
// first queued answer (if any) instead of showing anything and is recorded in
// log() either way (open/save record their title). Under the offscreen
// platform a call with nothing queued shows nothing and takes the Escape
// answer (No, Stay, "" for a file; message/error just return).
void setNextAnswers(const QList<bool> &answers);      // ask()
void setNextFileNames(const QStringList &names);       // open/save ("" = cancel)
void setNextSaveFilters(const QStringList &filters);   // filter chosen with each queued save ("" = as offered)
QString lastSaveFilter();                              // the filter text the last save dialog offered
void setNextWriteFailure(const QList<WriteFailure> &answers);
struct Shown { QString kind; QString text; };          // kind: ask, message, error, writeFailed, open, save
QList<Shown> &log();
void reset();                                          // clears queues and log
}
