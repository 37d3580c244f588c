#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace db {
class Query;
}

// How a label run ended: every label through, stopped on request between labels, or failed
// with the reason (the operator has been told).
struct TResultadoEtiqueta {
    enum class Fim { Concluido, Parado, Falhou };
    Fim fim = Fim::Concluido;
    QString texto;     // why it failed; empty otherwise
    int etiquetas = 0; // labels begun by the run

    bool falhou() const { return fim == Fim::Falhou; }
};

// The caller's queries that the worker reopens after each label.
enum class TConsultaTela { Rastreabilidade, Resumo, BuscaPallet, SaldoProducao };

// What a screen's side of a job offers besides messages and the end of the run. The worker
// makes no synchronised call for a part that is not offered (a job without a gauge does not
// wait for the user-interface thread to skip one).
enum class TParteTela : unsigned {
    Progresso = 1u << 0,
    Status = 1u << 1,
    PainelConfirmacao = 1u << 2, // with it, the worker pauses after each good label
    Rastreabilidade = 1u << 3,
    Resumo = 1u << 4,
    BuscaPallet = 1u << 5,
    SaldoProducao = 1u << 6,
};
using TPartesTela = QFlags<TParteTela>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TPartesTela)

// The part that offers a query.
TParteTela ParteDaConsulta(TConsultaTela qual);

// What a screen offers a label job of its own: the one way the worker reaches the screen. The
// worker calls it only on the user-interface thread, inside its synchronised calls, only for
// the parts given at construction, and not at all once the owner given there is gone. Every
// call has a default that does nothing, except the message, which shows the standard message
// over the owner.
//
// A screen fills a label record with `tela = std::make_shared<...>(...)` of its own subclass
// (or of this class, for messages over the screen only), one per job: the worker's copy shares
// it, so it may outlive the screen, and its owner guard keeps the worker off a closed screen.
class TTelaEtiqueta {
public:
    explicit TTelaEtiqueta(QObject* dono = nullptr, TPartesTela partes = {});
    virtual ~TTelaEtiqueta();
    TTelaEtiqueta(const TTelaEtiqueta&) = delete;
    TTelaEtiqueta& operator=(const TTelaEtiqueta&) = delete;

    // False once the owner was given and has been destroyed.
    bool viva() const { return !temDono_ || !dono_.isNull(); }
    QObject* dono() const { return dono_.data(); }
    bool oferece(TParteTela parte) const { return partes_.testFlag(parte); }

    // Start of the run: the gauge goes from 0 to `total`.
    virtual void IniciarProgresso(int total);
    // After each label.
    virtual void AvancarProgresso();
    // The label counter text; `inicio` for the first text of a run (the status bar is cleared
    // before it).
    virtual void MostrarStatus(const QString& texto, bool inicio);
    // A modal message of the worker; the worker waits until it is closed.
    virtual void MostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro);
    // The message of a template label that failed: its box `numeroCaixa` (empty, or "ISENTO",
    // when the job numbers no box) stays recorded without that label; `ultimaDaExecucao` when
    // no later label of the run follows it. By default the message. Also called once the
    // owner is gone (a screen closed during the job), without reaching it.
    virtual void MostrarEtiquetaNaoImpressa(const QString& texto, const QString& numeroCaixa, bool ultimaDaExecucao,
                                            int tamanhoFonte, bool somErro);
    // The weighing-confirmation panel, shown for a moment after each good label.
    virtual void MostrarPainelConfirmacao(bool visivel);
    // The caller's query of that kind for this job, or null. The worker opens, closes and
    // reads it during the synchronised call only.
    virtual db::Query* Consulta(TConsultaTela qual);
    // After the worker reopened one of the caller's queries, so that a grid over it refreshes.
    virtual void ConsultaReaberta(TConsultaTela qual, db::Query& consulta);
    // The pallet that the run's next boxes go onto, asked after the pallet query was reopened
    // (the caller may have closed a full pallet and opened another meanwhile): `atual` unless
    // the caller says otherwise.
    virtual QVariant PalletProximaCaixa(const QVariant& atual);
    // The last call of every run.
    virtual void FimExecucao(const TResultadoEtiqueta& resultado);

private:
    QPointer<QObject> dono_;
    bool temDono_ = false;
    TPartesTela partes_;
};
