#include "pallet/U_ConsultaEtiqueta.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/U_PortaImpressao.h"
#include "frame/EventGuard.h"
#include "frame/FocoLeitura.h"
#include "frame/IniFile.h"
#include "frame/KeyDispatcher.h"
#include "frame/LibraryBoundary.h"
#include "frame/Services.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "pallet/U_ConsultaEtiquetaDetalhe.h"
#include "pallet/U_ConsultaEtiquetaEnderecamento.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

QPointer<TF_ConsultaEtiqueta> F_ConsultaEtiqueta;

namespace {

const QString kFormatoPeso = QStringLiteral("##,###,##0.000");

// The data texts of the box, in the order the screen shows them.
struct CampoTela {
    const char* campo;
    const char* legenda;
};
const CampoTela kCampos[] = {
    {"DESCRICAO", "Produto"},
    {"NUMERO_LOTE", "Lote"},
    {"QUANTIDADE", "Quantidade"},
    {"PESO_BRUTO", "Peso Bruto"},
    {"TARA_TOTAL", "Tara"},
    {"PESO_LIQUIDO", "Peso Líquido"},
    {"CAMARA", "Câmara"},
    {"DATA_PRODUCAO", "Data Produção"},
    {"DATA_VALIDADE", "Data Validade"},
    {"ID_PALLET", "Pallet"},
    {"SITUACAO_PALLET", "Situação Pallet"},
    {"ID_TABELA_PCP", "Ordem Produção"},
    {"CODIGO_SIF", "SIF"},
    {"ALMOXARIFADO", "Almoxarifado"},
    {"DATA_ETIQUETA", "Emissão"},
    {"SIGLA", "Habilitação"},
};

bool CampoPeso(const QString& campo)
{
    return campo == QLatin1String("PESO_BRUTO") || campo == QLatin1String("TARA_TOTAL")
        || campo == QLatin1String("PESO_LIQUIDO");
}

// What a data text shows for the field of the current row.
QString TextoCampo(db::Query& query, const QString& campo)
{
    const db::Field* f = query.findField(campo);
    if (!f || f->isNull())
        return QString();
    const db::FormatSettings& formatos = db::moduleSession().formats;
    if (CampoPeso(campo))
        return ui::FormatNumberMask(f->asFloat(), kFormatoPeso, formatos.decimalSeparator, formatos.thousandSeparator);
    if (f->dataType() == db::FieldType::Date)
        return formatos.formatDateTime(f->asDateTime());
    return f->asString();
}

void PintaFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

// The old colours: the edit's "menu" grey when disabled, white ("window") when typing.
const QColor kCorMenu(240, 240, 240);
const QColor kCorJanela(Qt::white);

QLabel* Rotulo(QWidget* parent, const QString& nome, const QString& texto = QString())
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(nome);
    return l;
}

// One panel of the history grid: operation, date, weight and sequence on its top strip, the
// six text lines below. Each label is named after its field.
QWidget* PainelOperacao(db::Query& q, QWidget* parent)
{
    auto* painel = new QFrame(parent);
    painel->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);

    auto* faixa = new QHBoxLayout;
    faixa->setSpacing(16);
    QLabel* operacao = Rotulo(painel, QStringLiteral("OPERACAO"), q.fieldByName(QStringLiteral("OPERACAO")).asString());
    QFont negrito = operacao->font();
    negrito.setBold(true);
    operacao->setFont(negrito);
    faixa->addWidget(operacao, 1);
    for (const char* campo : {"DATA_OPERACAO", "PESO_OPERACAO", "SEQUENCIA_OPERACAO"}) {
        const QString nome = QLatin1String(campo);
        faixa->addWidget(Rotulo(painel, nome, q.fieldByName(nome).asString()));
    }
    layout->addLayout(faixa);
    for (int i = 1; i <= 6; ++i) {
        const QString nome = QStringLiteral("LINHA_%1").arg(i);
        layout->addWidget(Rotulo(painel, nome, q.fieldByName(nome).asString()));
    }
    return painel;
}

} // namespace

void TLabelLink::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    emit mouseEntered();
}

void TLabelLink::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    emit mouseLeft();
}

void TLabelLink::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

TF_ConsultaEtiqueta* CriarF_ConsultaEtiqueta(QWidget* owner)
{
    F_ConsultaEtiqueta = ApplicationLibrary().CreateForm<TF_ConsultaEtiqueta>(owner);
    return F_ConsultaEtiqueta;
}

void AbreConsultaEtiqueta(QWidget* owner)
{
    std::unique_ptr<TF_ConsultaEtiqueta> tela(new TF_ConsultaEtiqueta(owner));
    tela->ShowModal();
}

TF_ConsultaEtiqueta::TF_ConsultaEtiqueta(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_ConsultaEtiqueta"));
    setWindowTitle(QStringLiteral("Consulta Etiqueta"));
    MontaTela();

    ComPort2 = new SerialPort(QStringLiteral("ComPort2"), this);
    ComPort2->setPort(QStringLiteral("COM1"));
    ComDataPacket2 = new PacketSplitter(this);
    ComDataPacket2->setObjectName(QStringLiteral("ComDataPacket2"));
    ComDataPacket2->setPort(ComPort2);
    ComDataPacket2->setStopString(QStringLiteral("\r\n"));
    guardedConnect(ComDataPacket2, &PacketSplitter::packet, this,
                   [this](const QString& s) { ComDataPacket2Packet(s); });

    // FormCreate: the shared message strip belongs to the first screen that needs it.
    CriaImpressaoEtiquetasMensagem(this);
}

TF_ConsultaEtiqueta::~TF_ConsultaEtiqueta()
{
    FechaLeitor();
    LiberaImpressaoEtiquetasMensagem(this);
}

void TF_ConsultaEtiqueta::MontaTela()
{
    resize(980, 620);
    B_Sair->setText(QStringLiteral("<F10> &Sair"));
    btnLocalizar = AddToolButton(QStringLiteral("btnLocalizar"), QStringLiteral("<F9> &Localizar"),
                                 QStringLiteral("Localiza Etiqueta"));
    B_DetalhesEtiqueta = AddToolButton(QStringLiteral("B_DetalhesEtiqueta"), QStringLiteral("Detalhes"),
                                       QStringLiteral("Detalhes Etiqueta"));
    B_DetalhesEtiqueta->setEnabled(false);

    grpLeitura = new QGroupBox(QStringLiteral("Leitura"), ClientArea());
    grpLeitura->setObjectName(QStringLiteral("grpLeitura"));
    cbCodBarManual = new QCheckBox(QStringLiteral("Informar Manualmente"), grpLeitura);
    cbCodBarManual->setObjectName(QStringLiteral("cbCodBarManual"));
    edtCodBar = new QLineEdit(grpLeitura);
    edtCodBar->setObjectName(QStringLiteral("edtCodBar"));
    edtCodBar->setEnabled(false);
    edtCodBar->setAutoFillBackground(true);
    PintaFundo(edtCodBar, kCorMenu);
    QFont grande = edtCodBar->font();
    grande.setPointSize(14);
    edtCodBar->setFont(grande);
    auto* leitura = new QHBoxLayout(grpLeitura);
    leitura->addWidget(cbCodBarManual);
    leitura->addWidget(edtCodBar, 1);

    grpDetalhes = new QGroupBox(QStringLiteral("Detalhes Etiqueta"), ClientArea());
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto* detalhes = new QGridLayout(grpDetalhes);
    int linha = 0;
    for (const CampoTela& c : kCampos) {
        const QString campo = QLatin1String(c.campo);
        detalhes->addWidget(new QLabel(QString::fromUtf8(c.legenda), grpDetalhes), linha, 0);
        QLabel* texto = Rotulo(grpDetalhes, QStringLiteral("txt") + campo);
        texto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detalhes->addWidget(texto, linha, 1);
        txtCampos.insert(campo, texto);
        ++linha;
    }
    detalhes->addWidget(new QLabel(QStringLiteral("Endereço"), grpDetalhes), linha, 0);
    lblEndereco = new TLabelLink(grpDetalhes);
    lblEndereco->setObjectName(QStringLiteral("lblEndereco"));
    QFont sublinhado = lblEndereco->font();
    sublinhado.setUnderline(true);
    lblEndereco->setFont(sublinhado);
    lblEndereco->setStyleSheet(QStringLiteral("color: blue"));
    detalhes->addWidget(lblEndereco, linha++, 1);

    pnlStatus = new QFrame(grpDetalhes);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlStatus->setAutoFillBackground(true);
    auto* status = new QHBoxLayout(pnlStatus);
    status->addWidget(new QLabel(QStringLiteral("Status"), pnlStatus));
    txtStatus = Rotulo(pnlStatus, QStringLiteral("txtStatus"));
    QFont statusFonte = txtStatus->font();
    statusFonte.setBold(true);
    statusFonte.setPointSize(12);
    txtStatus->setFont(statusFonte);
    status->addWidget(txtStatus, 1);
    detalhes->addWidget(pnlStatus, linha, 0, 1, 2);
    detalhes->setColumnStretch(1, 1);

    grpHistorico = new QGroupBox(QStringLiteral("Histórico"), ClientArea());
    grpHistorico->setObjectName(QStringLiteral("grpHistorico"));
    ctrlgrdOperacao = new QListWidget(grpHistorico);
    ctrlgrdOperacao->setObjectName(QStringLiteral("ctrlgrdOperacao"));
    ctrlgrdOperacao->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* historico = new QVBoxLayout(grpHistorico);
    historico->addWidget(ctrlgrdOperacao);

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(grpDetalhes, 1);
    corpo->addWidget(grpHistorico, 1);
    auto* tela = new QVBoxLayout(ClientArea());
    tela->addWidget(grpLeitura);
    tela->addLayout(corpo, 1);

    guardedConnect(btnLocalizar, &QToolButton::clicked, this, [this] { btnLocalizarClick(); });
    guardedConnect(B_DetalhesEtiqueta, &QToolButton::clicked, this, [this] { B_DetalhesEtiquetaClick(); });
    guardedConnect(cbCodBarManual, &QCheckBox::toggled, this, [this] { cbCodBarManualClick(); });
    guardedConnect(lblEndereco, &TLabelLink::clicked, this, [this] { lblEnderecoClick(); });
    guardedConnect(lblEndereco, &TLabelLink::mouseEntered, this, [this] {
        if (lblEndereco->text().isEmpty())
            return;
        lblEndereco->setCursor(Qt::PointingHandCursor);
        QFont f = lblEndereco->font();
        f.setBold(true);
        f.setUnderline(true);
        lblEndereco->setFont(f);
    });
    guardedConnect(lblEndereco, &TLabelLink::mouseLeft, this, [this] {
        if (lblEndereco->text().isEmpty())
            return;
        lblEndereco->unsetCursor();
        QFont f = lblEndereco->font();
        f.setBold(false);
        f.setUnderline(true);
        lblEndereco->setFont(f);
    });
    guardedConnect(ctrlgrdOperacao, &QListWidget::currentRowChanged, this,
                   [this](int row) { ctrlgrdOperacaoRowChanged(row); });

    // A keyboard reader types its codes into the code field, while it takes typing at all.
    SetCampoLeitura(this, [this]() -> QWidget* { return edtCodBar; });
    // A typed code is looked up when the edit is left after typing, and on Enter. Leaving it
    // again without typing does not look up the box number that the look-up wrote there.
    SetExitHandler(edtCodBar, [this] {
        if (edtCodBar->isModified())
            edtCodBarExit();
    });
    SetKeyDownHandler(edtCodBar, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            edtCodBarExit();
    });
}

bool TF_ConsultaEtiqueta::LeitorSerial() const
{
    return parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void TF_ConsultaEtiqueta::FormShow()
{
    TF_Single_Form5::FormShow();
    CarregarParametrizacaoPerifericoPadrao(GetEmpresaAtual().toInt(), NomeEstacao(), parametroPeriferico);
    if (!LeitorSerial()) {
        // No serial reader at this station: the operator types.
        cbCodBarManual->setChecked(true);
        cbCodBarManual->setEnabled(false);
    } else {
        IniciaLeitor();
    }
    edtCodBar->selectAll();
    pnlStatus->setVisible(false);
    B_DetalhesEtiqueta->setEnabled(false);
    lblEndereco->clear();
}

void TF_ConsultaEtiqueta::IniciaLeitor()
{
    FechaLeitor();
    // The reader's serial settings are the station's, kept in its port file under the
    // component's name.
    ComPort2->loadSettings(IniFile(ArquivoPortasEstacao()));
    if (!ComPort2->open()) {
        MostraMensagem(QStringLiteral("Não foi possível iniciar o leitor na porta: ") + ComPort2->port());
        return;
    }
    // ComPort2AfterOpen: a reader's packet ends in CR LF.
    ComDataPacket2->setStopString(QStringLiteral("\r\n"));
}

void TF_ConsultaEtiqueta::FechaLeitor()
{
    if (ComPort2 && ComPort2->connected())
        ComPort2->close();
}

// The Enter that ends a code in the code field is spent on its look-up: passed on, the form would
// move the focus to the history, and a keyboard reader's next scan would be typed there and lost.
void TF_ConsultaEtiqueta::FormKeyPress(QChar& key)
{
    if (key == QLatin1Char('\r') && ActiveControl() == edtCodBar) {
        key = QChar();
        return;
    }
    TF_Single_Form5::FormKeyPress(key);
}

void TF_ConsultaEtiqueta::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_F10) {
        key = 0;
        ClickButton(B_Sair);
    } else if (key == Qt::Key_F9) {
        key = 0;
        ClickButton(btnLocalizar);
    }
}

void TF_ConsultaEtiqueta::FormClose(TCloseAction& action)
{
    // A screen left on its own (modeless) goes when it is closed; a modal run is released by
    // whoever showed it.
    action = TCloseAction::caFree;
}

void TF_ConsultaEtiqueta::B_SairClick()
{
    FechaLeitor();
    TF_Single_Form5::B_SairClick();
}

void TF_ConsultaEtiqueta::MostraMensagem(const QString& texto)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(this);
    f->Prepara(texto, false, false);
    f->ShowModal();
}

void TF_ConsultaEtiqueta::ComDataPacket2Packet(const QString& Str)
{
    DadosEntrada = Str.trimmed();
    if (!Consultas.ExisteLayout(int(DadosEntrada.length()))) {
        Messages().messageBox(this, QStringLiteral("Códio de Barras não parametrizado!"), QStringLiteral("Informação"),
                              MsgIcon::Information, MsgOk);
        return;
    }
    const bool serial = LeitorSerial();
    if (serial) {
        // Whatever the reader sends while this code is handled is dropped.
        ComPort2->setDiscardNull(true);
        ComPort2->setMuted(true);
    }
    const auto restaura = qScopeGuard([this, serial] {
        if (serial) {
            ComPort2->clearBuffers();
            ComPort2->setDiscardNull(false);
            ComPort2->setMuted(false);
        }
        DadosEntrada.clear();
    });
    LocalizaCaixa();
}

void TF_ConsultaEtiqueta::edtCodBarExit()
{
    const QString texto = edtCodBar->text().trimmed();
    if (texto.isEmpty())
        return;
    DadosEntrada = texto;
    LocalizaCaixa();
}

void TF_ConsultaEtiqueta::LocalizaCaixa()
{
    if (DadosEntrada.isEmpty()) {
        edtCodBar->selectAll();
        return;
    }
    const TConsultasEtiqueta::TBusca busca = Consultas.LocalizaCaixa(DadosEntrada, GetEmpresaAtual().toDouble());
    if (busca.resultado == TConsultasEtiqueta::TResultadoBusca::CodigoInvalido) {
        MostraMensagem(QStringLiteral("Código de barra inválido !"));
        return;
    }
    numero_caixa = busca.numero_caixa;
    edtCodBar->setText(numero_caixa);
    Q_LoteEntradaAfterOpen();
    if (busca.resultado == TConsultasEtiqueta::TResultadoBusca::NaoLocalizada) {
        edtCodBar->clear();
        if (!F_ImpressaoEtiquetasMensagem || !F_ImpressaoEtiquetasMensagem->isVisible())
            MostraMensagem(QStringLiteral("Caixa não localizada !"));
        return;
    }
    Sounds().playOk();
    edtCodBar->selectAll();
}

void TF_ConsultaEtiqueta::cbCodBarManualClick()
{
    if (cbCodBarManual->isChecked()) {
        edtCodBar->setEnabled(true);
        PintaFundo(edtCodBar, kCorJanela);
        edtCodBar->setFocus(Qt::OtherFocusReason);
    } else {
        PintaFundo(edtCodBar, kCorMenu);
        edtCodBar->setEnabled(false);
    }
}

void TF_ConsultaEtiqueta::btnLocalizarClick()
{
    Consultas.AbreLoteEntrada(edtCodBar->text().trimmed());
    Q_LoteEntradaAfterOpen();
}

void TF_ConsultaEtiqueta::Q_LoteEntradaAfterOpen()
{
    const bool temCaixa = !Q_LoteEntrada.isEmpty();
    B_DetalhesEtiqueta->setEnabled(temCaixa);
    MostraCaixa();
    if (temCaixa) {
        Consultas.AbreOperacoes();
        Q_OperacoesAfterOpen();
        AplicaCorStatus(Consultas.CorStatus());
    } else {
        // No box: no history of another box stays beside the empty details.
        Q_Operacoes.close();
        MostraHistorico();
        pnlStatus->setVisible(false);
    }
    lblEndereco->setText(temCaixa ? Q_LoteEntrada.fieldByName(QStringLiteral("ENDERECO")).asString() : QString());
}

void TF_ConsultaEtiqueta::Q_OperacoesAfterOpen()
{
    MostraHistorico();
    pnlStatus->setVisible(true);
}

void TF_ConsultaEtiqueta::MostraCaixa()
{
    const bool temCaixa = Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty();
    if (temCaixa)
        Q_LoteEntrada.first();
    for (auto it = txtCampos.cbegin(); it != txtCampos.cend(); ++it)
        it.value()->setText(temCaixa ? TextoCampo(Q_LoteEntrada, it.key()) : QString());
}

void TF_ConsultaEtiqueta::MostraHistorico()
{
    const QSignalBlocker bloqueio(ctrlgrdOperacao);
    ctrlgrdOperacao->clear();
    txtStatus->clear();
    if (!Q_Operacoes.active())
        return;
    for (int row = 0; row < Q_Operacoes.recordCount(); ++row) {
        Q_Operacoes.moveTo(row);
        QWidget* painel = PainelOperacao(Q_Operacoes, ctrlgrdOperacao);
        auto* item = new QListWidgetItem(ctrlgrdOperacao);
        item->setSizeHint(painel->sizeHint());
        ctrlgrdOperacao->setItemWidget(item, painel);
    }
    if (Q_Operacoes.recordCount() > 0) {
        ctrlgrdOperacao->setCurrentRow(0);
        ctrlgrdOperacaoRowChanged(0);
    }
}

void TF_ConsultaEtiqueta::ctrlgrdOperacaoRowChanged(int row)
{
    // The status text follows the operation in view; its colour stays the newest one's.
    if (row < 0 || !Q_Operacoes.active() || !Q_Operacoes.moveTo(row))
        return;
    txtStatus->setText(Q_Operacoes.fieldByName(QStringLiteral("STATUS")).asString());
}

void TF_ConsultaEtiqueta::AplicaCorStatus(int cor)
{
    QColor c(128, 128, 128);
    if (cor == 0)
        c = QColor(0, 128, 0);
    else if (cor == 1)
        c = QColor(255, 0, 0);
    PintaFundo(pnlStatus, c);
}

QColor TF_ConsultaEtiqueta::CorStatus() const
{
    return pnlStatus->palette().color(QPalette::Window);
}

void TF_ConsultaEtiqueta::B_DetalhesEtiquetaClick()
{
    if (!B_DetalhesEtiqueta->isEnabled())
        return;
    std::unique_ptr<TF_ConsultaEtiquetaDetalhe> detalhe(new TF_ConsultaEtiquetaDetalhe(this));
    Q_LoteEntrada.first();
    detalhe->exibirDetalhes(Q_LoteEntrada.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime(),
                            Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat());
}

void TF_ConsultaEtiqueta::lblEnderecoClick()
{
    if (lblEndereco->text().isEmpty())
        return;
    std::unique_ptr<TF_ConsultaEtiquetaEnderecamento> enderecamento(new TF_ConsultaEtiquetaEnderecamento(this));
    Q_LoteEntrada.first();
    if (enderecamento->AbreEnderecamento(Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat()))
        enderecamento->ShowModal();
    else
        MostraMensagem(QStringLiteral("Etiqueta sem Histórico de Endereçamento!"));
}
