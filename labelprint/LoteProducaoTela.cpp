/*
 * Connects the lot decisions to the real production-exit screen: each call is passed on to a
 * widget, a query or a dialog of the form held in t_. Most methods only forward. The two that open
 * dialogs also own them: they create the dialog, wait for it, copy out the answers and free it
 * before returning.
 */
#include "labelprint/LoteProducaoTela.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "frame/C_Login.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasAlteraLote.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_LoginLiberacaoPesagemDesossa.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

void CorTexto(QWidget* w, const QColor& cor)
{
    // Starts from the widget's own palette, so its other colours stay. Both roles are set because
    // labels draw their text with WindowText and buttons with ButtonText, and this helper serves
    // both.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::ButtonText, cor);
    w->setPalette(p);
}

// A dialog of one use: freed, and its global cleared, however the use ends.
template <typename T>
struct Liberacao {
    // A QPointer turns null when its object is deleted, so the global needs no reset. If the
    // dialog is already gone, the delete acts on null and does nothing.
    QPointer<T>& global;
    ~Liberacao() { delete global.data(); }
};

} // namespace

TLoteProducaoTela::TLoteProducaoTela(TF_ImpressaoEtiquetas& tela)
    : t_(tela)
{
}

db::Query& TLoteProducaoTela::Linha()
{
    return t_.Login().Q_Linha;
}

db::Query& TLoteProducaoTela::OrdemProducao()
{
    return t_.Q_OrdemProducao;
}

db::Query& TLoteProducaoTela::DetalhesProduto()
{
    return t_.Q_DetalhesProduto;
}

db::Query& TLoteProducaoTela::BuscaLote()
{
    return t_.Consultas.Q_BuscaLote;
}

db::Query& TLoteProducaoTela::ParametroLote()
{
    return t_.Q_ParametroLote;
}

QString TLoteProducaoTela::TextoProduto()
{
    return t_.Edit2->text();
}

QString TLoteProducaoTela::NumeroLote()
{
    return t_.Label22->text();
}

void TLoteProducaoTela::SetNumeroLote(const QString& numero)
{
    t_.Label22->setText(numero);
}

void TLoteProducaoTela::SetDescricaoLote(const QString& descricao)
{
    t_.Label16->setText(descricao);
}

void TLoteProducaoTela::PintaLote(bool fixadoPeloUsuario)
{
    const QColor cor = fixadoPeloUsuario ? QColor(Qt::red) : QColor(Qt::blue);
    CorTexto(t_.Label22, cor);
    CorTexto(t_.Label16, cor);
    CorTexto(t_.B_Lote, fixadoPeloUsuario ? QColor(Qt::red) : QColor(0, 0, 128));
}

bool TLoteProducaoTela::BotaoLoteHabilitado()
{
    return t_.B_Lote->isEnabled();
}

void TLoteProducaoTela::SetLegendaBotaoLote(const QString& legenda)
{
    t_.B_Lote->setText(legenda);
}

void TLoteProducaoTela::ConfiguraPesoPadrao()
{
    t_.Passos.ConfiguraPesoPadrao(false);
}

void TLoteProducaoTela::Aviso(const QString& texto, int tamanhoFonte)
{
    t_.MostraMensagemFaixa(texto, tamanhoFonte);
}

void TLoteProducaoTela::AvisoRotulo(const QString& texto)
{
    MostraAvisoRotulo(&t_, texto);
}

QString TLoteProducaoTela::LoginLiberacao()
{
    F_LoginLiberacaoPesagemDesossa = new TF_LoginLiberacaoPesagemDesossa(&t_);
    Liberacao<TF_LoginLiberacaoPesagemDesossa> libera{F_LoginLiberacaoPesagemDesossa};
    F_LoginLiberacaoPesagemDesossa->ShowModal();
    // The pointer is tested again because the dialog may have been destroyed while it was open.
    // Closing it without a successful login gives the empty name that callers read as nobody.
    if (!F_LoginLiberacaoPesagemDesossa || !F_LoginLiberacaoPesagemDesossa->Conected)
        return {};
    // The name is copied into the return value before libera deletes the dialog.
    return F_LoginLiberacaoPesagemDesossa->Username;
}

TLoteInformado TLoteProducaoTela::InformaLote()
{
    F_ImpressaoEtiquetasAlteraLote
        = new TF_ImpressaoEtiquetasAlteraLote(&t_, CampoNumero(Linha(), "CODIGO_EMPRESA"), t_.Origem, t_.Operacao);
    Liberacao<TF_ImpressaoEtiquetasAlteraLote> libera{F_ImpressaoEtiquetasAlteraLote};
    TF_ImpressaoEtiquetasAlteraLote& d = *F_ImpressaoEtiquetasAlteraLote;
    d.ShowModal();
    TLoteInformado lote;
    // The pointer test must stay first: d refers to the dialog and may only be used while it
    // exists. Both the exit button and the modal result have to say OK.
    lote.confirmado = F_ImpressaoEtiquetasAlteraLote && d.botaoSaida == 1 && d.ModalResult() == mrOk;
    // Without confirmation the defaults go back: no number, id 0, not definitive.
    if (!lote.confirmado)
        return lote;
    lote.numero = d.Edit1->text();
    lote.idParametroLote = d.idParametroLote;
    lote.definitivo = d.CheckBox1->isChecked();
    return lote;
}

void TLoteProducaoTela::LimpaBufferBalanca()
{
    // Without a port, or with one that is not connected, there is nothing to clear.
    if (SerialPort* porta = t_.ComDataPacketBalanca->port(); porta && porta->connected())
        porta->clearBuffers();
}

bool TLoteProducaoTela::UsaArquivoBalanca()
{
    // A file name in the login is what marks a file scale; TLoteProducao then does not switch
    // weighing back on after the lot dialog.
    return !t_.Login().arquivo_balanca.isEmpty();
}

void TLoteProducaoTela::FocaProduto()
{
    // When the product edit is disabled or hidden, the focus stays where it is.
    if (t_.Edit2->isEnabled() && t_.Edit2->isVisible())
        t_.Edit2->setFocus();
}
