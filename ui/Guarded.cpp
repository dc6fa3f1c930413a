/*
 * Turns a captured exception back into error-box text and shows it. A failure while showing it is
 * swallowed, so nothing from a failed handler reaches the event loop.
 */
#include "ui/Guarded.h"

#include "common/Error.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

#include <exception>
#include <new>

QString HandlerFailureText(std::exception_ptr failure)
{
    try {
        // Rethrowing is the only way to recover the exception's type. The clauses match from top
        // to bottom, so the catch-all takes only what no earlier clause matched.
        std::rethrow_exception(std::move(failure));
    } catch (const QvError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("Guarded", "Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("Guarded", "Unknown error");
    }
}

void ShowHandlerFailure(QWidget *parent, std::exception_ptr failure) noexcept
{
    try {
        Dialogs::error(parent, HandlerFailureText(std::move(failure)));
    } catch (...) {
        // Nothing left to show it with; the window goes on as it is.
    }
}
