// A line or a process chosen on the production-exit screen.

#include "labelprint/U_ImpressaoEtiquetas.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/Controles.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/RegrasImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Keeps replicar, a number, in step with the tick. AplicaPesagemAutomatica calls it by hand as
// well, so replicar is refreshed on a line change without a click.
void TF_ImpressaoEtiquetas::CheckBox1Click()
{
    replicar = CheckBox1->isChecked() ? 1 : 0;
}

void TF_ImpressaoEtiquetas::AplicaPesagemAutomatica()
{
    // With this protocol flag at 1 the tick and replicar stay as they were.
    if (parametroPeriferico.protocoloBalancaPrix == 1)
        return;
    const QString tipo = Login().v_origem;
    bool automatica = false;
    if (tipo == QLatin1String("D") || tipo == QLatin1String("E"))
        automatica = CampoNumero(Q_Parametros, "IMPRESSAO_AUTOMATICA_PRODUCAO") == 1;
    else if (tipo == QLatin1String("M") || tipo == QLatin1String("I"))
        automatica = CampoNumero(Q_Parametros, "IMPRESSAO_AUTOMATICA_MIUDOS") == 1;
    else if (tipo == QLatin1String("T"))
        automatica = CampoNumero(Q_Parametros, "IMPRESSAO_AUTOMATICA_TENDAL") == 1;
    // For type "M" with IMPRESSAO_AUTOMATICA_MIUDOS at 0 the box is unticked, even when
    // IMPRESSAO_AUTOMATICA_PRODUCAO is 1.
    CheckBox2->setChecked(automatica);
    CheckBox1Click();
}

// Empties the entry for the line just chosen. Q_Linha must already stand on that line, because its
// INFORMAR_QTDE_PECAS decides the piece count below.
void TF_ImpressaoEtiquetas::ReiniciaEntrada()
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    idioma = 0;
    replicar = 0;
    // The last line's lot goes whole: number, description and caption.
    Label22->clear();
    Label16->clear();
    Label17->clear();
    // The product field emptied takes the pre-label that bound it along.
    Passos.LargaPreEtiqueta();
    Edit2->clear();
    B_SaldoProducao->setEnabled(false);
    TavrelDateTimeEdit1->setDateTime(DataHoraServidor());
    Label5->clear();
    Label14->setText(GetUsuarioBanco());
    ModoProducaoSemEntrada();
    // A line with the flag at 0 starts from 1 piece; otherwise the spin box keeps its value.
    if (login.Q_Linha.fieldByName(QStringLiteral("INFORMAR_QTDE_PECAS")).asFloat() == 0)
        TavrelSpinEdit1->setValue(1);
    pesagemAtiva = false;
}

// Switches the standard-weight mode off first, while Q_DetalhesProduto is still untouched, and
// only then closes the query and zeroes the weights.
void TF_ImpressaoEtiquetas::EsqueceProduto()
{
    // Standard weight off.
    if (CheckBox5->isChecked()) {
        b_Liga->SetStateOn(false);
        LedConfirma->SetStateOn(false);
        BitBtn3->setEnabled(false);
        ndtPesoPadrao->clear();
        // Clearing the field in code is not the operator leaving it, so the exit step is called by
        // hand.
        Passos.ndtPesoPadraoExit();
        CheckBox5->setChecked(false);
        // Unticked here as by the operator: the standard-weight mode is switched off.
        Passos.CheckBox5Click();
    }
    // Nothing of the last product outlives it: the rules that run until the next product is
    // named (the lot's and the scale's standard-weight set-up, F1) find no product, its weights
    // are gone and nothing waits for confirmation.
    Q_DetalhesProduto.close();
    // Repeated outside the block above for the case where CheckBox5 was not ticked.
    ndtPesoPadrao->clear();
    Peso_Gravar = 0;
    MostraPesoExibido(lblPesoBruto, 0);
    MostraPesoExibido(lblTara, 0);
    MostraPesoExibido(lblPesoLiq, 0);
    LedConfirma->SetStateOn(false);
}

// Merely entering the list drops the product, so it must be named again even if the same line is
// picked.
void TF_ImpressaoEtiquetas::DBLookupComboBox2Enter()
{
    Passos.LargaPreEtiqueta();
    Edit2->clear();
}

void TF_ImpressaoEtiquetas::cmbProcessoDetalheEnter()
{
    Passos.LargaPreEtiqueta();
    Edit2->clear();
}

// Step order matters: the parameters are opened before the weighing rule and the movement type
// read them, and the line's text is compared with LinhaProducaoAnterior before that is
// overwritten. Picking the same line again still resets the entry; only the orders and the scales
// are spared.
void TF_ImpressaoEtiquetas::DBLookupComboBox2CloseUp()
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    db::Query& linha = login.Q_Linha;
    const double idLinha = linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    const double empresa = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    auto* ordem = Comportamento<TOrdemProducaoTela>();

    // 1.
    if (pnlParar->isVisible())
        Passos.AtualizaLinhaParadas(idLinha);
    // 2.
    AbreParametros(empresa);
    // 3. A new line forgets the orders of the last search.
    if (DBLookupComboBox2->Text() != LinhaProducaoAnterior && ordem)
        ordem->Ordem.LimpaOrdens();
    // 4.
    LinhaProducaoAnterior = DBLookupComboBox2->Text();
    // Kept on the login form and read by steps 5, 7 and 9, so it must be set before them.
    login.v_origem = linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
    // 5.
    AplicaPesagemAutomatica();
    // 6.
    ReiniciaEntrada();
    // 7.
    if (replicar == 0 && login.v_origem != QLatin1String("D") && login.v_origem != QLatin1String("E")) {
        // A line of type "T" with replicar 0 locks the confirmation here; "D" and "E" skip this
        // step.
        BitBtn3->setEnabled(false);
        LedConfirma->SetStateOn(false);
    }
    // 8.
    EsqueceProduto();
    // 9. Origin by line type.
    if (const auto origem = OrigemDaLinha(login.v_origem)) {
        // A type for which OrigemDaLinha gives nothing leaves the origin, its caption and these
        // buttons unchanged.
        Origem = origem->Origem;
        Label15->setText(origem->Label15);
        B_SegundaVia->setEnabled(true);
        B_UltimaEtiqueta->setEnabled(true);
        AplicaDireitoEstorno();
        if (login.v_origem == QLatin1String("E"))
            B_Producao->setText(QStringLiteral("F1-Embutidos"));
    }
    // 10.
    tipo_movimento = TipoMovimentoProducao(Q_Parametros.fieldByName(QStringLiteral("PRODUCAO")).asString(), empresa,
                                           db::moduleSession().formats);
    pesagemAtiva = false;
    // 11. The scales of the line's company.
    if (CampoNumero(qryBalanca, "CODIGO_EMPRESA") != empresa) {
        // The splitter lets go of its port before the serial ports are closed and other scales
        // loaded. When the company is the same, the open ports are kept.
        ComDataPacketBalanca->setPort(nullptr);
        for (const QPointer<QObject>& porta : FListaDeBalanca) {
            // A port already destroyed reads as null through QPointer, and an entry that is not a
            // SerialPort fails the cast; both are passed over.
            if (auto* serial = qobject_cast<SerialPort*>(porta.data()); serial && serial->connected())
                serial->close();
        }
        FecharDispositivo(ComPortLeitor);
        CarregaBalancas(empresa);
    } else {
        B_Producao->setEnabled(true);
    }
    // 12.
    PesoPadraoPorDireito();
    VerificaCodigoFabrica(empresa);
    // 13. Any reversal right enables both buttons here; F1 applies the finer rule.
    QString direito;
    // With the query closed or without rows, direito stays empty and both buttons end up disabled.
    if (login.Q_DireitosUsuarioEstorno.active() && !login.Q_DireitosUsuarioEstorno.isEmpty())
        direito = login.Q_DireitosUsuarioEstorno.fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString();
    B_Estorno->setEnabled(!direito.isEmpty());
    b_EstornaUltimaEtiqueta->setEnabled(!direito.isEmpty());
    // 14.
    Passos.ExibePainelLoteAbate();
    edtEtiqueta->setEnabled(false);
    CorCampo(edtEtiqueta, true);
    if (pnlProcesso->isVisible())
        Passos.AtualizaGridProdutosProcessos();
    btnCarregarGRF->setVisible(false);
    Passos.AtualizaBotaoPreEtiqueta();
}

// The shorter road for a process: parameters, origin, movement type and scales stay as the line's
// choice left them, while orders, entry and product are dropped without comparing with the last
// choice.
void TF_ImpressaoEtiquetas::cmbProcessoDetalheCloseUp()
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    // 1.
    if (auto* ordem = Comportamento<TOrdemProducaoTela>())
        ordem->Ordem.LimpaOrdens();
    // 2.
    LinhaProducaoAnterior = DBLookupComboBox2->Text();
    login.v_origem = login.Q_Linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
    // 3.
    AplicaPesagemAutomatica();
    // 4.
    ReiniciaEntrada();
    B_Producao->setEnabled(true);
    EsqueceProduto();
    edtEtiqueta->setEnabled(false);
    CorCampo(edtEtiqueta, true);
    // 5.
    if (pnlProcesso->isVisible())
        Passos.AtualizaGridProdutosProcessos();
}
