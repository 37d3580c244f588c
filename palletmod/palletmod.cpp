// The exports of libpalletmod.so. The host calls DBSync once, the screen exports (Ex_F_Pallet,
// Ex_F_ImpressaoEtiquetas) any number of times and LibExit before unloading; the load-time
// block runs when the library is loaded.

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/LibraryBoundary.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "pallet/FechamentoPallet.h"
#include "pallet/SegundaViaPallet.h"
#include "pallet/U_ConsultaEtiqueta.h"
#include "pallet/U_EnderecamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletConsulta.h"
#include "pallet/U_PalletDesmontar.h"
#include "pallet/U_PalletDetalhe.h"
#include "pallet/U_PalletManual.h"

PLANT_LOAD_TIME_BLOCK()

namespace {

// The pallet screen opens its dialogs through registrations, so the screen itself depends on
// none of them (its own tests run it bare).
void RegistraDialogosPallet()
{
    RegistraDialogosMontagemPallet();
    RegistraDialogosEnderecamento();
    RegistraDialogosDetalhePallet();
    RegistraDialogoDesmontarPallet();
    RegistraDialogoConsultaCaixa();
    RegistraDialogosAlocacaoManual();
    RegistraDialogoSegundaVia();
    RegistraSatelitePallet(TSatelitePallet::Consultar, [](TF_Pallet& tela) { AbreConsultaEtiqueta(&tela); });
}

} // namespace

PLANT_EXPORT void DBSync(void* /*reserved*/, void* handle, void* /*reserved*/)
{
    DBSyncBiblioteca(handle);
}

PLANT_EXPORT void Ex_F_Pallet(void* /*reserved*/, bool modal)
{
    ConfirmaCarga();
    RegistraDialogosPallet();
    CriarF_Pallet(nullptr);
    ExibeTela(F_Pallet, modal);
}

// Label printing at the production exit: its login, whose OK opens the production-exit screen.
PLANT_EXPORT void Ex_F_ImpressaoEtiquetas(void* /*reserved*/, bool modal)
{
    ConfirmaCarga();
    ExibeTela(CriarLoginImpressaoEtiquetas(), modal);
}

PLANT_EXPORT void LibExit()
{
    // Label jobs still running stop after their label in hand and end before the library's
    // singletons and code go away.
    TGeraEtiquetaTesteira::CancelarEAguardarTodos();
    LibExitBiblioteca();
}
