#pragma once

#include "platform/db/Query.h"

#include <optional>

// Box barcodes have no fixed layout: the plant describes, by the total length of the code, where
// each piece lies (PARAMETRO_CODIGO_BARRAS / ITEM_PARAMETRO_CODIGO_BARRAS). This class looks a
// layout up and cuts the box number out of a code. Every reader of box labels cuts the same way;
// they differ only in the program number of their statements.
class TLayoutCodigoBarras {
public:
    // `layout` is the reader's layout query (the pallet screen's Q_ParametoCodigoBarras), whose
    // parameters are campo_chave and coluna_relacionada. `programa` is the program number that
    // the company-setting statement carries ("6312", "6626", ...).
    TLayoutCodigoBarras(db::Query& layout, const QString& programa);

    // Opens the layout rows of one piece ("NUMERO_CAIXA", ...) or, with the empty name, every
    // piece of the layout for codes of that length.
    void LocalizaParametros(const QString& colunaRelacionada, double campoChave);

    // True when some layout describes codes of this length.
    bool ExisteLayout(int comprimento);

    // The box number of a trimmed code: the NUMERO_CAIXA piece, followed by the factory code
    // when the company prints it. Nothing when the code ends before the piece does.
    std::optional<QString> CortaNumeroCaixa(const QString& codigo, double codigoEmpresa);

    db::Query& Q_ParametoCodigoBarras() { return layout_; }

private:
    // posicao and qtd_digitos of the first row of the open layout query (0 and 0 without a row).
    std::pair<int, int> PosicaoDigitos();
    bool ImprimeEmpresa(double codigoEmpresa);

    db::Query& layout_;
    QString programa_;
};
