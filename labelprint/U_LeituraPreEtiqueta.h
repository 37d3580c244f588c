#pragma once

#include "frame/FormBase.h"
#include "labelprint/LeituraPreEtiqueta.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class TF_ImpressaoEtiquetas;

// "Leitura de Pré-Etiqueta": the operator reads a box's pre-label (and, on lines that use
// them, its quantity label); the reading identifies the product on the production screen that
// opened the dialog and closes with OK once the box is accepted.
class TF_LeituraPreEtiqueta : public TFormBase, public TTelaLeituraPreEtiqueta {
    Q_OBJECT
public:
    TF_LeituraPreEtiqueta(TF_ImpressaoEtiquetas& producao, QWidget* owner = nullptr);
    ~TF_LeituraPreEtiqueta() override;

    TLeituraPreEtiqueta Leitura;

    QLineEdit* edtEtiqueta = nullptr;
    QLineEdit* edtQtdePecas = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

    void habilitaCamposPrePesagem(bool pHabilita) { HabilitaCamposPrePesagem(pHabilita); }
    void btnCancelarClick();

    // TTelaLeituraPreEtiqueta
    bool LinhaIdAlfanumerico() override;
    double LinhaUtilizaQuantidade() override;
    bool ControlaColetaAmostra() override;
    void SetUtilizaPrePesagem(bool utiliza) override;
    void IdentificaProduto(const QString& codigoProduto) override;
    double OrdemAtual() override;
    void Mensagem(const QString& texto) override;
    void HabilitaCamposPrePesagem(bool somenteLeitura) override;
    bool PecasSomenteLeitura() override;
    QString Pecas() override;
    void SetPecas(const QString& texto) override;
    void FocaPecas() override;
    void HabilitaConfirmar(bool habilita) override;
    void FechaOk() override;

    void FormKeyPress(QChar& key) override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    void FormShow() override;

private:
    TF_ImpressaoEtiquetas& producao_;
};

extern QPointer<TF_LeituraPreEtiqueta> F_LeituraPreEtiqueta;
