/*
 * Reads box labels for the pallet dialogs from a serial port or a label edit, and shows the fields
 * of the box that was found. MontaLeitura builds the edit, the details group and the reader. It
 * has to run before IniciaLeitura and the reading callbacks, which use those pointers unchecked.
 * IniciaLeitura then stores the station's reader kind in TipoLeitor, which decides whether the
 * port is opened or the edit gets the focus. From there the callbacks only pass requests on to the
 * reader, the edit, the details or the message dialogs.
 */
#include "pallet/LeitorDialogoCaixa.h"

#include "devices/ConfiguraPortaSerial.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "devices/U_PortaImpressao.h"
#include "frame/C_Global_Form5.h"
#include "frame/FocoLeitura.h"
#include "frame/IniFile.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/MensagemDialogoPallet.h"
#include "pallet/MensagemDlg.h"
#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

TLeitorDialogoCaixa::TLeitorDialogoCaixa(QObject* parent)
    : QObject(parent)
{
    // Port and splitter both get this object as parent, so they live as long as it does and need
    // no destructor here.
    ComPort2 = new SerialPort(QStringLiteral("ComPort2"), this);
    // Without settings in the port file the reader is on COM1 at 9600 baud, 8N1.
    ComPort2->setPort(QStringLiteral("COM1"));
    ComDataPacket2 = new PacketSplitter(this);
    ComDataPacket2->setObjectName(QStringLiteral("ComDataPacket2"));
    ComDataPacket2->setPort(ComPort2);
}

bool TLeitorDialogoCaixa::Abre()
{
    // Closing first allows a repeated call while the port is open, and means the settings are
    // loaded into a closed port.
    Fecha();
    ComPort2->loadSettings(IniFile(ArquivoPortasEstacao()));
    if (!ComPort2->open())
        return false;
    // ComPort2AfterOpen: a reader's code ends in CR LF.
    ComDataPacket2->setStartString(QString());
    // The framing is set only after a successful open; Configura opens the port by its own road
    // and therefore sets it again.
    ComDataPacket2->setStopString(QStringLiteral("\r\n"));
    return true;
}

void TLeitorDialogoCaixa::Fecha()
{
    if (ComPort2->connected())
        ComPort2->close();
}

bool TLeitorDialogoCaixa::Conectado() const
{
    return ComPort2->connected();
}

void TLeitorDialogoCaixa::Silencia()
{
    SilenciaPortaLeitor(*ComPort2);
}

void TLeitorDialogoCaixa::Reinicia()
{
    ReiniciaPortaLeitor(*ComPort2);
}

void TLeitorDialogoCaixa::Configura(QWidget* owner, bool grava)
{
    Fecha();
    // The settings are stored only when the set-up dialog returns true and the caller asked for
    // it. With `grava` false they stay in the component until the next Abre, which loads the port
    // file over them.
    if (ConfiguraPortaSerial(*ComPort2, owner) && grava) {
        IniFile ini(ArquivoPortasEstacao());
        ComPort2->storeSettings(ini);
    }
    // A failed open is not returned to the caller; Conectado tells afterwards whether the port is
    // open.
    if (ComPort2->open()) {
        ComDataPacket2->setStartString(QString());
        ComDataPacket2->setStopString(QStringLiteral("\r\n"));
    }
    Reinicia();
}

void TocaSomOkDialogo()
{
    try {
        Sounds().playOk();
    } catch (...) {
        // The confirmation sound is a courtesy; a missing sound device must not stop the work.
    }
}

TDetalhesCaixa::TDetalhesCaixa(QWidget* parent, const std::vector<Campo>& campos)
    : QGroupBox(S("Detalhes"), parent)
{
    setObjectName(QStringLiteral("grpDetalhes"));
    auto* grade = new QGridLayout(this);
    int i = 0;
    for (const Campo& c : campos) {
        // Four fields share a band of two grid rows, legend above and text below. Field i = 5
        // gives linha = (5 / 4) * 2 = 2 and coluna = 1, so its legend is in row 2 and its text in
        // row 3.
        const int linha = (i / 4) * 2;
        const int coluna = i % 4;
        grade->addWidget(new QLabel(S(c.legenda), this), linha, coluna);
        auto* texto = new QLabel(this);
        texto->setObjectName(QStringLiteral("txt") + QLatin1String(c.campo));
        texto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        texto->setMinimumWidth(120);
        if (c.peso)
            texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(texto, linha + 1, coluna);
        // The key is upper case because Texto looks fields up that way. Both maps use the same
        // key, so a field should be listed once: a second entry would replace the first label in
        // the map, and Mostra would no longer fill that one.
        const QString campo = QString::fromLatin1(c.campo).toUpper();
        txtCampos.insert(campo, texto);
        pesos_.insert(campo, c.peso);
        ++i;
    }
}

void TDetalhesCaixa::Mostra(db::Query& caixa)
{
    // A query that is not open counts as having no box, and isEmpty is asked only of an open one.
    const bool temCaixa = caixa.active() && !caixa.isEmpty();
    if (temCaixa)
        caixa.first();
    const db::FormatSettings& f = db::moduleSession().formats;
    // The loop runs without a box too, so that the values of the previous box are wiped. A field
    // that the query lacks, or that is null, also ends as an empty text.
    for (auto i = txtCampos.cbegin(); i != txtCampos.cend(); ++i) {
        QString texto;
        if (temCaixa) {
            if (const db::Field* campo = caixa.findField(i.key()); campo && !campo->isNull())
                texto = pesos_.value(i.key()) ? ui::FormatNumberMask(campo->asFloat(), QStringLiteral("##,###,##0.000"),
                                                                     f.decimalSeparator, f.thousandSeparator)
                                              : ui::FormatValue(campo->value(), QString(), f);
        }
        i.value()->setText(texto);
    }
}

void TJanelaLeituraCaixa::MontaLeitura(QWidget* janela, QWidget* area, QBoxLayout* raiz, const QString& nomePesquisa,
                                       std::initializer_list<TDetalhesCaixa::Campo> maisCampos)
{
    // Kept as a guarded pointer, which turns null when the window is destroyed; the message calls
    // use it as their owner.
    janela_ = janela;
    auto* etiqueta = new QHBoxLayout;
    etiqueta->addWidget(new QLabel(S("Etiqueta"), area));
    Edit1 = new QLineEdit(area);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    etiqueta->addWidget(Edit1, 1);
    BotaoPesquisa = CreateSpeedButton(area, nomePesquisa, S("<F9>"), QString(), 50, 24);
    etiqueta->addWidget(BotaoPesquisa);
    raiz->addLayout(etiqueta);

    // The order here fixes the places in the grid. These eight fields fill grid rows 0 to 3, so
    // the first of `maisCampos` has index 8 and starts at row 4, column 0.
    std::vector<TDetalhesCaixa::Campo> campos{{"Produto", "DESCRICAO"},
                                              {"Lote", "NUMERO_LOTE"},
                                              {"Data de Produção", "DATA_PRODUCAO"},
                                              {"Quantidade", "QUANTIDADE"},
                                              {"Número de Série", "NUMERO_CAIXA"},
                                              {"Peso Bruto", "PESO_BRUTO", true},
                                              {"Tara", "TARA_TOTAL", true},
                                              {"Peso Líquido", "PESO_LIQUIDO", true}};
    campos.insert(campos.end(), maisCampos.begin(), maisCampos.end());
    grpDetalhes = new TDetalhesCaixa(area, campos);
    raiz->addWidget(grpDetalhes, 1);
    Leitor = new TLeitorDialogoCaixa(janela);
    // A keyboard reader types the box labels into the label edit.
    SetCampoLeitura(janela, [e = QPointer<QLineEdit>(Edit1)]() -> QWidget* { return e; });
}

bool TJanelaLeituraCaixa::IniciaLeitura(double empresa)
{
    TParametrizacaoPeriferico parametro;
    CarregarParametrizacaoPerifericoPadrao(int(empresa), NomeEstacao(), parametro);
    // Has to be set before the LeitorSerial call below, which compares this text.
    TipoLeitor = parametro.TipoLeitor;
    // Stays true for a station without a serial reader, so false means only that the port could
    // not be opened.
    bool aberto = true;
    if (LeitorSerial())
        aberto = Leitor->Abre();
    else
        Edit1->setFocus();
    Edit1->selectAll();
    return aberto;
}

int TJanelaLeituraCaixa::MostraMensagem(const TMensagemCaixa& mensagem)
{
    return MostraMensagemDialogoPallet(janela_, mensagem);
}

void TJanelaLeituraCaixa::MensagemInformacao(const QString& texto)
{
    MessageDlg(janela_, texto, MsgIcon::Information);
}

bool TJanelaLeituraCaixa::LeitorSerial() const
{
    // TipoLeitor is empty until IniciaLeitura has run, and until then the station counts as one
    // without a serial reader.
    return TipoLeitor == QLatin1String("S");
}

void TJanelaLeituraCaixa::SilenciaLeitor()
{
    Leitor->Silencia();
}

void TJanelaLeituraCaixa::ReiniciaLeitor()
{
    Leitor->Reinicia();
}

void TJanelaLeituraCaixa::TocaSomOk()
{
    TocaSomOkDialogo();
}

void TJanelaLeituraCaixa::MostraNumeroCaixa(const QString& numero)
{
    Edit1->setText(numero);
}

void TJanelaLeituraCaixa::SelecionaTexto()
{
    Edit1->selectAll();
}

void TJanelaLeituraCaixa::CaixaAberta(db::Query& caixa)
{
    // Called for an empty result as well, which is how the details of the last box disappear.
    grpDetalhes->Mostra(caixa);
}
