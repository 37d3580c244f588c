#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

// The silent abort: thrown to stop an action after its message was shown (or when there is
// nothing to say). The guard swallows it without a word.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();

// A failure with a text for the operator (the old "raise Exception.Create(...)").
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text of any exception the code can throw: database errors give the database's text,
// Exception its message, std::exception what(), a thrown QString or C string itself.
QString ExceptionText(const std::exception_ptr& e);
bool IsAbort(const std::exception_ptr& e);

// Where unexpected exceptions go. Until the error translator is installed, a plain error box
// with the technical text. Passing an empty handler restores that default.
using ExceptionHandler = std::function<void(const std::exception_ptr&)>;
void SetApplicationExceptionHandler(ExceptionHandler handler);
// The plain error box with the technical text, the handler in place until another is set.
void DefaultExceptionHandler(const std::exception_ptr& e);
// Sends one exception to the handler (EAbort is ignored). Never throws.
void HandleException(const std::exception_ptr& e);

// Exceptions must never cross Qt's event loop. Every slot, timer and event handler of the
// library runs inside Guard: the silent abort is ignored, anything else goes to the
// application's exception handler. Returns true when `fn` finished normally.
template <typename Fn>
bool Guard(Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

namespace guard_detail {

template <typename Fn, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<Fn&, std::tuple_element_t<I, Tuple>...>;
}

// Calls fn with the longest prefix of the signal's arguments that it takes (a handler may
// ignore trailing arguments, and a private signal's last one).
template <std::size_t N, typename Fn, typename Tuple>
void callWithPrefix(Fn& fn, Tuple& args)
{
    if constexpr (invocableWith<Fn, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            fn(std::get<I>(std::move(args))...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0)
            callWithPrefix<N - 1>(fn, args);
    }
}

} // namespace guard_detail

// QObject::connect for a handler that may throw: the handler runs inside Guard.
// guardedConnect(B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection guardedConnect(const Sender* sender, Signal signal, const QObject* context, Fn fn,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(
        sender, signal, context,
        [fn = std::move(fn)](auto&&... args) mutable {
            Guard([&] {
                auto all = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
                guard_detail::callWithPrefix<sizeof...(args)>(fn, all);
            });
        },
        type);
}
