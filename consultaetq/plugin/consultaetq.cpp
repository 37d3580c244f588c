// The exports of libconsultaetq.so. The host calls DBSync once, Ex_F_ConsultaEtiqueta any
// number of times and LibExit before unloading; the load-time block runs when the library is
// loaded.

#include "frame/LibraryBoundary.h"
#include "pallet/U_ConsultaEtiqueta.h"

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

void ConfirmaCarga()
{
    if (loadFailure)
        std::rethrow_exception(loadFailure);
}

} // namespace

PLANT_EXPORT void DBSync(void* /*reserved*/, void* handle, void* /*reserved*/)
{
    ConfirmaCarga();
    DBSyncBiblioteca(handle);
}

PLANT_EXPORT void Ex_F_ConsultaEtiqueta(void* /*reserved*/, bool modal)
{
    ConfirmaCarga();
    ExibeTela(CriarF_ConsultaEtiqueta(nullptr), modal);
}

PLANT_EXPORT void LibExit()
{
    LibExitBiblioteca();
}
