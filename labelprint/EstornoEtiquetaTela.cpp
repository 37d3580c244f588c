/*
 * Answers the label reversal's requests with the live production screen: its buttons, queries,
 * devices and message boxes. The box to reverse comes from a details dialog held in the global
 * F_ImpressaoEtiquetasDetalhe: CriaDialogo makes it, PedeCaixa lets the operator fill it or
 * CaixaUltimaEtiqueta fills it in code, and CaixaDoDialogo copies the result out. The dialog
 * outlives those calls, so LiberaDialogo has to follow them, after a cancel too. The methods that
 * read a query check first that it is open and has a row, and answer "no" or an empty value
 * otherwise.
 */
#include "labelprint/EstornoEtiquetaTela.h"

#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/SegundaViaEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

// Estorno is declared before t_, so it is constructed while t_ is not yet bound. Its constructor
// may store the reference to this object, but must not call back through it.
TEstornoEtiquetaTela::TEstornoEtiquetaTela(TF_ImpressaoEtiquetas& tela)
    : Estorno(*this, tela, tela)
    , t_(tela)
{
}

bool TEstornoEtiquetaTela::EstornoHabilitado()
{
    return t_.B_Estorno->isEnabled();
}

bool TEstornoEtiquetaTela::EstornoUltimaHabilitado()
{
    return t_.b_EstornaUltimaEtiqueta->isEnabled();
}

// The user's allowed way of reading a label, trimmed so that a padded "L " still equals "L". With
// no rights row the result is empty, which PedeCaixa treats as both ways allowed.
QString TEstornoEtiquetaTela::FormaLeitura()
{
    db::Query& q = t_.Login().Q_DireitosUsuarioEstorno;
    if (!q.active() || q.isEmpty())
        return QString();
    return q.fieldByName(QStringLiteral("FORMA_LEITURA")).asString().trimmed();
}

// Only an explicit Yes gives true; any other result of the box counts as a refusal.
bool TEstornoEtiquetaTela::Pergunta(const QString& texto)
{
    return Messages().messageBox(&t_, texto, S("Confirmação"), MsgIcon::Question, MsgYes | MsgNo) == MsgYes;
}

void TEstornoEtiquetaTela::Advertencia(const QString& texto)
{
    Messages().messageBox(&t_, texto, S("Atenção"), MsgIcon::Warning, MsgOk);
}

void TEstornoEtiquetaTela::Mensagem(const QString& texto, int tamanhoFonte, TCorMensagem cor)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(&t_);
    QLabel* legenda = f->Panel1->captionLabel();
    // The strip is shared: the next screen's message keeps its own look.
    const TTamanhoFonteMensagem tamanho(legenda, tamanhoFonte);
    // The copy has to be taken before the colour changes, or the restore below would put the
    // message's own colour back.
    const QPalette coresAnteriores = legenda->palette();
    // Padrao leaves the strip's colour alone, Vermelha paints red, and any other value paints
    // blue.
    if (cor != TCorMensagem::Padrao) {
        QPalette p = legenda->palette();
        p.setColor(QPalette::WindowText, cor == TCorMensagem::Vermelha ? QColor(Qt::red) : QColor(Qt::blue));
        legenda->setPalette(p);
    }
    MostraAvisoFaixa(&t_, texto);
    legenda->setPalette(coresAnteriores);
}

void TEstornoEtiquetaTela::MensagemPadrao(const QString& texto, int tamanhoFonte, bool som)
{
    Messages().mensagemPadrao(&t_, texto, tamanhoFonte, som);
}

// The weighing flag is dropped only when one of the scale's two channels, serial port or socket,
// is open. The reader's port is closed whatever the scale's state.
void TEstornoEtiquetaTela::SuspendePesagem()
{
    const bool porta = t_.ComPortBalanca && t_.ComPortBalanca->connected();
    const bool socket = t_.ssClientBalanca && t_.ssClientBalanca->active();
    if (porta || socket)
        t_.pesagemAtiva = false;
    if (t_.ComPortLeitor && t_.ComPortLeitor->connected())
        t_.ComPortLeitor->close();
}

void TEstornoEtiquetaTela::Habilita_Desabilita_Botoes(bool situacao)
{
    t_.Habilita_Desabilita_Botoes(situacao);
}

void TEstornoEtiquetaTela::CriaDialogo()
{
    // The screen is passed as the owner here; LiberaDialogo later recognises the dialog by that
    // parent.
    TF_ImpressaoEtiquetasDetalhe* d = CriarF_ImpressaoEtiquetasDetalhe(&t_);
    d->setWindowTitle(S("Estorno de Etiqueta"));
    d->origemChamada = QStringLiteral("ESTORNO_PRODUCAO");
    db::Query& linha = t_.Login().Q_Linha;
    // Without a production line row, empresaLinha keeps the value the dialog was created with.
    if (linha.active() && !linha.isEmpty())
        d->empresaLinha = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

// Needs a living dialog, because the global pointer is used without a test: call it only after
// CriaDialogo and before LiberaDialogo.
TCaixaEstorno TEstornoEtiquetaTela::CaixaDoDialogo()
{
    TF_ImpressaoEtiquetasDetalhe* d = F_ImpressaoEtiquetasDetalhe;
    TCaixaEstorno c;
    c.numero = d->Detalhe.NumeroCaixa();
    // The lot id is filled only when the dialog's search found a label; otherwise it keeps its
    // default, while the box number is still returned.
    const bool achou = d->Q_Etiqueta.active() && !d->Q_Etiqueta.isEmpty();
    if (achou)
        c.idLoteEntrada = d->Q_Etiqueta.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
    c.textoMotivo = d->edtMotivoEstorno->text().trimmed();
    // A blank reason leaves idMotivo unset, so it can be told from a given one. Typing "12" gives
    // textoMotivo "12" and idMotivo 12.
    if (!c.textoMotivo.isEmpty())
        c.idMotivo = c.textoMotivo.toDouble();
    return c;
}

std::optional<TCaixaEstorno> TEstornoEtiquetaTela::PedeCaixa(const QString& formaLeitura)
{
    CriaDialogo();
    TF_ImpressaoEtiquetasDetalhe* d = F_ImpressaoEtiquetasDetalhe;
    // "L": the reader only; "M": by hand only; anything else both, with the reader chosen.
    // Each choice runs the dialog's rules for it, as the operator's click would.
    const bool manual = formaLeitura != QLatin1String("L");
    // The manual button is set first and the reader's last, so when both are allowed the reader's
    // choice is the one that stands.
    d->TavrelRadioButton2->setEnabled(manual);
    CheckButton(d->TavrelRadioButton2, manual);
    const bool leitor = formaLeitura != QLatin1String("M");
    d->TavrelRadioButton1->setEnabled(leitor);
    CheckButton(d->TavrelRadioButton1, leitor);
    // Cancelling returns nothing, yet the dialog still exists and waits for LiberaDialogo.
    if (d->ShowModal() != mrOk)
        return std::nullopt;
    return CaixaDoDialogo();
}

// Finds the box without showing the dialog: it switches to manual entry, writes the number and
// runs the field's exit, as if the operator had typed it.
std::optional<TCaixaEstorno> TEstornoEtiquetaTela::CaixaUltimaEtiqueta(const QString& numero)
{
    CriaDialogo();
    TF_ImpressaoEtiquetasDetalhe* d = F_ImpressaoEtiquetasDetalhe;
    CheckButton(d->TavrelRadioButton2, true);
    CheckButton(d->CheckBox1, true);
    d->Edit1->setText(numero);
    // Set before Edit1Exit, so that the origin is already in place when the exit runs.
    d->v_OrigemEstorno = QStringLiteral("ULTIMA_ETIQUETA");
    d->Edit1Exit();
    if (!d->Q_Etiqueta.active() || d->Q_Etiqueta.isEmpty())
        return std::nullopt;
    return CaixaDoDialogo();
}

void TEstornoEtiquetaTela::LiberaDialogo()
{
    // A dialog that belongs to another screen is left alone, and with no dialog nothing happens.
    if (F_ImpressaoEtiquetasDetalhe && F_ImpressaoEtiquetasDetalhe->parent() == &t_) {
        delete F_ImpressaoEtiquetasDetalhe.data();
        F_ImpressaoEtiquetasDetalhe.clear();
    }
}

// No value means that there is no summary row; an empty string means that the row has a blank box
// number.
std::optional<QString> TEstornoEtiquetaTela::CaixaResumo()
{
    db::Query& resumo = t_.Q_Resumo;
    if (!resumo.active() || resumo.isEmpty())
        return std::nullopt;
    return resumo.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString().trimmed();
}

bool TEstornoEtiquetaTela::LinhaUsaEsteira()
{
    db::Query& linha = t_.Login().Q_Linha;
    if (!linha.active() || linha.isEmpty())
        return false;
    // findField gives null when the query lacks the column, and that counts as a line without a
    // conveyor instead of failing.
    db::Field* f = linha.findField(QStringLiteral("UTILIZA_ESTEIRA_AUTOMATIZADA"));
    return f && f->asInteger() == 1;
}

bool TEstornoEtiquetaTela::OrdemImprimeEtiquetaPallet()
{
    db::Query& ordem = t_.Q_OrdemProducao;
    if (!ordem.active() || ordem.isEmpty())
        return false;
    db::Field* f = ordem.findField(QStringLiteral("IMPRIME_ETIQUETA_PALLET"));
    return f && f->asInteger() == 1;
}

QVariant TEstornoEtiquetaTela::MotivoEstornoParametros()
{
    db::Query& p = t_.Q_Parametros;
    if (!p.active() || p.isEmpty())
        return QVariant();
    return p.fieldByName(QStringLiteral("ID_MOTIVO_ESTORNO")).value();
}

void TEstornoEtiquetaTela::ImprimeEtiquetaPallet(double idPallet)
{
    t_.Passos.ImprimeEtiquetaPallet(idPallet);
}

void TEstornoEtiquetaTela::HabilitarPallet(bool ativa)
{
    t_.Passos.habilitarPallet(ativa);
}

void TEstornoEtiquetaTela::AtualizaAposEstorno()
{
    // With no order loaded the summary is still refreshed, for order 0.
    double ordem = 0;
    if (t_.Q_OrdemProducao.active() && !t_.Q_OrdemProducao.isEmpty())
        ordem = t_.Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
    t_.Passos.BuscaResumoProducao(GetUsuarioBanco(), ordem);
    if (t_.pnlProcesso->isVisible())
        t_.Passos.AtualizaGridProdutosProcessos();
    t_.Passos.ReabreBuscaPallet();
}

void TEstornoEtiquetaTela::ControlesAposEstorno()
{
    EntradaAposAcaoEtiqueta(t_);
}

void TEstornoEtiquetaTela::AtualizaRastreabilidadeDataImpressao()
{
    t_.Passos.AtualizaRastreabilidadeDataImpressao();
}
