/*
 * Logs the user in to label printing and runs the production screen on top. Showing the form turns
 * the user's rights into a list of line types, which filters the production lines offered. The
 * current row of Q_Linha is the shared state: the company used in later queries, v_origem,
 * UsandoLocalProducao and the process list are all taken from it, so they must be refreshed when
 * the row changes. OK stores the printer port, proves the password on a separate connection,
 * checks the line and its active order, and then shows the production screen modally. A failed
 * check leaves through Abort.
 */
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/LibraryBoundary.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupComboBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

QPointer<TF_ImpressaoEtiquetasLogin> F_ImpressaoEtiquetasLogin;

namespace {

void CaixaErro(QWidget* pai, const QString& texto)
{
    Messages().messageBox(pai, texto, QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}

// The lines of the company that the user may print: active, of a company he has, assigned to
// him, and of a line type listed in CLAUSULA_IN key 0.
const char* const kLinhasUsuario = "  FROM ZEFRA_PCP.LINHA_PRODUCAO L,\n"
                                   "       ZEFRA_FIS.EMPRESA E,\n"
                                   "       ZEFRA_PCP.USUARIO_LINHA_PRODUCAO U\n"
                                   " WHERE L.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
                                   "%1"
                                   "   AND ZEFRA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
                                   "   AND L.ID_LINHA_PRODUCAO = U.ID_LINHA_PRODUCAO\n"
                                   "   AND U.USUARIO = TRIM(USER)\n"
                                   "   AND l.codigo_empresa = :codigo_empresa\n"
                                   "   AND L.TIPO_PROCESSO IN (SELECT CARACTER FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0)";

QString TextoNumero(double v)
{
    // The cast drops decimals and avoids exponent form: QString::number(1234567.0) would give
    // "1.23457e+06", while this gives "1234567".
    return QString::number(qlonglong(v));
}

} // namespace

TF_ImpressaoEtiquetasLogin* CriarF_ImpressaoEtiquetasLogin(QWidget* owner)
{
    F_ImpressaoEtiquetasLogin = new TF_ImpressaoEtiquetasLogin(owner);
    return F_ImpressaoEtiquetasLogin;
}

TF_ImpressaoEtiquetasLogin* CriarLoginImpressaoEtiquetas()
{
    auto* login = ApplicationLibrary().CreateForm<TF_ImpressaoEtiquetasLogin>(nullptr);
    // Marks the login as one that nobody else will free, so FormClose asks for it to be freed on
    // closing.
    login->telaPropria_ = true;
    F_ImpressaoEtiquetasLogin = login;
    return login;
}

void TF_ImpressaoEtiquetasLogin::FormClose(TCloseAction& action)
{
    // A modal run is freed by whoever showed it; a modeless one goes when it is closed.
    if (telaPropria_)
        action = TCloseAction::caFree;
}

QString TF_ImpressaoEtiquetasLogin::TextoSemLocalProducao(const QString& usuario)
{
    // The carriage return splits the message into two lines for the message box.
    return S("Nenhhum \"Local de Produção\" cadastrado para o usuário ") + usuario + QStringLiteral(".")
        + QStringLiteral("\r") + S(" Informe o Local de Produção nos Parâmetros para continuar !");
}

QString TF_ImpressaoEtiquetasLogin::TextoSemOrdemAtiva(const QString& idLinha, const QString& descricao)
{
    return S("Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha ") + idLinha
        + QStringLiteral(" - ") + descricao + QStringLiteral(" !");
}

TF_ImpressaoEtiquetasLogin::TF_ImpressaoEtiquetasLogin(QWidget* owner)
    : TCF_Login(owner, true)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasLogin"));
    setWindowTitle(QStringLiteral("Login"));
    SetKeyPreview(true);
    // A connection under its own name, apart from the form's queries, used by ProvaSenha to try
    // the typed password.
    Database_Login = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Database_Login_Etiqueta"));
    // The lookup list works on Q_Linha through this source, which is also why FormShow reopens the
    // query through it.
    DS_Linha = new ui::DataSource(Q_Linha, this);
    DS_Linha->setObjectName(QStringLiteral("DS_Linha"));
    dsProcesso = new ui::DataSource(Q_Processo, this);
    dsProcesso->setObjectName(QStringLiteral("dsProcesso"));
    // The statements are set before the controls are built and attached to their sources.
    PreparaConsultas();
    MontaTela();
    // Attached last, because the handler shows and hides the process label and combo box that
    // MontaTela creates.
    DS_Linha->AfterScroll = [this] { Q_LinhaAfterScroll(); };
}

TF_ImpressaoEtiquetasLogin::~TF_ImpressaoEtiquetasLogin()
{
    // The production screen reads this context until it goes: it goes first.
    if (F_ImpressaoEtiquetas && F_ImpressaoEtiquetas->parent() == this)
        delete F_ImpressaoEtiquetas.data();
}

void TF_ImpressaoEtiquetasLogin::MontaTela()
{
    SpeedButton2->setToolTip(QStringLiteral("Loga o usuário"));
    SpeedButton1->setToolTip(QStringLiteral("Fecha a tela"));
    // The user name is not typed here, only the password; ProvaSenha connects with this text as it
    // stands.
    Edit1->setReadOnly(true);

    // Relies on the base class having laid out its client area as a grid; rows 3 to 5 are added to
    // it here.
    auto* grid = qobject_cast<QGridLayout*>(ClientArea()->layout());
    lblLinha = new QLabel(QStringLiteral("Linha"), ClientArea());
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    grid->addWidget(lblLinha, 3, 1);
    DBLookupComboBox2 = new ui::LookupComboBox(ClientArea());
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    // The first field is the key that SetKeyValue works with, the second the text the operator
    // sees.
    DBLookupComboBox2->SetListSource(DS_Linha, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"));
    grid->addWidget(DBLookupComboBox2, 3, 2);
    lblProcessos = new QLabel(QStringLiteral("Processo"), ClientArea());
    lblProcessos->setObjectName(QStringLiteral("lblProcessos"));
    grid->addWidget(lblProcessos, 4, 1);
    cmbProcessos = new ui::LookupComboBox(ClientArea());
    cmbProcessos->setObjectName(QStringLiteral("cmbProcessos"));
    cmbProcessos->SetListSource(dsProcesso, QStringLiteral("ID_PROCESSO"), QStringLiteral("DESCRICAO_PROCESSO"));
    grid->addWidget(cmbProcessos, 4, 2);

    gbPortaImpressora = new QGroupBox(QStringLiteral("Porta Impressora"), ClientArea());
    gbPortaImpressora->setObjectName(QStringLiteral("gbPortaImpressora"));
    auto* porta = new QHBoxLayout(gbPortaImpressora);
    ComboBox1 = new QComboBox(gbPortaImpressora);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // A port missing from the list can be typed; NoInsert keeps such a name from being added to
    // the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("PRN"),
                         QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                         QStringLiteral("COM2"), QStringLiteral("COM3")});
    LarguraDoTexto(ComboBox1);
    porta->addWidget(ComboBox1);
    grid->addWidget(gbPortaImpressora, 5, 1, 1, 2);
    // Each call places its second control after its first, so the chain has to be built in this
    // order: password, line, process, port.
    setTabOrder(Edit2, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, cmbProcessos);
    setTabOrder(cmbProcessos, ComboBox1);

    // Picking from the open list and leaving the field both refresh what depends on the line, so a
    // line changed without opening the list is covered too.
    guardedConnect(DBLookupComboBox2, &ui::LookupComboBox::closeUp, this, [this] { DBLookupComboBox2CloseUp(); });
    SetExitHandler(DBLookupComboBox2, [this] { DBLookupComboBox2Exit(); });
}

void TF_ImpressaoEtiquetasLogin::PreparaConsultas()
{
    // Reads the rights of the database user the queries run as, through USER, not the name shown
    // in Edit1.
    Q_Direitos.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4901*/ f.imprimir_etiqueta_desossa,"),
        QStringLiteral("       f.imprimir_etiqueta_miudos,"),
        QStringLiteral("       f.imprimir_etiqueta_tendal,"),
        QStringLiteral("       f.imprimir_etiqueta_embutidos,"),
        QStringLiteral("       f.imprimir_etiq_industrializado"),
        QStringLiteral("  FROM zefra_rh.funcionario f"),
        QStringLiteral(" WHERE f.username = USER"),
    });

    // The shared clause takes its extra condition at %1, here active lines only. The outer SELECT
    // gives the ORDER BY a plain result to sort by description.
    Q_Linha.setSql(QStringLiteral("SELECT *\n"
                                  "  FROM (SELECT L.ID_LINHA_PRODUCAO,\n"
                                  "               L.CODIGO_EMPRESA,\n"
                                  "               L.DESCRICAO,\n"
                                  "               L.TIPO_PROCESSO,\n"
                                  "               L.CODIGO_ALMOXARIFADO_PRODUCAO,\n"
                                  "               L.CODIGO_FABRICA,\n"
                                  "               L.DESATIVAR_CONTROLE_PC_PRODUZ,\n"
                                  "               L.PERMITE_SELECIONAR_OP,\n"
                                  "               L.LOTE_ABATE_ETIQUETA_OP_DESTINO,\n"
                                  "               L.INFORMAR_QTDE_PECAS,\n"
                                  "               L.POSSUI_ETAPAS_PRODUCAO,\n"
                                  "               L.LOCALIZA_OP_SAID_PROD_CODBARRA,\n"
                                  "               L.IDENTIFICA_PRODUTO_PRODUZIR,\n"
                                  "               L.PERMITE_ALT_DT_IMPRES_SD_PRD,\n"
                                  "               L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA,\n"
                                  "               L.UTILIZA_ESTEIRA_AUTOMATIZADA,\n"
                                  "               L.OBRIGA_ORDEM_RECEBIMENTO_OP,\n"
                                  "               L.UTILIZA_PRE_ETQ_QUANTIDADE,\n"
                                  "               NVL(L.PRE_ETIQUETA_SAIDA_PRODUCAO, 0) PRE_ETIQUETA_SAIDA_PRODUCAO,\n"
                                  "               L.FORNECEDOR_ESTEIRA_AUTOMAT,\n"
                                  "               NVL(L.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,\n"
                                  "               NVL(L.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP\n")
                   + QString::fromLatin1(kLinhasUsuario).arg(QStringLiteral("   AND L.ATIVA = 1\n"))
                   + QStringLiteral(")\n ORDER BY DESCRICAO"));
    // The parameter types are fixed once here; later openings only set the values.
    Q_Linha.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);

    // Uses the same user conditions as the list but leaves %1 empty, so the line found may be an
    // inactive one that the list does not contain.
    Q_LinhaPadrao.setSql(QStringLiteral("select /*PRG# 4901*/ l.id_linha_producao, l.tipo_processo\n")
                         + QString::fromLatin1(kLinhasUsuario).arg(QString()));
    Q_LinhaPadrao.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);

    // Lists only the processes with PESAGEM_SAIDA 'M', in sequence order, so the first row is the
    // earliest such step; AjustaProcessosLinha preselects that one.
    Q_Processo.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4901*/ LP.ID_LINHA_PRODUCAO_PROCESSO,"),
        QStringLiteral("       LP.ID_LINHA_PRODUCAO,"),
        QStringLiteral("       P.ID_PROCESSO,"),
        QStringLiteral("       P.DESCRICAO DESCRICAO_PROCESSO,"),
        QStringLiteral("       LP.SEQUENCIA,"),
        QStringLiteral("       LP.PESAGEM_ENTRADA,"),
        QStringLiteral("       DECODE(LP.PESAGEM_ENTRADA, 'A', 'Automática', 'Manual') DESCRICAO_ENTRADA,"),
        QStringLiteral("       LP.PESAGEM_SAIDA,"),
        QStringLiteral("       DECODE(LP.PESAGEM_SAIDA, 'A', 'Automática', 'Manual') DESCRICAO_SAIDA,"),
        QStringLiteral("       LP.AGRUPAR,"),
        QStringLiteral("       LP.IMPRIMIR_ETIQUETA,"),
        QStringLiteral("       LP.CODIGO_ALMOXARIFADO"),
        QStringLiteral("  FROM ZEFRA_PCP.PROCESSO P,"),
        QStringLiteral("       ZEFRA_PCP.LINHA_PRODUCAO_PROCESSO LP"),
        QStringLiteral(" WHERE P.ID_PROCESSO = LP.ID_PROCESSO"),
        QStringLiteral("   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND LP.PESAGEM_SAIDA = 'M'"),
        QStringLiteral(" ORDER BY LP.SEQUENCIA"),
    });
    Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setDataType(db::ParamType::Float);

    // Both user names are put in upper case, so the spelling in the parameter table does not
    // matter.
    Q_DireitosUsuarioEstorno.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4901*/ p.codigo_empresa,"),
        QStringLiteral("       p.tipo_permissao_estorno,"),
        QStringLiteral("       p.forma_leitura,"),
        QStringLiteral("       p.usuario"),
        QStringLiteral("  FROM zefra_pcp.parametro_usuario_estorno p"),
        QStringLiteral(" WHERE upper(p.usuario) = upper(user)"),
        QStringLiteral("   AND p.codigo_empresa = :codigo_empresa"),
    });
    Q_DireitosUsuarioEstorno.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);
}

// The order matters: the line types must be in CLAUSULA_IN before Q_Linha opens, since its
// statement reads them, and the later steps take company and process type from the row that
// Q_Linha then stands on.
void TF_ImpressaoEtiquetasLogin::FormShow()
{
    // 1.
    ID_Local_Producao = -1;

    // 2. The line types the user may print, in CLAUSULA_IN key 0.
    Q_Direitos.close();
    Q_Direitos.open();
    // Types left from an earlier showing are removed first, or a right taken away since then would
    // still list its lines.
    ApagaClausulaIn(ChaveTiposLinhaUsuario);
    const std::pair<const char*, const char*> direitos[] = {
        {"IMPRIMIR_ETIQUETA_DESOSSA", "D"},   {"IMPRIMIR_ETIQUETA_MIUDOS", "M"},      {"IMPRIMIR_ETIQUETA_TENDAL", "T"},
        {"IMPRIMIR_ETIQUETA_EMBUTIDOS", "E"}, {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", "I"},
    };
    // Example: with the desossa and tendal columns at 1, "D" and "T" are written and only lines of
    // those two types are listed. A user without an employee row gets no types, and so no lines.
    for (const auto& [campo, tipo] : direitos)
        if (!Q_Direitos.isEmpty() && Q_Direitos.fieldByName(QString::fromLatin1(campo)).asFloat() == 1)
            GravaClausulaIn(ChaveTiposLinhaUsuario, QString::fromLatin1(tipo));

    // 3. The lines.
    const double empresa = GetEmpresaAtual().toDouble();
    Q_Linha.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    DS_Linha->Reopen();
    // Needs the lines just opened; with an empty list it hides the process controls.
    AjustaProcessosLinha();
    UsandoLocalProducao = UtilizaProducaoPorLocal();

    // 4. The default line, when it is one of the list.
    Q_LinhaPadrao.close();
    Q_LinhaPadrao.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    Q_LinhaPadrao.open();
    // No default line gives a null key, which leaves the choice to the operator.
    DBLookupComboBox2->SetKeyValue(
        Q_LinhaPadrao.isEmpty() ? QVariant() : Q_LinhaPadrao.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());

    // 5.
    v_origem = Q_Linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();

    // 6. The station's printer port.
    ComboBox1->setCurrentIndex(0);
    // Looked up by the line's company and this station. The record is kept, because
    // GravaPortaImpressora later needs its id to store the port.
    CarregarParametrizacaoPerifericoPadrao(int(Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()),
                                           NomeEstacao(), parametroPeriferico);
    // Replaces the text of the first entry selected above with the station's own port, which need
    // not be one of the listed names.
    ComboBox1->setEditText(parametroPeriferico.portaImpressora1);

    // 7.
    const QVariant arquivo = LeConfiguracaoGeral(QStringLiteral("arquivo_balanca"));
    arquivo_balanca = arquivo.isNull() ? QString() : arquivo.toString();
}

void TF_ImpressaoEtiquetasLogin::AbreLinha(const QVariant& idLinha)
{
    db::Query& q = Q_Linha;
    q.close();
    // Replaces the list statement with one for a single line, without the user, rights or active
    // conditions, and the replacement stays. It has fewer columns than the list: the PRE_ETIQUETA
    // ones, for example, are absent, so code that reads Q_Linha after this must allow for that.
    // The codigo_empresa parameter is gone as well.
    q.setSql(QStringList{
        S("SELECT /*PRG# 6312*/ L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.TIPO_PROCESSO,"),
        S("       L.CODIGO_ALMOXARIFADO_PRODUCAO, L.CODIGO_FABRICA, L.DESATIVAR_CONTROLE_PC_PRODUZ,"),
        S("       L.PERMITE_SELECIONAR_OP, L.LOTE_ABATE_ETIQUETA_OP_DESTINO, L.INFORMAR_QTDE_PECAS,"),
        S("       L.POSSUI_ETAPAS_PRODUCAO, L.LOCALIZA_OP_SAID_PROD_CODBARRA, L.IDENTIFICA_PRODUTO_PRODUZIR,"),
        S("       L.PERMITE_ALT_DT_IMPRES_SD_PRD, l.ID_LAYOUT_ETQ_ENTRADA_DESOSSA, L.UTILIZA_ESTEIRA_AUTOMATIZADA"),
        S("  FROM ZEFRA_PCP.LINHA_PRODUCAO L"),
        S(" WHERE L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
    });
    db::Param& p = q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO"));
    p.setDataType(db::ParamType::Float);
    p.setValue(idLinha);
    q.open();
}

void TF_ImpressaoEtiquetasLogin::Q_LinhaAfterScroll()
{
    // Keeps the process list in step as the current line moves, including while the production
    // screen is open.
    AjustaProcessosLinha();
}

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2CloseUp()
{
    // Both values are copies taken from the current row, so they go stale unless they are read
    // again after a choice.
    v_origem = Q_Linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
    UsandoLocalProducao = UtilizaProducaoPorLocal();
}

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2Exit()
{
    DBLookupComboBox2CloseUp();
    AjustaProcessosLinha();
}

void TF_ImpressaoEtiquetasLogin::AbreDireitosUsuarioEstorno()
{
    // Reopened for the company of the chosen line, so B_OkClick calls it once the line is final
    // and the password proven.
    Q_DireitosUsuarioEstorno.close();
    Q_DireitosUsuarioEstorno.paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    Q_DireitosUsuarioEstorno.open();
}

void TF_ImpressaoEtiquetasLogin::AjustaProcessosLinha()
{
    // With a closed or empty query no field is read: ativa false makes both flags false, and the
    // process controls are hidden.
    const bool ativa = Q_Linha.active() && !Q_Linha.isEmpty();
    const bool possuiEtapas = ativa && Q_Linha.fieldByName(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).asFloat() == 1;
    lblProcessos->setVisible(possuiEtapas);
    cmbProcessos->setVisible(possuiEtapas);
    QVariant processo;
    if (possuiEtapas) {
        Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO"))
            .setAsFloat(Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());
        dsProcesso->Reopen();
        // The first process is preselected; without one, processo stays null and the combo box is
        // left with no choice.
        if (!Q_Processo.isEmpty())
            processo = Q_Processo.fieldByName(QStringLiteral("ID_PROCESSO")).value();
        cmbProcessos->SetKeyValue(processo);
    }
    // This method also runs before a production screen exists. When there is one, it gets the same
    // process and its panels are adjusted to the new line.
    if (F_ImpressaoEtiquetas) {
        // A line without stages leaves the screen's process as it was; AjustaPaineisLinha is told
        // through its first argument that there are none.
        if (possuiEtapas)
            F_ImpressaoEtiquetas->cmbProcessoDetalhe->SetKeyValue(processo);
        F_ImpressaoEtiquetas->AjustaPaineisLinha(
            possuiEtapas,
            ativa && Q_Linha.fieldByName(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA")).asFloat() == 1);
    }
}

bool TF_ImpressaoEtiquetasLogin::UtilizaProducaoPorLocal()
{
    try {
        db::Query q;
        q.setSql(QStringList{QStringLiteral("select /*PRG# 4901*/ nvl(p.producao_por_local,0) producao_por_local"),
                             QStringLiteral("  from zefra_pcp.parametros p"),
                             QStringLiteral(" where p.codigo_empresa = :codigo_empresa")});
        q.paramByName(QStringLiteral("codigo_empresa"))
            .setAsFloat(Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        q.open();
        // No parameter row, a null value (nvl makes it 0) and a failed query all answer false, and
        // ValidaLocalProducao then asks for no location.
        return !q.isEmpty() && q.fieldByName(QStringLiteral("PRODUCAO_POR_LOCAL")).asFloat() == 1;
    } catch (...) {
        return false;
    }
}

bool TF_ImpressaoEtiquetasLogin::BuscaLocalProducaoUsuario()
{
    try {
        db::Query q;
        q.setSql(QStringList{
            QStringLiteral("select /*PRG# 4901*/ l.id_local_producao,"),
            QStringLiteral("       l.id_local_producao || ' - ' || l.descricao descricao"),
            QStringLiteral("  from zefra_pcp.parametros p,"),
            QStringLiteral("       zefra_pcp.local_producao_usuario lu,"),
            QStringLiteral("       zefra_pcp.Local_Producao l"),
            QStringLiteral(" where p.id_parametros = lu.id_parametros"),
            QStringLiteral("   and lu.id_local_producao = l.id_local_producao"),
            QStringLiteral("   and p.codigo_empresa = :codigo_empresa"),
            QStringLiteral("   and UPPER(lu.usuario) = UPPER(USER)"),
            QStringLiteral(" order by l.id_local_producao"),
        });
        q.paramByName(QStringLiteral("codigo_empresa"))
            .setAsFloat(Q_Linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        q.open();
        if (q.isEmpty()) {
            // Finding no location resets the field to -1, so a location from an earlier user or
            // line cannot remain.
            ID_Local_Producao = -1;
            return false;
        }
        // A user with several locations gets the lowest id, because the query is ordered by it: of
        // 3 and 7, 3 is taken.
        ID_Local_Producao = int(q.fieldByName(QStringLiteral("ID_LOCAL_PRODUCAO")).asInteger());
        return true;
    } catch (...) {
        // A failed query counts as no location found, but leaves ID_Local_Producao as it was.
        return false;
    }
}

void TF_ImpressaoEtiquetasLogin::ValidaLocalProducao()
{
    // The lookup runs only when the company works by location, and it also fills
    // ID_Local_Producao. In the other case the field keeps the -1 set by FormShow.
    if (UsandoLocalProducao && !BuscaLocalProducaoUsuario()) {
        CaixaErro(this, TextoSemLocalProducao(Edit1->text()));
        // Abort ends the whole OK click and not just this check, which is why these methods return
        // nothing to test.
        Abort();
    }
}

void TF_ImpressaoEtiquetasLogin::ValidaPermissaoLinha()
{
    // An empty list means that the rights or the line assignments left nothing to print. This has
    // to pass before ValidaOrdemProducaoAtiva, which reads the line's id from the current row.
    if (!Q_Linha.active() || Q_Linha.isEmpty()) {
        Messages().messageBox(this, S("O Usuário sem permissão para esta operação ! "), QStringLiteral("Aviso"),
                              MsgIcon::Warning, MsgOk);
        Abort();
    }
}

void TF_ImpressaoEtiquetasLogin::ValidaOrdemProducaoAtiva()
{
    db::Query q;
    // A line counts as running when an order not yet closed has an hours record in situation 'A'
    // or 'S' without an end date. DISTINCT is enough, because only the presence of a row is
    // tested.
    q.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4901*/ DISTINCT H.ID_TABELA_PCP"),
        QStringLiteral("  FROM ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP H,"),
        QStringLiteral("       ZEFRA_PCP.TABELA_PCP T"),
        QStringLiteral(" WHERE H.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("   AND H.SITUACAO IN ('A','S')"),
        QStringLiteral("   AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND T.DATA_ENCERRAMENTO IS NULL"),
        QStringLiteral("   AND H.DATA_FIM IS NULL"),
    });
    const double linha = Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(linha);
    q.open();
    if (q.isEmpty()) {
        // TextoNumero turns the id, read as a floating-point number, into whole digits for the
        // message.
        ExibirMensagemPadrao(TextoSemOrdemAtiva(TextoNumero(linha),
                                                Q_Linha.fieldByName(QStringLiteral("DESCRICAO")).asString()),
                             27, true);
        Abort();
    }
}

void TF_ImpressaoEtiquetasLogin::GravaPortaImpressora()
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("begin "),
        QStringLiteral("update zefra_pcp.parametro_balanca "),
        QStringLiteral("   set porta_impressora_1 = :porta_impressora_1 "),
        QStringLiteral(" where id_parametro_balanca = :id_parametro_balanca; "),
        QStringLiteral("end; "),
    });
    q.paramByName(QStringLiteral("id_parametro_balanca")).setDataType(db::ParamType::Integer);
    // The id comes from the station settings loaded by FormShow. If no row has it, the update
    // changes nothing and raises no error.
    q.paramByName(QStringLiteral("id_parametro_balanca"))
        .setAsInteger(parametroPeriferico.id_parametro_balanca.toLongLong());
    q.paramByName(QStringLiteral("porta_impressora_1")).setDataType(db::ParamType::Text);
    // The current text is stored, so a typed port is saved just like a listed one.
    q.paramByName(QStringLiteral("porta_impressora_1")).setAsString(ComboBox1->currentText());
    q.execSql();
}

bool TF_ImpressaoEtiquetasLogin::ProvaSenha()
{
    QString falha;
    bool recusada = false;
    try {
        // A refused login and an unreachable database both arrive as exceptions. Only the code
        // kLoginRecusado blames the password; anything else keeps its text for the other message.
        ConectaComoUsuario(*Database_Login, Edit1->text(), Edit2->text());
    } catch (const db::DatabaseError& e) {
        recusada = e.code() == kLoginRecusado;
        falha = e.text();
    } catch (const std::exception& e) {
        falha = QString::fromLocal8Bit(e.what());
    }
    // The open connection is the proof, not the absence of an exception.
    if (Database_Login->connected()) {
        // The password is wiped from the field as soon as it has served.
        Edit2->clear();
        return true;
    }
    // Neither text carries the password.
    if (recusada)
        CaixaErro(this, S("Senha e usuário não combinam !"));
    else
        CaixaErro(this, TextoBancoLoginInacessivel() + QLatin1Char('\r') + falha);
    // The refused password stays selected, so typing replaces it and OK can be tried again.
    Edit2->setFocus();
    Edit2->selectAll();
    return false;
}

void TF_ImpressaoEtiquetasLogin::B_OkClick()
{
    // Read again here because OK can be reached without the line field having been left, and both
    // values must belong to the line now selected.
    v_origem = Q_Linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
    UsandoLocalProducao = UtilizaProducaoPorLocal();
    // The port is a station setting that no right guards: it is stored before the proof.
    GravaPortaImpressora();
    // ProvaSenha has already shown its message, so a refusal just leaves the login open.
    if (!ProvaSenha())
        return;
    AbreDireitosUsuarioEstorno();
    // A refusal in either of these two checks leaves the login open, since the guard below does
    // not exist yet.
    ValidaPermissaoLinha();
    ValidaOrdemProducaoAtiva();

    // Held in a QPointer so that the deletion below does no harm if the screen is already gone.
    QPointer<TF_ImpressaoEtiquetas> tela = CriarF_ImpressaoEtiquetas(this);
    // Runs however this method ends from here on, including by the Abort in ValidaLocalProducao:
    // the screen is deleted and the login closes.
    const auto encerra = qScopeGuard([this, &tela] {
        // Cleared before the deletion, so that code testing the global, such as
        // AjustaProcessosLinha, does not reach a screen being taken down.
        F_ImpressaoEtiquetas.clear();
        delete tela.data();
        // Close goes through Guard because this runs in a destructor, which must not let an
        // exception out.
        Guard([this] { Close(); });
    });
    // Done before the screen is shown, because it also sets the location the user will work under.
    ValidaLocalProducao();
    // Does not return until the production screen is closed; the guard then cleans up.
    tela->ShowModal();
}
