#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// What the tare needs of the production-exit screen and its login context.
class TTelaTara {
public:
    virtual ~TTelaTara() = default;

    // The product in work (Q_DetalhesProduto) and the company's production parameters, opened
    // for the login line's company when they are closed.
    virtual db::Query& DetalhesProduto() = 0;
    virtual db::Query& Parametros() = 0;
    virtual void AbreParametros() = 0;
    // The order item in production (Q_OrdemProducao), 0 without one.
    virtual double ItemOrdemProducao() = 0;
    virtual double LinhaProducao() = 0; // the login's line
    virtual QString TextoProduto() = 0; // Edit2

    // The piece count: whether it may be typed, and its value.
    virtual bool PecasHabilitadas() = 0;
    virtual int Pecas() = 0;

    // The tares shown ("###0.000"): trolley, hook rack, total; the tare dialog's packaging.
    virtual void MostraTaras(const QString& carretilha, const QString& gancheira, const QString& tara) = 0;
    virtual void MostraEmbalagem(double pesoEmbalagem) = 0;
    // A negative total tare: the warning (OK only), and the confirmation switched off.
    virtual void AvisoTaraNegativa() = 0;
    virtual void DesligaConfirmacao() = 0;

    // The industrial recipients: the panel (and with it the tare button), the chosen
    // recipient, the rod count, the recipient's and the rods' tares shown ("0.000").
    virtual bool RecipienteVisivel() = 0;
    virtual void MostraRecipiente(bool visivel) = 0;
    virtual QVariant RecipienteEscolhido() = 0; // CODIGO, null when none
    virtual void EscolheRecipiente(const QVariant& codigo) = 0;
    virtual double Varas() = 0;
    virtual void SetVaras(double varas) = 0;
    virtual void MostraTarasRecipiente(const QString& recipiente, const QString& vara) = 0;
};

// The tare of the production-exit screen: the packaging of the product (or the order item's
// own packaging tare), the database's standard gross weight for the piece count, a plastic
// wrapping that counts as aggregated packaging, hook trolleys and hook racks of carcass
// products, and the industrial recipient with its rods. Atualiza_Tara computes p_tara, which
// every reading of the scale subtracts from the gross; a negative total is refused, and until
// a later computation gives 0 or more no weight may be confirmed.
class TTara {
public:
    TTara(TTelaTara& tela, TEstadoImpressaoEtiquetas& estado);

    void Atualiza_Tara();
    // The recipient panel for a product: shown (and the recipients listed) when it uses them.
    void ConfiguraRecipienteIndustrial(const QString& codigo_produto);
    // Today's last box of the product on the line proposes its recipient and rod count.
    void SugereRecipienteIndustrial();
    void CalculaTaraRecipiente();

    // Q_Tara: the product's packaging weights and tares; Q_RecipienteIndustrial: the recipients.
    db::Query Q_Tara;
    db::Query Q_RecipienteIndustrial;

    // Texts of the system's own.
    static QString TextoTaraNegativa();

private:
    double CampoProduto(const char* nome);

    TTelaTara& tela_;
    TEstadoImpressaoEtiquetas& e_;
};
