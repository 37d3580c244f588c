#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TFormBase;

// The library's outer edge, shared by both plug-ins: the load-time block, DBSync, LibExit and
// the routine that shows a freshly created screen. The plug-ins' extern "C" exports call these.

// The library's application object: owns the screens it creates, so LibExit can close any
// that a modeless run left open before the library goes away.
class TApplicationLibrary {
public:
    template <typename Form, typename... Args>
    Form* CreateForm(Args&&... args)
    {
        auto* form = new Form(std::forward<Args>(args)...);
        forms_.append(form);
        return form;
    }
    void CloseOpenForms();

private:
    QList<QPointer<QWidget>> forms_;
};

TApplicationLibrary& ApplicationLibrary();

void CarregaBiblioteca(); // the load-time block
// The load-time block as the library's constructor runs it: an exception must not leave a
// constructor (it would end the host), so a failure is kept and ConfirmaCarga raises it in the
// first export called.
void CarregaBibliotecaNaCarga() noexcept;
void ConfirmaCarga();
void DBSyncBiblioteca(void* handle); // DBSync with the host's connection
void LibExitBiblioteca();            // LibExit
// Shows the screen: modal after the server-clock check (the screen is freed afterwards), or
// modeless (the screen stays, owned by the library's application object).
void ExibeTela(TFormBase* form, bool modal);

// The clock check on its own: true when server and local clocks differ by more than 0.125 day.
bool RelogiosDivergem(const QDateTime& servidor, const QDateTime& local);

#define PLANT_EXPORT extern "C" __attribute__((visibility("default")))

// Runs the load-time block when the host loads the plug-in. It runs before the dynamic
// initialisers of the library's files (the plug-in's entry is linked first), so what it writes
// must be constant-initialised (a raw pointer, an atomic) or a function's static: a global
// that a file initialises at run time would be set again after the block.
#define PLANT_LOAD_TIME_BLOCK()                                                                                        \
    __attribute__((constructor)) static void PlantLoadTimeBlock()                                                      \
    {                                                                                                                  \
        CarregaBibliotecaNaCarga();                                                                                    \
    }
