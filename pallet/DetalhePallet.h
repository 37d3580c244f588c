#pragma once

#include "platform/db/Query.h"
#include "platform/ui/Relatorio.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// The two read-only lists of the pallet selected on the pallet screen: every box with its dates,
// lot, tares and weights and the printed detail report; and the boxes of one product (or all)
// with the count, total and average weight.

namespace SqlDetalhePallet {
// The boxes of the pallet with their product, lot and the pallet's customer (parameter id_pallet).
QStringList LoteEntrada();
// The boxes of the pallet of one product (codigo_produto; 0 = all) with the totals.
QStringList PalletItem();
// The products for the filter's search dialog.
QString PesquisaProduto();
} // namespace SqlDetalhePallet

// The page footer of the pallet lists: "Emissão:" with the print date and time, "Pag.:" with
// the page number.
void RodapeEmissaoPagina(ui::TBanda& rodape);
// Loads the company's logo into the header image `elemento` once per report, when the header
// first prints with the image shown; a logo that cannot be read leaves the image empty.
void LogotipoNoCabecalho(ui::TRelatorio& relatorio, const QString& elemento,
                         const std::function<std::unique_ptr<QImage>()>& logotipo);

// What the detail decisions need of their screen.
class TTelaPalletDetalhe {
public:
    virtual ~TTelaPalletDetalhe() = default;
    virtual void MostraColunaProduto(bool visivel) = 0;
    virtual void MostraCaixas(const db::Query& caixas) = 0;
    // Shows the report in the preview window (and releases the window, also after an error).
    virtual void Visualiza(ui::TRelatorio& relatorio) = 0;
};

class TPalletDetalhe {
public:
    explicit TPalletDetalhe(TTelaPalletDetalhe& tela);

    db::Query Q_LoteEntrada;

    // The boxes of the pallet; the product column only for a mixed pallet ('M').
    void Abre(double idPallet, const QString& tipoPallet);
    // Prints the detail: the one-product design when the box row `linhaAtual` says "Produto",
    // else (also for an empty pallet) the mixed design.
    void Imprime(int linhaAtual);

    // The two designs over the boxes now open.
    ui::TRelatorio ppReport1();
    ui::TRelatorio ppReport2();

    // The company's logo (null when it has none); errors are ignored.
    std::function<std::unique_ptr<QImage>()> CarregaLogotipo;

private:
    TTelaPalletDetalhe& tela_;
};

// What the box list needs of its screen.
class TTelaPalletItem {
public:
    virtual ~TTelaPalletItem() = default;
    // "<Todos>", the product's description, or "" for an unknown product.
    virtual void MostraDescricao(const QString& descricao) = 0;
    virtual void MostraCaixas(const db::Query& caixas) = 0;
};

class TPalletItem {
public:
    explicit TPalletItem(TTelaPalletItem& tela);

    db::Query Q_Pallet_Item;

    // The screen opens: every box of the pallet under the filter as it stands.
    void Abre(double idPallet, double codigoProduto);
    // The filter was left: its description, then the boxes under it.
    void FiltroAlterado(double codigoProduto);

    static QString Todos();

private:
    void AbreCaixas(double codigoProduto);

    TTelaPalletItem& tela_;
    double idPallet_ = 0;
};
