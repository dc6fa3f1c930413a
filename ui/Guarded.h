#pragma once

#include <QString>
#include <exception>
#include <utility>

class QWidget;

// The one way the window runs a handler: whatever the handler throws stops it
// there and is shown in the error box instead of leaving through the event
// loop. QvError shows its message, std::bad_alloc "Out of memory", any other
// exception its text. Nothing is undone: the steps before the failure stand,
// the ones after it do not run.
void ShowHandlerFailure(QWidget *parent, std::exception_ptr failure) noexcept;

// The text shown for a failure.
QString HandlerFailureText(std::exception_ptr failure);

// Runs handler(); false when it threw (and the failure was shown).
template<class Handler>
bool RunGuarded(QWidget *parent, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ShowHandlerFailure(parent, std::current_exception());
        return false;
    }
}
