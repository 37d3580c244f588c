#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <optional>

// The box the label-number dialog named for a reversal.
struct TCaixaEstorno {
    QString numero;
    QVariant idLoteEntrada;
    QVariant idMotivo;   // the reason typed in the dialog (null when empty)
    QString textoMotivo; // as typed
};

// How the strip shows a message of the reversal.
enum class TCorMensagem { Padrao, Vermelha, Azul };

// What the label reversal needs of the production-exit screen, its login context and its
// label-number dialog.
class TTelaEstornoEtiqueta {
public:
    virtual ~TTelaEstornoEtiqueta() = default;
    virtual bool EstornoHabilitado() = 0;       // B_Estorno
    virtual bool EstornoUltimaHabilitado() = 0; // b_EstornaUltimaEtiqueta
    // The login's reversal right: FORMA_LEITURA ("" = no right).
    virtual QString FormaLeitura() = 0;
    virtual bool Pergunta(const QString& texto) = 0;    // Yes/No box
    virtual void Advertencia(const QString& texto) = 0; // warning box "Atenção"
    // The reading screens' strip, OK only.
    virtual void Mensagem(const QString& texto, int tamanhoFonte, TCorMensagem cor) = 0;
    virtual void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) = 0;
    // Weighing suspended (scale port or socket active) and the product reader closed.
    virtual void SuspendePesagem() = 0;
    virtual void Habilita_Desabilita_Botoes(bool situacao) = 0;
    // The label-number dialog in reversal mode, shown with the reading choices of
    // `formaLeitura`; nothing when it was cancelled.
    virtual std::optional<TCaixaEstorno> PedeCaixa(const QString& formaLeitura) = 0;
    // The dialog used without showing it for the last label (its time limit applies): nothing
    // when it found no box. Throws EAbort when the time limit refuses the box.
    virtual std::optional<TCaixaEstorno> CaixaUltimaEtiqueta(const QString& numero) = 0;
    virtual void LiberaDialogo() = 0;
    // NUMERO_CAIXA of the summary's current row; nothing when the summary is closed or empty.
    virtual std::optional<QString> CaixaResumo() = 0;
    virtual bool LinhaUsaEsteira() = 0;             // Q_Linha.UTILIZA_ESTEIRA_AUTOMATIZADA = 1
    virtual bool OrdemImprimeEtiquetaPallet() = 0;  // Q_OrdemProducao.imprime_etiqueta_pallet = 1
    virtual QVariant MotivoEstornoParametros() = 0; // Q_Parametros.id_motivo_estorno
    virtual void ImprimeEtiquetaPallet(double idPallet) = 0;
    virtual void HabilitarPallet(bool ativa) = 0;
    // The summary, the process grid (when its panel shows) and the pallet query again.
    virtual void AtualizaAposEstorno() = 0;
    // The screen's entry after a reversal (product field, search, pieces, confirmation).
    virtual void ControlesAposEstorno() = 0;
    virtual void AtualizaRastreabilidadeDataImpressao() = 0;
};

// Label reversal at the production exit: a box named in the label-number dialog (F11) or the
// summary's box (Alt+F11) is checked against the screen's line type, its reversal and its
// shipping; its shelf slot, manufacturing processes, automatic-production record and internal
// labels are freed and the box package reverses it, all in one transaction; a closed pallet it
// leaves gets its label again.
class TEstornoEtiqueta {
public:
    TEstornoEtiqueta(TTelaEstornoEtiqueta& tela, TEstadoTela& estado, TEstadoPreEtiqueta& preEtiqueta);

    // The box as the production screen's copies, reprints and reversals read it.
    db::Query Q_Produto;

    void B_EstornoClick();
    void b_EstornaUltimaEtiquetaClick();

    // Texts of this system's own.
    static QString TextoSemDireito();

private:
    // Q_Produto for the box, on the row of that id; false when it has none.
    bool AbreProduto(const TCaixaEstorno& caixa);
    // The line-type, reversed and shipped checks; false refuses (its message shown).
    bool CaixaPodeSerEstornada(const QString& numero);
    // The statements in one transaction; false when the database refused (told, rolled back).
    bool Estorna(const QVariant& idMotivo, bool producaoAutomatica);
    void FimComum(bool rastreabilidade);
    void Prepara();

    TTelaEstornoEtiqueta& tela_;
    TEstadoTela& estado_;
    TEstadoPreEtiqueta& preEtiqueta_;
};
