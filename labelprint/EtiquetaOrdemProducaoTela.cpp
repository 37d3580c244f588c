/*
 * Binds the order-label reading to the real controls of the production screen. The handlers set in
 * the constructor feed the field's text to Etiqueta, which answers back through the small methods
 * below.
 */
#include "labelprint/EtiquetaOrdemProducaoTela.h"

#include "frame/KeyDispatcher.h"
#include "frame/U_MensagemPadrao.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataSource.h"

#include <QLineEdit>

TEtiquetaOrdemProducaoTela::TEtiquetaOrdemProducaoTela(TF_ImpressaoEtiquetas& tela)
    : Etiqueta(*this)
    , t_(tela)
{
    SetExitHandler(t_.edtEtiqueta, [this] { Etiqueta.edtEtiquetaExit(t_.edtEtiqueta->text()); });
    SetKeyPressHandler(t_.edtEtiqueta, [this](QChar& key) {
        if (key != QLatin1Char('\r'))
            return;
        // Clearing the key keeps Enter from reaching the field. Moving the focus then triggers the
        // exit handler, and that is what reads the label.
        key = QChar();
        if (t_.Edit2->isEnabled() && t_.Edit2->isVisible())
            t_.Edit2->setFocus();
    });
}

double TEtiquetaOrdemProducaoTela::ProcessoAtual()
{
    return CampoNumero(t_.Login().Q_Processo, "ID_PROCESSO");
}

bool TEtiquetaOrdemProducaoTela::ProdutoHabilitado()
{
    return t_.Edit2->isEnabled();
}

QString TEtiquetaOrdemProducaoTela::TextoProduto()
{
    return t_.Edit2->text();
}

void TEtiquetaOrdemProducaoTela::IdentificaProduto(const QString& codigoProduto)
{
    // Setting the text in code does not leave the field, so the product's exit is run by hand.
    t_.Edit2->setText(codigoProduto);
    t_.Passos.Edit2Exit();
}

bool TEtiquetaOrdemProducaoTela::LocalizaOrdem(double idTabelaPcp)
{
    // A closed order list counts as "not found", which makes the reading refuse the label.
    return t_.Q_OrdemProducao.active() && t_.dsOrdemProducao->Locate(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp);
}

void TEtiquetaOrdemProducaoTela::Mensagem(const QString& texto)
{
    ExibirMensagemPadrao(texto, 15, false);
}

void TEtiquetaOrdemProducaoTela::DesabilitaBotoes()
{
    t_.Habilita_Desabilita_Botoes(false);
}

void TEtiquetaOrdemProducaoTela::LimpaEtiqueta()
{
    t_.edtEtiqueta->clear();
}
