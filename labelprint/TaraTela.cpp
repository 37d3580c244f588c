/*
 * Builds the tare group inside the form's product frame, turns its events into calls on TTara, and
 * answers TTara's questions from the form's widgets and queries. A change of recipient or rod
 * count goes to CalculaTaraRecipiente, which reads the values back through RecipienteEscolhido and
 * Varas and returns the results through the Mostra methods. The form is also the state object
 * handed to TTara, so the computed tares land directly in it.
 */
#include "labelprint/TaraTela.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/RegrasImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_ImpressaoEtiquetasTara.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/Switch.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The packaging weights as Q_TaraAfterOpen formats them.
const QString kFormatoEmbalagem = QStringLiteral("###,###,###,##0.000");

// The label belongs to pai and shows zero until a first computation; the object name lets it be
// found with findChild.
QLabel* Valor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(QStringLiteral("0.000"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Tara receives this object before its widgets exist, which works because TTara's constructor only
// keeps the reference.
TTaraTela::TTaraTela(TF_ImpressaoEtiquetas& tela)
    : Tara(*this, tela)
    , t_(tela)
{
    // Has to come first: the list source and the handlers below need the combo box and the rod
    // field.
    MontaPainelTaras();
    dsRecipienteIndustrial = new ui::DataSource(Tara.Q_RecipienteIndustrial, &t_);
    // CODIGO is the key, so it is what RecipienteEscolhido returns and EscolheRecipiente expects;
    // DESCRICAO is what the user sees.
    cmbRecipienteIndustrial->SetListSource(dsRecipienteIndustrial, QStringLiteral("CODIGO"),
                                           QStringLiteral("DESCRICAO"));

    guardedConnect(cmbRecipienteIndustrial, &ui::LookupComboBox::closeUp, &t_,
                   [this] { Tara.CalculaTaraRecipiente(); });
    SetEnterHandler(edtVaras, [this] { Tara.CalculaTaraRecipiente(); });
    // Leaving the field computes the tare with the count just typed, whichever way the focus
    // moves.
    SetExitHandler(edtVaras, [this] { Tara.CalculaTaraRecipiente(); });
    SetKeyDownHandler(edtVaras, [this](int& key, Qt::KeyboardModifiers) { t_.teclaPressionada = key; });
    // Enter is consumed here by clearing the key, then handled as a move to the recipient; other
    // keys pass unchanged.
    SetKeyPressHandler(edtVaras, [this](QChar& key) {
        if (key != QLatin1Char('\r'))
            return;
        key = QChar();
        edtVarasKeyPress();
    });
}

TTaraTela::~TTaraTela() = default;

// Looks up pnlProduto by name, so the form must have built that frame before this object is
// created.
void TTaraTela::MontaPainelTaras()
{
    auto* produto = t_.findChild<QFrame*>(QStringLiteral("pnlProduto"));
    GroupBox2 = new QGroupBox(S("Taras"), produto);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFixedHeight(AlturaTaras);
    auto* g = new QGridLayout(GroupBox2);
    // Each grid column c holds a caption and its value, hence the doubling: linha(2, 1, ...) puts
    // the caption in row 2, column 2 and the value in column 3.
    auto linha = [&](int l, int c, const QString& rotulo, QLabel* valor) {
        g->addWidget(new QLabel(rotulo, GroupBox2), l, c * 2);
        g->addWidget(valor, l, c * 2 + 1);
    };
    lblEmbalagem = Valor(GroupBox2, "lblEmbalagem");
    lblPlastico = Valor(GroupBox2, "lblPlastico");
    lblIndividual = Valor(GroupBox2, "lblIndividual");
    lblColetiva = Valor(GroupBox2, "lblColetiva");
    lblCarretilha = Valor(GroupBox2, "lblCarretilha");
    lblGancheira = Valor(GroupBox2, "lblGancheira");
    linha(0, 0, S("Embalagem"), lblEmbalagem);
    linha(0, 1, S("Plástico"), lblPlastico);
    linha(1, 0, S("Individual"), lblIndividual);
    linha(1, 1, S("Coletiva"), lblColetiva);
    linha(2, 0, S("Carretilha"), lblCarretilha);
    linha(2, 1, S("Gancheira"), lblGancheira);

    pnlTaraRecipienteIndustrial = new QWidget(GroupBox2);
    pnlTaraRecipienteIndustrial->setObjectName(QStringLiteral("pnlTaraRecipienteIndustrial"));
    auto* r = new QHBoxLayout(pnlTaraRecipienteIndustrial);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(S("Recipiente"), pnlTaraRecipienteIndustrial));
    cmbRecipienteIndustrial = new ui::LookupComboBox(pnlTaraRecipienteIndustrial);
    cmbRecipienteIndustrial->setObjectName(QStringLiteral("cmbRecipienteIndustrial"));
    r->addWidget(cmbRecipienteIndustrial, 1);
    lblTaraRecipiente = Valor(pnlTaraRecipienteIndustrial, "lblTaraRecipiente");
    r->addWidget(lblTaraRecipiente);
    r->addWidget(new QLabel(S("Vara"), pnlTaraRecipienteIndustrial));
    edtVaras = new TNumEdit(pnlTaraRecipienteIndustrial);
    edtVaras->setObjectName(QStringLiteral("edtVaras"));
    edtVaras->SetDecimals(0);
    edtVaras->SetShowSeparator(true);
    r->addWidget(edtVaras);
    lblTaraVara = Valor(pnlTaraRecipienteIndustrial, "lblTaraVara");
    r->addWidget(lblTaraVara);
    // Row 3, below the three rows of weights, across all four grid columns.
    g->addWidget(pnlTaraRecipienteIndustrial, 3, 0, 1, 4);
    // Hidden until MostraRecipiente(true). TTara takes the hidden panel to mean that no recipient
    // applies.
    pnlTaraRecipienteIndustrial->setVisible(false);

    // Added as a new last row over the full width, so the widgets already in the frame keep their
    // places.
    if (auto* grade = qobject_cast<QGridLayout*>(produto ? produto->layout() : nullptr))
        grade->addWidget(GroupBox2, grade->rowCount(), 0, 1, grade->columnCount());
}

// Only moves the focus to the recipient; the tare is recomputed when the list closes.
void TTaraTela::B_TaraClick()
{
    if (t_.B_Tara->isEnabled() && cmbRecipienteIndustrial->isVisible() && cmbRecipienteIndustrial->isEnabled())
        cmbRecipienteIndustrial->setFocus();
}

// Called by MostraTaras and needs Q_Tara open. The separators come from the database session,
// whereas the texts TTara formats itself always use a decimal point.
void TTaraTela::Q_TaraAfterOpen()
{
    db::Query& q = Tara.Q_Tara;
    auto mostra = [&](QLabel* l, const char* campo) {
        l->setText(ui::FormatNumberMask(CampoNumero(q, campo), kFormatoEmbalagem,
                                        db::moduleSession().formats.decimalSeparator,
                                        db::moduleSession().formats.thousandSeparator));
    };
    mostra(lblEmbalagem, "PESO_EMBALAGEM");
    mostra(lblPlastico, "PESO_EMBALAGEM_PLASTICA");
    mostra(lblIndividual, "EMBALAGEM_INDIVIDUAL");
    mostra(lblColetiva, "EMBALAGEM_COLETIVA");
}

void TTaraTela::ConfiguraRecipienteIndustrial()
{
    Tara.ConfiguraRecipienteIndustrial(t_.Edit2->text().trimmed());
}

// When the combo box can take the focus, the field's exit handler does the computation. Otherwise
// the focus stays and no exit follows, so the computation is called directly.
void TTaraTela::edtVarasKeyPress()
{
    if (cmbRecipienteIndustrial->isVisible() && cmbRecipienteIndustrial->isEnabled())
        cmbRecipienteIndustrial->setFocus();
    else
        Tara.CalculaTaraRecipiente();
}

// ---------------------------------------------------------------------------------------------
// TTelaTara

db::Query& TTaraTela::DetalhesProduto()
{
    return t_.Q_DetalhesProduto;
}

db::Query& TTaraTela::Parametros()
{
    return t_.Q_Parametros;
}

// The company comes from the login's line, so Q_Linha must be open on it.
void TTaraTela::AbreParametros()
{
    t_.AbreParametros(t_.Login().Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
}

double TTaraTela::ItemOrdemProducao()
{
    return CampoNumero(t_.Q_OrdemProducao, "ID_ITEM_TABELA_PCP");
}

double TTaraTela::LinhaProducao()
{
    return CampoNumero(t_.Login().Q_Linha, "ID_LINHA_PRODUCAO");
}

QString TTaraTela::TextoProduto()
{
    return t_.Edit2->text();
}

// A disabled field makes TTara keep the piece count of its last computation.
bool TTaraTela::PecasHabilitadas()
{
    return t_.TavrelSpinEdit1->isEnabled();
}

int TTaraTela::Pecas()
{
    return t_.TavrelSpinEdit1->value();
}

void TTaraTela::MostraTaras(const QString& carretilha, const QString& gancheira, const QString& tara)
{
    lblCarretilha->setText(carretilha);
    lblGancheira->setText(gancheira);
    t_.lblTara->setText(tara);
    // Atualiza_Tara calls here at its end, when Q_Tara is open if there is a product. Without one
    // the packaging labels keep their texts.
    if (Tara.Q_Tara.active())
        Q_TaraAfterOpen();
}

void TTaraTela::MostraEmbalagem(double pesoEmbalagem)
{
    // The tare dialog exists only part of the time; without it there is nothing to update.
    if (F_ImpressaoEtiquetasTara)
        F_ImpressaoEtiquetasTara->NumEdit2->SetValue(pesoEmbalagem);
}

void TTaraTela::AvisoTaraNegativa()
{
    Messages().messageBox(&t_, TTara::TextoTaraNegativa(), QStringLiteral("Aviso"), MsgIcon::Warning, MsgOk);
}

// Only switches off. Nothing in this class turns the confirmation on again after a valid tare.
void TTaraTela::DesligaConfirmacao()
{
    t_.LedConfirma->SetStateOn(false);
    t_.BitBtn3->setEnabled(false);
}

bool TTaraTela::RecipienteVisivel()
{
    // Asks whether the panel would show within the form, so the answer holds even while the form
    // itself is not on screen. isVisible would be false then, and the recipient would be left out
    // of the tare.
    return pnlTaraRecipienteIndustrial->isVisibleTo(&t_);
}

void TTaraTela::MostraRecipiente(bool visivel)
{
    pnlTaraRecipienteIndustrial->setVisible(visivel);
    // The group has a fixed height, so it must grow and shrink along with the recipient row.
    GroupBox2->setFixedHeight(visivel ? AlturaTarasComRecipiente : AlturaTaras);
    t_.B_Tara->setEnabled(visivel);
}

QVariant TTaraTela::RecipienteEscolhido()
{
    return cmbRecipienteIndustrial->KeyValue();
}

void TTaraTela::EscolheRecipiente(const QVariant& codigo)
{
    // The recipients may have just been reopened, so the list is refreshed before the key is set.
    // A null key leaves no recipient chosen.
    dsRecipienteIndustrial->Refresh();
    cmbRecipienteIndustrial->SetKeyValue(codigo);
}

double TTaraTela::Varas()
{
    return edtVaras->Value();
}

void TTaraTela::SetVaras(double varas)
{
    edtVaras->SetValue(varas);
}

void TTaraTela::MostraTarasRecipiente(const QString& recipiente, const QString& vara)
{
    lblTaraRecipiente->setText(recipiente);
    lblTaraVara->setText(vara);
}
