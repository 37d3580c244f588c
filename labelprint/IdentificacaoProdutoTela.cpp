/*
 * Puts the controls of the print screen behind the calls that the two roads, PesoPadrao and
 * Produto, make on their screen. The constructor wires the events of the product field, piece
 * count, serial reader, timer and standard-weight field to the road methods. The roads answer by
 * calling back through the overrides here, which read or set a control, show a message, or pass
 * the step on to t_.Passos. The object keeps no state of its own beyond the roads: what they share
 * lives in the controls, the login queries and the screen. The reader is muted when its packet
 * arrives and hears again after ReiniciaLeituraLeitor.
 */
#include "labelprint/IdentificacaoProdutoTela.h"

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// Changes just the properties that the mode names. With marcada holding false and the other two
// empty, the box is unticked while its visibility and enabled state stay as they were.
void Aplica(QCheckBox* c, const TCaixaModo& m)
{
    // This tests whether a value is present, not whether it is true; the dereference below reads
    // the value itself. The same holds for the two tests after it.
    if (m.marcada)
        c->setChecked(*m.marcada);
    if (m.visivel)
        c->setVisible(*m.visivel);
    if (m.habilitada)
        c->setEnabled(*m.habilitada);
}

} // namespace

// PesoPadrao is built first because Produto receives a reference to it. t_ is bound after both
// roads, so their constructors may keep *this but must not call back through it, as every override
// here reads t_.
TIdentificacaoProdutoTela::TIdentificacaoProdutoTela(TF_ImpressaoEtiquetas& tela)
    : PesoPadrao(*this, tela, tela.Q_DetalhesProduto)
    , Produto(*this, tela, PesoPadrao, tela.Q_OrdemProducao, tela.Q_DetalhesProduto)
    , t_(tela)
{
    // Starting from the field's current font keeps its family; size and weight alone change.
    QFont grande = t_.Edit2->font();
    grande.setPointSize(16);
    grande.setBold(true);
    t_.Edit2->setFont(grande);
    t_.SpeedButton1->setToolTip(S("Pesquisa Produto"));
    SetEnterHandler(t_.Edit2, [this] { Produto.Edit2Enter(); });
    SetExitHandler(t_.Edit2, [this] { Produto.Edit2Exit(); });
    SetKeyDownHandler(t_.Edit2, [this](int& key, Qt::KeyboardModifiers) { Produto.Edit2KeyDown(key); });
    // A true answer from Edit2KeyPress swallows the key: it is replaced by a null character.
    SetKeyPressHandler(t_.Edit2, [this](QChar& key) {
        if (Produto.Edit2KeyPress(key))
            key = QChar();
    });
    // Qt emits textChanged for a setText that alters the text as well as for typing, so
    // SetTextoProduto can lead back into Edit2Change. Setting the same text again emits nothing.
    guardedConnect(t_.Edit2, &QLineEdit::textChanged, this, [this] { Produto.Edit2Change(); });
    guardedConnect(t_.TimerLeitorUSB, &QTimer::timeout, this, [this] { Produto.TimerLeitorUSBTimer(); });
    SetKeyDownHandler(t_.TavrelSpinEdit1,
                      [this](int& key, Qt::KeyboardModifiers) { Produto.TavrelSpinEdit1KeyDown(key); });
    // The Enter character is dropped here, while the key itself still goes to
    // TavrelSpinEdit1KeyDown through the handler above.
    SetKeyPressHandler(t_.TavrelSpinEdit1, [](QChar& key) {
        if (key == QLatin1Char('\r'))
            key = QChar();
    });
    // The reader hears nothing while its packet is handled, messages included.
    guardedConnect(t_.DataPacketLeitor, &PacketSplitter::packet, this, [this](const QString& s) {
        // Muting comes before the handling, since the handling may open a message that waits for
        // the operator. ReiniciaLeituraLeitor lifts it again.
        t_.ComPortLeitor->setMuted(true);
        Produto.DataPacketLeitorPacket(s);
    });

    // Both boxes run the same step. The clicked signal answers the operator and not setChecked, so
    // AplicaModos can tick these boxes without starting CheckBox5Click again.
    for (QCheckBox* c : {t_.CheckBox5, t_.cbPesoPadraoVariavel})
        guardedConnect(c, &QCheckBox::clicked, this, [this] { PesoPadrao.CheckBox5Click(); });
    t_.ndtPesoPadrao->SetShowSeparator(true);
    t_.ndtPesoPadrao->SetAlignment(Qt::AlignRight);
    SetEnterHandler(t_.ndtPesoPadrao, [this] { PesoPadrao.ndtPesoPadraoEnter(); });
    SetExitHandler(t_.ndtPesoPadrao, [this] { PesoPadrao.ndtPesoPadraoExit(); });
    // Enter runs the same step as leaving the field, so a weight can be taken while the focus is
    // still there. ndtPesoPadraoExit must therefore bear being run again when the focus does
    // leave.
    SetKeyPressHandler(t_.ndtPesoPadrao, [this](QChar& key) {
        if (key == QLatin1Char('\r'))
            PesoPadrao.ndtPesoPadraoExit();
    });
}

void TIdentificacaoProdutoTela::AbreLeitorProduto()
{
    if (t_.parametroPeriferico.TipoLeitor != QLatin1String("S"))
        return;
    // The lost-device text names the configured port and is set before the port is configured, so
    // it is already in place if the device fails from then on.
    t_.ComPortLeitor->setLostMessage(LeitorIndisponivel(t_.parametroPeriferico.PortaComunicacaoLeitor));
    ConfigurarPortaLeitor(t_.ComPortLeitor, t_.DataPacketLeitor, t_.parametroPeriferico);
}

// ----- both roads -----

QString TIdentificacaoProdutoTela::TipoLinha()
{
    return t_.Login().v_origem;
}

QString TIdentificacaoProdutoTela::ArquivoBalanca()
{
    return t_.Login().arquivo_balanca;
}

bool TIdentificacaoProdutoTela::ProdutoHabilitado()
{
    return t_.Edit2->isEnabled();
}

bool TIdentificacaoProdutoTela::PesoPadraoMarcado()
{
    return t_.CheckBox5->isChecked();
}

bool TIdentificacaoProdutoTela::PesoPadraoVariavelMarcado()
{
    return t_.cbPesoPadraoVariavel->isChecked();
}

// Button and lamp move together here; MostraAguardandoPesagem lights the lamp alone.
void TIdentificacaoProdutoTela::Confirmacao(bool pronta)
{
    t_.BitBtn3->setEnabled(pronta);
    t_.LedConfirma->SetStateOn(pronta);
}

void TIdentificacaoProdutoTela::LimpaBufferBalanca()
{
    // A station may have no open scale port, and then there is no buffer to empty.
    if (t_.ComPortBalanca->connected())
        t_.ComPortBalanca->clearBuffers();
}

void TIdentificacaoProdutoTela::Atualiza_Tara()
{
    t_.Passos.Atualiza_Tara();
}

// ----- the product road -----

db::Query& TIdentificacaoProdutoTela::Linha()
{
    return t_.Login().Q_Linha;
}

double TIdentificacaoProdutoTela::ProcessoAtual()
{
    return CampoNumero(t_.Login().Q_Processo, "ID_PROCESSO");
}

QString TIdentificacaoProdutoTela::TextoProduto()
{
    return t_.Edit2->text();
}

void TIdentificacaoProdutoTela::SetTextoProduto(const QString& texto)
{
    t_.Edit2->setText(texto);
}

void TIdentificacaoProdutoTela::SetProdutoSomenteLeitura(bool somenteLeitura)
{
    t_.Edit2->setReadOnly(somenteLeitura);
}

// If the field cannot take the focus now, nothing happens and the focus stays where it was.
void TIdentificacaoProdutoTela::FocaProduto()
{
    if (PodeFoco(t_.Edit2))
        t_.Edit2->setFocus(Qt::OtherFocusReason);
}

bool TIdentificacaoProdutoTela::ProdutoTemFoco()
{
    return t_.ActiveControl() == t_.Edit2;
}

// Returns false, with the focus unmoved, when the piece field cannot take it, so the caller can
// choose another way on.
bool TIdentificacaoProdutoTela::FocaPecas()
{
    if (!PodeFoco(t_.TavrelSpinEdit1))
        return false;
    t_.TavrelSpinEdit1->setFocus(Qt::OtherFocusReason);
    return true;
}

void TIdentificacaoProdutoTela::SetPecas(int pecas)
{
    // A spin box holds the value to its own range: a number above the maximum is stored as the
    // maximum.
    t_.TavrelSpinEdit1->setValue(pecas);
}

void TIdentificacaoProdutoTela::SetEstadoPecas(TEstadoPecas estado)
{
    QSpinBox* s = t_.TavrelSpinEdit1;
    // The pieces of a taken pre-label stay as it gave them.
    s->setReadOnly(estado != TEstadoPecas::Aberta || t_.PreEtiquetaTomada());
    // SomenteLeitura stops here on purpose of keeping the colour: the field stays grey or open as
    // the last Aberta or Cinza left it.
    if (estado == TEstadoPecas::SomenteLeitura)
        return;
    CorCampo(s, estado == TEstadoPecas::Cinza, true);
}

void TIdentificacaoProdutoTela::SetDescricao(const QString& descricao, int tamanhoFonte)
{
    t_.Label5->setText(descricao);
    // A size of zero or less keeps the current font. A size once set lasts, so a later call with 0
    // shows its text in that same size.
    if (tamanhoFonte > 0) {
        QFont f = t_.Label5->font();
        f.setPointSize(tamanhoFonte);
        t_.Label5->setFont(f);
    }
}

// Clears one label more than SetLote fills: Label17 is not written there, so it stays empty until
// another step sets it.
void TIdentificacaoProdutoTela::LimpaLote()
{
    t_.Label17->clear();
    t_.Label22->clear();
    t_.Label16->clear();
}

void TIdentificacaoProdutoTela::SetLote(const QString& numero, const QString& descricao)
{
    t_.Label22->setText(numero);
    t_.Label16->setText(descricao);
}

void TIdentificacaoProdutoTela::HabilitaSaldoProducao(bool habilita)
{
    t_.B_SaldoProducao->setEnabled(habilita);
}

void TIdentificacaoProdutoTela::HabilitaPesoPadrao(bool habilita)
{
    t_.CheckBox5->setEnabled(habilita);
}

bool TIdentificacaoProdutoTela::ProcessoVisivel()
{
    // Asks whether the panel would show if the screen were shown, so the answer does not depend on
    // the screen itself being on display. LoteAbateVisivel works the same way.
    return t_.pnlProcesso->isVisibleTo(&t_);
}

bool TIdentificacaoProdutoTela::LoteAbateVisivel()
{
    return t_.pnlLoteAbate->isVisibleTo(&t_);
}

void TIdentificacaoProdutoTela::SetChaveComboOrdem(const QVariant& chave)
{
    t_.cmbPrioridadeOP->SetKeyValue(chave);
}

QVariant TIdentificacaoProdutoTela::ChaveComboOrdem()
{
    return t_.cmbPrioridadeOP->KeyValue();
}

bool TIdentificacaoProdutoTela::PesagemAutomatica()
{
    return t_.CheckBox2->isChecked();
}

// Enables the switch before turning it on, and does not touch the scale port itself.
void TIdentificacaoProdutoTela::LigaPesagem()
{
    t_.b_Liga->setEnabled(true);
    t_.b_Liga->SetStateOn(true);
}

void TIdentificacaoProdutoTela::Desliga()
{
    // The switch itself goes off (its off action stops the scale file's reading), so that the
    // product's switching on starts the reading again instead of finding it already on.
    t_.b_Liga->SetStateOn(false);
    // Runs after the switch has gone off, so the step finds the switch already in its off state.
    t_.Passos.Desliga();
}

// Lights the lamp without enabling BitBtn3, unlike Confirmacao(true): the screen shows that it
// waits, but this step does not open the confirmation.
void TIdentificacaoProdutoTela::MostraAguardandoPesagem()
{
    t_.LedConfirma->SetStateOn(true);
    t_.lblPesoBruto->setText(TF_ImpressaoEtiquetas::TextoAguardandoPesagem());
    t_.lblPesoLiq->setText(QStringLiteral("0.000"));
}

void TIdentificacaoProdutoTela::DesmarcaDataFixa()
{
    t_.cbDataFixa->setChecked(false);
}

void TIdentificacaoProdutoTela::DescartaNulosBalanca()
{
    t_.Passos.DescartaNulosBalanca();
}

bool TIdentificacaoProdutoTela::TimerLeitorAtivo()
{
    return t_.TimerLeitorUSB->isActive();
}

// Starting a timer that already runs begins its interval anew. With an interval of 100 ms, a
// second start after 80 ms fires 180 ms after the first, so repeated starts put off the reading.
void TIdentificacaoProdutoTela::TimerLeitor(bool ativo)
{
    if (ativo)
        t_.TimerLeitorUSB->start();
    else
        t_.TimerLeitorUSB->stop();
}

void TIdentificacaoProdutoTela::ReiniciaLeituraLeitor()
{
    try {
        // The buffers are emptied while the reader is still muted, so bytes left from before the
        // restart are not taken for a new packet. Unmuting comes last.
        if (t_.ComPortLeitor->connected())
            t_.ComPortLeitor->clearBuffers();
        t_.ComPortLeitor->setDiscardNull(false);
        t_.ComPortLeitor->setMuted(false);
    } catch (...) {
        // A reader that cannot be restarted here is told by its own lost-device message.
    }
}

void TIdentificacaoProdutoTela::MostraMensagem(const QString& texto, int tamanhoFonte)
{
    t_.MostraMensagemFaixa(texto, tamanhoFonte);
}

bool TIdentificacaoProdutoTela::PerguntaSimNao(const QString& texto, int tamanhoFonte)
{
    return t_.PerguntaFaixa(texto, tamanhoFonte);
}

void TIdentificacaoProdutoTela::MensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro)
{
    ExibirMensagemPadrao(texto, tamanhoFonte, somErro);
}

void TIdentificacaoProdutoTela::CaixaErro(const QString& texto)
{
    Messages().messageBox(&t_, texto, QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}

bool TIdentificacaoProdutoTela::Confirma(const QString& texto)
{
    // Just the Yes button counts as consent; No or another result of the box gives false.
    return Messages().messageBox(&t_, texto, S("Confirmação"), MsgIcon::Question, MsgYes | MsgNo) == MsgYes;
}

QVariant TIdentificacaoProdutoTela::PesquisaProduto(const QString& sql)
{
    // Without the search window the answer is an invalid QVariant, which the caller has to tell
    // from a chosen product.
    if (!F_PesquisaGlobal5)
        return {};
    return F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
}

void TIdentificacaoProdutoTela::LocalizaOrdemProducao(const QString& codigo)
{
    t_.Passos.LocalizaOrdemProducao(codigo);
}

void TIdentificacaoProdutoTela::LocalizaProximaOrdem()
{
    t_.Passos.LocalizaProximaOrdem();
}

// Closes the two order searches of the order behaviour, if the screen has that behaviour; without
// it there is nothing to close. The next use has to open them again.
void TIdentificacaoProdutoTela::FechaBuscasOrdem()
{
    if (auto* ordem = t_.Comportamento<TOrdemProducaoTela>()) {
        ordem->Ordem.Q_Prioridade_OP.close();
        ordem->Ordem.Q_OrdemProducaoDefault.close();
    }
}

void TIdentificacaoProdutoTela::AtualizaGridProdutosProcessos()
{
    t_.Passos.AtualizaGridProdutosProcessos();
}

void TIdentificacaoProdutoTela::SetIdTabelaPCP(double id)
{
    t_.Passos.setIdTabelaPCP(id);
}

// The three steps depend on their order: the tare is worked out last, on what the set-up and the
// suggestion left behind.
void TIdentificacaoProdutoTela::RecipienteIndustrial()
{
    t_.Passos.ConfiguraRecipienteIndustrial();
    t_.Passos.SugereRecipienteIndustrial();
    t_.Passos.CalculaTaraRecipiente();
}

void TIdentificacaoProdutoTela::BuscaLote()
{
    t_.Passos.BuscaLote();
}

void TIdentificacaoProdutoTela::ExibePainelLoteAbate()
{
    t_.Passos.ExibePainelLoteAbate();
}

void TIdentificacaoProdutoTela::CarregaLotesAbateOrdem(double idTabelaPcp)
{
    t_.Passos.CarregaLotesAbateOrdem(idTabelaPcp);
}

void TIdentificacaoProdutoTela::PreparaLoteAbate()
{
    t_.Passos.PreparaLoteAbate();
}

void TIdentificacaoProdutoTela::DefineDataImpressao()
{
    t_.Passos.DefineDataImpressao();
}

void TIdentificacaoProdutoTela::AtualizaRastreabilidadeDataImpressao()
{
    t_.Passos.AtualizaRastreabilidadeDataImpressao();
}

void TIdentificacaoProdutoTela::BitBtn31Click()
{
    t_.Passos.BitBtn31Click();
}

bool TIdentificacaoProdutoTela::ConfereEtiquetasInternas()
{
    return t_.Passos.LeituraEtiquetaInterna(true);
}

int TIdentificacaoProdutoTela::EtiquetasLidas()
{
    return t_.Passos.EtiquetasLidas();
}

void TIdentificacaoProdutoTela::DescartaEtiquetasLidas()
{
    t_.Passos.DescartaEtiquetasLidas();
}

void TIdentificacaoProdutoTela::ReabreGRF()
{
    t_.Passos.ReabreGRF();
}

void TIdentificacaoProdutoTela::AtualizaBotaoPreEtiqueta()
{
    t_.Passos.AtualizaBotaoPreEtiqueta();
}

// ----- the standard-weight mode -----

db::Query& TIdentificacaoProdutoTela::Parametros()
{
    return t_.Q_Parametros;
}

// Sets the four boxes first and runs CheckBox1Click last, so that the click step sees the final
// state of them all. An empty member of a mode leaves its box alone.
void TIdentificacaoProdutoTela::AplicaModos(const TModosPeso& modos)
{
    Aplica(t_.CheckBox5, modos.pesoPadrao);
    Aplica(t_.CheckBox2, modos.pesagemAutomatica);
    Aplica(t_.CheckBox1, modos.multiplasEtiquetas);
    Aplica(t_.cbPesoPadraoVariavel, modos.pesoPadraoVariavel);
    // The multiple-label box set here counts as it does when clicked.
    t_.CheckBox1Click();
}

void TIdentificacaoProdutoTela::MostraPesoPadrao(bool visivel)
{
    t_.ndtPesoPadrao->setVisible(visivel);
}

double TIdentificacaoProdutoTela::ValorPesoPadrao()
{
    return t_.ndtPesoPadrao->Value();
}

void TIdentificacaoProdutoTela::SetValorPesoPadrao(double valor)
{
    t_.ndtPesoPadrao->SetValue(valor);
}

void TIdentificacaoProdutoTela::LimpaPesoPadrao()
{
    t_.ndtPesoPadrao->SetValue(0);
}

void TIdentificacaoProdutoTela::FocaPesoPadrao()
{
    if (PodeFoco(t_.ndtPesoPadrao))
        t_.ndtPesoPadrao->setFocus(Qt::OtherFocusReason);
}

void TIdentificacaoProdutoTela::MostraPesoBruto()
{
    t_.lblPesoBruto->setVisible(true);
}

// Shows the texts as given; number format and rounding are up to the caller.
void TIdentificacaoProdutoTela::SetPesos(const QString& bruto, const QString& liquido)
{
    t_.lblPesoBruto->setText(bruto);
    t_.lblPesoLiq->setText(liquido);
}

// Unlike LigaPesagem this also goes the other way: false turns the switch off and then disables
// it, so the operator cannot turn it on until it is enabled again.
void TIdentificacaoProdutoTela::Liga(bool ligado)
{
    t_.b_Liga->SetStateOn(ligado);
    t_.b_Liga->setEnabled(ligado);
}
