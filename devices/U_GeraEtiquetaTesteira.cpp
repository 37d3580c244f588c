#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "frame/EsperaBanco.h"
#include "frame/Services.h"
#include "frame/UiThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>

// Debug lines are off unless QT_LOGGING_RULES turns on "plant.devices.labelworker.debug".
Q_LOGGING_CATEGORY(lcEtiqueta, "plant.devices.labelworker", QtInfoMsg)

using namespace geraetiqueta;

namespace {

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

} // namespace

// ---------------------------------------------------------------------------------------------
// The job handle

void TTrabalhoEtiqueta::marcarTerminado(const TResultadoEtiqueta& resultado)
{
    {
        std::lock_guard<std::mutex> trava(mutex_);
        resultado_ = resultado;
        terminado_.store(true);
    }
    fim_.notify_all();
    // Wakes a user-interface thread that waits in its event loop. Nothing is posted: a call of
    // the library's code still queued when the library is unloaded would run (or be destroyed)
    // after its code is gone.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (QAbstractEventDispatcher* despachante = app->thread()->eventDispatcher())
            despachante->wakeUp();
}

TResultadoEtiqueta TTrabalhoEtiqueta::resultado() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    return resultado_;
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
            // Inside another worker's synchronised call the event loop runs nested, and a call
            // that was queued before that one began is not dispatched by it: send them here.
            QCoreApplication::sendPostedEvents();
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
// Life of a worker

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, PTrabalhoEtiqueta trabalho)
    : etiqueta(etq)
    , trabalho_(trabalho ? std::move(trabalho) : std::make_shared<TTrabalhoEtiqueta>())
    , conexoes_(std::make_unique<db::ThreadConnections>(db::moduleSession()))
    , formatos_(db::moduleSession().formats)
{
    etiqueta.etiquetaInterna = false;
    etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
    const QString nome = etiqueta.dataBaseName.trimmed();
    dataBaseNameThread = nome.isEmpty() ? QStringLiteral("data_base") : nome;
    temPainelConfirmacao_ = oferece(TParteTela::PainelConfirmacao);
    conexoes_->plan(dataBaseNameThread);
    // The shared routines (sequences, lookups, layout use) name "Data_Base": on the worker's
    // thread that name must reach a connection of the worker's own too.
    conexoes_->plan(QStringLiteral("data_base"));
    esperaBancoMs_ = EsperaBancoMs();
    esperaCancelamentoMs_ = std::max(esperaBancoMs_, kEsperaMinimaCancelamentoMs);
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
    aguardarTodos(true);
}

void TGeraEtiquetaTesteira::AguardarTodos()
{
    aguardarTodos(false);
}

void TGeraEtiquetaTesteira::aguardarTodos(bool cancelar)
{
    for (;;) {
        std::list<Execucao> todas;
        {
            std::lock_guard<std::mutex> trava(execucoesMutex);
            todas.swap(execucoes);
        }
        if (todas.empty())
            return;
        if (cancelar)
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
    // Every number and date of the run reads the separators the job started with: a screen that
    // closes meanwhile switches the module's own.
    const db::Session::FormatBinding formatosDaExecucao(db::moduleSession(), formatos_);
    std::unique_lock<std::mutex> trava(SecaoCriticaImpressao, std::defer_lock);
    if (!etiqueta.usaSpoolImpressora)
        trava.lock();
    // A printer that takes no data holds the run, and every direct-port run queued behind it,
    // only until the station's bound or a stop request; meanwhile the station shows the wait.
    const PrinterWaitScope esperaImpressora([this] { return trabalho_->Terminated(); },
                                            [this](bool esperando) { IndicarEsperaImpressora(esperando); });
    TResultadoEtiqueta resultado;
    try {
        conexoes_->open();
        conexoes_->setBusyTimeout(esperaBancoMs_);
        etiqueta.iteracaoEtiquetas = 0;
        if (etiqueta.qtdEtiquetas <= 0)
            etiqueta.qtdEtiquetas = 1;
        if (oferece(TParteTela::Status))
            Sincronizar([this] { IniciarStatusEtiquetas(); });
        if (oferece(TParteTela::Progresso))
            Sincronizar([this] { IniciarBarraProgressao(); });
        for (int i = 0; i < etiqueta.qtdEtiquetas; ++i) {
            if (trabalho_->Terminated()) {
                qCDebug(lcEtiqueta) << "label run stopped on request before label" << i + 1;
                resultado.fim = TResultadoEtiqueta::Fim::Parado;
                break;
            }
            executarEtiqueta();
        }
    } catch (const TFimExecucaoEtiqueta& fim) {
        // The step that ended the run has told the operator already.
        resultado = falhaExecucao(fim.motivo, false);
    } catch (const std::exception& erro) {
        resultado = falhaExecucao(textoErro(erro), true);
    } catch (...) {
        resultado = falhaExecucao(QStringLiteral("unknown error"), true);
    }
    resultado.etiquetas = etiqueta.iteracaoEtiquetas;
    conexoes_->close();
    if (trava.owns_lock())
        trava.unlock();
    // Before the end flag: a caller that saw the flag may stop serving synchronised calls.
    InformarFimExecucao(resultado);
    trabalho_->marcarTerminado(resultado);
}

TResultadoEtiqueta TGeraEtiquetaTesteira::falhaExecucao(const QString& texto, bool avisar)
{
    qCWarning(lcEtiqueta) << "label run ended at label" << etiqueta.iteracaoEtiquetas << "of" << etiqueta.qtdEtiquetas
                          << ":" << texto;
    if (avisar) {
        try {
            Mensagem(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r") + texto, 12);
        } catch (const std::exception& erro) {
            qCWarning(lcEtiqueta) << "the failure message could not be shown:" << textoErro(erro);
        } catch (...) {
            qCWarning(lcEtiqueta) << "the failure message could not be shown";
        }
    }
    return TResultadoEtiqueta{TResultadoEtiqueta::Fim::Falhou, texto, 0};
}

void TGeraEtiquetaTesteira::InformarFimExecucao(const TResultadoEtiqueta& resultado)
{
    if (!etiqueta.tela)
        return;
    try {
        Sincronizar([this, &resultado] {
            if (TTelaEtiqueta* t = telaViva())
                t->FimExecucao(resultado);
        });
    } catch (const std::exception& erro) {
        qCWarning(lcEtiqueta) << "the screen failed on the end of a label run:" << textoErro(erro);
    } catch (...) {
        qCWarning(lcEtiqueta) << "the screen failed on the end of a label run";
    }
}

void TGeraEtiquetaTesteira::executarEtiqueta()
{
    TEtiqueta& e = etiqueta;
    ++e.iteracaoEtiquetas;
    etiquetaCancelada_ = false;
    etiquetaEnviada_ = false;
    reprocessamentoRealizado = false;
    etiquetasInternasVinculadas_ = false;

    try {
        produzirEtiqueta();
    } catch (const db::DatabaseError& erro) {
        if (erro.code() != kBancoOcupado)
            throw;
        FalhaBancoOcupado(erro);
    }

    e.retornoValidacaoTesteira = validouEtq;
    if (oferece(TParteTela::Progresso))
        Sincronizar([this] { AvancarBarraProgressao(); });
    if (oferece(TParteTela::Status))
        Sincronizar([this] { AtualizarStatusEtiquetas(); });
    if (oferece(TParteTela::Rastreabilidade))
        Sincronizar([this] { ReabrirRastreabilidade(); });
    if (oferece(TParteTela::Resumo))
        Sincronizar([this] { ReabrirResumo(); });
    if (oferece(TParteTela::BuscaPallet))
        Sincronizar([this] { ReabrirBuscaPallet(); });
    if (oferece(TParteTela::SaldoProducao))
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

// Numbering, checks, box rows, shelf and printing of the current label.
void TGeraEtiquetaTesteira::produzirEtiqueta()
{
    TEtiqueta& e = etiqueta;
    const bool numerar
        = e.numeroCaixa.toUpper() != QLatin1String("ISENTO") && (e.numeroCaixa.isEmpty() || e.iteracaoEtiquetas > 1);
    if (numerar)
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
    // A box without a number could never be read or found again: it is neither recorded nor
    // printed, and the run stops until the company's number format or the line is mended.
    if (validouEtq && numerar && e.numeroCaixa.isEmpty()) {
        Mensagem(QStringLiteral(
                     "Não foi possível gerar o número da caixa! Verifique o formato do número da etiqueta da "
                     "empresa e o código de fábrica da linha ")
                     + formatos_.formatFloat(e.idLinhaProducao) + QStringLiteral("."),
                 20);
        throw TFimExecucaoEtiqueta{QStringLiteral("no box number")};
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
        etiquetaEnviada_ = impresso;
        if (impresso)
            impresso = ImprimirLayout(true);
        if (!impresso && e.seta2ViaImpressa)
            DesmarcarSegundaVia();
    }
}

// Another connection held the database past the wait: the operator is told with the database's
// text, a label not yet printed is undone with its motive, and the run ends. Nothing may be
// left half-made or dropped without a word.
void TGeraEtiquetaTesteira::FalhaBancoOcupado(const db::DatabaseError& erro)
{
    const QString msg = QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r") + erro.text();
    qCWarning(lcEtiqueta) << "label" << etiqueta.iteracaoEtiquetas << "failed on a busy database:" << erro.text();
    Mensagem(msg, 12);
    if (!etiquetaEnviada_)
        CancelarEtiqueta(QStringLiteral("05-") + msg);
    throw TFimExecucaoEtiqueta{QStringLiteral("database busy")};
}

// ---------------------------------------------------------------------------------------------
// Synchronised calls

void TGeraEtiquetaTesteira::EsperaBanco(int ms)
{
    conexoes_->setBusyTimeout(ms);
}

void TGeraEtiquetaTesteira::Sincronizar(const std::function<void()>& fn)
{
    RunOnUiThread([&fn] {
        // The screen's code formats with the module's own settings, also in a run on this thread:
        // a query it opens here outlives the run's copy.
        const db::Session::FormatBinding daTela(db::moduleSession(), db::moduleSession().formats);
        fn();
    });
}

bool TGeraEtiquetaTesteira::oferece(TParteTela parte) const
{
    return etiqueta.tela && etiqueta.tela->oferece(parte);
}

TTelaEtiqueta* TGeraEtiquetaTesteira::telaViva() const
{
    TTelaEtiqueta* t = etiqueta.tela.get();
    return t && t->viva() ? t : nullptr;
}

void TGeraEtiquetaTesteira::IniciarStatusEtiquetas()
{
    if (TTelaEtiqueta* t = telaViva())
        t->MostrarStatus(QStringLiteral("Etiquetas : 1 de ") + QString::number(etiqueta.qtdEtiquetas), true);
}

void TGeraEtiquetaTesteira::IniciarBarraProgressao()
{
    if (TTelaEtiqueta* t = telaViva())
        t->IniciarProgresso(etiqueta.qtdEtiquetas);
}

void TGeraEtiquetaTesteira::AvancarBarraProgressao()
{
    if (TTelaEtiqueta* t = telaViva())
        t->AvancarProgresso();
}

void TGeraEtiquetaTesteira::AtualizarStatusEtiquetas()
{
    if (TTelaEtiqueta* t = telaViva())
        t->MostrarStatus(QStringLiteral("Etiquetas Impressas: ") + QString::number(etiqueta.iteracaoEtiquetas)
                             + QStringLiteral(" de ") + QString::number(etiqueta.qtdEtiquetas),
                         false);
}

db::Query* TGeraEtiquetaTesteira::consultaDaTela(TConsultaTela qual) const
{
    TTelaEtiqueta* t = telaViva();
    return t && t->oferece(ParteDaConsulta(qual)) ? t->Consulta(qual) : nullptr;
}

void TGeraEtiquetaTesteira::reabrir(TConsultaTela qual)
{
    db::Query* q = consultaDaTela(qual);
    if (!q)
        return;
    try {
        q->close();
        q->open();
        etiqueta.tela->ConsultaReaberta(qual, *q);
    } catch (const std::exception& erro) {
        // The screen's list stays as it was; the label itself is done.
        qCDebug(lcEtiqueta) << "reopening a query of the screen failed:" << textoErro(erro);
    }
}

void TGeraEtiquetaTesteira::ReabrirRastreabilidade()
{
    reabrir(TConsultaTela::Rastreabilidade);
}

void TGeraEtiquetaTesteira::ReabrirResumo()
{
    reabrir(TConsultaTela::Resumo);
}

void TGeraEtiquetaTesteira::ReabrirBuscaPallet()
{
    db::Query* q = consultaDaTela(TConsultaTela::BuscaPallet);
    if (!q)
        return;
    try {
        q->close();
    } catch (const std::exception& erro) {
        // Opening it again is what matters, and its failure is told below.
        qCDebug(lcEtiqueta) << "closing the pallet query failed:" << textoErro(erro);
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
        } catch (const std::exception& erroMensagem) {
            qCWarning(lcEtiqueta) << "the pallet query message could not be shown:" << textoErro(erroMensagem);
        }
        return;
    }
    try {
        etiqueta.tela->ConsultaReaberta(TConsultaTela::BuscaPallet, *q);
    } catch (const std::exception& erro) {
        // A grid that failed to refresh leaves the label run alone.
        qCDebug(lcEtiqueta) << "refreshing over the pallet query failed:" << textoErro(erro);
    }
    // A pallet filled in the middle of a run was closed: the next boxes go onto its successor.
    etiqueta.idPallet = etiqueta.tela->PalletProximaCaixa(etiqueta.idPallet);
}

void TGeraEtiquetaTesteira::ReabrirSaldoProducao()
{
    db::Query* q = consultaDaTela(TConsultaTela::SaldoProducao);
    if (!q)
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
        etiqueta.tela->ConsultaReaberta(TConsultaTela::SaldoProducao, *q);
    } catch (const std::exception& erro) {
        // The balance stays as it was; the label itself is done.
        qCDebug(lcEtiqueta) << "reopening the production balance failed:" << textoErro(erro);
    }
}

void TGeraEtiquetaTesteira::MostrarConfirmaPesagem()
{
    mostrarPainel(true);
}

void TGeraEtiquetaTesteira::OcultarConfirmaPesagem()
{
    mostrarPainel(false);
}

void TGeraEtiquetaTesteira::mostrarPainel(bool visivel)
{
    TTelaEtiqueta* t = telaViva();
    if (!t)
        return;
    try {
        t->MostrarPainelConfirmacao(visivel);
    } catch (const std::exception& erro) {
        // The panel only confirms a label that is done; its failure must not end the run.
        qCWarning(lcEtiqueta) << "the confirmation panel failed:" << textoErro(erro);
    }
}

void TGeraEtiquetaTesteira::IndicarEsperaImpressora(bool esperando)
{
    // The busy cursor: the screens stay usable (a stop button among them) while the label
    // waits for its printer.
    Sincronizar([esperando] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (esperando)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void TGeraEtiquetaTesteira::ExibirMensagemSincronizada()
{
    // A box left without its label is named also when its screen closed during the job: the
    // operator must still learn which box to print.
    if (TTelaEtiqueta* t = etiqueta.tela.get(); t && !caixaSemEtiqueta.isEmpty())
        t->MostrarEtiquetaNaoImpressa(mensagemSincronizada, caixaSemEtiqueta, caixaSemEtiquetaUltima_, tamanhoFonteMsg,
                                      disparaSomErro);
    else if (TTelaEtiqueta* viva = telaViva())
        viva->MostrarMensagem(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
    else
        Messages().mensagemPadrao(nullptr, mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::Mensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    Sincronizar([this] { ExibirMensagemSincronizada(); });
}

void TGeraEtiquetaTesteira::MensagemEtiquetaNaoImpressa(const QString& texto, int tamanhoFonte)
{
    caixaSemEtiqueta = etiqueta.numeroCaixa;
    // A run that was asked to stop ends after this label.
    caixaSemEtiquetaUltima_ = etiqueta.iteracaoEtiquetas >= etiqueta.qtdEtiquetas || trabalho_->Terminated();
    const auto esquece = qScopeGuard([this] { caixaSemEtiqueta.clear(); });
    Mensagem(texto, tamanhoFonte);
}

QString TGeraEtiquetaTesteira::texto(const QVariant& valor) const
{
    if (!dado(valor))
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return formatos_.formatFloat(valor.toDouble());
    case QMetaType::QDateTime: return formatos_.formatDateTime(valor.toDateTime());
    case QMetaType::QDate: return valor.toDate().toString(formatos_.shortDateFormat);
    default: return valor.toString();
    }
}
