/*
 * Connects the label record and the weighing confirmation to the production-exit form.
 * TImpressaoEtiquetaTela answers what that logic asks by reading the form's widgets, queries,
 * login and step object, and sends its orders back the same way. For each label job, TelaTrabalho
 * gathers the widgets, queries and callbacks the job may use into a TTelaEtiquetaProducao, which
 * then shows progress, hands out queries and words the failure messages. Weights pass through
 * captions: MostraValorExibido keeps the number beside the text and ValorExibido recovers it, so
 * both must agree on the formats.
 */
#include "labelprint/ImpressaoEtiquetaTela.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/U_ImpressaoEtiquetaInternaGRF.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/DataImpressao.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/SegundaViaEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcImpressaoTela, "plant.labelprint.impressao.tela", QtInfoMsg)

namespace {

// Name of the dynamic property that holds a caption's number at full precision. MostraValorExibido
// writes it and ValorExibido reads it.
const char* const kValor = "valorExibido";

// Holder of the routine that opens the GRF dialog. It is returned by reference so that
// RegistraDialogoGrfProducao can replace its content, and being local to the function it is built
// on first use, whatever the order of static initialisation.
TAbreDialogoGrfProducao& dialogoGrf()
{
    static TAbreDialogoGrfProducao abre = AbreImpressaoEtiquetaInternaGRF;
    return abre;
}

} // namespace

// An empty argument puts the default dialog back, so the holder always has something to call and
// btnCarregarGRFClick needs no test.
void RegistraDialogoGrfProducao(TAbreDialogoGrfProducao abre)
{
    dialogoGrf() = abre ? std::move(abre) : TAbreDialogoGrfProducao(AbreImpressaoEtiquetaInternaGRF);
}

// Keeps the number as well as the text, because the caption may be rounded: 12.3456 shown as
// "12,346" is still read back as 12.3456.
void MostraValorExibido(QLabel* rotulo, double valor, const QString& texto)
{
    rotulo->setProperty(kValor, valor);
    rotulo->setText(texto);
}

// The mask here must stay equal to the one ValorExibido compares with. If they differed, the
// stored number would no longer be recognised and the rounded caption would be parsed in its
// place.
void MostraPesoExibido(QLabel* rotulo, double peso)
{
    const db::FormatSettings& f = db::moduleSession().formats;
    MostraValorExibido(rotulo, peso,
                       ui::FormatNumberMask(peso, QStringLiteral("###0.000"), f.decimalSeparator, f.thousandSeparator));
}

// Prefers the stored number, but only while the caption still matches it; otherwise the text is
// parsed. With 12.3456 stored, the caption "12,346" gives 12.3456, while a caption since rewritten
// as "15,2" gives 15.2. Text that is not a number gives 0, so a caller cannot tell it from a true
// zero.
double ValorExibido(const QLabel* rotulo)
{
    const QString texto = rotulo->text().trimmed();
    const QVariant v = rotulo->property(kValor);
    if (v.isValid()) {
        // Still the caption it was given, or rewritten since by a routine that wrote only text.
        const db::FormatSettings& f = db::moduleSession().formats;
        // Two spellings count as unchanged: the three-decimal weight mask and the session's plain
        // number format, since MostraValorExibido accepts a text of the caller's own making.
        if (texto
                == ui::FormatNumberMask(v.toDouble(), QStringLiteral("###0.000"), f.decimalSeparator,
                                        f.thousandSeparator)
            || texto == f.formatFloat(v.toDouble()))
            return v.toDouble();
    }
    // A caption written as text: a weight has one decimal separator, "." or ",", and no other.
    QString t = texto;
    // With two separators, as in "1.234,5", the result is 0 rather than a guess at which one is
    // decimal. A single separator is taken as decimal, so "1.234" reads as 1.234.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return 0;
    // The C locale used for the conversion accepts only the dot as decimal separator, whatever the
    // session's formats are.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = QLocale::c().toDouble(t, &ok);
    return ok ? n : 0;
}

// ---------------------------------------------------------------------------------------------

TPartesTela TTelaEtiquetaProducao::Oferecidas(const Partes& p)
{
    // The set is derived from which pointers are filled, so the base class is told of a part only
    // when the methods below have something to act on.
    TPartesTela partes;
    if (p.progresso)
        partes |= TParteTela::Progresso;
    if (p.status)
        partes |= TParteTela::Status;
    if (p.painel)
        partes |= TParteTela::PainelConfirmacao;
    if (p.rastreabilidade)
        partes |= TParteTela::Rastreabilidade;
    if (p.resumo)
        partes |= TParteTela::Resumo;
    if (p.buscaPallet)
        partes |= TParteTela::BuscaPallet;
    if (p.saldo)
        partes |= TParteTela::SaldoProducao;
    return partes;
}

// The base is initialised before p_, so Oferecidas reads the parts while they are still in the
// argument; the move empties it only afterwards.
TTelaEtiquetaProducao::TTelaEtiquetaProducao(QObject* dono, Partes partes)
    : TTelaEtiqueta(dono, Oferecidas(partes))
    , p_(std::move(partes))
{
}

// Resets the value as well as the range, so a gauge left full by an earlier run starts again from
// zero. Without a gauge the call does nothing.
void TTelaEtiquetaProducao::IniciarProgresso(int total)
{
    if (p_.progresso) {
        p_.progresso->setRange(0, total);
        p_.progresso->setValue(0);
    }
}

void TTelaEtiquetaProducao::AvancarProgresso()
{
    // QProgressBar ignores a value above its maximum, so a step beyond the total leaves the gauge
    // full.
    if (p_.progresso)
        p_.progresso->setValue(p_.progresso->value() + 1);
}

void TTelaEtiquetaProducao::MostrarStatus(const QString& texto, bool inicio)
{
    if (!p_.status)
        return;
    if (inicio)
        p_.status->clearMessage();
    p_.status->showMessage(texto);
}

void TTelaEtiquetaProducao::MostrarPainelConfirmacao(bool visivel)
{
    if (!p_.painel)
        return;
    p_.painel->setVisible(visivel);
    // repaint() draws at once instead of waiting for the event loop, so the panel is seen even if
    // the thread stays busy right after this call.
    if (visivel)
        p_.painel->repaint();
}

// Gives null for a query the job was not given, so the caller must test the result. The queries
// still belong to the screen.
db::Query* TTelaEtiquetaProducao::Consulta(TConsultaTela qual)
{
    switch (qual) {
    case TConsultaTela::Rastreabilidade: return p_.rastreabilidade;
    case TConsultaTela::Resumo: return p_.resumo;
    case TConsultaTela::BuscaPallet: return p_.buscaPallet;
    case TConsultaTela::SaldoProducao: return p_.saldo;
    }
    return nullptr;
}

// Runs the screen's follow-up for a query just reopened. Each callback is optional and
// SaldoProducao has none. An exception from the first two goes on to the caller; only the pallet's
// is handled here.
void TTelaEtiquetaProducao::ConsultaReaberta(TConsultaTela qual, db::Query& consulta)
{
    Q_UNUSED(consulta);
    if (qual == TConsultaTela::Resumo && p_.resumoReaberto)
        p_.resumoReaberto();
    if (qual == TConsultaTela::Rastreabilidade && p_.rastreabilidadeReaberta)
        p_.rastreabilidadeReaberta();
    // Closing a full pallet is the screen's own action: its failures reach the operator like
    // any other of the screen, never the worker's quiet log.
    if (qual == TConsultaTela::BuscaPallet && p_.buscaPalletReaberta)
        Guard(p_.buscaPalletReaberta);
}

// The text begins with a line break because it is appended directly to the failure message. For
// box 000000123 it names F10 with that number, and names F8 before it only when asked to.
QString TTelaEtiquetaProducao::TextoCaixaSemEtiqueta(const QString& numeroCaixa, bool ofereceUltimaEtiqueta)
{
    return S("\rA caixa ") + numeroCaixa + S(" foi gravada sem etiqueta. Para imprimi-la, use ")
        + (ofereceUltimaEtiqueta ? S("<F8> Última Etq, ou ") : QString()) + S("<F10> 2ª Via com o número ")
        + numeroCaixa + S(".");
}

void TTelaEtiquetaProducao::MostrarEtiquetaNaoImpressa(const QString& texto, const QString& numeroCaixa,
                                                       bool ultimaDaExecucao, int tamanhoFonte, bool somErro)
{
    // Without a number, or with "ISENTO" in any letter case, there is no box number to ask a copy
    // by, so the message goes out without the reprint advice.
    if (numeroCaixa.isEmpty() || numeroCaixa.compare(S("ISENTO"), Qt::CaseInsensitive) == 0) {
        MostrarMensagem(texto, tamanhoFonte, somErro);
        return;
    }
    qCWarning(lcImpressaoTela) << "box" << numeroCaixa << "recorded without its label:" << texto;
    bool ultimaEtiqueta = false;
    // F8 is offered only for the last label of the run, and only if the station's newest box is
    // this very one; otherwise it would print another box's label.
    if (ultimaDaExecucao && p_.ultimaCaixaEstacao) {
        try {
            // The numbers are compared as text, so leading zeros count: "000000123" and "123" are
            // different boxes.
            ultimaEtiqueta = p_.ultimaCaixaEstacao() == numeroCaixa;
        } catch (const std::exception& erro) {
            // Without knowing what F8 would print, only the copy by number is sure.
            qCWarning(lcImpressaoTela) << "the station's newest box could not be read:" << erro.what();
        }
    }
    MostrarMensagem(texto + TextoCaixaSemEtiqueta(numeroCaixa, ultimaEtiqueta), tamanhoFonte, somErro);
}

QVariant TTelaEtiquetaProducao::PalletProximaCaixa(const QVariant& atual)
{
    // Only boxes that go onto a pallet follow the line's pallet.
    const double naLinha = p_.palletNaLinha ? p_.palletNaLinha() : 0;
    // A null pallet stays null even when the line has one. With 51 as the current pallet, a line
    // now on 52 gives 52, and a line with none (0) keeps 51.
    return atual.isNull() || naLinha <= 0 ? atual : QVariant(naLinha);
}

// ---------------------------------------------------------------------------------------------

TImpressaoEtiquetaTela::TImpressaoEtiquetaTela(TF_ImpressaoEtiquetas& tela)
    : Impressao(*this, tela)
    , Confirmacao(*this, tela, tela.Passos)
    , t_(tela)
{
    // One timer serves every pause. Starting it again while it runs restarts the count, so
    // overlapping pauses end in a single FimPausa.
    pausa_ = new QTimer(this);
    pausa_->setSingleShot(true);
    connect(pausa_, &QTimer::timeout, this, [this] { Guard([this] { Confirmacao.FimPausa(); }); });
    // Both boxes share one handler. clicked comes from the operator and not from setChecked, so
    // code that changes a box must call the handler itself, as DesmarcaMultiplas does.
    guardedConnect(t_.CheckBox1, &QCheckBox::clicked, this, [this] { t_.CheckBox1Click(); });
    guardedConnect(t_.CheckBox2, &QCheckBox::clicked, this, [this] { t_.CheckBox1Click(); });
}

db::Query& TImpressaoEtiquetaTela::Linha()
{
    return t_.Login().Q_Linha;
}

QString TImpressaoEtiquetaTela::TipoLinha()
{
    return t_.Login().v_origem;
}

db::Query& TImpressaoEtiquetaTela::Parametros()
{
    return t_.Q_Parametros;
}

db::Query& TImpressaoEtiquetaTela::DetalhesProduto()
{
    return t_.Q_DetalhesProduto;
}

db::Query& TImpressaoEtiquetaTela::OrdemProducao()
{
    return t_.Q_OrdemProducao;
}

QString TImpressaoEtiquetaTela::TextoProduto()
{
    return t_.Edit2->text();
}

int TImpressaoEtiquetaTela::QuantidadePecas()
{
    return t_.TavrelSpinEdit1->value();
}

void TImpressaoEtiquetaTela::FocaProduto()
{
    if (PodeFoco(t_.Edit2))
        t_.Edit2->setFocus();
}

void TImpressaoEtiquetaTela::VerificaPrateleira()
{
    Impressao.VerificaPrateleira();
}

QString TImpressaoEtiquetaTela::ImprimeEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao)
{
    // Through the screen's step, as the multiple-label dialog prints: every job of the screen
    // passes one place.
    return t_.Passos.ImprimeEtiqueta(qtdEtq, numeroCaixa, somenteImpressao);
}

double TImpressaoEtiquetaTela::ProcessoAtual()
{
    return CampoNumero(t_.Login().Q_Processo, "ID_PROCESSO");
}

QString TImpressaoEtiquetaTela::PortaImpressora()
{
    return t_.Login().ComboBox1->currentText();
}

QVariant TImpressaoEtiquetaTela::LocalProducao()
{
    TF_ImpressaoEtiquetasLogin& login = t_.Login();
    return login.UsandoLocalProducao ? QVariant(login.ID_Local_Producao) : QVariant();
}

db::Query& TImpressaoEtiquetaTela::ParametroNumeroEtiqueta()
{
    return t_.Q_ParametroNumeroEtiqueta;
}

db::Query& TImpressaoEtiquetaTela::ParametroLote()
{
    return t_.Q_ParametroLote;
}

void TImpressaoEtiquetaTela::AbreParametroLote(double codigoEmpresa, double numeroLote)
{
    t_.Consultas.AbreParametroLote(codigoEmpresa, numeroLote);
}

void TImpressaoEtiquetaTela::ZeraQuantidadePecas()
{
    t_.TavrelSpinEdit1->setValue(0);
}

double TImpressaoEtiquetaTela::NumeroLote()
{
    // Read through ValorExibido, so an empty or non-numeric caption counts as no lot.
    return ValorExibido(t_.Label22);
}

bool TImpressaoEtiquetaTela::ProcessoVisivel()
{
    // isVisibleTo tells whether the panel is shown within the form, even while the form itself is
    // hidden; isVisible would then be false. LoteAbateVisivel and PararVisivel rely on the same
    // distinction.
    return t_.pnlProcesso->isVisibleTo(&t_);
}

bool TImpressaoEtiquetaTela::LoteAbateVisivel()
{
    return t_.pnlLoteAbate->isVisibleTo(&t_);
}

bool TImpressaoEtiquetaTela::Exibindo()
{
    return t_.isVisible();
}

void TImpressaoEtiquetaTela::ProdutoEditavel()
{
    t_.Edit2->setReadOnly(false);
}

void TImpressaoEtiquetaTela::DesligaConfirmacao()
{
    t_.LedConfirma->SetStateOn(false);
}

void TImpressaoEtiquetaTela::Reprocessa()
{
    t_.Passos.B_ReprocessamentoClick();
}

void TImpressaoEtiquetaTela::LimpaEtiquetaPedido()
{
    t_.edtEtiqueta->clear();
}

void TImpressaoEtiquetaTela::InsereResumo(const QString& numeroCaixa, double peso)
{
    ui::QueryTableModel* m = t_.DBCtrlGrid1->Model();
    // The row has one cell for each column of the result; those not filled below stay null.
    std::vector<QVariant> linha(m->resultColumns().size());
    const int caixa = m->resultIndex(QStringLiteral("NUMERO_CAIXA"));
    const int valor = m->resultIndex(QStringLiteral("PESO"));
    // If the grid's query lacks either column, nothing is inserted, since a negative index would
    // write outside the row.
    if (caixa < 0 || valor < 0)
        return;
    linha[size_t(caixa)] = numeroCaixa;
    linha[size_t(valor)] = peso;
    m->insertRowAt(0, std::move(linha));
}

void TImpressaoEtiquetaTela::AvisoVermelho(const QString& texto)
{
    t_.MostraMensagemFaixa(texto, 13);
}

double TImpressaoEtiquetaTela::IdRecipienteIndustrial()
{
    return t_.Passos.IdRecipienteIndustrial();
}

double TImpressaoEtiquetaTela::PesoRecipienteIndustrial()
{
    return t_.Passos.PesoRecipienteIndustrial();
}

double TImpressaoEtiquetaTela::QuantidadeVaras()
{
    return t_.Passos.QuantidadeVaras();
}

// Builds the job's view of the screen. The confirmation panel and the summary are given to every
// job; the other parts only when asked for, and those living in a dialog only if that dialog
// exists. Whatever stays null is not offered to the job.
std::shared_ptr<TTelaEtiqueta> TImpressaoEtiquetaTela::TelaTrabalho(const PartesTrabalho& partes)
{
    TTelaEtiquetaProducao::Partes p;
    if (partes.multiplas && F_ImpressaoEtiquetaQuantidade) {
        p.progresso = F_ImpressaoEtiquetaQuantidade->Gauge1;
        p.status = F_ImpressaoEtiquetaQuantidade->BarEtiquetas;
    }
    p.painel = t_.pnlEtiquetaExpedida;
    if (partes.rastreabilidade)
        p.rastreabilidade = t_.Passos.ConsultaRastreabilidade();
    p.resumo = &t_.Q_Resumo;
    if (partes.pallet)
        p.buscaPallet = t_.Passos.ConsultaBuscaPallet();
    if (partes.saldo && F_ImpressaoEtiquetaSaldoProducao)
        p.saldo = &F_ImpressaoEtiquetaSaldoProducao->Q_SaldoProducao;
    // The callbacks hold a QPointer, which turns null when the form is destroyed, so one that runs
    // late finds no form and does nothing or returns a neutral value.
    QPointer<TF_ImpressaoEtiquetas> tela(&t_);
    p.resumoReaberto = [tela] {
        if (auto* ordem = tela ? tela->Comportamento<TOrdemProducaoTela>() : nullptr)
            ordem->Ordem.ResumoReaberto();
    };
    p.rastreabilidadeReaberta = [tela] {
        if (!tela)
            return;
        // The details row is read when the callback runs, not when the job starts, so the list
        // follows the product then on the screen. With no open row there is nothing to search by.
        db::Query& det = tela->Q_DetalhesProduto;
        if (tela->utilizaControlePC && det.active() && !det.isEmpty())
            tela->Passos.AbreRastreabilidade(CampoTexto(det, "CODIGO_PRODUTO"), CampoNumero(det, "ID_ITEM_TABELA_PCP"));
    };
    p.buscaPalletReaberta = [tela] {
        if (tela)
            tela->Passos.Q_BuscaPalletAfterOpen();
    };
    // Read at each call, so a pallet changed during a run applies to the next box. The 0 for a
    // destroyed form makes PalletProximaCaixa keep the current pallet.
    p.palletNaLinha = [tela] { return tela ? tela->nId_Pallet : 0.0; };
    // An empty answer means the newest box is unknown. It cannot match in
    // MostrarEtiquetaNaoImpressa, which has already dealt with empty numbers, so F8 is then not
    // offered.
    p.ultimaCaixaEstacao = [tela] {
        auto* copia = tela ? tela->Comportamento<TSegundaViaEtiquetaTela>() : nullptr;
        return copia ? copia->SegundaVia.UltimaCaixaEstacao() : QString();
    };
    return std::make_shared<TTelaEtiquetaProducao>(&t_, std::move(p));
}

QList<TLoteAbate> TImpressaoEtiquetaTela::LotesAbate()
{
    return t_.Passos.LotesAbate();
}

void TImpressaoEtiquetaTela::DescartaEtiquetasLidas()
{
    t_.Passos.DescartaEtiquetasLidas();
}

void TImpressaoEtiquetaTela::LargaPreEtiqueta()
{
    t_.Passos.LargaPreEtiqueta();
}

void TImpressaoEtiquetaTela::BuscaResumoProducao(double idTabelaPcp)
{
    t_.Passos.BuscaResumoProducao(GetUsuarioBanco(), idTabelaPcp);
}

void TImpressaoEtiquetaTela::DefineDataImpressao()
{
    t_.Passos.DefineDataImpressao();
}

void TImpressaoEtiquetaTela::AtualizaRastreabilidadeDataImpressao()
{
    t_.Passos.AtualizaRastreabilidadeDataImpressao();
}

QString TImpressaoEtiquetaTela::ArquivoBalanca()
{
    return t_.Login().arquivo_balanca;
}

QString TImpressaoEtiquetaTela::ModeloBalanca()
{
    return CampoTexto(t_.qryBalanca, "NOME_MODELO_BALANCA");
}

void TImpressaoEtiquetaTela::ReabreDetalhesProduto(double ordem, double item, const QString& produto)
{
    t_.ReabreDetalhesProduto(ordem, item, produto);
}

bool TImpressaoEtiquetaTela::PortaBalancaAberta()
{
    SerialPort* porta = t_.ComDataPacketBalanca->port();
    return porta && porta->connected();
}

// Sends the command as a single byte. With no port assigned nothing is written and no error is
// raised.
void TImpressaoEtiquetaTela::EnviaComandoBalanca(char comando)
{
    if (SerialPort* porta = t_.ComDataPacketBalanca->port())
        porta->write(QByteArray(1, comando));
}

void TImpressaoEtiquetaTela::LimpaBufferBalanca()
{
    if (SerialPort* porta = t_.ComDataPacketBalanca->port(); porta && porta->connected())
        porta->clearBuffers();
}

bool TImpressaoEtiquetaTela::PesoPadrao()
{
    return t_.CheckBox5->isChecked();
}

// Stricter than PesoPadrao, which looks only at the mark: a marked box that is disabled or hidden
// does not count here, and isVisible is also false while the form is not showing.
bool TImpressaoEtiquetaTela::PesoPadraoAtivo()
{
    return t_.CheckBox5->isEnabled() && t_.CheckBox5->isVisible() && t_.CheckBox5->isChecked();
}

bool TImpressaoEtiquetaTela::PesoPadraoVariavel()
{
    return t_.cbPesoPadraoVariavel->isChecked();
}

bool TImpressaoEtiquetaTela::PesagemAutomatica()
{
    return t_.CheckBox2->isChecked();
}

bool TImpressaoEtiquetaTela::PararVisivel()
{
    return t_.pnlParar->isVisibleTo(&t_);
}

bool TImpressaoEtiquetaTela::ConfirmaLotePodeFoco()
{
    return PodeFoco(t_.b_confirmaLote);
}

bool TImpressaoEtiquetaTela::ConfirmacaoHabilitada()
{
    return t_.BitBtn3->isEnabled();
}

void TImpressaoEtiquetaTela::HabilitaConfirmacao(bool habilita)
{
    t_.BitBtn3->setEnabled(habilita);
}

void TImpressaoEtiquetaTela::Led(bool aceso)
{
    t_.LedConfirma->SetStateOn(aceso);
}

void TImpressaoEtiquetaTela::Liga(bool ligado)
{
    t_.b_Liga->SetStateOn(ligado);
}

void TImpressaoEtiquetaTela::HabilitaLiga(bool habilita)
{
    t_.b_Liga->setEnabled(habilita);
}

void TImpressaoEtiquetaTela::ParaLeituraArquivo()
{
    t_.Timer2->stop();
}

void TImpressaoEtiquetaTela::MostraAguardandoPesagem()
{
    t_.LedConfirma->SetStateOn(true);
    // Only the text is replaced, so the old gross weight stored in the label no longer matches the
    // caption and ValorExibido will not return it for this waiting text.
    t_.lblPesoBruto->setText(TF_ImpressaoEtiquetas::TextoAguardandoPesagem());
    MostraPesoExibido(t_.lblPesoLiq, 0);
}

void TImpressaoEtiquetaTela::DesmarcaMultiplas()
{
    t_.CheckBox1->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to bring the rest of the
    // screen into line.
    t_.CheckBox1Click();
}

void TImpressaoEtiquetaTela::MostraMultiplasEtiquetas()
{
    if (F_ImpressaoEtiquetaQuantidade)
        F_ImpressaoEtiquetaQuantidade->ShowModal();
}

void TImpressaoEtiquetaTela::LimpaProduto()
{
    t_.Edit2->clear();
}

void TImpressaoEtiquetaTela::FocaData()
{
    if (PodeFoco(t_.TavrelDateTimeEdit1))
        t_.TavrelDateTimeEdit1->setFocus();
}

void TImpressaoEtiquetaTela::FocaPesoPadrao()
{
    if (PodeFoco(t_.ndtPesoPadrao))
        t_.ndtPesoPadrao->setFocus();
}

QDate TImpressaoEtiquetaTela::DataImpressao()
{
    return t_.TavrelDateTimeEdit1->date();
}

double TImpressaoEtiquetaTela::PesoBrutoExibido()
{
    return ValorExibido(t_.lblPesoBruto);
}

double TImpressaoEtiquetaTela::TaraExibida()
{
    return ValorExibido(t_.lblTara);
}

double TImpressaoEtiquetaTela::PesoLiquidoExibido()
{
    return ValorExibido(t_.lblPesoLiq);
}

// Returns the screen to an empty entry: product, pieces, dates and weights. The piece field is
// made writable again along with its colour, so the two do not disagree.
void TImpressaoEtiquetaTela::ReiniciaPorcionado()
{
    FocaProduto();
    t_.Edit2->clear();
    t_.TavrelSpinEdit1->setValue(0);
    t_.TavrelSpinEdit1->setReadOnly(false);
    CorCampo(t_.TavrelSpinEdit1, false, true);
    t_.Checkbox_Data->setEnabled(true);
    // The date mark is cleared through its own behaviour object; if the form has none, the box
    // keeps its state.
    if (auto* data = t_.Comportamento<TDataImpressaoTela>())
        data->MarcaCheckbox_Data(false);
    // Writing the zeros this way replaces the stored number together with the caption, so the next
    // reading starts from 0 and not from the last weighing.
    MostraPesoExibido(t_.lblPesoBruto, 0);
    MostraPesoExibido(t_.lblTara, 0);
    MostraPesoExibido(t_.lblPesoLiq, 0);
    t_.cbDataFixa->setChecked(false);
}

void TImpressaoEtiquetaTela::Aviso(const QString& texto)
{
    Messages().messageBox(&t_, texto, QStringLiteral("Aviso"), MsgIcon::Warning, MsgOk);
}

void TImpressaoEtiquetaTela::Mensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    ExibirMensagemPadrao(texto, tamanhoFonte, somErro);
}

// Returns at once; the confirmation continues in FimPausa when the timer fires, with the event
// loop free in between.
void TImpressaoEtiquetaTela::IniciaPausa(int ms)
{
    pausa_->start(ms);
}

void TImpressaoEtiquetaTela::AtualizaGRF()
{
    // Opening the packages and deciding on the button are one step: the button shows only when the
    // current order has packages, and it must be refreshed whenever the order changes.
    t_.btnCarregarGRF->setVisible(Impressao.AbreGRF(CampoNumero(t_.Q_OrdemProducao, "ID_TABELA_PCP")));
}

// The layout ids are recorded before the dialog opens, so they are already in place while it is in
// use.
void TImpressaoEtiquetaTela::btnCarregarGRFClick()
{
    Impressao.GravaLayoutsGRF();
    dialogoGrf()(&t_);
}
