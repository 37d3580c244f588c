// The exports of libpalletmod.so. The host calls DBSync once, Ex_F_Pallet any number of times
// and LibExit before unloading; the load-time block runs when the library is loaded.

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/LibraryBoundary.h"
#include "pallet/U_Pallet.h"

#include <exception>

namespace {

// Why loading failed, when it did: an exception must not leave a load-time constructor (it
// would end the host), so the first export reports it instead.
std::exception_ptr loadFailure;

// Runs as the host loads the library, before any export can be called.
__attribute__((constructor)) void LoadTimeBlock()
{
    try {
        CarregaBiblioteca();
    } catch (...) {
        loadFailure = std::current_exception();
    }
}

} // namespace

PLANT_EXPORT void DBSync(void* /*reserved*/, void* handle, void* /*reserved*/)
{
    if (loadFailure)
        std::rethrow_exception(loadFailure);
    DBSyncBiblioteca(handle);
}

PLANT_EXPORT void Ex_F_Pallet(void* /*reserved*/, bool modal)
{
    if (loadFailure)
        std::rethrow_exception(loadFailure);
    CriarF_Pallet(nullptr);
    ExibeTela(F_Pallet, modal);
}

PLANT_EXPORT void LibExit()
{
    // Label jobs still running stop after their label in hand and end before the library's
    // singletons and code go away.
    TGeraEtiquetaTesteira::CancelarEAguardarTodos();
    LibExitBiblioteca();
}
