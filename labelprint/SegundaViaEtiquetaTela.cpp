/*
 * Connects the copy and reprocessing rules to the real window: they call this object through
 * TTelaSegundaVia, and it answers from the widgets, the scale and reader ports, the login and the
 * open queries. The password and label-number dialogs outlive the calls that show them.
 * LiberaSenha and LiberaDialogo destroy them later, so the rules have to call these once they are
 * done.
 */
#include "labelprint/SegundaViaEtiquetaTela.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/Controles.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_VerificaSenha.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/Switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Leaves the product entry closed after a label action, so the operator has to choose the next
// step before typing a product. The true passed to CorCampo gives the grey of a disabled field.
void EntradaAposAcaoEtiqueta(TF_ImpressaoEtiquetas& t)
{
    t.Edit2->setEnabled(false);
    CorCampo(t.Edit2, true);
    t.SpeedButton1->setEnabled(false);
    t.TavrelSpinEdit1->setEnabled(false);
    CorCampo(t.TavrelSpinEdit1, true);
    const QString origem = t.Login().v_origem;
    // On line "M" outside a multiple-label run the confirmation and its lamp go off; lines "D" and
    // "E" keep them as they are.
    if (!t.multiplas_etiquetas && origem != QLatin1String("D") && origem != QLatin1String("E")) {
        t.BitBtn3->setEnabled(false);
        t.LedConfirma->SetStateOn(false);
    }
}

// SegundaVia receives this object while it is still being built. That works because its
// constructor just stores the references and calls nothing on the screen. The window is passed
// three more times as the three state objects, so the rules and the window share one state.
TSegundaViaEtiquetaTela::TSegundaViaEtiquetaTela(TF_ImpressaoEtiquetas& tela)
    : SegundaVia(*this, tela, tela, tela)
    , t_(tela)
{
}

bool TSegundaViaEtiquetaTela::SegundaViaHabilitada()
{
    return t_.B_SegundaVia->isEnabled();
}

bool TSegundaViaEtiquetaTela::UltimaEtiquetaHabilitada()
{
    return t_.B_UltimaEtiqueta->isEnabled();
}

bool TSegundaViaEtiquetaTela::ReprocessamentoHabilitado()
{
    return t_.B_Reprocessamento->isEnabled();
}

void TSegundaViaEtiquetaTela::DesligaPacotesBalanca()
{
    // Without a port the splitter gets no more scale data, while the port itself stays open and
    // can still be asked whether it is connected.
    t_.ComDataPacketBalanca->setPort(nullptr);
}

void TSegundaViaEtiquetaTela::ReligaPacotesBalanca()
{
    // Needed because re-enabling the entry controls after a copy also turns the confirmation on,
    // and lines "D" and "E" would otherwise keep it.
    t_.BitBtn3->setEnabled(false);
    t_.ComDataPacketBalanca->setPort(t_.ComPortBalanca);
}

std::optional<QString> TSegundaViaEtiquetaTela::ProvaUsuario(const QString& usuario)
{
    TF_VerificaSenha* senha = CriarF_VerificaSenha();
    senha->usuarioSugerido = usuario;
    senha->ShowModal();
    if (!senha->Conectou)
        return std::nullopt;
    // The name is copied out as its own string, so it stays valid after LiberaSenha destroys the
    // dialog.
    return senha->Usuario->text().trimmed();
}

void TSegundaViaEtiquetaTela::LiberaSenha()
{
    // Deleting a null pointer does nothing, so this may run when no dialog exists. The global
    // pointer is cleared so that nobody reaches the destroyed dialog.
    delete F_VerificaSenha.data();
    F_VerificaSenha.clear();
}

QString TSegundaViaEtiquetaTela::UsuarioLogin()
{
    return t_.Login().Edit1->text();
}

bool TSegundaViaEtiquetaTela::PortaBalancaAberta()
{
    // A station may have no port object; that counts as closed.
    return t_.ComPortBalanca && t_.ComPortBalanca->connected();
}

bool TSegundaViaEtiquetaTela::SocketBalancaAtivo()
{
    return t_.ssClientBalanca && t_.ssClientBalanca->active();
}

void TSegundaViaEtiquetaTela::FechaLeitorProduto()
{
    if (t_.ComPortLeitor && t_.ComPortLeitor->connected())
        t_.ComPortLeitor->close();
}

QString TSegundaViaEtiquetaTela::ArquivoBalanca()
{
    return t_.Login().arquivo_balanca;
}

void TSegundaViaEtiquetaTela::LimpaBufferBalanca()
{
    // A closed port is left alone, since there is nothing to clear on it.
    if (t_.ComPortBalanca && t_.ComPortBalanca->connected())
        t_.ComPortBalanca->clearBuffers();
}

void TSegundaViaEtiquetaTela::Habilita_Desabilita_Botoes(bool situacao)
{
    t_.Habilita_Desabilita_Botoes(situacao);
}

void TSegundaViaEtiquetaTela::ControlesAposCopia()
{
    EntradaAposAcaoEtiqueta(t_);
}

void TSegundaViaEtiquetaTela::HabilitaProducao()
{
    t_.B_Producao->setEnabled(true);
}

void TSegundaViaEtiquetaTela::DesabilitaAcoesCopia()
{
    for (QToolButton* b : {t_.B_SegundaVia, t_.B_Estorno, t_.b_EstornaUltimaEtiqueta, t_.B_UltimaEtiqueta})
        b->setEnabled(false);
}

void TSegundaViaEtiquetaTela::MensagemLabel1(const QString& texto)
{
    MostraAvisoRotulo(&t_, texto);
}

void TSegundaViaEtiquetaTela::Mensagem(const QString& texto, int tamanhoFonte)
{
    MostraAvisoFaixa(&t_, texto, tamanhoFonte);
}

void TSegundaViaEtiquetaTela::MensagemPadrao(const QString& texto, int tamanhoFonte, bool som)
{
    Messages().mensagemPadrao(&t_, texto, tamanhoFonte, som);
}

void TSegundaViaEtiquetaTela::Advertencia(const QString& texto)
{
    Messages().messageBox(&t_, texto, S("Aviso"), MsgIcon::Warning, MsgOk);
}

std::optional<TCaixaCopia> TSegundaViaEtiquetaTela::PedeCaixa(bool segundaVia)
{
    TF_ImpressaoEtiquetasDetalhe* d = CriarF_ImpressaoEtiquetasDetalhe(&t_);
    if (segundaVia)
        d->setWindowTitle(S("Segunda Via"));
    // The dialog finds the station's reader by the line's company.
    d->empresaLinha = EmpresaLinha();
    // A cancelled dialog also stays alive until LiberaDialogo, so the caller's clean-up is needed
    // on this path too.
    if (d->ShowModal() != mrOk)
        return std::nullopt;
    TCaixaCopia c;
    c.numero = d->Detalhe.NumeroCaixa();
    // A row in the dialog's query gives both the id and the product. Without one the id stays null
    // and the product is the code the dialog itself holds.
    if (d->Q_Etiqueta.active() && !d->Q_Etiqueta.isEmpty()) {
        c.idLoteEntrada = d->Q_Etiqueta.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
        c.codigoProduto = d->Q_Etiqueta.fieldByName(QStringLiteral("cod_produto")).asString();
    } else {
        c.codigoProduto = d->Detalhe.codigo_produto;
    }
    const QString motivo = d->Edit3->text().trimmed();
    // An empty reason leaves idMotivo null instead of 0, so "no reason" stays distinct from a
    // reason number; "12" becomes 12.
    if (!motivo.isEmpty())
        c.idMotivo = motivo.toDouble();
    return c;
}

void TSegundaViaEtiquetaTela::LiberaDialogo()
{
    // The global pointer may hold a dialog that belongs to another window, so the parent is
    // compared before anything is deleted.
    if (F_ImpressaoEtiquetasDetalhe && F_ImpressaoEtiquetasDetalhe->parent() == &t_) {
        delete F_ImpressaoEtiquetasDetalhe.data();
        F_ImpressaoEtiquetasDetalhe.clear();
    }
}

void TSegundaViaEtiquetaTela::FechaDetalhesProduto()
{
    t_.Q_DetalhesProduto.close();
}

QVariant TSegundaViaEtiquetaTela::EmpresaLinha()
{
    return CampoValor(t_.Login().Q_Linha, "CODIGO_EMPRESA");
}

double TSegundaViaEtiquetaTela::OrdemSelecionada()
{
    return CampoNumero(t_.Q_OrdemProducao, "ID_TABELA_PCP");
}

QVariant TSegundaViaEtiquetaTela::LimiteSegundaVia()
{
    return CampoValor(t_.Q_Parametros, "quantidade_segunda_via");
}

QString TSegundaViaEtiquetaTela::PortaImpressora()
{
    return t_.Login().ComboBox1->currentText();
}

bool TSegundaViaEtiquetaTela::ImprimirEtiqueta(const QString& codigoProduto)
{
    // Without the printing behaviour on the window the answer is false; LayoutSecundario gives 0
    // in the same case.
    auto* etiqueta = t_.Comportamento<TImpressaoEtiquetaTela>();
    return etiqueta && etiqueta->Impressao.ImprimirEtiqueta(codigoProduto);
}

double TSegundaViaEtiquetaTela::LayoutSecundario()
{
    auto* etiqueta = t_.Comportamento<TImpressaoEtiquetaTela>();
    return etiqueta ? etiqueta->Impressao.buscaLayoutImpressaoSecundario() : 0;
}

void TSegundaViaEtiquetaTela::BuscaLote()
{
    t_.Passos.BuscaLote();
}

bool TSegundaViaEtiquetaTela::ProdutoHabilitado()
{
    return t_.Edit2->isEnabled();
}

void TSegundaViaEtiquetaTela::EntradaReprocesso(const QString& codigoProduto)
{
    for (QWidget* w : std::initializer_list<QWidget*>{t_.SpeedButton1, t_.BitBtn3, t_.B_Producao, t_.B_Lote, t_.Edit2})
        w->setEnabled(true);
    // When the product needs its internal labels read, the pieces field is not touched here and
    // keeps its current state.
    if (!t_.vProdutoExigeLeituraEtiqueta) {
        t_.TavrelSpinEdit1->setEnabled(true);
        CorCampo(t_.TavrelSpinEdit1, false);
    }
    // Grey when the line identifies products by barcode, white otherwise, although the field is
    // enabled in both cases.
    CorCampo(t_.Edit2, t_.Passos.LinhaIdentificaProdutoCodigoBarras());
    t_.Edit2->setText(codigoProduto);
    // Setting the text from code does not make the field lose focus, so its exit steps are run by
    // hand. They come last because the code must already be in the field.
    t_.Passos.Edit2Exit();
}
