#pragma once

#include "labelprint/LotesAbate.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QObject>
#include <QPointer>

#include <vector>

// The slaughter-lot panel of the production-exit screen: the grid of the box's lots with its
// two entry fields, "Confirma (F5)", and the road behind them.
class TLotesAbateTela : public QObject, public TComportamentoTela, public TTelaLotesAbate {
    Q_OBJECT
public:
    explicit TLotesAbateTela(TF_ImpressaoEtiquetas& tela);

    TLotesAbate Lotes{*this};
    ui::DataGrid* DBCtrlGrid3 = nullptr;

    // Entering the panel: the last box's lots, weighing off until "Confirma (F5)".
    void GroupBox3Enter();
    void b_confirmaLoteClick();
    // Up/Down in the entry fields: the row in edit is posted when it has pieces, else given up;
    // then the previous or next row, and past the last one a new row.
    void NavegaLotesAbate(bool abaixo);
    // A product whose boxes name slaughter lots: the grid ready, the lot field focused.
    void PreparaLoteAbate();

    // The box's piece field.
    void TavrelSpinEdit1Enter();
    void TavrelSpinEdit1Change();
    void TavrelSpinEdit1Exit();
    static QString TextoSemProduto();
    static QString TextoForaDoIntervalo(const QString& minimo, const QString& maximo);

    db::Query& DetalhesProduto() override;
    db::Query& Linha() override;
    double OrdemAtual() override;
    int Pecas() override;
    void SetPecas(int pecas) override;
    void AtualizaTara() override;
    void Mensagem(const QString& texto) override;
    void FocaLote() override;
    void FocaPecas() override;
    void MostraPaineis(bool visiveis) override;
    void PecasSomenteLeitura(bool somenteLeitura) override;
    bool PainelVisivel() override;
    void CamposEditaveis() override;
    void AbreResumoLote() override;
    void GradeMudou() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The weights panel's controls locked while lots are entered; unlocking gives back to each
    // the state it had, so what the weighing modes disabled stays disabled.
    void TravaPesos();
    void DestravaPesos();

    TF_ImpressaoEtiquetas& t_;
    struct TEstadoControle {
        QPointer<QWidget> controle;
        bool habilitado;
        bool somenteLeitura;
    };
    std::vector<TEstadoControle> pesosTravados_;
};
