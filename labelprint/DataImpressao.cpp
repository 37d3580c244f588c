/*
 * Works out the production date and print date of a label and controls whether the operator may
 * change the latter. The free functions hold the date rules without touching the screen; the class
 * feeds them the line, parameters and product and puts the results into the widgets and members of
 * t_. DefineDataImpressao sets the dates, while AtualizaRastreabilidadeDataImpressao applies the
 * user's right and the cases that impose a date. The two meet in cbDataFixa: while it is checked,
 * DefineDataImpressao leaves the edit as it is. Editing a date suspends weighing, and leaving the
 * edit checks it against the server's date.
 */
#include "labelprint/DataImpressao.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/OrdemProducao.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

namespace {

// A null value gives an invalid QDate; otherwise the time of day is dropped.
QDate Data(const QVariant& v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

} // namespace

// With a production day of 10 March and a product dated 8 March, line type T gives the 10th and
// other types the 8th. Without a product date, the production day holds for them too.
QDate DataProducaoEtiqueta(const QDate& diaProducao, const QString& tipoLinha, const TDatasProduto& produto)
{
    if (tipoLinha != QLatin1String("T") && !produto.data_producao.isNull())
        return Data(produto.data_producao);
    return diaProducao;
}

// The first date present wins: label, production, then slaughter, the last only with the flag on.
// If only a slaughter date of 5 March exists, the flag on gives 5 March and the flag off gives
// dataProducao. Type T skips the product's dates altogether.
QDate DataEditImpressao(const QDate& dataProducao, const QString& tipoLinha, const TDatasProduto& produto,
                        bool dataProducaoDataAbate)
{
    if (tipoLinha == QLatin1String("T"))
        return dataProducao;
    if (!produto.data_etiqueta.isNull())
        return Data(produto.data_etiqueta);
    if (!produto.data_producao.isNull())
        return Data(produto.data_producao);
    if (dataProducaoDataAbate && !produto.data_abate.isNull())
        return Data(produto.data_abate);
    return dataProducao;
}

// Only a permission of exactly 0 restricts, and type T is exempt whatever the permission says.
bool LinhaRestringeData(const QString& tipoLinha, double permiteAlterarLinha)
{
    return tipoLinha != QLatin1String("T") && permiteAlterarLinha == 0;
}

QString TDataImpressaoTela::TextoDataFutura()
{
    return S(" Data Não Pode Ser Maior Que A Atual !");
}

TDataImpressaoTela::TDataImpressaoTela(TF_ImpressaoEtiquetas& tela)
    : t_(tela)
{
    // Both edits share the same handlers, so a change in either suspends weighing and leaving
    // either checks the print date.
    for (QDateTimeEdit* edit : {t_.TavrelDateTimeEdit1, t_.cxDataAbateRep}) {
        guardedConnect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { TavrelDateTimeEdit1PropertiesChange(); });
        SetExitHandler(edit, [this] { TavrelDateTimeEdit1Exit(); });
    }
    guardedConnect(t_.Checkbox_Data, &QCheckBox::clicked, this, [this] { Checkbox_DataClick(); });
    // A QLabel has no clicked signal, so its mouse releases are caught through an event filter.
    t_.lblDataImpressao->installEventFilter(this);
    t_.lblFixar->installEventFilter(this);
}

// The event is passed on to the base class even after a click was handled, so the labels still
// receive it.
bool TDataImpressaoTela::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == t_.lblDataImpressao)
            Guard([this] { lblDataImpressaoClick(); });
        else if (objeto == t_.lblFixar)
            Guard([this] { lblFixarClick(); });
    }
    return QObject::eventFilter(objeto, evento);
}

// Gives three null dates when the product query is closed or empty, so the date rules fall back to
// the production day.
TDatasProduto TDataImpressaoTela::DatasProduto() const
{
    TDatasProduto d;
    db::Query& q = t_.Q_DetalhesProduto;
    if (!q.active() || q.isEmpty())
        return d;
    // findField allows for a column that is not in the result; it then reads as null, like an
    // empty field.
    auto valor = [&q](const char* campo) {
        db::Field* f = q.findField(QString::fromLatin1(campo));
        return f && !f->isNull() ? QVariant(f->asDateTime()) : QVariant();
    };
    d.data_etiqueta = valor("DATA_ETIQUETA");
    d.data_producao = valor("DATA_PRODUCAO");
    d.data_abate = valor("DATA_ABATE");
    return d;
}

void TDataImpressaoTela::DefineDataImpressao()
{
    TF_ImpressaoEtiquetasLogin& login = t_.Login();
    db::Query& linha = login.Q_Linha;
    const QString tipo = login.v_origem;

    // 1. The line's restriction.
    const double permiteLinha = CampoNumero(linha, "PERMITE_ALT_DT_IMPRES_SD_PRD");
    // On a restricted line the date can be neither changed nor fixed. Unchecking cbDataFixa also
    // matters for step 5: it lets the computed date replace one that was fixed on an earlier line.
    if (LinhaRestringeData(tipo, permiteLinha)) {
        MarcaCheckbox_Data(false);
        t_.Checkbox_Data->setEnabled(false);
        t_.Checkbox_Data->setVisible(false);
        t_.TavrelDateTimeEdit1->setEnabled(false);
        t_.cbDataFixa->setChecked(false);
        t_.cbDataFixa->setEnabled(false);
        t_.cbDataFixa->setVisible(false);
        t_.lblFixar->setVisible(false);
    } else {
        // Checkbox_Data is only made visible here; whether it is enabled is left to
        // AtualizaRastreabilidadeDataImpressao, and cbDataFixa follows that state.
        t_.cbDataFixa->setEnabled(t_.Checkbox_Data->isEnabled());
        t_.Checkbox_Data->setVisible(true);
        t_.cbDataFixa->setVisible(true);
        t_.lblFixar->setVisible(true);
    }

    // 2, 3. The working day.
    db::Field* empresaLinha = linha.active() ? linha.findField(QStringLiteral("CODIGO_EMPRESA")) : nullptr;
    // The parameters must be opened before the day is computed, as the two hours come from them.
    // The line's company goes first; the current company serves when the line query is closed or
    // lacks the column.
    t_.AbreParametros(empresaLinha ? empresaLinha->asFloat() : GetEmpresaAtual().toDouble());
    const QDate dia
        = TOrdemProducao::DiaProducao(DataHoraServidor(),
                                      t_.Q_Parametros.fieldByName(QStringLiteral("HORA_INICIO_DIA")).asString(),
                                      t_.Q_Parametros.fieldByName(QStringLiteral("HORA_TRANSACAO")).asString());
    // 4.
    const TDatasProduto produto = DatasProduto();
    const QDate producao = DataProducaoEtiqueta(dia, tipo, produto);
    t_.data_producao = QDateTime(producao, QTime(0, 0));

    // 5. A fixed date stays in the edit.
    if (!t_.cbDataFixa->isChecked())
        t_.TavrelDateTimeEdit1->setDateTime(
            QDateTime(DataEditImpressao(producao, tipo, produto, t_.DataProducaoDataAbate), QTime(0, 0)));
    // 6.
    t_.p_data = t_.TavrelDateTimeEdit1->date();
}

void TDataImpressaoTela::AtualizaRastreabilidadeDataImpressao()
{
    TF_ImpressaoEtiquetasLogin& login = t_.Login();
    // 1.
    t_.gbRastreabilidadePc->setVisible(t_.utilizaControlePC);
    // The piece counts are read only when the control is in use and there is a product row to take
    // the keys from.
    db::Query& det = t_.Q_DetalhesProduto;
    if (t_.utilizaControlePC && TemLinha(det))
        t_.Passos.AbreRastreabilidade(CampoTexto(det, "CODIGO_PRODUTO"), CampoNumero(det, "ID_ITEM_TABELA_PCP"));
    // 2. The user's right.
    t_.permite_alterar_data_impressa = false;
    // The right was set to false just before, so a user without an employee row, or with a value
    // other than 1, does not keep an earlier grant. UPPER on both sides makes the name match in
    // any case.
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ PERMITE_ALTERAR_DATA_IMPRESSA FROM ZEFRA_RH.FUNCIONARIO"),
                         QStringLiteral("WHERE UPPER(USERNAME) = UPPER(:USERNAME)")});
    q.paramByName(QStringLiteral("USERNAME")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("USERNAME")).setAsString(GetUsuarioBanco());
    q.open();
    if (!q.isEmpty() && q.fieldByName(QStringLiteral("PERMITE_ALTERAR_DATA_IMPRESSA")).asFloat() == 1)
        t_.permite_alterar_data_impressa = true;
    // 3, 4.
    db::Query& linha = login.Q_Linha;
    const double permiteLinha = CampoNumero(linha, "PERMITE_ALT_DT_IMPRES_SD_PRD");
    // One failing condition is enough to refuse: a user with the right still gets a disabled box
    // if the order already gave a label date.
    const bool habilita = !LinhaRestringeData(login.v_origem, permiteLinha) && !t_.data_etiqueta_informada_op
        && !t_.DataProducaoDataAbate && !t_.leituraEtiquetaPorcionado && t_.permite_alterar_data_impressa;
    t_.Checkbox_Data->setEnabled(habilita);
    // Goes through the helper so that the edit and cbDataFixa follow the box. It must precede step
    // 5, which sets some of them again.
    MarcaCheckbox_Data(habilita);
    // 5.
    if (t_.leituraEtiquetaPorcionado) {
        // The date read from the label takes precedence over the slaughter date. Checking
        // cbDataFixa keeps a later DefineDataImpressao from replacing it.
        t_.TavrelDateTimeEdit1->setDateTime(QDateTime(t_.etiquetaPorcionado.dataProducao, QTime(0, 0)));
        t_.TavrelDateTimeEdit1->setEnabled(false);
        t_.cbDataFixa->setChecked(true);
    } else if (t_.DataProducaoDataAbate) {
        // Without a slaughter date the edit takes the server's current date and time.
        const QVariant abate = DatasProduto().data_abate;
        t_.TavrelDateTimeEdit1->setDateTime(abate.isNull() ? DataHoraServidor() : abate.toDateTime());
    }
}

// When nothing is found the four texts are blanked, so the counts of the previous product do not
// stay on the screen.
void TDataImpressaoTela::AbreRastreabilidade(const QString& codigo_produto, double id_item_tabela_pcp)
{
    const bool aberta = Rastreabilidade.AbreRastreabilidade(codigo_produto, id_item_tabela_pcp);
    db::Query& q = Rastreabilidade.Q_Rastreabilidade;
    const bool comLinha = aberta && !q.isEmpty();
    auto mostra = [&](QLabel* texto, const char* campo) {
        texto->setText(comLinha ? q.fieldByName(QString::fromLatin1(campo)).asString() : QString());
    };
    mostra(t_.txtPcProduzidas, "QUANTIDADE_PC_SAIDA_PRODUTO");
    mostra(t_.txtPcRestante, "QUANTIDADE_PC_RESTANTE");
    mostra(t_.txtPcTotais, "QUANTIDADE_PC_ENTRADA_CONV");
    mostra(t_.txtPcProduzidasGrupo, "QUANTIDADE_PC_SAIDA_GRUPO");
}

// Discards what the scale has already sent, so an old reading is not taken as the next weight.
void TDataImpressaoTela::LimpaBalanca()
{
    if (t_.ComPortBalanca->connected())
        t_.ComPortBalanca->clearBuffers();
}

// dateTimeChanged is also emitted when code sets a different date, so this does not run for typed
// changes alone.
void TDataImpressaoTela::TavrelDateTimeEdit1PropertiesChange()
{
    // No weight is taken while a date is being edited.
    t_.pesagemAtiva = false;
    LimpaBalanca();
}

void TDataImpressaoTela::TavrelDateTimeEdit1Exit()
{
    // Weighing resumes here only if no arquivo_balanca is set.
    if (t_.Login().arquivo_balanca.isEmpty()) {
        t_.pesagemAtiva = true;
        LimpaBalanca();
    }
    // Whichever edit is left, the print date is the one checked.
    const QDateTime servidor = DataHoraServidor();
    // Only the dates are compared: with the server at 10 March 08:00, 10 March 23:00 passes and 11
    // March is refused and put back to the server's time.
    if (t_.TavrelDateTimeEdit1->date() > servidor.date()) {
        Messages().messageBox(&t_, TextoDataFutura(), QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
        t_.TavrelDateTimeEdit1->setDateTime(servidor);
        Abort();
    }
}

// The edit and cbDataFixa can be used only while the box is checked.
void TDataImpressaoTela::Checkbox_DataClick()
{
    const bool marcado = t_.Checkbox_Data->isChecked();
    t_.TavrelDateTimeEdit1->setEnabled(marcado);
    t_.cbDataFixa->setEnabled(marcado);
}

// QCheckBox emits clicked for the user's clicks but not for setChecked, so the handler has to be
// called by hand or the dependent widgets would keep their old state.
void TDataImpressaoTela::MarcaCheckbox_Data(bool marcado)
{
    t_.Checkbox_Data->setChecked(marcado);
    Checkbox_DataClick();
}

void TDataImpressaoTela::lblDataImpressaoClick()
{
    // The label acts only when the box itself could be clicked, so it offers no way round a
    // disabled or hidden box.
    if (t_.Checkbox_Data->isEnabled() && t_.Checkbox_Data->isVisible())
        MarcaCheckbox_Data(!t_.Checkbox_Data->isChecked());
}

void TDataImpressaoTela::lblFixarClick()
{
    // Follows the same rule; no handler is called because the state of cbDataFixa is simply read
    // when the date is next computed.
    if (t_.cbDataFixa->isEnabled() && t_.cbDataFixa->isVisible())
        t_.cbDataFixa->setChecked(!t_.cbDataFixa->isChecked());
}
