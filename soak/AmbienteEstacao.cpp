/*
 * Sets up what a station's screens need and takes it down again: the operator is attached first,
 * then the database session is opened and the library loaded on it.
 */
#include "AmbienteEstacao.h"

#include "Diario.h"

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/EventGuard.h"
#include "frame/LibraryBoundary.h"
#include "platform/host/HostRunner.h"
#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Session.h"

TAmbienteEstacao::TAmbienteEstacao(const QString& arquivo)
{
    SetMessages(&operador);
    SetSounds(&operador);
    plantdb::ConnectOptions o;
    o.path = arquivo;
    conexao_ = plantdb::Connection::open(o);
    conexao_->session().setUser(QStringLiteral("ZEFRA"));
    conexao_->session().setCompany(1);
    HostOptions host;
    host.database = arquivo;
    WriteHandOverRows(*conexao_, HandOverParams(host));
    CarregaBiblioteca();
    DBSyncBiblioteca(conexao_.get());
    // In place of the translator's window: the journal.
    SetApplicationExceptionHandler(
        [](const std::exception_ptr& e) { diario::Escreve({QStringLiteral("erro")}, ExceptionText(e)); });
}

TAmbienteEstacao::~TAmbienteEstacao()
{
    // Jobs end while the library and the operator are still attached; `operador` and `conexao_`
    // are destroyed only after this body.
    TGeraEtiquetaTesteira::CancelarEAguardarTodos();
    LibExitBiblioteca();
    SetMessages(nullptr);
    SetSounds(nullptr);
}

// Either text is enough. The reading station journals a match as "ocupado" and any other error as
// "erro".
bool TAmbienteEstacao::BancoOcupado(const QString& texto)
{
    return texto.contains(QLatin1String("ORA-00054"))
        || texto.contains(QStringLiteral("Registro em uso por outro usuário"));
}
