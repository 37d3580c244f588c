/*
 * Drives the production-exit screen through its life: building it, preparing it for the login's
 * line, starting production, reacting to keys and giving back what it took. The constructor builds
 * panels, devices and helper dialogs; FormShow then resets the working state and loads parameters,
 * scales and orders; B_ProducaoClick opens the entry fields and connects the scale. The weighing
 * and label steps themselves are delegated to `Passos`, and the queries mostly to `Consultas`.
 * Decisions about keys and enabled controls are taken by free functions that receive a snapshot of
 * the screen, while the methods here collect that snapshot and apply the answer. From FormShow on,
 * the login form must exist, because Login() throws without it.
 */
#include "labelprint/U_ImpressaoEtiquetas.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "devices/U_RotinaBalanca.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/IdentificacaoProdutoTela.h"
#include "labelprint/RegrasImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

QString LinhaProducaoAnterior;
// A QPointer becomes null by itself when the screen is deleted, so a stale address is never left
// here.
QPointer<TF_ImpressaoEtiquetas> F_ImpressaoEtiquetas;

namespace {

void Colore(QWidget* w, TCorControle cor)
{
    // Only BtnFace makes a difference: Branco and Window both pass false and give the same result.
    CorCampo(w, cor == TCorControle::BtnFace);
}

void CaixaErro(QWidget* pai, const QString& texto)
{
    Messages().messageBox(pai, texto, QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}

void CaixaAviso(QWidget* pai, const QString& texto)
{
    Messages().messageBox(pai, texto, QStringLiteral("Aviso"), MsgIcon::Warning, MsgOk);
}

} // namespace

TF_ImpressaoEtiquetas* CriarF_ImpressaoEtiquetas(QWidget* owner)
{
    // The global follows the newest screen. An earlier one is not deleted here, and the destructor
    // clears the global only when it still points to the screen being destroyed.
    F_ImpressaoEtiquetas = new TF_ImpressaoEtiquetas(owner);
    return F_ImpressaoEtiquetas;
}

QString TF_ImpressaoEtiquetas::TextoAguardandoPesagem()
{
    return S("Aguardando pesagem...");
}

TF_ImpressaoEtiquetas::TF_ImpressaoEtiquetas(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetas"));
    setWindowTitle(S("Saída da Produção"));
    resize(LarguraComEtapas, 720);

    dsBalanca = new ui::DataSource(qryBalanca, this);
    dsOrdemProducao = new ui::DataSource(Q_OrdemProducao, this);
    MontaBarrasFerramentas();
    auto* area = ClientArea();
    MontaPainelLinha(area);
    MontaPainelProduto(area);
    MontaPainelLoteAbate(area);
    MontaPainelPallet(area);
    MontaPainelProdutosProcessos(area);
    MontaPainelResumo(area);
    MontaPainelRastreabilidade(area);
    MontaDispositivos();
    LigaBotoes();
    // The line and process combos browse the login's queries.
    if (F_ImpressaoEtiquetasLogin) {
        // Without a login form the combos are simply left without a source, so the screen can
        // still be constructed.
        DBLookupComboBox2->SetListSource(F_ImpressaoEtiquetasLogin->DS_Linha, QStringLiteral("ID_LINHA_PRODUCAO"),
                                         QStringLiteral("DESCRICAO"));
        cmbProcessoDetalhe->SetListSource(F_ImpressaoEtiquetasLogin->dsProcesso, QStringLiteral("ID_PROCESSO"),
                                          QStringLiteral("DESCRICAO_PROCESSO"));
    }

    // FormCreate
    vPreEtiquetasID = 0;
    gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
    CriaF_ImpressaoEtiquetasTara(this);
    // The balance window gets a way to reach this query, not a copy of its row, so each of its
    // ticks sees the product open at that moment.
    CriaF_ImpressaoEtiquetaSaldoProducao(this, [this] { return &Q_DetalhesProduto; });
    // The screen passes itself as the shared job state: the job pointer and the multiple-label
    // flag that the dialog handles are the screen's own members.
    CriaF_ImpressaoEtiquetaQuantidade(
        this, *this, [this](int n) { Passos.ImprimeEtiqueta(n, QString(), false); },
        [this] {
            // The company is looked up when the dialog asks, not when it is created, since
            // AbreParametros only runs in FormShow. A parameter that does not exist gives 0.
            const db::Param* p = Q_Parametros.findParam(QStringLiteral("codigo_empresa"));
            return p ? p->value().toDouble() : 0.0;
        });
    objBalanca = std::make_unique<TBalanca>();
    // The message strip belongs to the first screen that creates it (the pallet screen, when
    // it created this one hidden); only its owner frees it.
    mensagemPropria_ = !F_ImpressaoEtiquetasMensagem;
    // The ownership flag above has to be taken before this call. Afterwards the strip exists in
    // either case, and it could no longer be told who created it.
    CriaImpressaoEtiquetasMensagem(this);
    // This changes the number formats of the module's session, not of this window alone, and the
    // destructor restores them.
    AjustaSeparadoresNumericos();
    sqlBuscaLoteOP = Consultas.Q_BuscaLoteOP.sqlText();
    sqlBuscaLote = Consultas.Q_BuscaLote.sqlText();
    CriaF_ControleParadaProducao(this);

    LigaPassos();
    AjustaAlturaAoConteudo();
}

TF_ImpressaoEtiquetas::~TF_ImpressaoEtiquetas()
{
    // FormDestroy
    LiberaDialogo(F_ImpressaoEtiquetasTara, this);
    // The dialogs hold callbacks and a reference into this screen, so they must go while its
    // members still exist. Left to Qt's parent ownership, they would be deleted only after those
    // members.
    LiberaDialogo(F_ImpressaoEtiquetaSaldoProducao, this);
    LiberaDialogo(F_ImpressaoEtiquetaQuantidade, this);
    objBalanca.reset();
    if (mensagemPropria_)
        LiberaImpressaoEtiquetasMensagem(this);
    // Detached before the ports are closed, so that the splitter no longer listens to a port that
    // is going away.
    ComDataPacketBalanca->setPort(nullptr);
    // The list holds QPointers, so a port that was already deleted reads as null; both casts then
    // fail and the entry is skipped.
    for (const QPointer<QObject>& porta : FListaDeBalanca) {
        if (auto* serial = qobject_cast<SerialPort*>(porta.data()); serial && serial->connected())
            serial->close();
        else if (auto* tcp = qobject_cast<TcpClient*>(porta.data()); tcp && tcp->active())
            tcp->closeConnection();
    }
    FListaDeBalanca.clear();
    // Behaviours go before the controls they reach.
    comportamentos_.clear();
    RestauraSeparadoresNumericos(db::moduleSession().formats);
    LiberaDialogo(F_ControleParadaProducao, this);
    // Another screen may have taken over the global since; its pointer must survive this
    // destructor.
    if (F_ImpressaoEtiquetas == this)
        F_ImpressaoEtiquetas.clear();
}

TF_ImpressaoEtiquetasLogin& TF_ImpressaoEtiquetas::Login() const
{
    // Methods that need the login's line, rights or processes go through here, so a missing login
    // ends in a readable message instead of a null access.
    if (!F_ImpressaoEtiquetasLogin)
        throw Exception(S("O contexto de impressão de etiquetas não está aberto."));
    return *F_ImpressaoEtiquetasLogin;
}

void TF_ImpressaoEtiquetas::ReabreDetalhesProduto(double ordem, double item, const QString& produto)
{
    // Does nothing when the screen has no product identification behaviour.
    if (auto* identificacao = Comportamento<TIdentificacaoProdutoTela>())
        identificacao->Produto.AbreDetalhesProduto(ordem, item, produto);
}

void TF_ImpressaoEtiquetas::AjustaSeparadoresNumericos()
{
    ::AjustaSeparadoresNumericos(db::moduleSession().formats);
}

bool TF_ImpressaoEtiquetas::TestaReal(const QString& Linha) const
{
    return ::TestaReal(Linha, db::moduleSession().formats);
}

QString TF_ImpressaoEtiquetas::RetornaValor(const QString& cIni, const QString& cFim, const QString& sS)
{
    // The leading :: matters: the member has the same name and parameters as the free function, so
    // without it the method would call itself. The same holds for EscolheValor.
    return ::RetornaValor(cIni, cFim, sS);
}

int TF_ImpressaoEtiquetas::EscolheValor(bool flag, int a, int b)
{
    return ::EscolheValor(flag, a, b);
}

void TF_ImpressaoEtiquetas::AbreParametros(double codigoEmpresa)
{
    Consultas.AbreParametros(codigoEmpresa);
    // Called directly after the query opens, so the mandatory check and the three movement kinds
    // are renewed each time the parameters are read.
    Q_ParametrosAfterOpen();
}

void TF_ImpressaoEtiquetas::Q_ParametrosAfterOpen()
{
    // A missing parameter row and an empty PRODUCAO field are treated alike: both stop the
    // operation below.
    const QString producaoTexto
        = Q_Parametros.isEmpty() ? QString() : Q_Parametros.fieldByName(QStringLiteral("PRODUCAO")).asString();
    if (producaoTexto.isEmpty()) {
        CaixaErro(this, S("É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!"));
        Abort();
    }
    // Turns a movement type into its kind. An empty type gives an empty kind without asking the
    // database, and so does a type that is not found.
    auto especie = [](const QString& tipo) {
        if (tipo.isEmpty())
            return QString();
        const QVariant v
            = BuscaValorCampo(QStringLiteral("ZEFRA_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("CODIGO_ESPECIE"),
                              QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), tipo);
        return v.isNull() ? QString() : v.toString();
    };
    v_especieMovimento = especie(producaoTexto);
    // Reprocessing and reclassification are optional: without a configured type their kind just
    // stays empty, with no message.
    v_especieReprocessamento = especie(Q_Parametros.fieldByName(QStringLiteral("REPROCESSAMENTO")).asString());
    v_especieReclassificacao = especie(Q_Parametros.fieldByName(QStringLiteral("RECLASSIFICACAO")).asString());
}

void TF_ImpressaoEtiquetas::AplicaDireitoEstorno()
{
    // Stays empty when the rights query is closed or has no row, and BotoesEstorno then decides
    // for a user without a permission type.
    QString tipo;
    db::Query& q = Login().Q_DireitosUsuarioEstorno;
    if (q.active() && !q.isEmpty())
        tipo = q.fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString();
    const TBotoesEstorno b = BotoesEstorno(tipo);
    B_Estorno->setEnabled(b.B_Estorno);
    b_EstornaUltimaEtiqueta->setEnabled(b.b_EstornaUltimaEtiqueta);
}

bool TF_ImpressaoEtiquetas::AguardaBalancaSobDemanda() const
{
    // All three must hold: a scale that is read on command, the CheckBox5 option off and a product
    // already in the field. With the product field empty the answer is false.
    return parametroPeriferico.protocoloBalancaPrix == 1 && !CheckBox5->isChecked()
        && !Edit2->text().trimmed().isEmpty();
}

void TF_ImpressaoEtiquetas::MostraAguardandoPesagem()
{
    LedConfirma->SetStateOn(true);
    lblPesoBruto->setText(TextoAguardandoPesagem());
    // A fixed text with a dot, which does not follow the session's separators.
    lblPesoLiq->setText(QStringLiteral("0.000"));
}

void TF_ImpressaoEtiquetas::FormShow()
{
    // The steps below build on each other. Steps 9 and 18 can leave through Abort(), and then
    // nothing after them runs, so a step placed behind them cannot count on being reached.
    TF_Single_Form5::FormShow();
    // The window as it shows, its frame included, inside the screen; once more when a window
    // manager frames it later.
    AjustaAlturaAoConteudo();
    // A zero timer runs on the next pass of the event loop. Giving `this` as context cancels the
    // call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { Guard([this] { AjustaAlturaAoConteudo(); }); });
    TF_ImpressaoEtiquetasLogin& login = Login();
    db::Query& linha = login.Q_Linha;

    // 2. Resets.
    vUtilizaPrePesagem = false;
    qtdePecaLoteOld = 0;
    p_pesoCarretilha = 0;
    p_pesoGancheira = 0;
    p_tara = 0;
    codigoEAN13LidoOld.clear();
    codigoEAN13Lido.clear();
    generica = 1;
    multiplas_etiquetas = false;
    utilizaControlePC = false;
    DataProducaoDataAbate = false;
    pesagemAtiva = false;
    leituraEtiquetaPorcionado = false;
    idioma = 0;
    replicar = 0;
    // Hidden again at each show, along with the reset of the flags above, so that the panel does
    // not carry over from an earlier use.
    gbRastreabilidadePc->setVisible(false);
    Label22->clear();
    Edit2->clear();

    // 3. Server date, user.
    TavrelDateTimeEdit1->setDateTime(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    Label5->clear();
    Label14->setText(GetUsuarioBanco());

    // 4, 5. Production mode, entry controls off.
    ModoProducaoSemEntrada();
    Checkbox_Data->setEnabled(false);
    cbDataFixa->setEnabled(false);

    // 6. General configuration.
    const QVariant rendimento = LeConfiguracaoGeral(QStringLiteral("utiliza_rendimento"));
    utiliza_rendimento = rendimento.isNull() ? QVariant(0) : rendimento;
    v_permite_data_abate_impres_etq
        = LeConfiguracaoGeral(QStringLiteral("permite_data_abate_impres_etq")).toDouble() == 1;

    // 7. The login's line.
    DBLookupComboBox2->SetKeyValue(linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());

    // 8. Nothing the scale sent before the show counts.
    if (ComPortBalanca->connected())
        ComPortBalanca->clearBuffers();

    // 9. Parameters (their check may stop the show).
    const double empresa = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    AbreParametros(empresa);

    // 10-12. Scales, the station's record and its ports.
    CarregaBalancas(empresa);

    // 13. Only deboning and sausage lines confirm before the scale says so.
    if (login.v_origem != QLatin1String("D") && login.v_origem != QLatin1String("E")) {
        BitBtn3->setEnabled(false);
        LedConfirma->SetStateOn(false);
    }

    // 14. Read-command scales wait for the operator's confirmation.
    if (AguardaBalancaSobDemanda()) {
        // Has to follow step 13, which may just have disabled this button and switched the light
        // off.
        BitBtn3->setEnabled(true);
        MostraAguardandoPesagem();
    }

    // 15. Origin by line type.
    if (const auto origem = OrigemDaLinha(login.v_origem)) {
        // A line type without a known origin skips the whole block, so origin, captions and
        // buttons stay as they were. B_ProducaoClick makes the same test before it opens the entry
        // fields.
        Origem = origem->Origem;
        Label15->setText(origem->Label15);
        B_Producao->setText(S("<F1> Pr&odução"));
        B_SegundaVia->setEnabled(true);
        B_UltimaEtiqueta->setEnabled(true);
        AplicaDireitoEstorno();
    }

    // 16. The movement type is a code: one that is not a number leaves 0 (and a warning in the
    // log), never an error.
    tipo_movimento = TipoMovimentoProducao(Q_Parametros.fieldByName(QStringLiteral("PRODUCAO")).asString(), empresa,
                                           db::moduleSession().formats);

    // 17, 18.
    PesoPadraoPorDireito();
    VerificaCodigoFabrica(empresa);

    // 19. Orders, slaughter lots, the order-label edit.
    AplicaDireitoEstorno();
    Passos.AbreOrdemProducao();
    nomeTerminal = NomeEstacao();
    Passos.ExibePainelLoteAbate();
    Passos.CarregaLotesAbateOrdem(0);
    // The label field stays closed until B_ProducaoClick enables it.
    edtEtiqueta->setEnabled(false);
    Colore(edtEtiqueta, TCorControle::BtnFace);

    // 20. Production stops.
    const bool paradas = CampoNumero(Q_Parametros, "UTILIZA_CONTROLE_PARADAS") == 1;
    pnlParar->setVisible(paradas);
    if (paradas)
        Passos.IniciaControleParadas(linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());

    // 21. Products grid.
    if (pnlProcesso->isVisibleTo(this)) {
        // The percentage text is laid over the progress bar as its child, moved down by 3 pixels.
        // Changing the parent hides a widget in Qt, which is why show() is needed at the end.
        txtPercentual->setParent(cxDBProgressBarProducao);
        txtPercentual->setGeometry(0, 3, cxDBProgressBarProducao->width(), cxDBProgressBarProducao->height());
        txtPercentual->setAlignment(Qt::AlignCenter);
        txtPercentual->setAttribute(Qt::WA_TranslucentBackground);
        txtPercentual->show();
        // Index 1 is chosen when this station has products of its own, index 0 otherwise.
        cmbItens->setCurrentIndex(TConsultasImpressaoEtiquetas::EstacaoTemProdutos(NomeEstacao()) ? 1 : 0);
        Passos.AtualizaGridProdutosProcessos();
    }

    // 22.
    lblConfirmaPesagem->setText(QStringLiteral("Pesagem\r\nRealizada"));

    // 23. Tares of the product, the pre-label button.
    Passos.ConfiguraRecipienteIndustrial();
    Passos.SugereRecipienteIndustrial();
    Passos.CalculaTaraRecipiente();
    Passos.AtualizaBotaoPreEtiqueta();

    // 24. No transaction stays open while the operator works.
    if (Q_OrdemProducao.active()) {
        db::Database& banco = db::moduleSession().database(Q_OrdemProducao.databaseName());
        if (banco.inTransaction())
            banco.commit();
    }

    // 25.
    vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    Passos.BuscaResumoProducao(GetUsuarioBanco(), CampoNumero(Q_OrdemProducao, "ID_TABELA_PCP"));
}

void TF_ImpressaoEtiquetas::CarregaBalancas(double empresa)
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    Consultas.AbreBalancas(empresa, NomeEstacao());
    dsBalanca->Refresh();
    // Having no scale is not an error that stops the show: the operator is warned and only the
    // production button is blocked, which also blocks F1, because B_ProducaoClick checks that
    // button.
    if (qryBalanca.isEmpty()) {
        CaixaAviso(this, S("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
        B_Producao->setEnabled(false);
    } else {
        B_Producao->setEnabled(true);
        // The first scale of the query becomes the selected one, and its ID picks the station's
        // record below.
        cmbBalanca->SetKeyValue(qryBalanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).value());
    }
    Passos.ConfiguraSelecaoBalanca();

    // The station's record for the chosen scale; the scale packet's framing.
    CarregarParametrizacaoPeriferico(int(empresa), NomeEstacao(),
                                     int(CampoNumero(qryBalanca, "ID_PARAMETRO_BALANCA_ITEM")), parametroPeriferico);
    // A zero code means that the scale sends no such character. It must become an empty string,
    // because QString(QChar(0)) would be one character long and the splitter would be given a NUL
    // to look for.
    ComDataPacketBalanca->setStartString(
        parametroPeriferico.CaracterInicio ? QString(QChar(parametroPeriferico.CaracterInicio)) : QString());
    ComDataPacketBalanca->setStopString(
        parametroPeriferico.CaracterFim ? QString(QChar(parametroPeriferico.CaracterFim)) : QString());

    // A station marked this way gets neither the product reader nor the list of scales, and
    // B_ProducaoClick skips its connections by the same field.
    if (parametroPeriferico.TerminalSemPortaSerial != 0) {
        b_Liga->setVisible(false);
        parametrizado = false;
    } else {
        Passos.AbreLeitorProduto();
        b_Liga->setVisible(!login.arquivo_balanca.isEmpty());
        parametrizado = true;
        Passos.MontaListaBalancas();
    }
}

void TF_ImpressaoEtiquetas::PesoPadraoPorDireito()
{
    // The option starts disabled for every user; the right read below only decides whether it is
    // seen. A value of 1 shows it, another number hides it, and a null answer leaves its
    // visibility unchanged.
    CheckBox5->setEnabled(false);
    ndtPesoPadrao->setVisible(false);
    const QVariant pesoPadrao = TConsultasImpressaoEtiquetas::UtilizaPesoPadrao(GetUsuarioBanco());
    if (!pesoPadrao.isNull())
        CheckBox5->setVisible(pesoPadrao.toDouble() == 1);
}

void TF_ImpressaoEtiquetas::VerificaCodigoFabrica(double empresa)
{
    // Box numbers need the factory code when they carry the company.
    vEmpresaEtiqueta = Login().Q_Linha.fieldByName(QStringLiteral("CODIGO_FABRICA")).asString();
    // Opened first because the condition below reads IMPRIME_EMPRESA from it. A factory code made
    // only of blanks counts as missing, and the Abort() then ends the show.
    Consultas.AbreParametroNumeroEtiqueta(empresa);
    if (vEmpresaEtiqueta.trimmed().isEmpty() && CampoNumero(Q_ParametroNumeroEtiqueta, "IMPRIME_EMPRESA") == 1) {
        CaixaErro(this, S("É necessário preencher o Código de Fábrica no Cadastro de Linhas de Produção!"));
        Abort();
    }
}

void TF_ImpressaoEtiquetas::MostraMensagemFaixa(const QString& texto, int tamanhoFonte)
{
    MostraAvisoFaixa(this, texto, tamanhoFonte);
}

bool TF_ImpressaoEtiquetas::PerguntaFaixa(const QString& texto, int tamanhoFonte)
{
    return ::PerguntaFaixa(this, texto, tamanhoFonte);
}

void TF_ImpressaoEtiquetas::ModoProducaoSemEntrada()
{
    // The operation is already production, but `producao` stays false and the entry fields stay
    // closed. B_ProducaoClick is what sets the flag and opens them.
    Operacao = QStringLiteral("PR");
    numero_caixa.clear();
    reimpressao = false;
    reprocessa = false;
    reclassifica = false;
    producao = false;
    Estorno = false;
    layout_padrao = true;
    Edit2->setEnabled(false);
    Colore(Edit2, TCorControle::BtnFace);
    SpeedButton1->setEnabled(false);
    TavrelSpinEdit1->setEnabled(false);
    Colore(TavrelSpinEdit1, TCorControle::BtnFace);
}

void TF_ImpressaoEtiquetas::FormClose(TCloseAction& action)
{
    TF_Single_Form5::FormClose(action);
    pesagemAtiva = false;
    // Only a reader of type "S" is closed here. The scale ports in the list are not touched by
    // this method; the destructor closes them.
    if (parametroPeriferico.TipoLeitor == QLatin1String("S"))
        FecharDispositivo(ComPortLeitor);
}

void TF_ImpressaoEtiquetas::resizeEvent(QResizeEvent* e)
{
    TF_Single_Form5::resizeEvent(e);
    Guard([this] { FormResize(); });
}

void TF_ImpressaoEtiquetas::FormResize()
{
    // Whole rows of 50 pixels, less one. A height of 430 gives 430 / 50 = 8 by integer division,
    // so 7.
    ctrlProdutosRowCount = ctrlProdutos->height() / 50 - 1;
}

void TF_ImpressaoEtiquetas::FormKeyPress(QChar& key)
{
    // Enter does not move to the next control on this screen.
    Q_UNUSED(key);
}

void TF_ImpressaoEtiquetas::HabilitaEntradaProducao()
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    // Whether pieces can be typed depends on the line's setting together with the product's need
    // for a label reading, so this has to be asked again when either changes.
    const bool pecas = PecasHabilitadas(login.Q_Linha.fieldByName(QStringLiteral("INFORMAR_QTDE_PECAS")).asFloat() == 1,
                                        vProdutoExigeLeituraEtiqueta);
    Edit2->setEnabled(true);
    // The barcode test is more than a question: it also sets the read-only state of the product
    // field. On such lines the field is enabled but grey.
    Colore(Edit2, Passos.LinhaIdentificaProdutoCodigoBarras() ? TCorControle::BtnFace : TCorControle::Branco);
    SpeedButton1->setEnabled(true);
    TavrelSpinEdit1->setEnabled(pecas);
    Colore(TavrelSpinEdit1, pecas ? TCorControle::Window : TCorControle::BtnFace);
    B_SegundaVia->setEnabled(true);
    B_UltimaEtiqueta->setEnabled(true);
    AplicaDireitoEstorno();
}

void TF_ImpressaoEtiquetas::B_ProducaoClick()
{
    // Whatever happens below, the confirmation waits for a weighing and the scale talks again.
    const auto fecha = qScopeGuard([this] {
        // The guard runs on every way out of the method, including the early return below and an
        // exception thrown by one of the steps.
        BitBtn3->setEnabled(false);
        ComDataPacketBalanca->setPort(ComPortBalanca);
    });
    // No packet should arrive while the ports and the station's record are being set up again; the
    // guard above reconnects the splitter.
    ComDataPacketBalanca->setPort(nullptr);
    // F1 reaches this method through ExecutaAcaoTecla, which does not look at the button, so the
    // test is made here. It also makes a second start harmless while production is already open.
    if (!B_Producao->isEnabled())
        return;
    TF_ImpressaoEtiquetasLogin& login = Login();

    if (!CheckBox2->isChecked()) {
        b_Liga->setEnabled(true);
        b_Liga->SetStateOn(true);
    }
    Operacao = QStringLiteral("PR");
    producao = true;
    codigo_produto_new.clear();
    id_item_tabela_pcp_new.clear();

    Passos.BuscaLote();
    Passos.MontaListaBalancas();

    // Read again, because the scale query may stand on another row than when FormShow loaded the
    // record.
    CarregarParametrizacaoPeriferico(int(login.Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()),
                                     NomeEstacao(), int(CampoNumero(qryBalanca, "ID_PARAMETRO_BALANCA_ITEM")),
                                     parametroPeriferico);

    if (parametroPeriferico.TerminalSemPortaSerial == 0) {
        if (parametroPeriferico.TipoRotinaBalanca == QLatin1String("G"))
            Passos.ConfiguraObjBalanca();
        // Ports that are already connected are left alone, so starting production again does not
        // interrupt them.
        if (!ComPortBalanca->connected())
            Passos.ConectarBalanca();
        if (!ComPortLeitor->connected())
            Passos.AbreLeitorProduto();
    }

    Nova_Pesagem = true;
    pesagemAtiva = true;

    if (OrigemDaLinha(login.v_origem))
        HabilitaEntradaProducao();

    // Starting production out of a reprocessing clears all the special modes together. Otherwise
    // the next label would still be handled as a second copy, a reprint or a reversal.
    if (reprocessa) {
        segunda_via = false;
        reimpressao = false;
        reprocessa = false;
        reclassifica = false;
        ultima_etiqueta = false;
        Estorno = false;
        B_SegundaVia->setEnabled(true);
        AplicaDireitoEstorno();
    }

    if (PodeFoco(Edit2))
        Edit2->setFocus();
    // From here on a further F1 has no effect until another step, such as AplicaControles, enables
    // the button again.
    B_Producao->setEnabled(false);
    edtEtiqueta->setEnabled(true);
    Colore(edtEtiqueta, TCorControle::Window);

    if (pnlProcesso->isVisibleTo(this))
        Passos.AtualizaGridProdutosProcessos();

    if (AguardaBalancaSobDemanda())
        MostraAguardandoPesagem();

    Passos.AtualizaBotaoPreEtiqueta();
}

void TF_ImpressaoEtiquetas::AplicaControles(const TControlesEntrada& c)
{
    if (c.limpaEntrada) {
        // The product field emptied takes the pre-label that bound it along.
        Passos.LargaPreEtiqueta();
        Edit2->clear();
        TavrelSpinEdit1->clear();
        Label5->clear();
    }
    TavrelDateTimeEdit1->setEnabled(c.TavrelDateTimeEdit1);
    Edit2->setEnabled(c.Edit2);
    SpeedButton1->setEnabled(c.SpeedButton1);
    TavrelSpinEdit1->setEnabled(c.TavrelSpinEdit1);
    Colore(TavrelSpinEdit1, c.corSpinEdit);
    // The optional members have three outcomes: true, false, or empty for "leave the control as it
    // is". The plain ones are always applied.
    if (c.BitBtn3)
        BitBtn3->setEnabled(*c.BitBtn3);
    if (c.LedConfirma)
        LedConfirma->SetStateOn(*c.LedConfirma);
    // From here the values are copied as they come. The rule behind them belongs in the function
    // that fills `c`, not in this method.
    B_Lote->setEnabled(c.B_Lote);
    B_Estorno->setEnabled(c.estorno.B_Estorno);
    b_EstornaUltimaEtiqueta->setEnabled(c.estorno.b_EstornaUltimaEtiqueta);
    Colore(Edit2, c.corEdit2);
    if (c.B_Producao)
        B_Producao->setEnabled(*c.B_Producao);
    B_UltimaEtiqueta->setEnabled(c.B_UltimaEtiqueta);
    if (c.edtEtiqueta) {
        edtEtiqueta->setEnabled(*c.edtEtiqueta);
        Colore(edtEtiqueta, TCorControle::Window);
    }
    AbortaProcesso = c.AbortaProcesso;
}

void TF_ImpressaoEtiquetas::Habilita_Desabilita_Botoes(bool situacao)
{
    TF_ImpressaoEtiquetasLogin& login = Login();
    // Everything the decision needs is collected into one struct, the free function of the same
    // name works out the new states, and AplicaControles puts them on the screen.
    TEntradaHabilitacao e;
    e.dataMarcada = Checkbox_Data->isChecked();
    e.informarQtdePecas = login.Q_Linha.fieldByName(QStringLiteral("INFORMAR_QTDE_PECAS")).asFloat() == 1;
    e.produtoExigeLeituraEtiqueta = vProdutoExigeLeituraEtiqueta;
    // The barcode test also sets the product field's read-only state: only the enabling asks.
    e.identificaCodigoBarras = situacao && Passos.LinhaIdentificaProdutoCodigoBarras();
    db::Query& direitos = login.Q_DireitosUsuarioEstorno;
    // Without a rights row the permission type keeps its initial value, and the free function
    // decides with that.
    if (direitos.active() && !direitos.isEmpty())
        e.tipoPermissaoEstorno = direitos.fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString();
    e.replicar = replicar;
    e.v_origem = login.v_origem;
    AplicaControles(::Habilita_Desabilita_Botoes(situacao, e));
}

TEstadoTeclado TF_ImpressaoEtiquetas::EstadoTeclado() const
{
    // A snapshot of what is visible, enabled and focused at the moment of the key, so that
    // DecideTecla can choose without touching a control.
    TEstadoTeclado e;
    const QWidget* foco = ActiveControl();
    // isVisible() is true only when the parents are shown as well, so these members are all false
    // while the window itself is hidden.
    e.palletVisivel = PnlPallet->isVisible() && b_pallet->isVisible();
    e.reabrirPalletVisivel = PnlPallet->isVisible() && b_reabrirpallet->isVisible();
    e.confirmaLotePodeFoco = PodeFoco(b_confirmaLote);
    e.taraHabilitado = B_Tara->isEnabled();
    e.estornaUltimaHabilitado = b_EstornaUltimaEtiqueta->isEnabled();
    e.etiquetaVisivel = pnlEtiqueta->isVisible();
    e.loteAbateVisivel = pnlLoteAbate->isVisible();
    e.pararVisivel = pnlParar->isVisible();
    e.focoQuantidadePecas = foco == dbeQuantidadePecas;
    e.focoNumeroLote = foco == dbeNumeroLote;
    // ExecutaAcaoTecla moves the focus to these two fields without testing them again, so the
    // decision has to take these answers into account.
    e.quantidadePecasPodeFoco = PodeFoco(dbeQuantidadePecas);
    e.numeroLotePodeFoco = PodeFoco(dbeNumeroLote);
    return e;
}

void TF_ImpressaoEtiquetas::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Recorded before the key may be zeroed below, so the member keeps the key that was really
    // pressed.
    teclaPressionada = key;
    const TDecisaoTecla d = DecideTecla(key, shift, EstadoTeclado());
    // Cleared before the action runs, so the key already counts as used even if the action throws.
    if (d.consome)
        key = 0;
    ExecutaAcaoTecla(d.acao);
}

void TF_ImpressaoEtiquetas::FocoLoteAbateF3()
{
    // Comes before the focus is read, so the choice below works with the focus as it stands after
    // the preload.
    Passos.PreCarregaUltimoLoteAbate();
    const QWidget* foco = ActiveControl();
    // F3 swaps between the two fields: from pieces to lot number and from lot number to pieces.
    // From anywhere else, or when the other field cannot take the focus, it goes to the lot number
    // if that one can.
    if (foco == dbeQuantidadePecas && PodeFoco(dbeNumeroLote))
        dbeNumeroLote->setFocus();
    else if (foco == dbeNumeroLote && PodeFoco(dbeQuantidadePecas))
        dbeQuantidadePecas->setFocus();
    else if (PodeFoco(dbeNumeroLote))
        dbeNumeroLote->setFocus();
}

void TF_ImpressaoEtiquetas::ExecutaAcaoTecla(TAcaoTecla acao)
{
    // Most cases go straight to the click handler, which bypasses the button's enabled state. What
    // a key may do must therefore be settled in DecideTecla or in the handler itself.
    switch (acao) {
    case TAcaoTecla::Nenhuma: break;
    case TAcaoTecla::Producao: B_ProducaoClick(); break;
    case TAcaoTecla::Produto: Passos.btnProdutoClick(); break;
    case TAcaoTecla::FechaPallet: Passos.b_palletClick(); break;
    case TAcaoTecla::ConfirmaLoteAbate: Passos.b_confirmaLoteClick(); break;
    case TAcaoTecla::ConfirmaPesagem: Passos.BitBtn3Click(); break;
    case TAcaoTecla::Tara: Passos.B_TaraClick(); break;
    case TAcaoTecla::EstornaUltima: Passos.b_EstornaUltimaEtiquetaClick(); break;
    case TAcaoTecla::ReabrePallet: Passos.b_reabrirpalletClick(); break;
    case TAcaoTecla::FocoEtiqueta:
        if (PodeFoco(edtEtiqueta))
            edtEtiqueta->setFocus();
        break;
    case TAcaoTecla::SegundaVia: Passos.B_SegundaViaClick(); break;
    case TAcaoTecla::Estorno: Passos.B_EstornoClick(); break;
    case TAcaoTecla::UltimaEtiqueta: Passos.B_UltimaEtiquetaClick(); break;
    case TAcaoTecla::LoteAbate: FocoLoteAbateF3(); break;
    case TAcaoTecla::EtiquetaInterna:
        // When the reading returns false, the operator is taken to the pieces field instead,
        // provided it can take the focus.
        if (!Passos.LeituraEtiquetaInterna(true) && PodeFoco(TavrelSpinEdit1))
            TavrelSpinEdit1->setFocus();
        break;
    case TAcaoTecla::Lote: Passos.B_LoteClick(); break;
    case TAcaoTecla::PreEtiqueta: Passos.btnLerPreEtiquetaClick(); break;
    case TAcaoTecla::Parar: Passos.b_pararClick(); break;
    case TAcaoTecla::FocoNumeroLote: dbeNumeroLote->setFocus(); break;
    case TAcaoTecla::FocoQuantidadePecas: dbeQuantidadePecas->setFocus(); break;
    // The argument is the direction: false goes up the list of lots, true goes down.
    case TAcaoTecla::LoteAcima: Passos.NavegaLotesAbate(false); break;
    case TAcaoTecla::LoteAbaixo: Passos.NavegaLotesAbate(true); break;
    }
}

void TF_ImpressaoEtiquetas::AjustaPaineisLinha(bool possuiEtapas, bool localizaPorEtiqueta)
{
    pnlProcesso->setVisible(possuiEtapas);
    pnlProdutosProcessos->setVisible(possuiEtapas);
    B_SaldoProducao->setVisible(!possuiEtapas);
    // The subtraction belongs to the second branch only. A hidden panel still reports its last
    // width, so reading it after setVisible(false) works.
    resize(possuiEtapas ? LarguraComEtapas : LarguraSemEtapasBase - pnlProdutosProcessos->width(), height());
    pnlEtiqueta->setVisible(localizaPorEtiqueta);
    // 195 is the height with both inner panels shown, and each hidden one gives its own height
    // back. With pnlEtiqueta hidden and 40 pixels high, and pnlProcesso shown, 155 remain.
    int altura = 195;
    if (!localizaPorEtiqueta)
        altura -= pnlEtiqueta->height();
    if (!possuiEtapas)
        altura -= pnlProcesso->height();
    Panel3->setFixedHeight(altura);
    // Has to come last, since it measures the form with the panels and the fixed height set above.
    AjustaAlturaAoConteudo();
}

void TF_ImpressaoEtiquetas::AjustaAlturaAoConteudo()
{
    // A panel shown or hidden reaches the form's layout one level at a time by posted events:
    // every layout and every control's size is asked again now, so the hint and the minimum
    // are today's.
    for (QLayout* disposicao : findChildren<QLayout*>())
        disposicao->invalidate();
    for (QWidget* controle : findChildren<QWidget*>())
        controle->updateGeometry();
    // Makes the layout calculate right away, so that sizeHint() below already reflects the
    // invalidated parts.
    layout()->activate();
    const QScreen* tela = screen();
    // Without a screen there is no limit to respect, so the window just takes the height it asks
    // for.
    if (!tela) {
        resize(width(), sizeHint().height());
        return;
    }
    // The window's frame (title bar and borders, once the window has one) takes its share of the
    // screen too, and the whole window stays inside the screen's available area.
    const QRect area = tela->availableGeometry();
    // The margins are the differences between the window with and without its frame, and they are
    // all 0 before a frame exists.
    const QMargins moldura(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                           frameGeometry().right() - geometry().right(),
                           frameGeometry().bottom() - geometry().bottom());
    // With 1040 pixels available, a title bar of 30 and a lower border of 8, at most 1002 are
    // left: a hint of 1100 is cut to 1002, while a hint of 700 stays.
    resize(width(), qMin(sizeHint().height(), area.height() - moldura.top() - moldura.bottom()));
    // A window that is not shown yet only gets its size; its position is corrected in the calls
    // that come after it is visible.
    if (!isVisible())
        return;
    const QRect janela = frameGeometry();
    QPoint canto = janela.topLeft();
    // QRect::bottom() is top + height - 1, hence the + 1. With an area from 0 to 1039 and a window
    // 740 high, the new top is 1039 + 1 - 740 = 300. The qMax keeps the title bar reachable when
    // the window is higher than the area.
    if (janela.bottom() > area.bottom())
        canto.setY(qMax(area.top(), area.bottom() + 1 - janela.height()));
    if (janela.right() > area.right())
        canto.setX(qMax(area.left(), area.right() + 1 - janela.width()));
    // Moves the window only when a corner really changed, so one that already fits stays where the
    // operator put it.
    if (canto != janela.topLeft())
        move(canto);
}
