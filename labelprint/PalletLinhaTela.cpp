/*
 * Connects the line-pallet logic to the widgets and queries of the production-exit screen. The
 * pallet object is built on this adapter and calls back through it for order fields, stores and
 * questions, and to put its texts on the panel. Values are read from the screen at the moment of
 * the call and not cached, so answers follow the current row. The one longer path is the pallet
 * label: choose a layout, stop if it is inactive, then create a job for the label worker.
 */
#include "labelprint/PalletLinhaTela.h"

#include "devices/EtiquetaAvulsa.h"
#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

// Members are initialised in declaration order, so Pallet is built before t_ and Q_LayoutPallet
// are bound. Its constructor may keep the reference to *this but must not call the screen
// interface yet.
TPalletLinhaTela::TPalletLinhaTela(TF_ImpressaoEtiquetas& tela, db::Query& layoutPallet)
    : Pallet(*this, tela)
    , t_(tela)
    , Q_LayoutPallet(layoutPallet)
{
    Q_Arquivos.setSql(QStringList{
        QStringLiteral(
            "SELECT /*PRG# 4902*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.ATIVO"),
        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP L"), QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT")});
    Q_Arquivos.paramByName(QStringLiteral("ID_LAYOUT")).setDataType(db::ParamType::Float);
}

db::Query& TPalletLinhaTela::OrdemProducao()
{
    return t_.Q_OrdemProducao;
}

double TPalletLinhaTela::AlmoxarifadoNovoPallet()
{
    TF_ImpressaoEtiquetasLogin& login = t_.Login();
    const double processo = CampoNumero(login.Q_Processo, "CODIGO_ALMOXARIFADO");
    // isVisibleTo asks whether the panel would show if the screen did, so a screen that is itself
    // hidden does not discard the process's store.
    if (t_.pnlProcesso->isVisibleTo(&t_) && processo > 0)
        return processo;
    db::Query& linha = login.Q_Linha;
    // The line's store is tested for null, not for being above 0 as the process's is: a stored 0
    // is returned and the item's store is not consulted.
    if (linha.active() && !linha.isEmpty()
        && !linha.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")).isNull())
        return linha.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")).asFloat();
    return CampoNumero(t_.Q_OrdemProducao, "CODIGO_ALMOXARIFADO");
}

QString TPalletLinhaTela::CodigoProduto()
{
    return t_.codigo_produto_new;
}

QString TPalletLinhaTela::NomeTerminal()
{
    return t_.nomeTerminal;
}

bool TPalletLinhaTela::ModoEstorno()
{
    return t_.Estorno;
}

double TPalletLinhaTela::DesmontarPalletLerEtqExp()
{
    return CampoNumero(t_.Q_Parametros, "DESMONTAR_PALLET_LER_ETQ_EXP");
}

void TPalletLinhaTela::MostraPainel(bool visivel)
{
    t_.PnlPallet->setVisible(visivel);
}

void TPalletLinhaTela::MostraUnidades(const QString& unidade)
{
    t_.lb_UndProgramado->setText(unidade);
    t_.lb_UndProduzido->setText(unidade);
    t_.lb_UndSaldo->setText(unidade);
}

void TPalletLinhaTela::MostraProgramado(const QString& programado)
{
    t_.lb_Programado->setText(programado);
}

void TPalletLinhaTela::MostraProduzido(const QString& produzido, const QString& saldo)
{
    t_.lb_Produzido->setText(produzido);
    t_.lb_Saldo->setText(saldo);
}

QString TPalletLinhaTela::TextoProgramado()
{
    return t_.lb_Programado->text();
}

QString TPalletLinhaTela::TextoPallet()
{
    return t_.lb_Pallet->text();
}

void TPalletLinhaTela::MostraPallet(const QString& idPallet)
{
    t_.lb_Pallet->setText(idPallet);
}

void TPalletLinhaTela::MostraReabrir(bool visivel, const QString& caption)
{
    // An empty caption keeps the button's present text, so a caller can hide it without knowing
    // what it says.
    if (!caption.isEmpty())
        t_.b_reabrirpallet->setText(caption);
    t_.b_reabrirpallet->setVisible(visivel);
}

void TPalletLinhaTela::Mensagem(const QString& texto)
{
    ExibirMensagemPadrao(texto, 15, false);
}

bool TPalletLinhaTela::Pergunta(const QString& texto)
{
    // Only an explicit Yes gives true; any other result of the dialog counts as No.
    return Messages().messageBox(&t_, texto, S("Confirmação"), MsgIcon::Question, MsgYes | MsgNo) == MsgYes;
}

void TPalletLinhaTela::ImprimeEtiquetaPallet(double idPallet)
{
    db::Query& linha = t_.Login().Q_Linha;
    const double empresa = CampoNumero(linha, "CODIGO_EMPRESA");
    // Shared with the order selection, so it is opened here only if still closed; once open, it
    // keeps the company it was opened with.
    if (!Q_LayoutPallet.active()) {
        Q_LayoutPallet.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
        Q_LayoutPallet.open();
    }
    db::Query& item = t_.Q_OrdemProducao;
    // The item's own layout wins whenever its field is not null; otherwise the company's
    // homogeneous pallet layout is used.
    const bool layoutItem
        = item.active() && !item.isEmpty() && !item.fieldByName(QStringLiteral("ID_LAYOUT_ETIQUETA_PALLET")).isNull();
    const double layout = layoutItem ? CampoNumero(item, "ID_LAYOUT_ETIQUETA_PALLET")
                                     : CampoNumero(Q_LayoutPallet, "LAYOUT_PALLET_HOMOGENEO");
    // Closed first so that the new ID_LAYOUT takes effect: consecutive pallets may use different
    // layouts.
    Q_Arquivos.close();
    Q_Arquivos.paramByName(QStringLiteral("ID_LAYOUT")).setAsFloat(layout);
    Q_Arquivos.open();
    if (CampoNumero(Q_Arquivos, "ATIVO") == 0) {
        Messages().messageBox(&t_,
                              S("O Layout (") + QString::number(qlonglong(layout))
                                  + S(") encontra-se inativo! Por favor, verifique! "),
                              S("Erro"), MsgIcon::Error, MsgOk);
        // No return follows, so it is Abort() that keeps an inactive layout from reaching
        // CriarEtq.
        Abort();
    }
    TEtiqueta e = EtiquetaAvulsaPallet(layout, idPallet, t_.Login().ComboBox1->currentText().trimmed(), empresa);
    // The builder is not given the production line, so it is added before the job is created.
    e.idLinhaProducao = CampoNumero(linha, "ID_LINHA_PRODUCAO");
    // A job of its own: the box run that the screen follows (and may stop) stays its last job.
    TGeraEtiquetaTesteira::CriarEtq(e);
}
