/*
 * Asks the operator for a lot number and accepts it only when it exists for the dialog's company,
 * origin and operation and is linked to the database user. A typed number is checked when the
 * field loses focus, and a number picked in the search goes through the same check. The check
 * leaves the lot's id in idParametroLote, or 0 when nothing matched. Closing repeats the check
 * unless botaoSaida says the dialog was cancelled, so botaoSaida must be set before the modal
 * result.
 */
#include "labelprint/U_ImpressaoEtiquetasAlteraLote.h"

#include "devices/LabelWorkerLayout.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// A QPointer becomes null when the dialog is destroyed, so test it before use.
QPointer<TF_ImpressaoEtiquetasAlteraLote> F_ImpressaoEtiquetasAlteraLote;

QString TF_ImpressaoEtiquetasAlteraLote::TextoLoteInvalido()
{
    return S("Lote inválido ou não permitido para o usuário!");
}

// Company, origin and operation are stored once and filter both the validation query and the
// search, so the two look among the same lots.
TF_ImpressaoEtiquetasAlteraLote::TF_ImpressaoEtiquetasAlteraLote(QWidget* owner, double codigoEmpresa,
                                                                 const QString& origem, const QString& operacao)
    : TFilter5(owner)
    , codigoEmpresa_(codigoEmpresa)
    , origem_(origem)
    , operacao_(operacao)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasAlteraLote"));
    setWindowTitle(QStringLiteral("Informe o Lote"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* grade = new QGridLayout(ClientArea());
    Label1 = new QLabel(QStringLiteral("Lote"), ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    grade->addWidget(Label1, 0, 0);
    Edit1 = new QLineEdit(ClientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grade->addWidget(Edit1, 0, 1);
    SpeedButton3 = new QToolButton(ClientArea());
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("..."));
    SpeedButton3->setToolTip(QStringLiteral("Pesquisa Produto"));
    // Without focus policy a click leaves the focus in Edit1, so the click itself does not
    // validate a half-typed number before the search opens.
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(SpeedButton3, 0, 2);
    Label16 = new QLabel(ClientArea());
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setMinimumWidth(260);
    grade->addWidget(Label16, 1, 1, 1, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Alterar Definitivo"), ClientArea());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grade->addWidget(CheckBox1, 2, 1, 1, 2);
    setTabOrder(Edit1, CheckBox1);

    // The join with parametro_lote_usuario makes a lot that exists but is not granted to the
    // session's user come back empty, just like an unknown number.
    Q_ParametroLote.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ t.id_parametro_lote,"),
        QStringLiteral("       t.descricao,"),
        QStringLiteral("       t.valida_qtde_peca,"),
        QStringLiteral("       t.numero_lote,"),
        QStringLiteral("       t.valida_peso"),
        QStringLiteral("  from zefra_pcp.parametro_lote t,"),
        QStringLiteral("       zefra_pcp.parametro_lote_usuario u"),
        QStringLiteral(" where t.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and t.numero_lote = :numero_lote"),
        QStringLiteral("   and t.origem = :origem"),
        QStringLiteral("   and t.operacao = :operacao"),
        QStringLiteral("   and t.id_parametro_lote = u.id_parametro_lote"),
        QStringLiteral("   and u.usuario = TRIM(USER)"),
    });
    Q_ParametroLote.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);
    Q_ParametroLote.paramByName(QStringLiteral("numero_lote")).setDataType(db::ParamType::Float);
    Q_ParametroLote.paramByName(QStringLiteral("origem")).setDataType(db::ParamType::Text);
    Q_ParametroLote.paramByName(QStringLiteral("operacao")).setDataType(db::ParamType::Text);

    SetExitHandler(Edit1, [this] { Edit1Exit(); });
    SetKeyDownHandler(Edit1, [this](int& key, Qt::KeyboardModifiers shift) { Edit1KeyDown(key, shift); });
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TF_ImpressaoEtiquetasAlteraLote::FormShow()
{
    if (Edit1->isEnabled() && Edit1->isVisible())
        Edit1->setFocus();
    // Resets a 2 left by an earlier cancel, which would let the next close skip validation.
    botaoSaida = 1;
}

void TF_ImpressaoEtiquetasAlteraLote::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TFilter5::FormKeyDown(key, shift);
    // Esc is the dialog's Cancel, which always closes.
    if (key == Qt::Key_Escape) {
        // Zeroing the key marks it as handled.
        key = 0;
        SpeedButton1Click();
    }
}

void TF_ImpressaoEtiquetasAlteraLote::Edit1Exit()
{
    ValidaLoteInformado();
}

void TF_ImpressaoEtiquetasAlteraLote::Edit1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key != Qt::Key_F3)
        return;
    // F3 is consumed even when the search button is disabled; other keys pass through unchanged.
    key = 0;
    if (SpeedButton3->isEnabled())
        SpeedButton3Click();
}

// The 'f' format with no decimals keeps the company code a plain integer: 1234567 stays "1234567",
// where the default format would give "1.23457e+06".
QString TF_ImpressaoEtiquetasAlteraLote::SqlPesquisa(const QString& usuario) const
{
    return S("select t.Numero_Lote \"Número do Lote\", T.DESCRICAO \"Descrição\" from zefra_pcp.parametro_lote t, "
             "zefra_pcp.parametro_lote_usuario u  WHERE T.CODIGO_EMPRESA = ")
        + QString::number(codigoEmpresa_, 'f', 0) + QStringLiteral(" AND t.Origem = ") + LiteralSql(origem_)
        + QStringLiteral(" AND t.operacao = ") + LiteralSql(operacao_)
        + QStringLiteral(" AND t.id_parametro_lote = u.id_parametro_lote AND u.usuario LIKE ") + LiteralSql(usuario);
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton3Click()
{
    if (!F_PesquisaGlobal5)
        return;
    const QVariant numero = F_PesquisaGlobal5->Open(SqlPesquisa(GetUsuarioBanco()), 1, 2, 3, pgWordSearch, QString());
    // A search that returns nothing keeps the typed number and the last validated id.
    if (numero.isNull() || numero.toString().isEmpty())
        return;
    Edit1->setText(numero.toString());
    // Setting the text from code raises no focus exit, so the validation is called directly.
    Edit1Exit();
}

// Returns true only when the query finds a lot. An empty field becomes "0" and is looked up as lot
// 0, while "12A" fails to convert and is searched as -1.
bool TF_ImpressaoEtiquetasAlteraLote::ValidaLoteInformado()
{
    if (Edit1->text().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    // A number that is no number names no lot.
    bool numero = false;
    const double n = Edit1->text().trimmed().toDouble(&numero);
    Q_ParametroLote.close();
    Q_ParametroLote.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa_);
    Q_ParametroLote.paramByName(QStringLiteral("numero_lote")).setAsFloat(numero ? n : -1);
    Q_ParametroLote.paramByName(QStringLiteral("origem")).setAsString(origem_);
    Q_ParametroLote.paramByName(QStringLiteral("operacao")).setAsString(operacao_);
    Q_ParametroLote.open();
    if (Q_ParametroLote.isEmpty()) {
        // Drops the id of an earlier success: after a valid lot 12, typing an unknown 99 must not
        // leave lot 12's id behind.
        idParametroLote = 0;
        Label16->clear();
        MostraAvisoFaixa(parentWidget() ? parentWidget() : this, TextoLoteInvalido());
        if (Edit1->isEnabled() && Edit1->isVisible())
            Edit1->setFocus();
        return false;
    }
    idParametroLote = CampoNumero(Q_ParametroLote, "ID_PARAMETRO_LOTE");
    Label16->setText(Q_ParametroLote.fieldByName(QStringLiteral("DESCRICAO")).asString());
    return true;
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton2Click()
{
    // Accepting does no check of its own; FormCloseQuery sees 1 and validates.
    botaoSaida = 1;
    SetModalResult(mrOk);
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton1Click()
{
    botaoSaida = 2;
    SetModalResult(mrCancel);
}

void TF_ImpressaoEtiquetasAlteraLote::FormCloseQuery(bool& canClose)
{
    // The short circuit lets a cancel close without a query or notice. Any other close validates
    // the current text again, and a failure keeps the dialog open.
    canClose = botaoSaida == 2 || ValidaLoteInformado();
}
