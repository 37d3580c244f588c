/*
 * Shows a modal form with a label field and a piece count, and leaves the decisions to Leitura.
 * Leaving a field or pressing confirm calls into Leitura, which is built with a reference to this
 * form; the small methods further down let the form's fields, the login's line row and the
 * production screen be read and changed without touching the widgets directly. Results reach the
 * production screen through producao_ and the modal result.
 */
#include "labelprint/U_LeituraPreEtiqueta.h"

#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TF_LeituraPreEtiqueta> F_LeituraPreEtiqueta;

namespace {

// A number of the login's current line row.
double NumeroLinha(const char* campo)
{
    // Without a login context the answer is 0, so a line option tested through here reads as
    // switched off.
    return F_ImpressaoEtiquetasLogin ? CampoNumero(F_ImpressaoEtiquetasLogin->Q_Linha, campo) : 0;
}

} // namespace

// The production screen is held by reference, so it must outlive this form. Leitura receives the
// form before the edits exist, so they can be used only once the constructor body has created
// them.
TF_LeituraPreEtiqueta::TF_LeituraPreEtiqueta(TF_ImpressaoEtiquetas& producao, QWidget* owner)
    : TFormBase(owner)
    , Leitura(*this)
    , producao_(producao)
{
    setObjectName(QStringLiteral("F_LeituraPreEtiqueta"));
    setWindowTitle(S("Leitura de Pré-Etiqueta"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edtEtiqueta = new QLineEdit(this);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    edtQtdePecas = new QLineEdit(this);
    edtQtdePecas->setObjectName(QStringLiteral("edtQtdePecas"));
    campos->addRow(S("Pré-Etiqueta"), edtEtiqueta);
    campos->addRow(S("Quantidade Peças"), edtQtdePecas);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    btnConfirmar = new QPushButton(S("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // Stays disabled until HabilitaConfirmar(true) is called.
    btnConfirmar->setEnabled(false);
    btnConfirmar->setAutoDefault(false);
    btnCancelar = new QPushButton(S("Cancela&r"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // The text is read when the field is left, not when the handler is attached.
    SetExitHandler(edtEtiqueta, [this] { Leitura.edtEtiquetaExit(edtEtiqueta->text()); });
    SetExitHandler(edtQtdePecas, [this] { Leitura.edtQtdePecasExit(); });
    guardedConnect(btnConfirmar, &QPushButton::clicked, this, [this] { Leitura.btnConfirmarClick(); });
    guardedConnect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

TF_LeituraPreEtiqueta::~TF_LeituraPreEtiqueta()
{
    // Another instance may already be registered in the global pointer; only this one's own entry
    // is cleared.
    if (F_LeituraPreEtiqueta == this)
        F_LeituraPreEtiqueta.clear();
}

void TF_LeituraPreEtiqueta::FormShow()
{
    TFormBase::FormShow();
    edtEtiqueta->setFocus();
    // Any nonzero value enables the piece count, whereas LinhaIdAlfanumerico accepts exactly 1: a
    // stored 2 counts as on here and as off there.
    const bool quantidade = LinhaUtilizaQuantidade() != 0;
    edtQtdePecas->setEnabled(quantidade);
    CorCampo(edtQtdePecas, !quantidade);
}

void TF_LeituraPreEtiqueta::FormKeyPress(QChar& key)
{
    // Enter moves on, which runs the exit checks of the edit left.
    if (key != QLatin1Char('\r'))
        return;
    key = QChar();
    SelectNext();
}

void TF_LeituraPreEtiqueta::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_Escape)
        return;
    key = 0;
    // Escape takes the cancel button's path, so the production screen's flags are set as well.
    btnCancelarClick();
}

void TF_LeituraPreEtiqueta::btnCancelarClick()
{
    // Both flags belong to the production screen and remain after this form closes. FechaOk leaves
    // them untouched, so they change only on cancelling.
    producao_.vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    producao_.vContinuar = true;
    SetModalResult(mrCancel);
}

bool TF_LeituraPreEtiqueta::LinhaIdAlfanumerico()
{
    return NumeroLinha("PRE_ETIQUETA_IDALFANUMERICO") == 1;
}

double TF_LeituraPreEtiqueta::LinhaUtilizaQuantidade()
{
    return NumeroLinha("UTILIZA_PRE_ETQ_QUANTIDADE");
}

bool TF_LeituraPreEtiqueta::ControlaColetaAmostra()
{
    return CampoNumero(producao_.Q_Parametros, "UTILIZA_COLETA_AMOSTRA_LOTE") == 1;
}

void TF_LeituraPreEtiqueta::SetUtilizaPrePesagem(bool utiliza)
{
    producao_.vUtilizaPrePesagem = utiliza;
}

void TF_LeituraPreEtiqueta::IdentificaProduto(const QString& codigoProduto)
{
    producao_.Edit2->setText(codigoProduto);
    // Setting the text moves no focus, so the exit step is called by hand, after the text it works
    // on is in place.
    producao_.Passos.Edit2Exit();
}

double TF_LeituraPreEtiqueta::OrdemAtual()
{
    return CampoNumero(producao_.Q_OrdemProducao, "ID_TABELA_PCP");
}

void TF_LeituraPreEtiqueta::Mensagem(const QString& texto)
{
    ExibirMensagemPadrao(texto, 15, false);
}

void TF_LeituraPreEtiqueta::HabilitaCamposPrePesagem(bool somenteLeitura)
{
    // Read-only is separate from the enabled state chosen in FormShow; a read-only field can still
    // take the focus in FocaPecas.
    edtQtdePecas->setReadOnly(somenteLeitura);
    CorCampo(edtQtdePecas, somenteLeitura);
}

bool TF_LeituraPreEtiqueta::PecasSomenteLeitura()
{
    return edtQtdePecas->isReadOnly();
}

QString TF_LeituraPreEtiqueta::Pecas()
{
    return edtQtdePecas->text();
}

void TF_LeituraPreEtiqueta::SetPecas(const QString& texto)
{
    // Works on a read-only field too, since that state blocks only typing by the user.
    edtQtdePecas->setText(texto);
}

void TF_LeituraPreEtiqueta::FocaPecas()
{
    if (edtQtdePecas->isEnabled())
        edtQtdePecas->setFocus();
}

void TF_LeituraPreEtiqueta::HabilitaConfirmar(bool habilita)
{
    btnConfirmar->setEnabled(habilita);
}

void TF_LeituraPreEtiqueta::FechaOk()
{
    SetModalResult(mrOk);
}
