// The exports of libconsultaetq.so. The host calls DBSync once, Ex_F_ConsultaEtiqueta any
// number of times and LibExit before unloading; the load-time block runs when the library is
// loaded.

#include "frame/LibraryBoundary.h"
#include "pallet/U_ConsultaEtiqueta.h"

PLANT_LOAD_TIME_BLOCK()

PLANT_EXPORT void DBSync(void* /*reserved*/, void* handle, void* /*reserved*/)
{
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
