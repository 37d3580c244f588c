// The production-exit screen's controls, one builder per panel. Object names are the
// components' names, which tests and the behaviours find them by.

#include "labelprint/U_ImpressaoEtiquetas.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/C_Global_Form5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names a widget and hands it back with its own type, so that creating, naming and storing fit in
// one expression: Nomeado(new QLineEdit(p), "Edit2") still yields a QLineEdit*. Ownership is not
// touched; it comes from the parent given to the constructor.
template <typename W>
W* Nomeado(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Without a name the label is a fixed caption that cannot be looked up by object name; labels
// whose text changes later are given one and kept in a field.
QLabel* Rotulo(QWidget* pai, const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A panel with a visible border. Frames that only group controls, such as pnlProcesso, are built
// as a bare QFrame instead and show none.
QFrame* Painel(QWidget* pai, const char* nome)
{
    auto* f = Nomeado(new QFrame(pai), nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Passes an empty hint and a fixed height of 30; buttons that need a hint get it afterwards
// through setToolTip. SpeedButton1 calls CreateSpeedButton directly because it needs its own size
// and hint.
QToolButton* Botao(QWidget* pai, const char* nome, const QString& texto, int largura = 90)
{
    return CreateSpeedButton(pai, QString::fromLatin1(nome), texto, QString(), largura, 30);
}

// Large weight figure, aligned right so that the decimals stay in place as the number grows. The
// font is changed on a copy and set back, since a widget's font changes only through setFont.
QLabel* Peso(QWidget* pai, const char* nome)
{
    auto* l = Rotulo(pai, QStringLiteral("0.000"), nome);
    QFont f = l->font();
    f.setPointSize(28);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Fills two bars: the form's own through AddToolButton and ToolBar2 through the local helper. It
// must run before LigaBotoes, which connects these buttons, and before MontaPainelRastreabilidade,
// which places ToolBar2 in the layout.
void TF_ImpressaoEtiquetas::MontaBarrasFerramentas()
{
    B_SaldoProducao = AddToolButton(QStringLiteral("B_SaldoProducao"), S("Saldo &Produção"));
    // No product is named yet; ReiniciaEntrada disables it again at each change of line or
    // process.
    B_SaldoProducao->setEnabled(false);
    btnEtqPallet = AddToolButton(QStringLiteral("btnEtqPallet"), S("Etq. Pallet"));
    btnCarregarGRF = AddToolButton(QStringLiteral("btnCarregarGRF"), S("&Carregar GRF"));
    btnLerPreEtiqueta = AddToolButton(QStringLiteral("btnLerPreEtiqueta"), S("<F9> &Ler Pré-Etiqueta"));

    auto* area = ClientArea();
    ToolBar2 = CreateToolBar(area);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    // Uses the ToolBar2 field as parent and as destination, so the bar must be created before the
    // first call. The width is 100 unless given; the longer caption of b_EstornaUltimaEtiqueta
    // takes 120.
    auto add = [this](const char* nome, const QString& texto, int largura = 100) {
        QToolButton* b = Botao(ToolBar2, nome, texto, largura);
        AddToToolBar(ToolBar2, b);
        return b;
    };
    // The letter after "&" is Qt's mnemonic, here Alt+O. The key name in angle brackets is only
    // caption text: this builder binds no function key, so a key changed elsewhere must be changed
    // in the caption too.
    B_Producao = add("B_Producao", S("<F1> Pr&odução"));
    B_Producao->setToolTip(S("Iniciar a Produção"));
    btnProduto = add("btnProduto", S("<F2> Produto"));
    B_UltimaEtiqueta = add("B_UltimaEtiqueta", S("<F8> Última Etq"));
    B_UltimaEtiqueta->setToolTip(S("Última Etiqueta"));
    B_SegundaVia = add("B_SegundaVia", S("<F10>2ª &Via"));
    B_SegundaVia->setToolTip(S("Imprime a Segunda Via da Etiqueta"));
    B_Estorno = add("B_Estorno", S("<F11>&Estorno"));
    B_Estorno->setToolTip(S("Estornar Etiqueta"));
    b_EstornaUltimaEtiqueta = add("b_EstornaUltimaEtiqueta", S("<Alt+F11>&Est. Última"), 120);
    b_EstornaUltimaEtiqueta->setToolTip(S("Estornar Última Etiqueta"));
    B_Tara = add("B_Tara", S("<Alt+F6>Tara"));
    B_Lote = add("B_Lote", S("<Alt+F9>&Lote"));
    B_Lote->setToolTip(S("Alterar o Lote"));
    B_Reprocessamento = add("B_Reprocessamento", S("<F7>Repro&cessar"));
    B_Reprocessamento->setToolTip(S("Reprocessar Etiqueta"));
    // Hidden and disabled separately, so both states must be lifted before the button can be used.
    B_Reprocessamento->setVisible(false);
    B_Reprocessamento->setEnabled(false);
    // The button sits in a frame of its own because the frame's visibility is also a condition:
    // DBLookupComboBox2CloseUp updates the line's stops only while pnlParar is visible.
    pnlParar = Nomeado(new QFrame(ToolBar2), "pnlParar");
    auto* parar = new QHBoxLayout(pnlParar);
    parar->setContentsMargins(0, 0, 0, 0);
    b_parar = Botao(pnlParar, "b_parar", S("<F12> Parar"));
    parar->addWidget(b_parar);
    AddToToolBar(ToolBar2, pnlParar);
}

// Grid of the line's data: user, origin and lot in row 0, line and scale in row 1, then process,
// production order and label number. dsBalanca and dsOrdemProducao must exist before the call, as
// two lists are tied to them here; the line and process lists get no source in this builder.
void TF_ImpressaoEtiquetas::MontaPainelLinha(QWidget* pai)
{
    Panel3 = Painel(pai, "Panel3");
    auto* g = new QGridLayout(Panel3);
    g->addWidget(Rotulo(Panel3, S("Usuário")), 0, 0);
    Label14 = Rotulo(Panel3, QString(), "Label14");
    g->addWidget(Label14, 0, 1);
    g->addWidget(Rotulo(Panel3, S("Origem")), 0, 2);
    Label15 = Rotulo(Panel3, QString(), "Label15");
    g->addWidget(Label15, 0, 3);
    g->addWidget(Rotulo(Panel3, S("Lote")), 0, 4);
    // This label and the two after it show the lot together, and ReiniciaEntrada clears all three;
    // one left out there would show the last line's lot.
    Label22 = Rotulo(Panel3, QString(), "Label22");
    g->addWidget(Label22, 0, 5);
    Label16 = Rotulo(Panel3, QString(), "Label16");
    g->addWidget(Label16, 0, 6);
    Label17 = Rotulo(Panel3, QString(), "Label17");
    g->addWidget(Label17, 0, 7);

    g->addWidget(Rotulo(Panel3, S("Linha")), 1, 0);
    DBLookupComboBox2 = Nomeado(new ui::LookupComboBox(Panel3), "DBLookupComboBox2");
    g->addWidget(DBLookupComboBox2, 1, 1, 1, 3);
    lblBalanca = Rotulo(Panel3, S("Balança"), "lblBalanca");
    g->addWidget(lblBalanca, 1, 4);
    cmbBalanca = Nomeado(new ui::LookupComboBox(Panel3), "cmbBalanca");
    cmbBalanca->SetListSource(dsBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
                              QStringLiteral("DESCRICAO_BALANCA"));
    g->addWidget(cmbBalanca, 1, 5);
    StatusBalanca = Nomeado(new ui::Switch(Panel3), "StatusBalanca");
    g->addWidget(StatusBalanca, 1, 6);

    // Caption and list share a frame so that they show and hide as one. Both close-up handlers
    // refresh the products grid only while this frame is visible, and in Qt isVisible() is also
    // false while a parent is hidden.
    pnlProcesso = Nomeado(new QFrame(Panel3), "pnlProcesso");
    auto* proc = new QHBoxLayout(pnlProcesso);
    proc->setContentsMargins(0, 0, 0, 0);
    proc->addWidget(Rotulo(pnlProcesso, S("Processo")));
    cmbProcessoDetalhe = Nomeado(new ui::LookupComboBox(pnlProcesso), "cmbProcessoDetalhe");
    proc->addWidget(cmbProcessoDetalhe, 1);
    // Spans seven columns, 0 to 6; column 7 is used only by the last lot label in row 0.
    g->addWidget(pnlProcesso, 2, 0, 1, 7);

    g->addWidget(Rotulo(Panel3, S("Ordem Produção")), 3, 0);
    cmbPrioridadeOP = Nomeado(new ui::LookupComboBox(Panel3), "cmbPrioridadeOP");
    cmbPrioridadeOP->SetListSource(dsOrdemProducao, QStringLiteral("ID_TABELA_PCP"), QStringLiteral("DESCRICAO"));
    cmbPrioridadeOP->setEnabled(false);
    g->addWidget(cmbPrioridadeOP, 3, 1, 1, 6);

    pnlEtiqueta = Nomeado(new QFrame(Panel3), "pnlEtiqueta");
    auto* etq = new QHBoxLayout(pnlEtiqueta);
    etq->setContentsMargins(0, 0, 0, 0);
    etq->addWidget(Rotulo(pnlEtiqueta, S("Etiqueta O.P(F7)")));
    edtEtiqueta = Nomeado(new QLineEdit(pnlEtiqueta), "edtEtiqueta");
    etq->addWidget(edtEtiqueta, 1);
    g->addWidget(pnlEtiqueta, 4, 0, 1, 7);
    // Starts hidden, and both close-up handlers also disable edtEtiqueta, so showing this frame
    // alone does not open the field for typing.
    pnlEtiqueta->setVisible(false);
}

// The panel itself is held in no field: MontaPainelRastreabilidade finds it by the name
// "pnlProduto", so a change of that name must be made in both places.
void TF_ImpressaoEtiquetas::MontaPainelProduto(QWidget* pai)
{
    auto* p = Painel(pai, "pnlProduto");
    auto* g = new QGridLayout(p);
    g->addWidget(Rotulo(p, S("Produto")), 0, 0);
    Edit2 = Nomeado(new QLineEdit(p), "Edit2");
    g->addWidget(Edit2, 0, 1);
    SpeedButton1
        = CreateSpeedButton(p, QStringLiteral("SpeedButton1"), QStringLiteral("..."), S("Pesquisa Produto"), 30, 24);
    g->addWidget(SpeedButton1, 0, 2);
    Label5 = Rotulo(p, QString(), "Label5");
    g->addWidget(Label5, 0, 3, 1, 3);

    g->addWidget(Rotulo(p, S("Peças (F3)")), 1, 0);
    TavrelSpinEdit1 = Nomeado(new QSpinBox(p), "TavrelSpinEdit1");
    // QSpinBox stops at 99 by default, so 250 pieces could not be entered without this range. Zero
    // is accepted too; ReiniciaEntrada puts 1 on lines that do not ask for the count.
    TavrelSpinEdit1->setRange(0, 999999);
    g->addWidget(TavrelSpinEdit1, 1, 1);

    lblDataImpressao = Rotulo(p, S("&Data Impressão"), "lblDataImpressao");
    g->addWidget(lblDataImpressao, 2, 0);
    TavrelDateTimeEdit1 = Nomeado(new QDateTimeEdit(p), "TavrelDateTimeEdit1");
    // Capital MM is the month in Qt's formats, while mm would be minutes: 5 March shows as 05/03
    // and the year.
    TavrelDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TavrelDateTimeEdit1->setCalendarPopup(true);
    g->addWidget(TavrelDateTimeEdit1, 2, 1);
    Checkbox_Data = Nomeado(new QCheckBox(p), "Checkbox_Data");
    g->addWidget(Checkbox_Data, 2, 2);
    cbDataFixa = Nomeado(new QCheckBox(p), "cbDataFixa");
    g->addWidget(cbDataFixa, 2, 3);
    lblFixar = Rotulo(p, S("&Fixar"), "lblFixar");
    g->addWidget(lblFixar, 2, 4);
    // The captions' letters are mnemonics of the check boxes beside them (Alt+D, Alt+F click
    // them, as the old captions did).
    lblDataImpressao->setBuddy(Checkbox_Data);
    // Buddies are set only here because lblDataImpressao is created before its check box, and
    // setBuddy needs the widget to exist.
    lblFixar->setBuddy(cbDataFixa);

    g->addWidget(Rotulo(p, S("Peso Bruto")), 3, 0);
    lblPesoBruto = Peso(p, "lblPesoBruto");
    g->addWidget(lblPesoBruto, 3, 1);
    g->addWidget(Rotulo(p, S("Tara")), 3, 2);
    lblTara = Peso(p, "lblTara");
    g->addWidget(lblTara, 3, 3);
    g->addWidget(Rotulo(p, S("Peso Líquido")), 3, 4);
    lblPesoLiq = Peso(p, "lblPesoLiq");
    g->addWidget(lblPesoLiq, 3, 5);

    // Holds the standard-weight controls, the automatic-weighing tick and b_Liga, so one call can
    // hide them together. CheckBox1 shares the grid row but belongs to the outer panel and would
    // stay visible.
    PnlPesos = Nomeado(new QFrame(p), "PnlPesos");
    auto* pesos = new QHBoxLayout(PnlPesos);
    pesos->setContentsMargins(0, 0, 0, 0);
    g->addWidget(PnlPesos, 4, 0, 1, 4);
    CheckBox5 = Nomeado(new QCheckBox(S("Peso Padrão"), PnlPesos), "CheckBox5");
    pesos->addWidget(CheckBox5);
    cbPesoPadraoVariavel = Nomeado(new QCheckBox(S("&Peso Padrão Variável"), PnlPesos), "cbPesoPadraoVariavel");
    pesos->addWidget(cbPesoPadraoVariavel);
    ndtPesoPadrao = Nomeado(new TNumEdit(PnlPesos), "ndtPesoPadrao");
    // Three decimals, like the initial "0.000" of the weight labels above.
    ndtPesoPadrao->SetDecimals(3);
    pesos->addWidget(ndtPesoPadrao);
    // Besides the operator, AplicaPesagemAutomatica sets this tick from the parameters at each
    // choice of line or process, so a manual tick may not outlast that choice.
    CheckBox2 = Nomeado(new QCheckBox(S("&Pesagem Automática"), PnlPesos), "CheckBox2");
    CheckBox2->setToolTip(S("Registra a pesagem automaticamente assim que a balança é estabilizada"));
    pesos->addWidget(CheckBox2);
    b_Liga = Nomeado(new ui::Switch(PnlPesos), "b_Liga");
    pesos->addWidget(b_Liga);
    CheckBox1 = Nomeado(new QCheckBox(S("&Múltiplas Etiquetas"), p), "CheckBox1");
    g->addWidget(CheckBox1, 4, 4);

    BitBtn3 = Nomeado(new QPushButton(S("Confirma"), p), "BitBtn3");
    BitBtn3->setToolTip(S("Confirma Impressão da Etiqueta"));
    g->addWidget(BitBtn3, 5, 0);
    // Serves as a lamp beside the button: when the line changes or the product is dropped, the
    // code turns it off.
    LedConfirma = Nomeado(new ui::Switch(p), "LedConfirma");
    g->addWidget(LedConfirma, 5, 1);
    pnlEtiquetaExpedida = Nomeado(new QFrame(p), "pnlEtiquetaExpedida");
    auto* exp = new QVBoxLayout(pnlEtiquetaExpedida);
    exp->setContentsMargins(0, 0, 0, 0);
    lblConfirmaPesagem = Rotulo(pnlEtiquetaExpedida, S("Pesagem"), "lblConfirmaPesagem");
    lblConfirmaPesagem->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long message grow downwards instead of widening grid columns 3 to 5, which
    // the weight figures also use.
    lblConfirmaPesagem->setWordWrap(true);
    exp->addWidget(lblConfirmaPesagem);
    g->addWidget(pnlEtiquetaExpedida, 5, 3, 1, 3);
    pnlEtiquetaExpedida->setVisible(false);
}

// Stays hidden until other code shows it; each choice of line calls Passos.ExibePainelLoteAbate
// for that. The two fields are plain line edits without a data source, so their text has to be
// written by code.
void TF_ImpressaoEtiquetas::MontaPainelLoteAbate(QWidget* pai)
{
    pnlLoteAbate = Painel(pai, "pnlLoteAbate");
    auto* g = new QGridLayout(pnlLoteAbate);
    g->addWidget(Rotulo(pnlLoteAbate, S("Lote Abate (F3)")), 0, 0);
    dbeNumeroLote = Nomeado(new QLineEdit(pnlLoteAbate), "dbeNumeroLote");
    g->addWidget(dbeNumeroLote, 0, 1);
    dbeQuantidadePecas = Nomeado(new QLineEdit(pnlLoteAbate), "dbeQuantidadePecas");
    g->addWidget(dbeQuantidadePecas, 0, 2);
    b_confirmaLote = Botao(pnlLoteAbate, "b_confirmaLote", S("Confirma (F5)"));
    g->addWidget(b_confirmaLote, 0, 3);
    pnlLoteAbate->setVisible(false);
}

// A single row with the pallet buttons, three quantities with their units and the pallet's
// description. The stretch at the end keeps them packed to the left, and the whole row starts
// hidden.
void TF_ImpressaoEtiquetas::MontaPainelPallet(QWidget* pai)
{
    PnlPallet = Painel(pai, "PnlPallet");
    auto* h = new QHBoxLayout(PnlPallet);
    b_pallet = Botao(PnlPallet, "b_pallet", S("<F4>Encerrar"));
    h->addWidget(b_pallet);
    b_reabrirpallet = Botao(PnlPallet, "b_reabrirpallet", S("<F6> Reabrir 9999999"), 140);
    h->addWidget(b_reabrirpallet);
    // Adds caption, value and unit in one go and stores the last two in the caller's fields. The
    // pointers are taken by reference for that: the call for "Saldo" fills lb_Saldo and
    // lb_UndSaldo, which passing by value would leave unset.
    auto quantidade
        = [&](const QString& titulo, QLabel*& valor, const char* nomeValor, QLabel*& unidade, const char* nomeUnidade) {
              h->addWidget(Rotulo(PnlPallet, titulo));
              valor = Nomeado(new QLabel(PnlPallet), nomeValor);
              valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
              // The minimum width limits how far the labels to the right shift when a value goes
              // from one digit to several.
              valor->setMinimumWidth(70);
              h->addWidget(valor);
              unidade = Nomeado(new QLabel(S("Cx"), PnlPallet), nomeUnidade);
              h->addWidget(unidade);
          };
    quantidade(S("Programado"), lb_Programado, "lb_Programado", lb_UndProgramado, "lb_UndProgramado");
    quantidade(S("Produzido"), lb_Produzido, "lb_Produzido", lb_UndProduzido, "lb_UndProduzido");
    quantidade(S("Saldo"), lb_Saldo, "lb_Saldo", lb_UndSaldo, "lb_UndSaldo");
    pnlDescricaoPallet = Painel(PnlPallet, "pnlDescricaoPallet");
    auto* descricao = new QHBoxLayout(pnlDescricaoPallet);
    descricao->addWidget(Rotulo(pnlDescricaoPallet, S("Pallet")));
    lb_Pallet = Nomeado(new QLabel(pnlDescricaoPallet), "lb_Pallet");
    descricao->addWidget(lb_Pallet);
    h->addWidget(pnlDescricaoPallet);
    h->addStretch();
    PnlPallet->setVisible(false);
}

// Two filter lists above the grid and the progress below it. The grid takes the spare height
// through its stretch of 1, and the minimum width of 260 keeps its columns from being squeezed by
// the left side.
void TF_ImpressaoEtiquetas::MontaPainelProdutosProcessos(QWidget* pai)
{
    pnlProdutosProcessos = Painel(pai, "pnlProdutosProcessos");
    pnlProdutosProcessos->setMinimumWidth(260);
    auto* v = new QVBoxLayout(pnlProdutosProcessos);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(Rotulo(pnlProdutosProcessos, S("Itens a Produzir")));
    cmbItens = Nomeado(new QComboBox(pnlProdutosProcessos), "cmbItens");
    cmbItens->addItems({S("Todos"), S("Minha Estação")});
    filtros->addWidget(cmbItens);
    v->addLayout(filtros);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(Rotulo(pnlProdutosProcessos, S("Classificar por")));
    cmbClassificar = Nomeado(new QComboBox(pnlProdutosProcessos), "cmbClassificar");
    cmbClassificar->addItems({S("Descrição"), S("Código Produto"), S("Mais Produzido")});
    ordem->addWidget(cmbClassificar);
    v->addLayout(ordem);
    ctrlProdutos = Nomeado(new ui::DataGrid(pnlProdutosProcessos), "ctrlProdutos");
    v->addWidget(ctrlProdutos, 1);
    cxDBProgressBarProducao = Nomeado(new QProgressBar(pnlProdutosProcessos), "cxDBProgressBarProducao");
    // The bar draws no figure of its own; txtPercentual below it is the place for the text.
    cxDBProgressBarProducao->setTextVisible(false);
    v->addWidget(cxDBProgressBarProducao);
    txtPercentual = Rotulo(pnlProdutosProcessos, QString(), "txtPercentual");
    v->addWidget(txtPercentual);
}

// Two grids, one above the other: the labels, and the slaughter lots in a frame of their own.
// While that frame is hidden it takes no space, so the first grid has the whole height.
void TF_ImpressaoEtiquetas::MontaPainelResumo(QWidget* pai)
{
    PnlResumo = Painel(pai, "PnlResumo");
    auto* v = new QVBoxLayout(PnlResumo);
    DBCtrlGrid1 = Nomeado(new ui::DataGrid(PnlResumo), "DBCtrlGrid1");
    // Fields and captions pair by position: NUMERO_CAIXA is second and shows as "Etiqueta". A
    // column added to one list needs its caption at the same place in the other.
    DBCtrlGrid1->Model()->setColumns({QStringLiteral("PESO"), QStringLiteral("NUMERO_CAIXA"),
                                      QStringLiteral("CODIGO_PRODUTO")},
                                     {S("Peso"), S("Etiqueta"), S("Produto")});
    v->addWidget(DBCtrlGrid1);
    pnlResumoLote = Nomeado(new QFrame(PnlResumo), "pnlResumoLote");
    auto* l = new QVBoxLayout(pnlResumoLote);
    l->setContentsMargins(0, 0, 0, 0);
    DBCtrlGrid2 = Nomeado(new ui::DataGrid(pnlResumoLote), "DBCtrlGrid2");
    DBCtrlGrid2->Model()->setColumns({QStringLiteral("SEQUENCIA"), QStringLiteral("QUANTIDADE_PECA")},
                                     {S("Lote Abate"), S("Quantidade")});
    l->addWidget(DBCtrlGrid2);
    v->addWidget(pnlResumoLote);
    pnlResumoLote->setVisible(false);
}

// Must run after the other panel builders: besides its own two panels it lays out the whole
// screen, and the fields it places are filled by them. A panel built later would stay outside the
// layout.
void TF_ImpressaoEtiquetas::MontaPainelRastreabilidade(QWidget* pai)
{
    gbRastreabilidadePc = Nomeado(new QGroupBox(S("Rastreabilidade Peças"), pai), "gbRastreabilidadePc");
    auto* figuras = new QGridLayout(gbRastreabilidadePc);
    int coluna = 0;
    // Caption in row 0, value in row 1 of the same column. The column moves on only after the
    // value is placed, so "Produzidas" gets column 0 and "Produzidas Grupo" column 3. The counter
    // is captured by reference, otherwise it could not advance between calls.
    auto figura = [&](const QString& legenda, const char* nome) {
        figuras->addWidget(Rotulo(gbRastreabilidadePc, legenda), 0, coluna);
        QLabel* valor = Rotulo(gbRastreabilidadePc, QString(), nome);
        figuras->addWidget(valor, 1, coluna++);
        return valor;
    };
    txtPcProduzidas = figura(S("Produzidas"), "txtPcProduzidas");
    txtPcRestante = figura(S("Restante"), "txtPcRestante");
    txtPcTotais = figura(S("Peças Totais"), "txtPcTotais");
    txtPcProduzidasGrupo = figura(S("Produzidas Grupo"), "txtPcProduzidasGrupo");
    gbRastreabilidadePc->setVisible(false);
    pnlDataAbate = Painel(pai, "pnlDataAbate");
    auto* h = new QHBoxLayout(pnlDataAbate);
    h->addWidget(Rotulo(pnlDataAbate, S("Data Abate(Rep.)")));
    cxDataAbateRep = Nomeado(new QDateTimeEdit(pnlDataAbate), "cxDataAbateRep");
    cxDataAbateRep->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    h->addWidget(cxDataAbateRep);
    pnlDataAbate->setVisible(false);

    // The screen's layout: line and product on the left, the products grid on the right, the
    // summary below.
    auto* raiz = new QVBoxLayout(pai);
    // The layout was installed on pai by its constructor, so pai must not have one yet: Qt refuses
    // a second layout on the same widget.
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(ToolBar2);
    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Panel3);
    // Searches the form's children at any depth, so pai must already be inside this form;
    // otherwise the search gives null and the product panel is not placed.
    esquerda->addWidget(findChild<QFrame*>(QStringLiteral("pnlProduto")));
    esquerda->addWidget(pnlLoteAbate);
    esquerda->addWidget(PnlPallet);
    esquerda->addWidget(gbRastreabilidadePc);
    esquerda->addWidget(pnlDataAbate);
    // Hidden panels take no room in a Qt layout, so the summary, the only one here with a stretch,
    // receives the height they leave.
    esquerda->addWidget(PnlResumo, 1);
    meio->addLayout(esquerda, 1);
    // Without a stretch, the products panel keeps about its own width and the left side takes the
    // rest.
    meio->addWidget(pnlProdutosProcessos);
    raiz->addLayout(meio, 1);
}

// Builds two chains, serial port to packet splitter, one for the scale and one for the reader,
// plus the network client and the timers. The form is parent of them all and deletes them with
// itself. No port is opened and no timer started here.
void TF_ImpressaoEtiquetas::MontaDispositivos()
{
    ComPortBalanca = new SerialPort(QStringLiteral("ComPortBalanca"), this);
    ComDataPacketBalanca = new PacketSplitter(this);
    ComDataPacketBalanca->setObjectName(QStringLiteral("ComDataPacketBalanca"));
    // Set for the scale only; the reader's splitter keeps its default.
    ComDataPacketBalanca->setIncludeStrings(true);
    // Only the starting port: on a change of company, DBLookupComboBox2CloseUp detaches it before
    // the scales are loaded again.
    ComDataPacketBalanca->setPort(ComPortBalanca);
    ssClientBalanca = new TcpClient(QStringLiteral("ssClientBalanca"), this);
    Timer1 = Nomeado(new QTimer(this), "Timer1");
    Timer1->setInterval(500);
    Timer2 = Nomeado(new QTimer(this), "Timer2");
    Timer2->setInterval(500);
    ComPortLeitor = new SerialPort(QStringLiteral("ComPortLeitor"), this);
    DataPacketLeitor = new PacketSplitter(this);
    DataPacketLeitor->setObjectName(QStringLiteral("DataPacketLeitor"));
    DataPacketLeitor->setPort(ComPortLeitor);
    TimerLeitorUSB = Nomeado(new QTimer(this), "TimerLeitorUSB");
    TimerLeitorUSB->setInterval(200);
    TimerEtiquetaLida = Nomeado(new QTimer(this), "TimerEtiquetaLida");
    // Milliseconds, so 4 seconds. A QTimer repeats unless made single-shot, which none of these
    // is, so whoever starts one must stop it when a single tick is wanted.
    TimerEtiquetaLida->setInterval(4000);
}

// Needs every button and list to exist, so it runs after the builders. Most clicks go to Passos;
// starting production and the two lists are handled by the form itself. Check boxes are not
// connected here.
void TF_ImpressaoEtiquetas::LigaBotoes()
{
    // Taking QAbstractButton lets tool buttons and push buttons share this helper, and the generic
    // parameter accepts each lambda's own type. The lambdas ignore the checked flag that clicked
    // carries, which Qt allows.
    auto liga = [this](QAbstractButton* b, auto acao) { guardedConnect(b, &QAbstractButton::clicked, this, acao); };
    liga(B_Producao, [this] { B_ProducaoClick(); });
    liga(btnProduto, [this] { Passos.btnProdutoClick(); });
    liga(B_UltimaEtiqueta, [this] { Passos.B_UltimaEtiquetaClick(); });
    liga(B_SegundaVia, [this] { Passos.B_SegundaViaClick(); });
    liga(B_Estorno, [this] { Passos.B_EstornoClick(); });
    liga(b_EstornaUltimaEtiqueta, [this] { Passos.b_EstornaUltimaEtiquetaClick(); });
    liga(B_Tara, [this] { Passos.B_TaraClick(); });
    liga(B_Lote, [this] { Passos.B_LoteClick(); });
    liga(B_Reprocessamento, [this] { Passos.B_ReprocessamentoClick(); });
    liga(b_parar, [this] { Passos.b_pararClick(); });
    liga(B_SaldoProducao, [this] { Passos.B_SaldoProducaoClick(); });
    liga(btnEtqPallet, [this] { Passos.btnEtqPalletClick(); });
    liga(btnCarregarGRF, [this] { Passos.btnCarregarGRFClick(); });
    liga(btnLerPreEtiqueta, [this] { Passos.btnLerPreEtiquetaClick(); });
    liga(SpeedButton1, [this] { Passos.SpeedButton1Click(); });
    liga(BitBtn3, [this] { Passos.BitBtn3Click(); });
    guardedConnect(DBLookupComboBox2, &ui::LookupComboBox::closeUp, this, [this] { DBLookupComboBox2CloseUp(); });
    guardedConnect(cmbProcessoDetalhe, &ui::LookupComboBox::closeUp, this, [this] { cmbProcessoDetalheCloseUp(); });
    // Qt widgets have no signal for gaining focus, hence a handler instead of a connection.
    // Entering comes before the list closes, so the product is already dropped when the close-up
    // handler runs.
    SetEnterHandler(DBLookupComboBox2, [this] { DBLookupComboBox2Enter(); });
    SetEnterHandler(cmbProcessoDetalhe, [this] { cmbProcessoDetalheEnter(); });
    // The panels of these three buttons start hidden, yet the clicks are connected once here, so
    // showing a panel later needs no further wiring.
    liga(b_confirmaLote, [this] { Passos.b_confirmaLoteClick(); });
    liga(b_pallet, [this] { Passos.b_palletClick(); });
    liga(b_reabrirpallet, [this] { Passos.b_reabrirpalletClick(); });
}
