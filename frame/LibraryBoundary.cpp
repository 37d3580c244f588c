#include "frame/LibraryBoundary.h"

#include "frame/C_PesquisaGlobal.h"
#include "frame/C_PesquisaGlobal2.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/C_PesquisaGlobal5Report.h"
#include "frame/EsperaBanco.h"
#include "frame/EventGuard.h"
#include "frame/FormBase.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"
#include "frame/U_ZEFRA.h"

#include <QApplication>

namespace {

constexpr qint64 kMaxClockDifferenceMs = 3LL * 60 * 60 * 1000; // 0.125 day

template <typename T>
void Libera(T*& global)
{
    // The global reads as nil before the object goes, as the old code did.
    T* object = global;
    global = nullptr;
    delete object;
}

} // namespace

void TApplicationLibrary::CloseOpenForms()
{
    const auto forms = forms_;
    forms_.clear();
    for (const QPointer<QWidget>& form : forms)
        if (form)
            delete form.data();
}

TApplicationLibrary& ApplicationLibrary()
{
    static TApplicationLibrary application;
    return application;
}

void CarregaBiblioteca()
{
    // The grid components need no start-up of their own here.
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
    F_Erro = new TF_Erro();
    DataModule_Library = new TDataModule_Library();
    db::moduleSession().formats.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    StationSettings::reportIgnoredNumbers();
    AplicaEsperaBanco();
}

namespace {
// The load-time block runs from the library's constructor, before the dynamic initialisers of
// the library's files: a failure kept in a namespace-scope std::exception_ptr (not
// constant-initialised) would be emptied by its initialiser right after. A function's static
// is built on first use and never again.
std::exception_ptr& FalhaCarga()
{
    static std::exception_ptr falha;
    return falha;
}
} // namespace

void CarregaBibliotecaNaCarga() noexcept
{
    try {
        CarregaBiblioteca();
    } catch (...) {
        FalhaCarga() = std::current_exception();
    }
}

void ConfirmaCarga()
{
    if (FalhaCarga())
        std::rethrow_exception(FalhaCarga());
}

void DBSyncBiblioteca(void* handle)
{
    ConfirmaCarga();
    auto* connection = static_cast<db::Connection*>(handle);
    // 1. The library's windows belong to the host's application object; nothing to create.
    // 2. From here on, every exception an event handler lets escape goes to the translator.
    InstallErrorTranslator();
    // 3. Adopt the host's connection. It waits for a busy database as every connection of the
    // library does, within the station's bound.
    AplicaEsperaBanco();
    db::Database& database = DataModule_Library->Database1();
    database.closeDatasets();
    database.close();
    database.adoptHandle(connection);
    // 4. The connection settings the host left for the library.
    const QString lines = LeParametrosSessaoBDE();
    // 5. The parameter list cannot change while the database holds a connection.
    database.detachHandle();
    database.setParams(lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    database.adoptHandle(connection);
    // 6. The interface language.
    bool ok = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->SetActiveLanguage(ok ? language : 1);
}

void LibExitBiblioteca()
{
    // No code of the library may run after it is unloaded: a screen left open goes first.
    ApplicationLibrary().CloseOpenForms();
    SetApplicationExceptionHandler(nullptr);
    Libera(F_PesquisaGlobal);
    Libera(F_PesquisaGlobal2);
    Libera(F_PesquisaGlobal5);
    Libera(F_PesquisaGlobal5Report);
    Libera(F_Erro);
    // The host's connection keeps no code of the library.
    RetiraEsperaBanco();
    Libera(DataModule_Library);
    // The key dispatcher filters the host's application object: it must go before the library
    // is unloaded, or the host would call into freed code.
    KeyDispatcher::Shutdown();
}

bool RelogiosDivergem(const QDateTime& servidor, const QDateTime& local)
{
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca > kMaxClockDifferenceMs || diferenca < -kMaxClockDifferenceMs;
}

void ExibeTela(TFormBase* form, bool modal)
{
    if (!modal) {
        form->show();
        return;
    }
    // The screen goes in every case once it was created for a modal run.
    std::unique_ptr<TFormBase> owned(form);
    if (RelogiosDivergem(DataHoraServidor(), Clock().now())) {
        Messages().messageBox(nullptr, QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                              QStringLiteral("Aviso"), MsgIcon::Warning, MsgOk);
        return;
    }
    form->ShowModal();
}
