#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/LabelWorkerLayout.h"
#include "devices/PrinterTransport.h"
#include "devices/U_EtiquetaZPL.h"
#include "frame/Services.h"
#include "frame/U_ZEFRA.h"
#include "frame/UiThread.h"
#include "platform/plantdb/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <list>
#include <thread>

// Debug lines are off unless QT_LOGGING_RULES turns on "plant.devices.labelworker.debug".
Q_LOGGING_CATEGORY(lcEtiqueta, "plant.devices.labelworker", QtInfoMsg)

namespace {

using db::ParamType;

// Runs that print straight to a port take it for the whole run, so that their labels reach the
// printers strictly one run after the other.
std::mutex SecaoCriticaImpressao;

// Jobs whose thread has not been joined yet.
struct Execucao {
    PTrabalhoEtiqueta trabalho;
    std::thread thread;
};
std::mutex execucoesMutex;
std::list<Execucao> execucoes;

void recolherTerminadas()
{
    std::list<Execucao> terminadas;
    {
        std::lock_guard<std::mutex> trava(execucoesMutex);
        for (auto it = execucoes.begin(); it != execucoes.end();) {
            if (it->trabalho->processoTerminado()) {
                auto prox = std::next(it);
                terminadas.splice(terminadas.end(), execucoes, it);
                it = prox;
            } else {
                ++it;
            }
        }
    }
    for (Execucao& e : terminadas)
        if (e.thread.joinable())
            e.thread.join();
}

QString textoErro(const std::exception& erro)
{
    if (const auto* e = dynamic_cast<const db::DatabaseError*>(&erro))
        return e->text();
    if (const auto* e = dynamic_cast<const PrinterError*>(&erro))
        return e->text();
    return QString::fromLocal8Bit(erro.what());
}

bool dado(const QVariant& v) { return v.isValid() && !v.isNull(); }

QVariant comoData(const QVariant& v)
{
    if (!dado(v))
        return QVariant();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

QVariant data(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariant apenasData(const QDateTime& d) { return d.isValid() ? QVariant(QDateTime(d.date(), QTime(0, 0))) : QVariant(); }

QStringList parametrosDeclarados(const QString& sql)
{
    QStringList nomes;
    for (const QString& n : db::parseParams(sql).paramNames)
        nomes << n.toUpper();
    return nomes;
}

const QString kErroImpressaoLayout = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r");

} // namespace

// ---------------------------------------------------------------------------------------------
// The job handle

void TTrabalhoEtiqueta::marcarTerminado()
{
    {
        std::lock_guard<std::mutex> trava(mutex_);
        terminado_.store(true);
    }
    fim_.notify_all();
    // Wakes a user-interface thread that waits in its event loop.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool TTrabalhoEtiqueta::Aguardar(int timeoutMs)
{
    using Relogio = std::chrono::steady_clock;
    const auto limite = Relogio::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    if (QCoreApplication::instance() && OnUiThread()) {
        // The worker may be waiting in a synchronised call: serve them while waiting.
        QTimer despertador;
        despertador.start(20);
        while (!processoTerminado()) {
            if (timeoutMs >= 0 && Relogio::now() >= limite)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    std::unique_lock<std::mutex> trava(mutex_);
    auto terminou = [this] { return terminado_.load(); };
    if (timeoutMs < 0) {
        fim_.wait(trava, terminou);
        return true;
    }
    return fim_.wait_until(trava, limite, terminou);
}

// ---------------------------------------------------------------------------------------------
// The worker's own database connections

struct TGeraEtiquetaTesteira::ConexaoPropria {
    QString nome;
    QString caminho;
    QString usuario;
    double empresa = 0;
    bool nls = false;
};

struct TGeraEtiquetaTesteira::Conexoes {
    std::vector<ConexaoPropria> planos;
    QString semConexao;   // a database the worker would have to share: the run refuses to start
    std::vector<std::unique_ptr<plantdb::Connection>> abertas;
    std::vector<std::unique_ptr<db::Session::ThreadBinding>> vinculos;

    // On the caller's thread: what the worker needs to open the same databases itself.
    void planejar(const QString& nome)
    {
        for (const ConexaoPropria& p : planos)
            if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return;
        db::Database* base = db::moduleSession().findDatabase(nome);
        if (!base)
            return;   // queries on it fail with the layer's own error
        plantdb::Connection* c = base->handle();
        if (!c) {
            semConexao = nome;
            return;
        }
        planos.push_back({nome, c->path(), c->session().user(), c->session().company(), c->session().nlsParametersSet()});
    }

    // On the worker's thread, for the run.
    void abrir()
    {
        if (!semConexao.isEmpty())
            throw db::DatabaseError(QStringLiteral("the database %1 is not connected").arg(semConexao));
        for (const ConexaoPropria& p : planos) {
            plantdb::ConnectOptions opcoes;
            opcoes.path = p.caminho;
            std::unique_ptr<plantdb::Connection> c = plantdb::Connection::open(opcoes);
            c->session().setUser(p.usuario);
            c->session().setCompany(p.empresa);
            c->session().setNlsParametersSet(p.nls);
            vinculos.push_back(std::make_unique<db::Session::ThreadBinding>(db::moduleSession(), p.nome, *c));
            abertas.push_back(std::move(c));
        }
    }

    void fechar()
    {
        vinculos.clear();
        abertas.clear();
    }
};

// ---------------------------------------------------------------------------------------------
// Life of a worker

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, PTrabalhoEtiqueta trabalho)
    : etiqueta(etq),
      trabalho_(trabalho ? std::move(trabalho) : std::make_shared<TTrabalhoEtiqueta>()),
      conexoes_(std::make_unique<Conexoes>()),
      formatos_(db::moduleSession().formats)
{
    etiqueta.Q_ParametrosAdicionais = nullptr;
    etiqueta.etiquetaInterna = false;
    etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
    const QString nome = etiqueta.dataBaseName.trimmed();
    dataBaseNameThread = nome.isEmpty() ? QStringLiteral("data_base") : nome;
    temPainelConfirmacao_ = !etiqueta.pnlConfirmaPesagem.isNull();
    telaInformada_ = !etiqueta.telaOrigem.isNull();
    conexoes_->planejar(dataBaseNameThread);
    // The shared routines (sequences, lookups, layout use) name "Data_Base": on the worker's
    // thread that name must reach a connection of the worker's own too.
    conexoes_->planejar(QStringLiteral("data_base"));
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() = default;

PTrabalhoEtiqueta TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq)
{
    recolherTerminadas();
    auto trabalho = std::make_shared<TTrabalhoEtiqueta>();
    auto worker = std::make_unique<TGeraEtiquetaTesteira>(etq, trabalho);
    std::lock_guard<std::mutex> trava(execucoesMutex);
    execucoes.push_back({trabalho, std::thread([w = std::move(worker)]() mutable {
                             w->Execute();
                             w.reset();
                         })});
    return trabalho;
}

void TGeraEtiquetaTesteira::CancelarEAguardarTodos()
{
    for (;;) {
        std::list<Execucao> todas;
        {
            std::lock_guard<std::mutex> trava(execucoesMutex);
            todas.swap(execucoes);
        }
        if (todas.empty())
            return;
        for (Execucao& e : todas)
            e.trabalho->Terminate();
        for (Execucao& e : todas) {
            e.trabalho->Aguardar();
            if (e.thread.joinable())
                e.thread.join();
        }
    }
}

void TGeraEtiquetaTesteira::Execute()
{
    std::unique_lock<std::mutex> trava(SecaoCriticaImpressao, std::defer_lock);
    if (!etiqueta.usaSpoolImpressora)
        trava.lock();
    try {
        conexoes_->abrir();
        etiqueta.iteracaoEtiquetas = 0;
        if (etiqueta.qtdEtiquetas <= 0)
            etiqueta.qtdEtiquetas = 1;
        if (etiqueta.BarraStatus)
            Sincronizar([this] { IniciarStatusEtiquetas(); });
        if (etiqueta.BarraProgressao)
            Sincronizar([this] { IniciarBarraProgressao(); });
        for (int i = 0; i < etiqueta.qtdEtiquetas; ++i) {
            if (trabalho_->Terminated()) {
                qCDebug(lcEtiqueta) << "label run stopped on request before label" << i + 1;
                break;
            }
            executarEtiqueta();
        }
    } catch (const TFimExecucaoEtiqueta& fim) {
        qCDebug(lcEtiqueta) << "label run ended at label" << etiqueta.iteracaoEtiquetas << ":" << fim.motivo;
    } catch (const std::exception& erro) {
        qCDebug(lcEtiqueta) << "label run ended at label" << etiqueta.iteracaoEtiquetas << "by an error:"
                            << textoErro(erro);
    } catch (...) {
        qCDebug(lcEtiqueta) << "label run ended at label" << etiqueta.iteracaoEtiquetas << "by an unknown error";
    }
    conexoes_->fechar();
    if (trava.owns_lock())
        trava.unlock();
    trabalho_->marcarTerminado();
}

void TGeraEtiquetaTesteira::executarEtiqueta()
{
    TEtiqueta& e = etiqueta;
    ++e.iteracaoEtiquetas;
    etiquetaCancelada_ = false;
    reprocessamentoRealizado = false;

    if (e.numeroCaixa.toUpper() != QLatin1String("ISENTO") && (e.numeroCaixa.isEmpty() || e.iteracaoEtiquetas > 1))
        e.numeroCaixa = GerarNumeroCaixa();

    validouEtq = true;
    e.retornoValidacaoTesteira = true;
    if (e.validaTesteira) {
        ValidarDadosEtiqueta();
        if (e.etiquetaRetornoMateriaPrima) {
            e.pesoRetornoMateriaPrima -= e.pesoLiquido;
            e.qtdeEtiquetaRetorno -= 1;
            if (!validouEtq)
                throw TFimExecucaoEtiqueta{QStringLiteral("raw-material return label refused")};
        }
    }
    if (validouEtq && e.geraLoteEntrada) {
        e.producao = 1;
        InserirLoteEntrada();
    }
    if (e.atualizaLoteAbate == 1 && validouEtq)
        GravarLotesAbate();
    if (validouEtq && e.atualizaPrateleira && !AlocarPrateleira())
        validouEtq = false;
    if (validouEtq && e.imprimeTesteira) {
        if (e.seta2ViaImpressa)
            MarcarSegundaVia();
        bool impresso = ImprimirLayout(false);
        if (impresso)
            impresso = ImprimirLayout(true);
        if (!impresso && e.seta2ViaImpressa)
            DesmarcarSegundaVia();
    }

    e.retornoValidacaoTesteira = validouEtq;
    if (e.BarraProgressao)
        Sincronizar([this] { AvancarBarraProgressao(); });
    if (e.BarraStatus)
        Sincronizar([this] { AtualizarStatusEtiquetas(); });
    if (e.Q_Rastreabilidade)
        Sincronizar([this] { ReabrirRastreabilidade(); });
    if (e.Q_Resumo)
        Sincronizar([this] { ReabrirResumo(); });
    if (e.Q_BuscaPallet)
        Sincronizar([this] { ReabrirBuscaPallet(); });
    if (e.Q_SaldoProducao)
        Sincronizar([this] { ReabrirSaldoProducao(); });
    if (validouEtq && (etiquetaImpressa || !e.imprimeTesteira)) {
        // Jobs without the panel (pallet labels) do not pause.
        if (temPainelConfirmacao_) {
            Sincronizar([this] { MostrarConfirmaPesagem(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            Sincronizar([this] { OcultarConfirmaPesagem(); });
        }
    } else {
        e.retornoValidacaoTesteira = etiquetaImpressa;
    }
}

// ---------------------------------------------------------------------------------------------
// Steps that arrive with the numbering, validation, box-row and shelf work

QString TGeraEtiquetaTesteira::GerarNumeroCaixa() { return etiqueta.numeroCaixa; }

void TGeraEtiquetaTesteira::ValidarDadosEtiqueta() {}

void TGeraEtiquetaTesteira::InserirLoteEntrada() {}

void TGeraEtiquetaTesteira::GravarLotesAbate() {}

bool TGeraEtiquetaTesteira::AlocarPrateleira() { return true; }

// ---------------------------------------------------------------------------------------------
// Synchronised calls

void TGeraEtiquetaTesteira::Sincronizar(const std::function<void()>& fn) { RunOnUiThread(fn); }

bool TGeraEtiquetaTesteira::referenciasVivas() const { return !telaInformada_ || !etiqueta.telaOrigem.isNull(); }

void TGeraEtiquetaTesteira::IniciarStatusEtiquetas()
{
    if (!referenciasVivas() || !etiqueta.BarraStatus)
        return;
    etiqueta.BarraStatus->clearMessage();
    etiqueta.BarraStatus->showMessage(QStringLiteral("Etiquetas : 1 de ") + QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::IniciarBarraProgressao()
{
    if (!referenciasVivas() || !etiqueta.BarraProgressao)
        return;
    etiqueta.BarraProgressao->setMaximum(etiqueta.qtdEtiquetas);
    etiqueta.BarraProgressao->setValue(0);
}

void TGeraEtiquetaTesteira::AvancarBarraProgressao()
{
    if (!referenciasVivas() || !etiqueta.BarraProgressao)
        return;
    etiqueta.BarraProgressao->setValue(etiqueta.BarraProgressao->value() + 1);
}

void TGeraEtiquetaTesteira::AtualizarStatusEtiquetas()
{
    if (!referenciasVivas() || !etiqueta.BarraStatus)
        return;
    etiqueta.BarraStatus->showMessage(QStringLiteral("Etiquetas Impressas: ") + QString::number(etiqueta.iteracaoEtiquetas)
                                      + QStringLiteral(" de ") + QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::reabrir(db::Query* consulta)
{
    if (!referenciasVivas() || !consulta)
        return;
    try {
        consulta->close();
        consulta->open();
        if (etiqueta.aoReabrirConsulta)
            etiqueta.aoReabrirConsulta(*consulta);
    } catch (const std::exception& erro) {
        qCDebug(lcEtiqueta) << "reopening a query of the screen failed:" << textoErro(erro);
    }
}

void TGeraEtiquetaTesteira::ReabrirRastreabilidade() { reabrir(etiqueta.Q_Rastreabilidade); }

void TGeraEtiquetaTesteira::ReabrirResumo() { reabrir(etiqueta.Q_Resumo); }

void TGeraEtiquetaTesteira::ReabrirBuscaPallet()
{
    db::Query* q = etiqueta.Q_BuscaPallet;
    if (!referenciasVivas() || !q)
        return;
    try {
        q->close();
    } catch (const std::exception&) {
    }
    try {
        q->open();
    } catch (const std::exception& erro) {
        qCDebug(lcEtiqueta) << "reopening the pallet query failed:" << textoErro(erro);
        mensagemSincronizada = QStringLiteral("Problemas com a impressão da Etiqueta Pallet!");
        tamanhoFonteMsg = 20;
        disparaSomErro = true;
        try {
            ExibirMensagemSincronizada();
        } catch (const std::exception&) {
        }
        return;
    }
    try {
        if (etiqueta.aoReabrirConsulta)
            etiqueta.aoReabrirConsulta(*q);
    } catch (const std::exception&) {
    }
}

void TGeraEtiquetaTesteira::ReabrirSaldoProducao()
{
    db::Query* q = etiqueta.Q_SaldoProducao;
    if (!referenciasVivas() || !q)
        return;
    try {
        QString produto;
        if (q->active() && !q->isEmpty())
            if (db::Field* f = q->findField(QStringLiteral("CODIGO_PRODUTO")))
                produto = f->asString();
        q->close();
        q->open();
        if (!produto.isEmpty()) {
            for (q->first(); !q->eof(); q->next())
                if (q->fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() == produto)
                    break;
            if (q->eof())
                q->first();
        }
        if (q->isEmpty())
            q->close();
        if (etiqueta.aoReabrirConsulta)
            etiqueta.aoReabrirConsulta(*q);
    } catch (const std::exception& erro) {
        qCDebug(lcEtiqueta) << "reopening the production balance failed:" << textoErro(erro);
    }
}

void TGeraEtiquetaTesteira::MostrarConfirmaPesagem()
{
    if (!referenciasVivas() || !etiqueta.pnlConfirmaPesagem)
        return;
    etiqueta.pnlConfirmaPesagem->setVisible(true);
    etiqueta.pnlConfirmaPesagem->repaint();
}

void TGeraEtiquetaTesteira::OcultarConfirmaPesagem()
{
    if (!referenciasVivas() || !etiqueta.pnlConfirmaPesagem)
        return;
    etiqueta.pnlConfirmaPesagem->setVisible(false);
}

void TGeraEtiquetaTesteira::ExibirMensagemSincronizada()
{
    QWidget* pai = nullptr;
    if (referenciasVivas())
        pai = qobject_cast<QWidget*>(etiqueta.telaOrigem.data());
    Messages().mensagemPadrao(pai, mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::Mensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    Sincronizar([this] { ExibirMensagemSincronizada(); });
}

QString TGeraEtiquetaTesteira::texto(const QVariant& valor) const
{
    if (!dado(valor))
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatos_.formatFloat(valor.toDouble());
    case QMetaType::QDateTime:
        return formatos_.formatDateTime(valor.toDateTime());
    case QMetaType::QDate:
        return valor.toDate().toString(formatos_.shortDateFormat);
    default:
        return valor.toString();
    }
}

// ---------------------------------------------------------------------------------------------
// Second copies, slaughter records, cancellation

void TGeraEtiquetaTesteira::MarcarSegundaVia()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("update /*PRG #8214*/ zefra_pcp.lote_entrada"), QStringLiteral("set segunda_via = 1"),
                         QStringLiteral("where numero_caixa = :numero_caixa")});
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
    q.execSql();

    q.setSql(QStringList{QStringLiteral("INSERT INTO ZEFRA_PCP.SEGUNDA_VIA ("), QStringLiteral("ID_LOTE_ENTRADA,"),
                         QStringLiteral("ID_MOTIVO_SEGUNDA_VIA,"), QStringLiteral("ESTACAO)"), QStringLiteral("VALUES ("),
                         QStringLiteral(":ID_LOTE_ENTRADA,"), QStringLiteral(":ID_MOTIVO_SEGUNDA_VIA,"),
                         QStringLiteral(":ESTACAO)")});
    db::Param& lote = q.paramByName(QStringLiteral("ID_LOTE_ENTRADA"));
    lote.setDataType(ParamType::Float);
    lote.setValue(dado(etiqueta.idLoteEntrada) ? etiqueta.idLoteEntrada : QVariant());
    db::Param& motivo = q.paramByName(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"));
    motivo.setDataType(ParamType::Float);
    motivo.setValue(dado(etiqueta.idMotivoSegundaVia) ? etiqueta.idMotivoSegundaVia : QVariant());
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(etiqueta.nomeTerminal);
    q.execSql();
}

void TGeraEtiquetaTesteira::DesmarcarSegundaVia()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("update /*PRG #8214*/ zefra_pcp.lote_entrada"), QStringLiteral("set segunda_via = 0"),
                         QStringLiteral("where numero_caixa = :numero_caixa")});
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
    q.execSql();
}

void TGeraEtiquetaTesteira::RegistrarImpressaoAbate(const TEtiqueta& etq)
{
    const TEtiqueta copia = etq;
    const QString filtro[] = {
        QStringLiteral("  WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)"),
        QStringLiteral("    AND DATA_ABATE = :DATA_ABATE"),
        QStringLiteral("    AND CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
    QStringList sql;
    if (copia.seta2ViaImpressa) {
        sql << QStringLiteral("BEGIN") << QStringLiteral(" UPDATE /*PRG #8214*/ ZEFRA_PEC.REGISTRO_ABATE")
            << QStringLiteral("    SET SEGUNDA_VIA = 1,") << QStringLiteral("        USUARIO_SEGUNDA_VIA = TRIM(USER)");
        for (const QString& l : filtro)
            sql << l;
        sql << QStringLiteral("    AND NVL(IMPRIMIU,0) = 1;") << QStringLiteral(" IF SQL%NOTFOUND THEN")
            << QStringLiteral("   UPDATE ZEFRA_PEC.REGISTRO_ABATE") << QStringLiteral("      SET IMPRIMIU = 1");
        for (const QString& l : filtro)
            sql << l;
        sql.last() += QLatin1Char(';');
        sql << QStringLiteral(" END IF;") << QStringLiteral("END;");
    } else {
        sql << QStringLiteral("UPDATE /*PRG #8214*/ ZEFRA_PEC.REGISTRO_ABATE") << QStringLiteral("   SET IMPRIMIU = 1");
        for (const QString& l : filtro)
            sql << l;
    }
    db::Query q(dataBaseNameThread);
    q.setSql(sql);
    q.paramByName(QStringLiteral("CRACHA")).setAsString(copia.cracha);
    db::Param& dataAbate = q.paramByName(QStringLiteral("DATA_ABATE"));
    dataAbate.setDataType(ParamType::Date);
    dataAbate.setValue(comoData(copia.dataAbate));
    db::Param& empresa = q.paramByName(QStringLiteral("CODIGO_EMPRESA"));
    empresa.setDataType(ParamType::Float);
    empresa.setValue(dado(copia.codigoEmpresa) ? copia.codigoEmpresa : QVariant());
    q.execSql();
}

void TGeraEtiquetaTesteira::CancelarEtiqueta(const QString& motivo)
{
    if (etiquetaCancelada_)
        return;
    etiquetaCancelada_ = true;
    qCDebug(lcEtiqueta) << "cancelling label" << etiqueta.iteracaoEtiquetas << "motive" << motivo.left(3);

    auto bindId = [](db::Query& q, const QVariant& id) {
        db::Param& p = q.paramByName(QStringLiteral("id_lote_entrada"));
        p.setDataType(ParamType::Float);
        p.setValue(dado(id) ? id : QVariant());
    };
    bool executou = false;
    db::Query q(dataBaseNameThread);
    if (etiqueta.atualizaPrateleira) {
        q.setSql(QStringList{QStringLiteral("UPDATE /*PRG #8214*/ zefra_pcp.item_prateleira"),
                             QStringLiteral("SET id_lote_entrada = null"),
                             QStringLiteral("WHERE id_lote_entrada = :id_lote_entrada")});
        bindId(q, etiqueta.idLoteEntradaGerado);
        q.execSql();
        executou = true;
    }
    if (etiqueta.geraLoteEntrada) {
        q.setSql(QStringList{QStringLiteral("begin"), QStringLiteral("begin"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;"),
                             QStringLiteral("delete zefra_pcp.lote_entrada"),
                             QStringLiteral("where id_lote_entrada = :id_lote_entrada ;"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
                             QStringLiteral("exception when others then"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
                             QStringLiteral("raise;"), QStringLiteral("end;"), QStringLiteral("end;")});
        bindId(q, etiqueta.idLoteEntradaGerado);
        q.paramByName(QStringLiteral("motivo")).setAsString(motivo);
        q.execSql();
        executou = true;
    }
    if (etiqueta.reprocessamento == 1 && reprocessamentoRealizado) {
        q.setSql(QStringList{
            QStringLiteral("Begin"), QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA"), QStringLiteral("SET REPROCESSAMENTO = 0,"),
            QStringLiteral("CANCELADO = 0"), QStringLiteral("WHERE ID_LOTE_ENTRADA = :id_lote_entrada;"),
            QStringLiteral("DELETE zefra_pcp.conta_corrente_lote cc"),
            QStringLiteral("WHERE cc.id_conta_corrente_lote IN (SELECT max(id_conta_corrente_lote)"),
            QStringLiteral("FROM zefra_pcp.conta_corrente_lote cc2"),
            QStringLiteral("WHERE cc2.id_lote_entrada = :id_lote_entrada"),
            QStringLiteral("AND cc2.data_criacao BETWEEN trunc(SYSDATE) AND (trunc(SYSDATE)+0.99999) );"),
            QStringLiteral("End;")});
        bindId(q, etiqueta.idLoteAnteriorRep);
        q.execSql();
        executou = true;
    }
    if (executou) {
        q.setSql(QStringList{QStringLiteral("Begin"), QStringLiteral("commit;"), QStringLiteral("End;")});
        q.execSql();
    }
}

// ---------------------------------------------------------------------------------------------
// Layout printing

QVariant TGeraEtiquetaTesteira::empresaDaLinha()
{
    if (etiqueta.idLinhaProducao == 0)
        return QVariant();
    return BuscaValorCampo(QStringLiteral("ZEFRA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("ID_LINHA_PRODUCAO"), etiqueta.idLinhaProducao);
}

QVariant TGeraEtiquetaTesteira::maquinaDaEstacao()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("SELECT ID_PARAMETRO_BALANCA FROM ZEFRA_PCP.PARAMETRO_BALANCA"),
                         QStringLiteral(" WHERE upper(ESTACAO) = :ESTACAO")});
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(NomeEstacao().toUpper());
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return QVariant();
    return texto(q.field(0).value());
}

namespace {

// What the layout parameters are made of: the worker's record, and lookups that run only for
// parameters that the layout declares.
class ValoresLayout {
public:
    ValoresLayout(const TEtiqueta& e, bool novo, std::function<QVariant()> empresaLinha,
                  std::function<QVariant()> maquina)
        : e(e), novo(novo), empresaLinha_(std::move(empresaLinha)), maquina_(std::move(maquina))
    {
    }

    // Template layouts take the line's company whenever there is a line; text layouts fall back
    // to the record's company when the line gives none.
    QVariant empresa()
    {
        if (!empresaLida_) {
            empresa_ = empresaLinha_();
            const bool vazia = !dado(empresa_) || empresa_.toString().trimmed().isEmpty();
            if ((novo && e.idLinhaProducao == 0) || (!novo && vazia))
                empresa_ = dado(e.codigoEmpresa) ? e.codigoEmpresa : QVariant();
            empresaLida_ = true;
        }
        return empresa_;
    }
    QVariant maquina() { return maquina_(); }

    const TEtiqueta& e;
    const bool novo;

private:
    std::function<QVariant()> empresaLinha_;
    std::function<QVariant()> maquina_;
    QVariant empresa_;
    bool empresaLida_ = false;
};

QVariant dadoOuNulo(const QVariant& v) { return dado(v) ? v : QVariant(); }

// The parameters that a layout's statement may use, in the order they are offered.
struct DefParametro {
    const char* nome;
    ParamType tipo;
    bool novo;     // offered to template layouts
    bool antigo;   // offered to text layouts
    QVariant (*valor)(ValoresLayout&);
};

using V = ValoresLayout;
const DefParametro kParametrosLayout[] = {
    {"ID_LOTE_ENTRADA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idLoteEntrada); }},
    {"NUMERO_CAIXA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.numeroCaixa); }},
    {"ID_IDIOMA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idIdioma); }},
    {"MAQUINA", ParamType::Text, true, true, [](V& v) { return v.maquina(); }},
    {"DATA_IMPRESSA", ParamType::Date, true, true, [](V& v) { return data(v.e.dataImpressa); }},
    {"DATA_PRODUCAO", ParamType::Date, true, true, [](V& v) { return data(v.e.dataProducao); }},
    {"DATA", ParamType::Date, true, false, [](V& v) { return data(v.e.dataProducao); }},
    {"PESO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoLiquido); }},
    {"NUMERO_LOTE", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.numeroLote); }},
    {"DATA_VALIDADE", ParamType::Date, true, true,
     [](V& v) { return v.novo ? data(v.e.dataValidade) : apenasData(v.e.dataValidade); }},
    {"QUANTIDADE", ParamType::Float, true, true, [](V& v) { return QVariant(double(v.e.qtdPC)); }},
    {"CODIGO_PRODUTO", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.codigoProduto); }},
    {"TARA_CAIXA", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.taraCaixa); }},
    {"TARA_EMBALAGEM", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.taraEmbalagem); }},
    {"PESO_BRUTO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoBruto); }},
    {"PESO_LIQUIDO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoLiquido); }},
    {"SEQUENCIAL_PRODUTO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.sequencialProduto); }},
    {"CODIGO_EMPRESA", ParamType::Float, true, true, [](V& v) { return v.empresa(); }},
    {"EMPRESA", ParamType::Float, true, true, [](V& v) { return v.empresa(); }},
    {"CLIENTE", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.codigoCliente); }},
    {"CODIGO_FABRICA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.codigoFabricaCodBar); }},
    {"PRODUTO_SIMILAR", ParamType::Text, true, true, [](V& v) { return dadoOuNulo(v.e.codigoProdutoSimilar); }},
    {"SEQUENCIAL_PRODUTO_SIMILAR", ParamType::Float, true, true,
     [](V& v) { return dadoOuNulo(v.e.sequencialProdutoSimilar); }},
    {"ID_CARCACA_PESAGEM", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idCarcacaPesagem); }},
    {"CRACHA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.cracha); }},
    {"DATA_ABATE", ParamType::Date, true, true, [](V& v) { return comoData(v.e.dataAbate); }},
    {"EMPRESA_CONECTADA", ParamType::Float, true, true, [](V&) { return QVariant(GetEmpresaAtual().toDouble()); }},
    {"ID_PALLET", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idPallet); }},
    {"ID_GANCHEIRA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idGancheira); }},
    {"BANDA", ParamType::Integer, true, true, [](V& v) { return QVariant(qlonglong(v.e.banda)); }},
    {"RASTREABILIDADE", ParamType::Text, true, false, [](V& v) { return QVariant(v.e.rastreabilidade); }},
    {"ID_TABELA_PCP", ParamType::Float, true, false, [](V& v) { return dadoOuNulo(v.e.idTabelaPcp); }},
    {"ID_ITEM_TABELA_PCP", ParamType::Float, true, false, [](V& v) { return dadoOuNulo(v.e.idItemTabelaPcp); }},
};

} // namespace

bool TGeraEtiquetaTesteira::ImprimirLayout(bool secundario)
{
    double idLayout = etiqueta.idLayoutImpressao;
    if (secundario) {
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) {
            etiquetaImpressa = true;
            return true;
        }
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }

    db::Query layout(dataBaseNameThread);
    layout.setSql(QStringList{
        QStringLiteral("SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA,"),
        QStringLiteral("       L.SQL, L.ATIVO, NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT"),
        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP L"), QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT")});
    layout.paramByName(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    layout.open();
    if (layout.isEmpty()) {
        Mensagem(QStringLiteral("Verifique a existência do Layout Informado(") + formatos_.formatFloat(idLayout)
                     + QStringLiteral(")!"),
                 20);
        throw TFimExecucaoEtiqueta{QStringLiteral("layout not found")};
    }

    const bool impresso = layout.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1
        ? imprimirLayoutNovo(idLayout, layout.fieldByName(QStringLiteral("SQL")).asString())
        : imprimirLayoutAntigo(idLayout, layout);
    etiquetaImpressa = impresso;
    return impresso;
}

bool TGeraEtiquetaTesteira::imprimirLayoutNovo(double idLayout, const QString& sqlLayout)
{
    try {
        ValoresLayout valores(
            etiqueta, true, [this] { return empresaDaLinha(); }, [this] { return maquinaDaEstacao(); });
        const QStringList declarados = parametrosDeclarados(sqlLayout);
        TParametrosEtiquetaList lista;
        for (const DefParametro& p : kParametrosLayout) {
            const QString nome = QString::fromLatin1(p.nome);
            if (p.novo && declarados.contains(nome))
                lista.Add(nome, p.valor(valores), p.tipo);
        }
        return ImprimirEtiquetaZPL(lista, etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, QString(), idLayout);
    } catch (const std::exception& erro) {
        Mensagem(textoErro(erro), 20);
        return false;
    }
}

bool TGeraEtiquetaTesteira::imprimirLayoutAntigo(double idLayout, db::Query& layout)
{
    const QString idTexto = formatos_.formatFloat(idLayout);
    const QString sqlLayout = layout.fieldByName(QStringLiteral("SQL")).asString();
    QString arquivo;
    bool completo = false;
    bool impresso = false;
    Impressaodll = false;
    try {
        // The print file: our folder, a name from the box number, created exclusively so that
        // two runs (spooler runs go in parallel) never share one.
        const QString base = PastaArquivosImpressao() + QStringLiteral("/etiqueta_") + NomeSeguroArquivo(etiqueta.numeroCaixa);
        QString nome = base;
        for (int renomeacoes = 0;; ++renomeacoes) {
            QFile f(nome);
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                arquivo = nome;
                break;
            }
            if (!QFile::exists(nome))
                throw db::DatabaseError(f.errorString());
            if (renomeacoes == 11)
                throw db::DatabaseError(QStringLiteral("Operation aborted"));
            nome = base + Clock().now().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        }

        if (layout.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
            Mensagem(QStringLiteral("O Layout Informado(") + idTexto
                         + QStringLiteral(") encontra-se inativo! Por favor, verifique!"),
                     20);
            throw db::DatabaseError(QStringLiteral("Operation aborted"));
        }

        // The layout's own statement, with the record's values for what it declares.
        const bool temSqlFixa = !etiqueta.sqlFixaImpressao.trimmed().isEmpty();
        db::Query consulta(dataBaseNameThread);
        consulta.setSql(temSqlFixa ? etiqueta.sqlFixaImpressao : sqlLayout);
        ValoresLayout valores(
            etiqueta, false, [this] { return empresaDaLinha(); }, [this] { return maquinaDaEstacao(); });
        for (const DefParametro& p : kParametrosLayout) {
            const QString nome = QString::fromLatin1(p.nome);
            if (!p.antigo)
                continue;
            if (db::Param* param = consulta.findParam(nome)) {
                param->setDataType(p.tipo);
                param->setValue(p.valor(valores));
            }
        }
        consulta.open();

        db::Query campos(dataBaseNameThread);
        campos.setSql(QStringList{
            QStringLiteral("SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO,"),
            QStringLiteral("       l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO"),
            QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP_CAMPO l, zefra_ven.layout_exp_registro r"),
            QStringLiteral(" WHERE l.id_layout_exp_registro = r.id_layout_exp_registro"),
            QStringLiteral("   AND r.id_layout_exp = :id_layout_exp"), QStringLiteral(" ORDER BY r.ordem, l.ordem")});
        campos.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
        campos.open();

        auto tipoColuna = [&consulta](const QString& coluna) {
            switch (consulta.fieldByName(coluna).dataType()) {
            case db::FieldType::Integer:
            case db::FieldType::Float:
                return TTipoColunaLayout::Numero;
            case db::FieldType::Date:
                return TTipoColunaLayout::DataHora;
            case db::FieldType::Text:
                return TTipoColunaLayout::Texto;
            default:
                return TTipoColunaLayout::Outro;
            }
        };
        QString selecao;
        for (campos.first(); !campos.eof(); campos.next()) {
            TCampoLayoutTexto campo;
            campo.tipo = campos.fieldByName(QStringLiteral("TIPO")).asString();
            campo.formato = campos.fieldByName(QStringLiteral("FORMATO")).asString();
            campo.tamanho = campos.fieldByName(QStringLiteral("TAMANHO")).value();
            campo.conteudo = campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
            campo.ordemRegistro = campos.fieldByName(QStringLiteral("ORDEM_REGISTRO")).value();
            campo.fixo = int(campos.fieldByName(QStringLiteral("FIXO")).asInteger());
            campo.eliminaEspacoVazio = int(campos.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger());
            const QString expressao = GerarSQLLayoutTexto(campo, tipoColuna, &Impressaodll);
            if (expressao.trimmed().isEmpty())
                continue;
            selecao += selecao.isEmpty() ? QStringLiteral("SELECT ") + expressao : QStringLiteral(", \r") + expressao;
        }

        const QString interna = temSqlFixa ? etiqueta.sqlFixaImpressao.trimmed() : sqlLayout;
        db::Query rotulo(dataBaseNameThread);
        rotulo.setSql(selecao.isEmpty() ? QStringLiteral("SELECT NULL LINHA FROM (") + interna + QLatin1Char(')')
                                        : selecao + QStringLiteral("   FROM (") + interna + QLatin1Char(')'));
        for (const db::Param& p : consulta.params())
            if (db::Param* destino = rotulo.findParam(p.name())) {
                destino->setDataType(p.dataType());
                destino->setValue(p.value());
            }
        rotulo.open();

        if (rotulo.isEmpty()) {
            QString msg = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + idTexto
                + QStringLiteral(") ! Parametros: ");
            for (const db::Param& p : consulta.params())
                msg += p.name() + QStringLiteral(" = ") + texto(p.value()) + QLatin1Char('\r');
            msg += QStringLiteral("Total parametros: ") + QString::number(consulta.paramCount());
            CancelarEtiqueta(QStringLiteral("02-") + msg);
            Mensagem(msg, 20);
        } else {
            impresso = escreverArquivoImpressao(rotulo, arquivo);
            completo = !Impressaodll;
        }
    } catch (const std::exception& erro) {
        const QString msg = kErroImpressaoLayout + layout.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asString()
            + QStringLiteral(" - ") + layout.fieldByName(QStringLiteral("DESCRICAO")).asString() + QStringLiteral("!")
            + QStringLiteral("\r") + QStringLiteral("\r") + textoErro(erro);
        Mensagem(msg, 9);
        CancelarEtiqueta(QStringLiteral("03-") + msg);
        impresso = false;
        completo = false;
    }

    if (idLayout != 0)
        RegistraUsoLayoutExp(dataBaseNameThread, idLayout);
    if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !etiqueta.cracha.trimmed().isEmpty())
        RegistrarImpressaoAbate(etiqueta);

    if (!Impressaodll) {
        if (completo) {
            const int resultado = etiqueta.usaSpoolImpressora ? EnviarArquivoSpool(arquivo, QString())
                                                              : EnviarArquivoPorta(arquivo, etiqueta.portaImpressora);
            if (resultado != 0) {
                CancelarEtiqueta(QStringLiteral("04-Falha na impressão"));
                impresso = false;
            }
        }
        if (!arquivo.isEmpty() && QFile::exists(arquivo))
            QFile::remove(arquivo);
    }
    Impressaodll = false;
    return impresso;
}

bool TGeraEtiquetaTesteira::escreverArquivoImpressao(db::Query& consulta, const QString& arquivo)
{
    const QStringList nomes = consulta.fieldNames();
    if (Impressaodll) {
        // Fields holding UTF-16 as hexadecimal cannot live in a code-page file: the label goes
        // to the printer as one text, and the print file stays empty.
        QString textoEtiqueta;
        for (consulta.first(); !consulta.eof(); consulta.next())
            for (int i = 0; i < consulta.fieldCount(); ++i) {
                const QString valor = consulta.field(i).asString();
                textoEtiqueta += nomes.at(i).contains(QLatin1String("UNICODE")) ? HexParaTexto(valor.toLatin1()) : valor;
            }
        try {
            EnviarImpressora(textoEtiqueta, etiqueta.portaImpressora);
            return true;
        } catch (const std::exception& erro) {
            qCDebug(lcEtiqueta) << "sending a UNICODE label failed:" << textoErro(erro);
            return false;
        }
    }

    std::vector<QStringList> linhas;
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        QStringList valores;
        for (int i = 0; i < consulta.fieldCount(); ++i)
            valores << consulta.field(i).asString();
        linhas.push_back(valores);
    }
    QByteArray conteudo;
    for (const QString& linha : LinhasArquivoTexto(nomes, linhas))
        conteudo += TextoParaCp1252(linha) + QByteArrayLiteral("\r\n");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        throw db::DatabaseError(f.errorString());
    f.close();
    return true;
}

int TGeraEtiquetaTesteira::EnviarArquivoPorta(const QString& arquivo, const QString& porta)
{
    disparaSomErro = false;
    if (!QFile::exists(arquivo))
        return 1;
    bool falhou = false;
    auto falha = [&](const QString& msg) {
        falhou = true;
        Mensagem(msg, 20);
    };

    QByteArray dados;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
    } else {
        dados = f.readAll();
        if (f.error() != QFileDevice::NoError)
            falha(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
    }
    // The port gets the file's lines joined into one.
    dados.replace('\r', QByteArray()).replace('\n', QByteArray());
    if (dados.isEmpty())
        return falhou ? 1 : 0;

    if (porta.toUpper() == QLatin1String("GENERIC")) {
        if (!ImprimirSpoolRaw(porta, Cp1252ParaTexto(dados)))
            falha(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
        return falhou ? 1 : 0;
    }
    // "PRN" and "TSPRN" here both mean the current printer.
    const bool impressoraAtual = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");
    try {
        Printers().writePort(impressoraAtual ? QStringLiteral("TSPRN") : porta, dados + QByteArrayLiteral("\r\n"));
    } catch (const PrinterError& erro) {
        qCDebug(lcEtiqueta) << "print file not sent to" << porta << ":" << erro.text();
        falha(QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !"));
    } catch (const std::exception& erro) {
        qCDebug(lcEtiqueta) << "print file not sent to" << porta << ":" << textoErro(erro);
        falha(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
    }
    return falhou ? 1 : 0;
}

int TGeraEtiquetaTesteira::EnviarArquivoSpool(const QString& arquivo, const QString& impressora)
{
    // Codes of the old spooler interface, which callers and operators know.
    constexpr int kImpressoraInvalida = 1801;
    constexpr int kArquivoNaoEncontrado = 2;
    constexpr int kFalhaFila = 1;

    const QString destino = impressora.isEmpty() ? CurrentPrinterName() : impressora;
    if (destino.isEmpty()) {
        Mensagem(QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use "
                                "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!"),
                 9);
        return kImpressoraInvalida;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Mensagem(QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!\r\rCódigo Técnico do Erro => ")
                     + QString::number(kArquivoNaoEncontrado),
                 9);
        return kArquivoNaoEncontrado;
    }
    if (!Printers().spoolRaw(destino, f.readAll())) {
        Mensagem(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo Técnico do Erro => ")
                     + QString::number(kFalhaFila),
                 9);
        return kFalhaFila;
    }
    return 0;
}
