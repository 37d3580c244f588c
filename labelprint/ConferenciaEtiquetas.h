#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>

#include <optional>

#include <vector>

// What the conference needs of its dialog: the standard message of a refusal and the sound of
// a label taken.
class TTelaConferencia {
public:
    virtual ~TTelaConferencia() = default;
    virtual void Recusa(const QString& texto) = 0;
    virtual void SomOk() = 0;
};

// The parts of an internal label (22 digits): the order item (1-10), the product (11-18) and
// four further digits (19-22); none when a part holds anything but digits.
struct TCodigoEtiquetaInterna {
    double idItemTabelaPcp = 0;
    double codigoProduto = 0;
    QString produto; // the 8 digits as read
    static std::optional<TCodigoEtiquetaInterna> Decompoe(const QString& codigo);
};

// The internal labels read for one box: each label is checked, in order, against the labels
// already read, the product of the current row, the production-order item and the database,
// and joins the list when it passes.
class TConferenciaEtiquetas {
public:
    static constexpr int kTamanho = 22;

    explicit TConferenciaEtiquetas(TTelaConferencia& tela);

    // The order item the labels must belong to.
    double vIdItemTabelaPCP = 0;
    // The labels read (the screen's qEtq), in read order; `atual` is the current row.
    std::vector<TEtiquetaInterna> lidas;
    int atual = -1;

    db::Query Q_EtiquetaInterna;

    void Acrescenta(const TEtiquetaInterna& etiqueta);
    void Limpa();
    // Checks one label read or typed; true when it joined the list. An empty text is no
    // label. A refusal tells the operator and gives false.
    bool Valida(const QString& texto);
    // "000": how many labels were read.
    QString Contador() const;

    static QString TextoTamanho();
    static QString TextoNaoNumerico();
    static QString TextoJaLida();
    static QString TextoOutroProduto(const QString& produto);
    static QString TextoOutraOrdem();
    static QString TextoNaoEncontrada();
    static QString TextoJaNaCaixa(const QString& numeroCaixa);

private:
    TTelaConferencia& tela_;
};
