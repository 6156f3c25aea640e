#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace tavora {

// Shows the message in the application's default error box once the running handler has
// returned, so that no box opens inside a signal, a timer or the playback control's events.
void ReportErrorLater(const QString& message);

// Runs the handler and reports what it throws through ReportErrorLater: no exception crosses a
// signal/slot call. Every handler connected to a signal goes through this.
template <class Handler, class... Args> void RunGuarded(Handler&& handler, Args&&... args) {
    try {
        std::invoke(std::forward<Handler>(handler), std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        ReportErrorLater(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportErrorLater(QString());
    }
}

namespace detail {
template <class Handler, class Result, class Class, class... Params>
auto GuardedLambda(Handler handler, Result (Class::*)(Params...) const) {
    return [handler = std::move(handler)](Params... args) { RunGuarded(handler, args...); };
}
} // namespace detail

// A slot that runs the lambda guarded, for QObject::connect; it takes the lambda's parameters.
template <class Handler> auto Guarded(Handler handler) {
    return detail::GuardedLambda(std::move(handler), &Handler::operator());
}

// A slot that runs a member function of the object guarded.
template <class Object, class Class, class Result, class... Params>
auto Guarded(Object* object, Result (Class::*member)(Params...)) {
    return [object, member](Params... args) { RunGuarded(member, object, args...); };
}

} // namespace tavora
