#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <optional>
#include <type_traits>

#if defined(__SANITIZE_THREAD__)
#define PLANT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLANT_TSAN 1
#endif
#endif
#ifdef PLANT_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace uithread {
// Qt hands a blocking queued call over, and back, through locks inside its own library, which the
// thread sanitizer does not see. These tell it what they guarantee: what the caller did before
// the call happens before the call, and the call before what the caller does after it. Nothing
// outside a thread-sanitizer build.
inline void Entrega([[maybe_unused]] void* marca)
{
#ifdef PLANT_TSAN
    __tsan_release(marca);
#endif
}
inline void Recebe([[maybe_unused]] void* marca)
{
#ifdef PLANT_TSAN
    __tsan_acquire(marca);
#endif
}
} // namespace uithread

// Runs `fn` on the user-interface thread and waits for it (the old Synchronize): called from
// the UI thread it runs at once; from another thread it is queued to the UI thread, the
// caller blocks until it has run, and an exception it throws is rethrown in the caller.
// The UI thread must not be waiting for the calling thread meanwhile.
template <typename Fn>
auto RunOnUiThread(Fn&& fn) -> std::invoke_result_t<Fn&>
{
    using R = std::invoke_result_t<Fn&>;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return fn();
    std::exception_ptr failure;
    int marca = 0;
    uithread::Entrega(&marca);
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(
            app,
            [&] {
                uithread::Recebe(&marca);
                try {
                    fn();
                } catch (...) {
                    failure = std::current_exception();
                }
                uithread::Entrega(&marca);
            },
            Qt::BlockingQueuedConnection);
        uithread::Recebe(&marca);
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<R> result;
        QMetaObject::invokeMethod(
            app,
            [&] {
                uithread::Recebe(&marca);
                try {
                    result.emplace(fn());
                } catch (...) {
                    failure = std::current_exception();
                }
                uithread::Entrega(&marca);
            },
            Qt::BlockingQueuedConnection);
        uithread::Recebe(&marca);
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

inline bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
