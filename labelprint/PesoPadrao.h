#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <optional>

// One check box's state as a decision leaves it: each part set or left as it was.
struct TCaixaModo {
    std::optional<bool> marcada;
    std::optional<bool> visivel;
    std::optional<bool> habilitada;
};

// What decides the three weighing modes (standard weight, automatic weighing, multiple labels).
struct TEntradaModosPeso {
    bool usuarioPesoPadrao = false; // the employee row allows standard weights
    bool detalhesAbertos = false;   // the product details are open
    double permitePesoPadrao = 0;   // the product's PERMITE_PESO_PADRAO
    QString tipoPesoPadrao;         // "A" fixed, "V" variable
    double loteSobra = 0;           // the production lot is a leftover lot
    bool porcionado = false;        // the product came from a portioned code
    bool balancaSobDemanda = false; // the scale is read on demand
    QString tipoLinha;              // v_origem
    bool produtoInformado = false;  // a product was just identified
    bool produtoMudou = false;      // product or order item differ from the last search
    bool produtoHabilitado = false; // the product field is enabled
    double automaticaProducao = 0;  // the company's automatic printing by line type
    double automaticaMiudos = 0;
    double automaticaTendal = 0;
};

struct TModosPeso {
    TCaixaModo pesoPadrao;         // CheckBox5
    TCaixaModo pesagemAutomatica;  // CheckBox2
    TCaixaModo multiplasEtiquetas; // CheckBox1
    TCaixaModo pesoPadraoVariavel; // cbPesoPadraoVariavel
};

// Automatic weighing by the line type's automatic printing; nothing for a line type the table
// does not name ("I" counts only when asked).
std::optional<bool> PesagemAutomaticaDaLinha(const TEntradaModosPeso& e, bool contaIndustrializados);

// The three modes for a product, a production lot or a scale chosen.
TModosPeso DecideModosPeso(const TEntradaModosPeso& e);

// What the standard-weight mode needs of the production-exit screen.
class TTelaPesoPadrao {
public:
    virtual ~TTelaPesoPadrao() = default;

    virtual QString TipoLinha() = 0;
    virtual QString ArquivoBalanca() = 0;
    virtual db::Query& Parametros() = 0;  // Q_Parametros
    virtual bool ProdutoHabilitado() = 0; // Edit2

    virtual void AplicaModos(const TModosPeso& modos) = 0;
    virtual bool PesoPadraoMarcado() = 0;            // CheckBox5
    virtual bool PesoPadraoVariavelMarcado() = 0;    // cbPesoPadraoVariavel
    virtual void MostraPesoPadrao(bool visivel) = 0; // ndtPesoPadrao
    virtual double ValorPesoPadrao() = 0;
    virtual void SetValorPesoPadrao(double valor) = 0;
    virtual void LimpaPesoPadrao() = 0;
    virtual void FocaPesoPadrao() = 0;                                       // when it can take the focus
    virtual void MostraPesoBruto() = 0;                                      // lblPesoBruto shown
    virtual void SetPesos(const QString& bruto, const QString& liquido) = 0; // lblPesoBruto, lblPesoLiq
    virtual void Confirmacao(bool pronta) = 0; // BitBtn3 enabled and LedConfirma on, or both off
    virtual void Liga(bool ligado) = 0;        // b_Liga on and enabled, or off and disabled
    virtual void LimpaBufferBalanca() = 0;     // when the scale port is connected
    virtual void Atualiza_Tara() = 0;
};

// The standard-weight mode of the production exit: a product labelled with a typed weight, its
// net weight or a portioned code's weight instead of a scale reading, and the automatic-weighing
// and multiple-label boxes that exclude it.
class TPesoPadrao {
public:
    TPesoPadrao(TTelaPesoPadrao& tela, TEstadoImpressaoEtiquetas& estado, db::Query& Q_DetalhesProduto);

    void ConfiguraPesoPadrao(bool produtoInformado);
    bool PesoPadraoAutomaticoSobra() const;
    void AtualizaPesoPadrao();
    // The product's net weight; 0 when there is no row or the lookup fails.
    static double PesoLiquidoProduto(const QVariant& codigo);
    void CheckBox5Click();
    void ndtPesoPadraoEnter();
    void ndtPesoPadraoExit();

    // "###0.000".
    static QString FormataPeso(double peso);

private:
    // The automatic-weighing box by the line type, or unchecked on an on-demand scale.
    void AplicaPesagemAutomatica(bool contaIndustrializados);
    double Campo(const char* nome) const;

    TTelaPesoPadrao& tela_;
    TEstadoImpressaoEtiquetas& e_;
    db::Query& Q_DetalhesProduto_;
};
