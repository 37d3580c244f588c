#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"

#include <QString>

namespace db {
struct FormatSettings;
}

// What the weighing decisions need of the production-exit screen.
class TTelaLeituraBalanca {
public:
    virtual ~TTelaLeituraBalanca() = default;

    // The product in work (Q_DetalhesProduto holds a row) and its limite_peso: the weight at
    // or below which the scale counts as unloaded (0 without a product).
    virtual bool ProdutoAberto() = 0;
    virtual double LimitePeso() = 0;
    virtual QString DescricaoProduto() = 0; // Label5
    virtual bool PesagemAutomatica() = 0;   // CheckBox2

    virtual void MostraPeso(const QString& bruto, const QString& liquido) = 0; // lblPesoBruto, lblPesoLiq
    // LedConfirma and BitBtn3 together: a weight may (or may not) be confirmed.
    virtual void Confirmacao(bool acesa) = 0;
    virtual void TrataPesagemConcluida() = 0;          // the weight is taken
    virtual void AtualizaTara() = 0;                   // the product's tare is computed
    virtual void MostraErro(const QString& texto) = 0; // error dialog, OK only
};

// The weighing decisions of the production-exit screen, frame by frame and without widgets:
// the generic frames read by TBalanca, the fixed frames of four scale models (LIDER, TOLEDO,
// LIBRATEK, DIGITRON) and the reading of a scale that writes its weight into a file. Each
// reading shows gross and net weight, keeps the net in Peso_Gravar, and decides whether the
// weight is steady enough to light the confirmation; with automatic weighing a lit weight is
// taken once, and the scale must be unloaded (0, or at most the product's limite_peso) before
// the next one is.
//
// A frame whose payload or weight cannot be read changes nothing. Numbers are read with the
// library's current format (the screen keeps "." as decimal separator).
class TLeituraBalanca {
public:
    TLeituraBalanca(TTelaLeituraBalanca& tela, TEstadoImpressaoEtiquetas& estado, const db::FormatSettings& formatos);

    // A generic frame, through the screen's TBalanca (objBalanca).
    void LeituraGenerica(const QString& vString);

    // A model's frame; `modelo` is the scale row's model name (trimmed and upper-cased here).
    // False for a model without a reader (the frame is ignored).
    bool LeituraModelo(const QString& modelo, const QString& vString);
    void LeituraLider(const QString& vString);
    void LeituraToledo(const QString& vString);
    void LeituraLibraTek(const QString& vString);
    void LeituraDigitron(const QString& vString);

    // The file scale: switched on (three new readings needed, the warm-up starts) and one tick
    // with the file's first line. `tendal`: the login's line type is "T" (TOLEDO reads tenths).
    // False when the line holds no weight of the model (nothing changes).
    void Liga();
    bool LeituraArquivo(const QString& primeiraLinha, const QString& modelo, bool tendal);

    // The payload of a frame as each model cuts it (1-based marks found with Pos). Empty when
    // the marks are missing or out of order.
    static QString PayloadLider(const QString& frame, const QString& inicio, const QString& fim);
    static QString PayloadToledo(const QString& frame, const QString& inicio, const QString& fim);
    static QString PayloadLibraTek(const QString& frame, const QString& inicio, const QString& fim);
    static QString PayloadDigitron(const QString& frame, const QString& inicio, const QString& fim);

    // Weights as the weight labels show them: "###0.000", or "#000.000" (LIDER).
    QString Formata(double peso, bool lider = false) const;

    // Texts of the system's own.
    static QString TextoErroGenerica();

private:
    bool Numero(const QString& texto, double& valor) const;
    double DivisorModelo() const;
    // Shows the weight (gross, net; plastic packaging adds its aggregated tare back to the
    // gross shown) and keeps the net to record.
    void Exibe(double peso, bool lider = false);
    void Apaga();
    void Acende();
    // An unstable reading re-arms the weighing once the scale is unloaded.
    void RearmaDescarregada(double peso);
    // A stable reading of an unloaded scale (0, or below the product's limit while the lot
    // checks weights) resets the two-reading models: two new equal readings are needed.
    void ReiniciaDescarregada(double peso);
    bool LiquidoRecusado(double peso) const;
    // The two-reading models' last step: store a positive reading and light on two equal ones.
    void DecideDuasLeituras(double peso);
    // After the file scale's switch went on, readings count as 0 until one at or below the
    // product's limit shows the scale was unloaded.
    void Aquecimento(double& peso, double limite);
    // Keeps a reading among the last `quantas` compared (nPeso1...), or refuses them all while
    // the weight is below the product's limit and the lot checks weights.
    void GuardaLeitura(double peso, double limite, int& contador, int quantas);
    // TOLEDO, LIBRATEK and DIGITRON read nothing, and forget their readings, without a product shown.
    bool SemDescricaoProduto();

    TTelaLeituraBalanca& tela_;
    TEstadoImpressaoEtiquetas& e_;
    const db::FormatSettings& formatos_;
};
