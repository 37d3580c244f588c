/*
 * Declares the widget side of the tare: TTara holds the calculation and calls back through the
 * TTelaTara overrides, while the form's events enter through the public handlers. The form
 * outlives no call by itself here; it is held by reference and must exist as long as this object.
 */
#pragma once

#include "labelprint/Tara.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

class QGroupBox;
class QLabel;
class TNumEdit;
namespace ui {
class DataSource;
class LookupComboBox;
} // namespace ui

// The tare on the production-exit screen: the "Taras" group (packaging weights of Q_Tara,
// trolley and hook-rack tares, the industrial recipient with its rods), the tare button and
// the tare dialog, behind TTara's screen interface.
class TTaraTela : public TComportamentoTela, public TTelaTara {
public:
    explicit TTaraTela(TF_ImpressaoEtiquetas& tela);
    ~TTaraTela() override;

    // Constructed before the widget pointers below receive their nullptr, so its constructor must
    // not use the screen.
    TTara Tara;

    QGroupBox* GroupBox2 = nullptr;  // "Taras"
    QLabel* lblEmbalagem = nullptr;  // Q_Tara's PESO_EMBALAGEM
    QLabel* lblPlastico = nullptr;   // PESO_EMBALAGEM_PLASTICA
    QLabel* lblIndividual = nullptr; // EMBALAGEM_INDIVIDUAL
    QLabel* lblColetiva = nullptr;   // EMBALAGEM_COLETIVA
    QLabel* lblCarretilha = nullptr;
    QLabel* lblGancheira = nullptr;
    // Its visibility is also data: RecipienteVisivel reads it to decide whether recipient and rods
    // count.
    QWidget* pnlTaraRecipienteIndustrial = nullptr;
    QLabel* lblTaraRecipiente = nullptr;
    QLabel* lblTaraVara = nullptr;
    ui::LookupComboBox* cmbRecipienteIndustrial = nullptr;
    // Whole rods, multiplied by the weight of one rod.
    TNumEdit* edtVaras = nullptr;
    ui::DataSource* dsRecipienteIndustrial = nullptr;

    // Group heights in pixels; the second leaves 30 more for the recipient row.
    static constexpr int AlturaTaras = 144;
    static constexpr int AlturaTarasComRecipiente = 174;

    void B_TaraClick();
    void Q_TaraAfterOpen();
    // Passes the trimmed product text to TTara, which shows or hides the panel but does not
    // recompute the tare.
    void ConfiguraRecipienteIndustrial();

    // TTelaTara
    db::Query& DetalhesProduto() override;
    db::Query& Parametros() override;
    void AbreParametros() override;
    double ItemOrdemProducao() override;
    double LinhaProducao() override;
    QString TextoProduto() override;
    bool PecasHabilitadas() override;
    int Pecas() override;
    void MostraTaras(const QString& carretilha, const QString& gancheira, const QString& tara) override;
    void MostraEmbalagem(double pesoEmbalagem) override;
    void AvisoTaraNegativa() override;
    void DesligaConfirmacao() override;
    bool RecipienteVisivel() override;
    void MostraRecipiente(bool visivel) override;
    QVariant RecipienteEscolhido() override;
    void EscolheRecipiente(const QVariant& codigo) override;
    double Varas() override;
    void SetVaras(double varas) override;
    void MostraTarasRecipiente(const QString& recipiente, const QString& vara) override;

private:
    void MontaPainelTaras();
    // Runs on Enter in the rod field.
    void edtVarasKeyPress();

    TF_ImpressaoEtiquetas& t_;
};
