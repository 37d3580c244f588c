/*
 * Turns a caught exception into text and passes it to one application-wide handler. Code that
 * catches, such as Guard, calls HandleException, which drops null and EAbort, copies the installed
 * handler under a mutex and runs it, or the plain error box when none is set. A handler that
 * throws ends in the log, so its failure does not reach the caller.
 */
#include "frame/EventGuard.h"

#include "frame/Services.h"
#include "platform/db/Database.h"

#include <QDebug>

#include <mutex>

void Abort()
{
    throw EAbort();
}

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

QString ExceptionText(const std::exception_ptr& e)
{
    if (!e)
        return QString();
    // Rethrowing is how the type is found. Exception must come before its base std::exception,
    // whose branch would read the UTF-8 bytes of what() in the local encoding.
    try {
        std::rethrow_exception(e);
    } catch (const db::DatabaseError& x) {
        return x.text();
    } catch (const Exception& x) {
        return x.message();
    } catch (const std::exception& x) {
        return QString::fromLocal8Bit(x.what());
    } catch (const QString& x) {
        return x;
    } catch (const char* x) {
        return QString::fromLocal8Bit(x);
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

bool IsAbort(const std::exception_ptr& e)
{
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

std::mutex handlerMutex;

ExceptionHandler& installedHandler()
{
    static ExceptionHandler handler;
    return handler;
}

} // namespace

void DefaultExceptionHandler(const std::exception_ptr& e)
{
    Messages().messageBox(nullptr, ExceptionText(e), QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}

void SetApplicationExceptionHandler(ExceptionHandler handler)
{
    std::lock_guard lock(handlerMutex);
    installedHandler() = std::move(handler);
}

void HandleException(const std::exception_ptr& e)
{
    if (!e || IsAbort(e))
        return;
    ExceptionHandler handler;
    {
        // Only the copy is made under the lock: the mutex is not recursive, and a handler may
        // itself install another one or report a second exception.
        std::lock_guard lock(handlerMutex);
        handler = installedHandler();
    }
    try {
        if (handler)
            handler(e);
        else
            DefaultExceptionHandler(e);
    } catch (...) {
        // The handler of last resort has nowhere to send its own failure.
        qWarning().noquote() << "exception handler failed:" << ExceptionText(std::current_exception())
                             << "while handling:" << ExceptionText(e);
    }
}
