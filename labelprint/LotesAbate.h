#pragma once

#include "devices/TEtiqueta.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <vector>

// One row of the box's slaughter lots: the lot's sequence typed, its id found in the order's
// raw material, and the pieces of the box from that lot.
struct TLinhaLoteAbate {
    QString numero_lote;
    QVariant id_lote_abate;
    QVariant quantidade_peca;
    QString sequencia;
};

// What the slaughter-lot road needs of the production-exit screen.
class TTelaLotesAbate {
public:
    virtual ~TTelaLotesAbate() = default;
    virtual db::Query& DetalhesProduto() = 0;
    virtual db::Query& Linha() = 0;  // the login's current line
    virtual double OrdemAtual() = 0; // the order id of Q_OrdemProducao's current row
    virtual int Pecas() = 0;         // the box's piece count (TavrelSpinEdit1)
    virtual void SetPecas(int pecas) = 0;
    virtual void AtualizaTara() = 0; // the tare for the new piece count
    // The standard message of a refusal (font size 15, no sound).
    virtual void Mensagem(const QString& texto) = 0;
    virtual void FocaLote() = 0;
    virtual void FocaPecas() = 0;
    // pnlLoteAbate and pnlResumoLote shown or hidden; the piece field read-only (grey) or not.
    virtual void MostraPaineis(bool visiveis) = 0;
    virtual void PecasSomenteLeitura(bool somenteLeitura) = 0;
    virtual bool PainelVisivel() = 0;
    virtual void CamposEditaveis() = 0; // both entry fields of the panel editable
    virtual void AbreResumoLote() = 0;
    // The grid shows the rows again.
    virtual void GradeMudou() = 0;
};

// The slaughter lots of the box in work (the screen's Q_LoteAbate, held in memory and never
// written: the label record takes its rows): each row names a raw-material lot of the
// production order and its pieces, and the box's piece count is their sum.
class TLotesAbate {
public:
    enum class TEstado { Fechado, Navegando, Editando, Inserindo };

    explicit TLotesAbate(TTelaLotesAbate& tela);

    db::Query Q_LoteAbateOrdemProducao;
    db::Query Q_UltimoLoteInformado;

    // ----- the in-memory grid -----
    const std::vector<TLinhaLoteAbate>& linhas() const { return linhas_; }
    TEstado estado() const { return estado_; }
    int atual() const { return atual_; }
    // The current row as the entry fields show it (the edited copy while editing).
    const TLinhaLoteAbate& Corrente() const;
    bool Vazio() const { return linhas_.empty(); }
    void Abre();
    void Fecha();
    void MoveTo(int linha);
    void Insere(); // a new row after the others (an edited row is posted first)
    void Edita();
    // The entry fields typed: the row goes into edit mode first.
    void SetSequencia(const QString& sequencia);
    void SetQuantidade(const QVariant& pecas);
    void Post(); // checks the row; a refusal aborts with the row in edit
    void Cancela();
    void Exclui();

    int qtdePecaLoteOld = 0;

    // ----- the road -----
    void ExibePainelLoteAbate();
    bool DestinoExigeLoteAbate(double idOrdemVenda);
    void CarregaLotesAbateOrdem(double idTabelaPcp);
    void CarregaUltimoLoteInformado();
    void SomaPecasLotes();
    void ValidaLoteOP();
    // "Confirma (F5)": false when the grid is empty (the message shown).
    bool b_confirmaLoteClick();
    // Before the box's label: the rows without pieces are dropped and the box's piece count is
    // the sum of the others; true when the grid names no lot (the box is refused).
    bool LotesVaziosParaEtiqueta();
    // The lots of the box for its label record.
    QList<TLoteAbate> LotesEtiqueta() const;

    static QString TextoLoteForaDaOP(const QString& sequencia);
    static QString TextoSemPecas();
    static QString TextoGradeVazia();

private:
    void AbreLotesOrdem(double idTabelaPcp, const QString& sequencia);
    static bool Texto(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }

    TTelaLotesAbate& tela_;
    std::vector<TLinhaLoteAbate> linhas_;
    TLinhaLoteAbate edicao_;
    int atual_ = -1;
    TEstado estado_ = TEstado::Fechado;
};
