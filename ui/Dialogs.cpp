/*
 * Wraps message boxes and file dialogs so that tests can script them. Every call first appends its
 * kind and text to the log. ask, writeFailed and the file-name functions then take the next queued
 * answer if one was set with a setNext call. Otherwise they return a default on the offscreen
 * platform, and only then show a dialog. The queues are function-local statics shared by the whole
 * process, each queued entry is used once, and reset empties them all together with the log.
 */
#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>

namespace Dialogs {
namespace {
// Each queue lives in a function-local static, created on first use.
QList<bool> &answers()
{
    static QList<bool> queue;
    return queue;
}
QStringList &fileNames()
{
    static QStringList queue;
    return queue;
}
// Read only by saveFileName, and only when a file name is queued too.
QStringList &saveFilters()
{
    static QStringList queue;
    return queue;
}
// The filter string given to the latest saveFileName call, returned by lastSaveFilter.
QString &offeredFilter()
{
    static QString filter;
    return filter;
}
QList<WriteFailure> &writeFailures()
{
    static QList<WriteFailure> queue;
    return queue;
}

void record(const QString &kind, const QString &text)
{
    log().append(Shown{kind, text});
}

// Under the offscreen platform no one can answer a box: it is not shown and
// the answer of its Escape key is taken, so a run without a screen never
// waits for input.
bool nobodyToAsk()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}


// "Any file|*.*|Text|*.txt" -> "Any file (*);;Text (*.txt)". A filter that
// carries no '|' is taken as it is.
QString toQtFilter(const QString &filter)
{
    // Parts are read as label/pattern pairs, and a trailing label without a pattern is dropped:
    // "Text|*.txt;*.log" gives "Text (*.txt *.log)".
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString runFileDialog(QWidget *parent, const QString &title, const QString &filter,
                      const QString &dir, const QString &name, bool save, QString *selectedFilter = nullptr)
{
    QFileDialog dialog(parent, title, dir);
    // Always the Qt widget dialog, never the platform's native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(toQtFilter(filter));
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file is accepted without an overwrite prompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!name.isEmpty())
            dialog.selectFile(name);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setSizeGripEnabled(true);
    }
    // Cancel, or an accept with nothing selected, returns an empty string and leaves
    // *selectedFilter untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}
}

namespace {
// A question box placed in the centre of the screen its parent is on, once
// it has its final size.
class ScreenCentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // Moved in showEvent, after QMessageBox has settled its size, so centring uses the final
        // width and height; without a parent it centres on the primary screen.
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
};
} // namespace

bool ask(QWidget *parent, const QString &question)
{
    record(QStringLiteral("ask"), question);
    // A queued answer is used even when a screen is present, and no box is shown.
    if (!answers().isEmpty())
        return answers().takeFirst();
    if (nobodyToAsk())
        return false;
    // Only the Yes button gives true; Escape maps to No.
    return confirmBox(parent, question)->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> confirmBox(QWidget *parent, const QString &question)
{
    auto box = std::make_unique<ScreenCentredBox>(QMessageBox::Question,
                                                  QCoreApplication::translate("Dialogs", "Confirm"), question,
                                                  QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

void message(QWidget *parent, const QString &text)
{
    record(QStringLiteral("message"), text);
    if (nobodyToAsk())
        return;
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("Dialogs", "Quorvane"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void error(QWidget *parent, const QString &text)
{
    record(QStringLiteral("error"), text);
    if (nobodyToAsk())
        return;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("Dialogs", "Error"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

WriteFailure writeFailed(QWidget *parent, const QString &text)
{
    record(QStringLiteral("writeFailed"), text);
    // Queued failures come first; offscreen, Stay is returned, the same answer as Escape.
    if (!writeFailures().isEmpty())
        return writeFailures().takeFirst();
    if (nobodyToAsk())
        return WriteFailure::Stay;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("Dialogs", "Error"), text,
                    QMessageBox::NoButton, parent);
    QPushButton *retry = box.addButton(QCoreApplication::translate("Dialogs", "Retry"), QMessageBox::AcceptRole);
    QPushButton *discard =
        box.addButton(QCoreApplication::translate("Dialogs", "Close without saving"), QMessageBox::DestructiveRole);
    QPushButton *stay = box.addButton(QCoreApplication::translate("Dialogs", "Stay"), QMessageBox::RejectRole);
    // Stay is both default and escape button; closing the box any other way also gives Stay,
    // because only retry and discard are tested below.
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    if (box.clickedButton() == retry)
        return WriteFailure::Retry;
    if (box.clickedButton() == discard)
        return WriteFailure::Discard;
    return WriteFailure::Stay;
}

QString openFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir)
{
    record(QStringLiteral("open"), title);
    if (!fileNames().isEmpty())
        return fileNames().takeFirst();
    if (nobodyToAsk())
        return QString();
    return runFileDialog(parent, title, filter, dir, QString(), false);
}

QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &name,
                     QString *selectedFilter)
{
    record(QStringLiteral("save"), title);
    // The offered filter is stored before the queue is checked, so it is recorded even when a name
    // is queued.
    offeredFilter() = filter;
    if (!fileNames().isEmpty()) {
        const QString chosen = fileNames().takeFirst();
        // A queued empty filter is still consumed but leaves *selectedFilter as it was.
        if (selectedFilter && !saveFilters().isEmpty()) {
            const QString queued = saveFilters().takeFirst();
            if (!queued.isEmpty())
                *selectedFilter = queued;
        }
        return chosen;
    }
    if (nobodyToAsk())
        return QString();
    // No start directory is passed for saving; the suggested name is preselected in the dialog.
    return runFileDialog(parent, title, filter, QString(), name, true, selectedFilter);
}

void setNextSaveFilters(const QStringList &filters)
{
    saveFilters() = filters;
}

QString lastSaveFilter()
{
    return offeredFilter();
}

void setNextAnswers(const QList<bool> &list)
{
    answers() = list;
}

void setNextFileNames(const QStringList &names)
{
    fileNames() = names;
}

void setNextWriteFailure(const QList<WriteFailure> &list)
{
    writeFailures() = list;
}

QList<Shown> &log()
{
    static QList<Shown> shown;
    return shown;
}

// Clears every queue, the offered filter and the log, so one scripted run cannot leak answers into
// the next.
void reset()
{
    answers().clear();
    fileNames().clear();
    saveFilters().clear();
    offeredFilter().clear();
    writeFailures().clear();
    log().clear();
}

// Makes the same conversion toQtFilter performs available outside this file.
QString qtFilter(const QString &filter)
{
    return toQtFilter(filter);
}
}
