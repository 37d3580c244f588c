#pragma once

#include "devices/TEtiqueta.h"
#include "platform/db/Query.h"
#include "platform/db/ThreadConnections.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// What the caller keeps of a running job: the end flag and the cancel request. It outlives the
// worker, so a caller may look at it at any time.
class TTrabalhoEtiqueta {
public:
    // False from the start of the run until the run has ended, then true.
    bool processoTerminado() const { return terminado_.load(); }
    // Asks the worker to stop before its next label; the label in hand is finished.
    void Terminate() { cancelado_.store(true); }
    bool Terminated() const { return cancelado_.load(); }
    // Waits for the end of the run (forever when timeoutMs < 0); true when it has ended. On the
    // user-interface thread the event loop keeps running, so the worker's synchronised calls
    // and messages are served meanwhile.
    bool Aguardar(int timeoutMs = -1);
    // How the run ended; meaningful once processoTerminado() is true.
    TResultadoEtiqueta resultado() const;

private:
    friend class TGeraEtiquetaTesteira;
    void marcarTerminado(const TResultadoEtiqueta& resultado);

    std::atomic<bool> terminado_{false};
    std::atomic<bool> cancelado_{false};
    mutable std::mutex mutex_;
    std::condition_variable fim_;
    TResultadoEtiqueta resultado_;
};

using PTrabalhoEtiqueta = std::shared_ptr<TTrabalhoEtiqueta>;

// The label worker: numbers, validates, records and prints the labels of one job on a thread of
// its own, on a database connection of its own, and talks to the screen only through the job's
// screen interface (TTelaEtiqueta), inside synchronised calls. Runs that print straight to a
// port hold the process-wide print lock for the whole run, so that their labels never
// interleave. Every run ends with one outcome, given to the screen and kept by the job handle;
// a run that ends abnormally is logged as a warning and the operator is told.
class TGeraEtiquetaTesteira {
public:
    // Starts a job on a copy of `etq` and returns at once.
    static PTrabalhoEtiqueta CriarEtq(const TEtiqueta& etq);

    // Asks every running job to stop and waits for all of them (keeping the event loop running
    // on the user-interface thread). The library calls it before it unloads.
    static void CancelarEAguardarTodos();
    // Waits for every running job to end by itself, each after its last label (the event loop
    // keeps running on the user-interface thread): a station that stops lets its labels out.
    static void AguardarTodos();

    // A worker on a copy of the record, for a run on the calling thread (tests, benchmarks).
    explicit TGeraEtiquetaTesteira(const TEtiqueta& etq, PTrabalhoEtiqueta trabalho = nullptr);
    ~TGeraEtiquetaTesteira();
    TGeraEtiquetaTesteira(const TGeraEtiquetaTesteira&) = delete;
    TGeraEtiquetaTesteira& operator=(const TGeraEtiquetaTesteira&) = delete;

    // The whole run: lock, connection, labels, end.
    void Execute();

    bool processoTerminado() const { return trabalho_->processoTerminado(); }
    const PTrabalhoEtiqueta& trabalho() const { return trabalho_; }

    // Layout printing of the current label (primary, or secondary when asked).
    bool ImprimirLayout(bool secundario);
    // The print file to a port: 0 when sent, non-zero on failure (after its message).
    int EnviarArquivoPorta(const QString& arquivo, const QString& porta);
    // The print file as a spooler job: 0 when queued, else an error code (after its message).
    int EnviarArquivoSpool(const QString& arquivo, const QString& impressora);

    // Undoes the current label with the motive recorded by the database; at most once a label.
    void CancelarEtiqueta(const QString& motivo);
    // Second-copy bookkeeping: marks the box and records the copy, or takes the mark back.
    void MarcarSegundaVia();
    void DesmarcarSegundaVia();
    // Marks the slaughter records of the badge as printed (or as second copies).
    void RegistrarImpressaoAbate(const TEtiqueta& etq);

    // The next box number in the company's format (and the line's factory code into the
    // record); empty when it cannot be built.
    QString GerarNumeroCaixa();
    // The label's checks in their fixed order; the first refusal clears validouEtq and shows
    // its message.
    void ValidarDadosEtiqueta();
    // The box row of the label (with the reprocessing of an earlier box, the internal labels
    // read into it and the automatic-production log) and its pieces per slaughter lot. A
    // failure is told, undoes the label and ends the run (TFimExecucaoEtiqueta).
    void InserirLoteEntrada();
    void GravarLotesAbate();
    // The box into a free slot of its shelves; false when that failed (the label was undone).
    bool AlocarPrateleira();

    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    // The box of a template label that failed, shown with the message (empty for any other).
    QString caixaSemEtiqueta;
    bool caixaSemEtiquetaUltima_ = false; // no later label of the run follows that box
    // Set by the box-row step when it reprocessed the earlier box for the current label, so that
    // a cancellation undoes it.
    bool reprocessamentoRealizado = false;

    // Synchronised calls: each runs on the user-interface thread while the worker waits, and
    // reaches the screen only while it lives.
    void IniciarStatusEtiquetas();
    void IniciarBarraProgressao();
    void AvancarBarraProgressao();
    void AtualizarStatusEtiquetas();
    void ReabrirRastreabilidade();
    void ReabrirResumo();
    void ReabrirBuscaPallet();
    void ReabrirSaldoProducao();
    void MostrarConfirmaPesagem();
    void OcultarConfirmaPesagem();
    void ExibirMensagemSincronizada();
    // The station shows (true) or no longer shows (false) that a label waits for its printer.
    void IndicarEsperaImpressora(bool esperando);
    void InformarFimExecucao(const TResultadoEtiqueta& resultado);

    // Runs `fn` on the user-interface thread and waits; directly when already there (or when
    // there is no application object). An exception of `fn` reaches the caller.
    static void Sincronizar(const std::function<void()>& fn);

private:
    friend class TValidacaoEtiqueta;

    // Shows a message through the synchronised message call (font size, error sound).
    void Mensagem(const QString& texto, int tamanhoFonte, bool somErro = true);
    // The message of a template label that failed for the job's current box, which stays recorded.
    void MensagemEtiquetaNaoImpressa(const QString& texto, int tamanhoFonte);
    // The job's screen while it lives; null without one. User-interface thread only.
    TTelaEtiqueta* telaViva() const;
    // Whether the job's screen offers that part (fixed for the job: any thread).
    bool oferece(TParteTela parte) const;
    // The screen's query of that kind, when it offers one and lives.
    db::Query* consultaDaTela(TConsultaTela qual) const;
    void reabrir(TConsultaTela qual);
    void mostrarPainel(bool visivel);
    static void aguardarTodos(bool cancelar);
    // An end of the run other than by its last label or a stop request.
    TResultadoEtiqueta falhaExecucao(const QString& texto, bool avisar);
    void executarEtiqueta();
    void produzirEtiqueta();
    [[noreturn]] void FalhaBancoOcupado(const db::DatabaseError& erro);
    void ReprocessarCaixaAnterior();
    void VincularEtiquetasInternas();
    void RegistrarProducaoAutomatica();
    QString StringPlc() const;
    // The wait of every statement of the run for a busy database.
    void EsperaBanco(int ms);
    bool imprimirLayoutNovo(double idLayout, const QString& sqlLayout);
    bool imprimirLayoutAntigo(double idLayout, db::Query& layout);
    bool escreverArquivoImpressao(db::Query& consulta, const QString& arquivo);
    QVariant empresaDaLinha();
    QVariant maquinaDaEstacao();
    QString texto(const QVariant& valor) const;

    PTrabalhoEtiqueta trabalho_;
    std::unique_ptr<db::ThreadConnections> conexoes_;
    db::FormatSettings formatos_;
    bool temPainelConfirmacao_ = false;
    bool etiquetaCancelada_ = false;
    bool etiquetaEnviada_ = false; // the current label's primary layout went out
    // Set when the current label linked the run's internal labels to its box, so that a
    // cancellation frees them again rather than leave them on a box that is gone.
    bool etiquetasInternasVinculadas_ = false;
    // How long the run's statements wait for a database that another connection keeps busy (a
    // station setting), and the longer wait of a cancellation, which must not leave a
    // half-made label behind.
    int esperaBancoMs_ = 60000;
    int esperaCancelamentoMs_ = 60000;
    static constexpr int kEsperaMinimaCancelamentoMs = 60000;
    // The database's code for a statement that waited too long for a lock (ORA-00054).
    static constexpr int kBancoOcupado = 54;
    bool primeiraEtiqueta_ = true;
};

// Ends the run of a worker without a message of its own (the message, if any, was shown).
struct TFimExecucaoEtiqueta {
    QString motivo;
};
