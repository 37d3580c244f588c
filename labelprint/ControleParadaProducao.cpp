/*
 * Records the stops of one workstation as rows that get a start when the stop opens and an end and
 * reason when it closes. gerenciarParada has to run first, since it sets the station name,
 * program, line and idle interval that the later steps read. An operator's declaration and the
 * idle timer both set dataInicial_ and then pass through registraParada, which looks for an active
 * order, and InsereParada, which writes the row and shows the stop screen.
 * Q_ControleParadaProducao holds the station's open stops, newest first, and FormCloseQuery closes
 * the one in its current row.
 */
#include "labelprint/ControleParadaProducao.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"

#include <cmath>

namespace {

// The open-stop query and the insert both name their station parameter this way, so the text here
// must match both statements.
const QString kEstacao = QStringLiteral("ESTACAO_TRABALHO");

// The active-order lookups of both programs take the same three parameters.
void ParametrosOrdemAtiva(db::Query& q)
{
    // Types are set once, at construction; registraParada then only assigns values before it opens
    // the lookup. id_tabela_pcp occurs several times in each statement but is set once, by name.
    q.paramByName(QStringLiteral("NOME_TERMINAL")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
}

// Runs a write whose failure the caller reports in its own words.
template <typename Fn>
bool Tenta(Fn&& fn)
{
    // An exception of whatever type becomes false and its text is lost, so a caller that wants the
    // operator to know must show a message of its own.
    try {
        fn();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QString TControleParadaProducao::TextoSemOrdemAtiva()
{
    return S("ATENÇÃO! Não existe Ordem de Produção Ativa.");
}

// Only statements and parameter types are prepared here; no query is opened until one of the
// methods below does it.
TControleParadaProducao::TControleParadaProducao(TTelaControleParada& tela)
    : tela_(tela)
{
    // A stop counts as open while DATA_HORA_FINAL is null. The outer join keeps a stop whose line
    // has no row in LINHA_PRODUCAO; its descriptions are then null. MAX makes the subquery give a
    // single station name even when the station has several PARAMETRO_BALANCA rows. The descending
    // id puts the newest stop in the first row, which the rest of the class works on.
    Q_ControleParadaProducao.setSql(QStringList{
        QStringLiteral("SELECT CPP.ID_CONTROLE_PARADA_PRODUCAO,"),
        QStringLiteral("       CPP.ID_LINHA_PRODUCAO,"),
        QStringLiteral("       CPP.ID_TABELA_PCP,"),
        QStringLiteral("       CPP.ESTACAO_TRABALHO,"),
        QStringLiteral("       CPP.DATA_HORA_INICIO,"),
        QStringLiteral("       CPP.OPERADOR,"),
        QStringLiteral("       CPP.ORIGEM_PARADA,"),
        QStringLiteral("       CPP.DATA_HORA_FINAL,"),
        QStringLiteral("       CPP.ID_CATEGORIA_PARADA_MOTIVO,"),
        QStringLiteral("       LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO,"),
        QStringLiteral("       (SELECT MAX(PB.NOME_ALIAS)"),
        QStringLiteral("          FROM ZEFRA_PCP.PARAMETRO_BALANCA PB"),
        QStringLiteral("         WHERE PB.ESTACAO = :ESTACAO_TRABALHO"),
        QStringLiteral("           AND PB.CODIGO_EMPRESA = LP.CODIGO_EMPRESA) DESCRICAO_ESTACAO_TRABALHO"),
        QStringLiteral("  FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO CPP,"),
        QStringLiteral("       ZEFRA_PCP.LINHA_PRODUCAO LP"),
        QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO(+) = CPP.ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND CPP.ESTACAO_TRABALHO = :ESTACAO_TRABALHO"),
        QStringLiteral("   AND CPP.DATA_HORA_FINAL IS NULL"),
        QStringLiteral(" ORDER BY CPP.ID_CONTROLE_PARADA_PRODUCAO DESC"),
    });
    Q_ControleParadaProducao.paramByName(kEstacao).setDataType(db::ParamType::Text);

    Q_CategoriaParada.setSql(QStringLiteral("select id_categoria_parada, descricao from zefra_pcp.categoria_parada "
                                            "order by descricao"));
    // The selecionado column comes back 0 on every row, whatever was chosen before; the operator's
    // choice is kept in vUltimoMotivoParadaSelecioado.
    Q_CategoriaParadaMotivo.setSql(QStringList{
        QStringLiteral("select 0 selecionado, cpm.id_categoria_parada_motivo, cpm.descricao"),
        QStringLiteral("  from zefra_pcp.categoria_parada_motivo cpm"),
        QStringLiteral(" where cpm.id_categoria_parada = :id_categoria_parada"),
        QStringLiteral(" order by cpm.descricao"),
    });
    Q_CategoriaParadaMotivo.paramByName(QStringLiteral("id_categoria_parada")).setDataType(db::ParamType::Float);

    Q_Parametros.setSql(QStringLiteral("SELECT P.TEMPO_OCIOSO_CTRL_PARADAS FROM ZEFRA_PCP.PARAMETROS P "
                                       "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);

    // The value of id_tabela_pcp picks the search. With 0, the lots must have today as their
    // production date; with 812, say, only table 812 matches, even if its lot is dated yesterday.
    // A closed table (DATA_ENCERRAMENTO filled) is left out in both cases, and the latest
    // production date comes first.
    Q_PesquisaOPAtivaSaidaProducao.setSql(QStringList{
        QStringLiteral("SELECT T.CODIGO_EMPRESA, T.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,"),
        QStringLiteral("       LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO"),
        QStringLiteral("  FROM ZEFRA_PCP.LOTE_ENTRADA LE, ZEFRA_PCP.TABELA_PCP T, ZEFRA_PCP.LINHA_PRODUCAO LP"),
        QStringLiteral(" WHERE LE.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("   AND T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND LE.NOME_TERMINAL = :NOME_TERMINAL"),
        QStringLiteral("   AND LE.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND T.DATA_ENCERRAMENTO IS NULL"),
        QStringLiteral("   AND ((:id_tabela_pcp = 0 AND LE.DATA_PRODUCAO = TRUNC(SYSDATE))"),
        QStringLiteral("        OR (:id_tabela_pcp > 0 AND le.id_tabela_pcp = :id_tabela_pcp))"),
        QStringLiteral(" ORDER BY LE.DATA_PRODUCAO DESC"),
    });
    ParametrosOrdemAtiva(Q_PesquisaOPAtivaSaidaProducao);

    // Here an order is found through the weighings this terminal has made for it, so an order
    // without one gives no row. DATA_MOVIMENTO is truncated, so a weighing at any hour of today
    // counts when id_tabela_pcp is 0. The result columns must stay the same as in the lookup
    // above, because InsereParada reads either one.
    Q_PesquisaOPAtivaEntradaProducao.setSql(QStringList{
        QStringLiteral("SELECT T.CODIGO_EMPRESA, T.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,"),
        QStringLiteral("       LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO"),
        QStringLiteral("  FROM ZEFRA_PEC.PESAGEM_DESOSSA PD, ZEFRA_PCP.ORDEM_PRODUCAO OP,"),
        QStringLiteral("       ZEFRA_PCP.TABELA_PCP T, ZEFRA_PCP.LINHA_PRODUCAO LP"),
        QStringLiteral(" WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
        QStringLiteral("   AND OP.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("   AND T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND PD.NOME_TERMINAL = :NOME_TERMINAL"),
        QStringLiteral("   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND T.DATA_ENCERRAMENTO IS NULL"),
        QStringLiteral("   AND ((:id_tabela_pcp = 0 AND TRUNC(PD.DATA_MOVIMENTO) = TRUNC(SYSDATE))"),
        QStringLiteral("        OR (:id_tabela_pcp > 0 AND T.ID_TABELA_PCP = :id_tabela_pcp))"),
        QStringLiteral(" ORDER BY PD.DATA_MOVIMENTO DESC"),
    });
    ParametrosOrdemAtiva(Q_PesquisaOPAtivaEntradaProducao);
}

// Converts minutes to milliseconds within limits: 5 gives 300000, 0.5 gives 30000, and 2000 is cut
// to 1440 minutes, which gives 86400000.
int TControleParadaProducao::IntervaloDe(const QVariant& minutos)
{
    bool ok = false;
    const double m = minutos.isNull() ? 0 : minutos.toDouble(&ok);
    // Written as !(m > 0) so that NaN is turned away too; m <= 0 would be false for it and let it
    // through.
    if (!ok || !(m > 0))
        return 30000;
    // A QTimer counts in int milliseconds: a day is the longest idle time it takes.
    return int(std::lround(std::min(m, 24.0 * 60) * 60000));
}

// Reads the open stops again after a write or at arming. Afterwards the current row is the
// station's newest open stop, or the set is empty.
void TControleParadaProducao::AbreParadasEstacao()
{
    Q_ControleParadaProducao.close();
    Q_ControleParadaProducao.paramByName(kEstacao).setAsString(nomeTerminal_);
    Q_ControleParadaProducao.open();
}

// Arms the control for a program and line, then takes up a stop that is still open. vIdTabelaPCP
// is not reset here: a value given earlier through setIdTabelaPCP goes on steering the order
// lookup.
void TControleParadaProducao::gerenciarParada(TPrograma programa, double linhaProducaoDefault)
{
    // The trimmed name is the key for the open stops, the order lookups and the inserted row, so
    // they have to share this one value.
    nomeTerminal_ = NomeEstacao().trimmed();
    programaAtivo_ = programa;
    vIdLinhaProducaoAtiva = linhaProducaoDefault;

    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(GetEmpresaAtual().toDouble());
    Q_Parametros.open();
    // A company without a parameter row is passed on as a null value, which IntervaloDe turns into
    // 30 seconds.
    intervaloMs_ = IntervaloDe(Q_Parametros.isEmpty()
                                   ? QVariant()
                                   : Q_Parametros.fieldByName(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS")).value());

    AbreParadasEstacao();
    // Arming comes before the stop screen because MostraParada returns only when that screen
    // closes; placed after it, the detection would wait for the operator.
    tela_.ArmaDeteccao(intervaloMs_);

    if (Q_ControleParadaProducao.isEmpty())
        return;
    // A stop left open by an earlier run: whoever is here now answers for it.
    db::Query operador;
    // Only the operator changes; the start, line and origin of the stop stay as they were
    // recorded.
    operador.setSql(QStringLiteral("UPDATE ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO SET OPERADOR = :OPERADOR "
                                   "WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID"));
    operador.paramByName(QStringLiteral("OPERADOR")).setDataType(db::ParamType::Text);
    operador.paramByName(QStringLiteral("OPERADOR")).setAsString(GetUsuarioBanco());
    operador.paramByName(QStringLiteral("ID")).setDataType(db::ParamType::Float);
    operador.paramByName(QStringLiteral("ID"))
        .setAsFloat(CampoNumero(Q_ControleParadaProducao, "ID_CONTROLE_PARADA_PRODUCAO"));
    operador.execSql();
    // Read again so that the set shows the new operator when the screen opens.
    AbreParadasEstacao();
    // A choice left from an earlier stop would let FormCloseQuery accept this one without asking
    // for its reason.
    vUltimaCategoriaParadaSelecionada = 0;
    vUltimoMotivoParadaSelecioado = 0;
    // The start comes from the stored row, so the stop keeps its real beginning and not the moment
    // of arming.
    dataInicial_ = Q_ControleParadaProducao.fieldByName(QStringLiteral("DATA_HORA_INICIO")).asDateTime();
    tela_.MostraParada();
}

// The operator's stop begins now, by the server's clock. It passes true because someone is waiting
// for an answer and must be told when there is no active order.
void TControleParadaProducao::ativaParadaProducao()
{
    dataInicial_ = DataHoraServidor();
    registraParada(true);
}

// Zero makes the next order lookup go by today's date; a positive id ties it to that table.
void TControleParadaProducao::setIdTabelaPCP(double idTabelaPCP)
{
    vIdTabelaPCP = idTabelaPCP;
}

// Changing the line ends the running countdown, so idle time gathered on the old line does not
// open a stop on the new one.
void TControleParadaProducao::atualizaLinhaProducao(double novaLinha)
{
    vIdLinhaProducaoAtiva = novaLinha;
    tela_.ParaContagem();
}

// Opens a stop dated back by the interval: with 300000 ms, a call at 10:05:00 gives a start of
// 10:00:00. While the stop screen is showing, nothing is opened, which prevents a second stop on
// top of the first.
void TControleParadaProducao::TimerOciosoTimer()
{
    tela_.ParaContagem();
    if (tela_.ParadaVisivel())
        return;
    // The stop began when the station fell idle.
    dataInicial_ = DataHoraServidor().addMSecs(-qint64(intervaloMs_));
    // Nobody asked for this stop, so a missing order passes without a warning.
    registraParada(false);
}

// Needs dataInicial_ to be set by the caller beforehand, since InsereParada writes it as the
// start.
void TControleParadaProducao::registraParada(bool aviso)
{
    // Each program looks for the station's active order in its own way.
    db::Query& ordemAtiva = programaAtivo_ == TPrograma::SaidaProducao ? Q_PesquisaOPAtivaSaidaProducao
                                                                       : Q_PesquisaOPAtivaEntradaProducao;
    ordemAtiva.close();
    ordemAtiva.paramByName(QStringLiteral("NOME_TERMINAL")).setAsString(nomeTerminal_);
    ordemAtiva.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(vIdLinhaProducaoAtiva);
    ordemAtiva.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(vIdTabelaPCP);
    ordemAtiva.open();
    // A stop must belong to an order, so without one no row is written and no screen is shown.
    if (ordemAtiva.isEmpty()) {
        if (aviso)
            tela_.Aviso(TextoSemOrdemAtiva());
        return;
    }
    // The enum's number is stored as ORIGEM_PARADA; renumbering TPrograma would change the meaning
    // of rows already saved.
    InsereParada(ordemAtiva, int(programaAtivo_));
}

// Line and table are taken from the order found, in its current row, and not from the members used
// for the search.
void TControleParadaProducao::InsereParada(db::Query& ordemAtiva, int origem)
{
    const bool gravou = Tenta([&] {
        db::Query insere;
        insere.setSql(QStringList{
            QStringLiteral("INSERT INTO ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO"),
            QStringLiteral("  (ID_CONTROLE_PARADA_PRODUCAO, ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO,"),
            QStringLiteral("   DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA)"),
            QStringLiteral(
                "VALUES (:ID_CONTROLE_PARADA_PRODUCAO, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO,"),
            QStringLiteral("   :DATA_HORA_INICIO, :OPERADOR, :ORIGEM_PARADA)"),
        });
        // Sets type and value together because the query is built anew for each insert.
        auto numero = [&insere](const char* nome, double v) {
            db::Param& p = insere.paramByName(QString::fromLatin1(nome));
            p.setDataType(db::ParamType::Float);
            p.setAsFloat(v);
        };
        numero("ID_CONTROLE_PARADA_PRODUCAO",
               ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_CONTROLE_PARADA_PRODUCAO")));
        numero("ID_LINHA_PRODUCAO", CampoNumero(ordemAtiva, "ID_LINHA_PRODUCAO"));
        numero("ID_TABELA_PCP", CampoNumero(ordemAtiva, "ID_TABELA_PCP"));
        numero("ORIGEM_PARADA", origem);
        insere.paramByName(kEstacao).setDataType(db::ParamType::Text);
        insere.paramByName(kEstacao).setAsString(nomeTerminal_);
        insere.paramByName(QStringLiteral("OPERADOR")).setDataType(db::ParamType::Text);
        insere.paramByName(QStringLiteral("OPERADOR")).setAsString(GetUsuarioBanco());
        insere.paramByName(QStringLiteral("DATA_HORA_INICIO")).setDataType(db::ParamType::Date);
        insere.paramByName(QStringLiteral("DATA_HORA_INICIO")).setAsDateTime(dataInicial_);
        insere.execSql();
        // Brings the new stop into the current row, where FormCloseQuery will look for its id. It
        // stands inside the guarded block, so the screen is not shown if this read fails.
        AbreParadasEstacao();
    });
    if (!gravou) {
        tela_.Aviso(S("Erro na inserção da Parada!"));
        return;
    }
    // The choices are cleared before MostraParada because the operator makes new ones while that
    // call is running.
    vUltimaCategoriaParadaSelecionada = 0;
    vUltimoMotivoParadaSelecioado = 0;
    tela_.MostraParada();
}

// Shows the first category by description and its reasons, but records no choice: the operator
// still has to pick a category before the stop can be closed.
void TControleParadaProducao::AbreCategorias()
{
    Q_CategoriaParada.close();
    Q_CategoriaParada.open();
    AbreMotivos(CampoNumero(Q_CategoriaParada, "ID_CATEGORIA_PARADA"));
}

// Changes only the list of reasons; the chosen category and reason are left alone.
void TControleParadaProducao::AbreMotivos(double idCategoria)
{
    Q_CategoriaParadaMotivo.close();
    Q_CategoriaParadaMotivo.paramByName(QStringLiteral("id_categoria_parada")).setAsFloat(idCategoria);
    Q_CategoriaParadaMotivo.open();
}

void TControleParadaProducao::EscolheCategoria(double idCategoria)
{
    // The comparison needs the old category, so it comes before the assignment. With category 3
    // and reason 12 chosen, picking 3 again keeps 12, while picking 4 sets the reason back to 0.
    if (idCategoria != vUltimaCategoriaParadaSelecionada)
        vUltimoMotivoParadaSelecioado = 0;
    vUltimaCategoriaParadaSelecionada = idCategoria;
    AbreMotivos(idCategoria);
}

void TControleParadaProducao::EscolheMotivo(double idMotivo)
{
    vUltimoMotivoParadaSelecioado = idMotivo;
}

bool TControleParadaProducao::FormCloseQuery()
{
    // Zero stands for "not chosen" in both members, so real ids must differ from 0.
    if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
        tela_.Aviso(S("ATENÇÃO! É obrigatório informar o motivo da parada!"));
        return false;
    }
    const bool gravou = Tenta([&] {
        db::Query fecha;
        fecha.setSql(QStringList{
            QStringLiteral("UPDATE ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO"),
            QStringLiteral("   SET DATA_HORA_FINAL = :DATA_HORA_FINAL,"),
            QStringLiteral("       ID_CATEGORIA_PARADA_MOTIVO = :ID_CATEGORIA_PARADA_MOTIVO"),
            QStringLiteral(" WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID_CONTROLE_PARADA_PRODUCAO"),
        });
        fecha.paramByName(QStringLiteral("DATA_HORA_FINAL")).setDataType(db::ParamType::Date);
        fecha.paramByName(QStringLiteral("DATA_HORA_FINAL")).setAsDateTime(DataHoraServidor());
        fecha.paramByName(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).setDataType(db::ParamType::Float);
        // Only the reason is stored with the stop; the category serves for the check above and for
        // listing the reasons.
        fecha.paramByName(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).setAsFloat(vUltimoMotivoParadaSelecioado);
        fecha.paramByName(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO")).setDataType(db::ParamType::Float);
        fecha.paramByName(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"))
            .setAsFloat(CampoNumero(Q_ControleParadaProducao, "ID_CONTROLE_PARADA_PRODUCAO"));
        // An update that touches no row raises no error by itself, so the count is checked and the
        // exception makes Tenta return false. Its text is dropped there; the operator sees the
        // message below.
        if (fecha.execSql() != 1)
            throw Exception(S("Parada não encontrada."));
    });
    // A failed save is reported but does not hold the screen open. If the read that follows fails
    // as well, the set is closed so that no outdated row remains in it.
    if (!gravou)
        tela_.Erro(S("Erro ao gravar o motivo da parada!"));
    // The screen closes whatever the database says: with the database gone the re-read fails
    // too, and the stop it leaves open is taken up again at the next arming.
    if (!Tenta([this] { AbreParadasEstacao(); }))
        Q_ControleParadaProducao.close();
    return true;
}

// No row is touched, so the next gerenciarParada at this station finds the stop still without an
// end and shows it again.
void TControleParadaProducao::B_LogoffClick()
{
    if (tela_.Pergunta(S("Confirma o Logoff da Aplicação?")))
        tela_.EncerraAplicacao();
}
