#pragma once

#include "platform/db/Query.h"

#include <QDateTime>
#include <QString>

// The programs whose stations record stops: deboning-weighing stations and production-exit
// label stations (ORIGEM_PARADA 0 and 1).
enum class TPrograma { EntradaProducao = 0, SaidaProducao = 1 };

// What the stop control needs of its stop screen and of the idle detection.
class TTelaControleParada {
public:
    virtual ~TTelaControleParada() = default;
    // Arms the idle detection with the interval (ms); it calls TimerOciosoTimer when the
    // interval passes without operator input.
    virtual void ArmaDeteccao(int intervaloMs) = 0;
    // Stops the running countdown; it starts afresh at the next idle moment.
    virtual void ParaContagem() = 0;
    // Shows the stop screen modally for the open stop (returns when it closes).
    virtual void MostraParada() = 0;
    virtual bool ParadaVisivel() = 0;
    virtual void Aviso(const QString& texto) = 0; // warning box, OK
    virtual void Erro(const QString& texto) = 0;  // error box, OK
    // Warning box with Yes and No; true on Yes.
    virtual bool Pergunta(const QString& texto) = 0;
    // Asks the application to end with exit code 0.
    virtual void EncerraAplicacao() = 0;
};

// The stops of a production workstation. Armed by a production screen, it opens a stop when
// the station stays idle (dated back to the start of the idle period) or when the operator
// declares one, and closes it only with a category and a reason. A stop left open by an earlier
// run is taken up again when the control is armed.
class TControleParadaProducao {
public:
    explicit TControleParadaProducao(TTelaControleParada& tela);

    void gerenciarParada(TPrograma programa, double linhaProducaoDefault);
    void ativaParadaProducao();
    void setIdTabelaPCP(double idTabelaPCP);
    void atualizaLinhaProducao(double novaLinha);
    // The idle interval passed without input.
    void TimerOciosoTimer();

    // The operator's choices on the stop screen; another category clears the reason.
    void EscolheCategoria(double idCategoria);
    void EscolheMotivo(double idMotivo);
    double CategoriaEscolhida() const { return vUltimaCategoriaParadaSelecionada; }
    double MotivoEscolhido() const { return vUltimoMotivoParadaSelecioado; }
    // Closing the stop screen: false (with the warning) while a category or a reason is
    // missing; otherwise the stop's end and reason are saved (a failure is reported and the
    // stop stays open) and the screen may close.
    bool FormCloseQuery();
    // Logoff: asks, and on Yes asks the application to end; the stop stays open.
    void B_LogoffClick();

    // Reopens the categories at the first one, with that category's reasons.
    void AbreCategorias();
    // Reopens the reasons of a category (the category grid's current row).
    void AbreMotivos(double idCategoria);

    int IntervaloOciosoMs() const { return intervaloMs_; }
    const QDateTime& dataInicial() const { return dataInicial_; }

    // The idle interval of a TEMPO_OCIOSO_CTRL_PARADAS value (minutes; null, 0 or negative:
    // half a minute).
    static int IntervaloDe(const QVariant& minutos);

    db::Query Q_ControleParadaProducao; // the station's open stops
    db::Query Q_CategoriaParada;
    db::Query Q_CategoriaParadaMotivo;
    db::Query Q_Parametros;
    db::Query Q_PesquisaOPAtivaSaidaProducao;
    db::Query Q_PesquisaOPAtivaEntradaProducao;

    // Texts of the system's own.
    static QString TextoSemOrdemAtiva();

private:
    void AbreParadasEstacao();
    // Opens a stop for the active program; `aviso` shows the missing-order warning.
    void registraParada(bool aviso);
    void InsereParada(db::Query& ordemAtiva, int origem);

    TTelaControleParada& tela_;
    double vUltimaCategoriaParadaSelecionada = 0;
    double vUltimoMotivoParadaSelecioado = 0;
    TPrograma programaAtivo_ = TPrograma::SaidaProducao;
    QString nomeTerminal_;
    double vIdLinhaProducaoAtiva = 0;
    double vIdTabelaPCP = 0;
    QDateTime dataInicial_;
    int intervaloMs_ = 30000;
};
