/*
 * Lists the packages of GRF files, gathers the files of the ticked ones and sends them to a
 * printer port. The two parts meet in the file rows: PreparaArquivos loads them ticked and returns
 * the port, and TEnvioGrf works on such rows, changing ticks and status as it goes. Ids chosen on
 * screen reach the SQL through a database table of id lists, one list per key, so a list must be
 * written before the query that reads it. A failure in one file is reported and counted, and the
 * loop goes on with the next.
 */
#include "devices/PacotesGrf.h"

#include "devices/PrinterTransport.h"
#include "devices/U_PortaImpressao.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

#include <QDebug>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

const QString kSelecionado = QStringLiteral("SELECIONADO");

// The id list of a key, for an IN condition.
QString ListaDaChave(int chave)
{
    // The key is an int, so it can be put straight into the text. The result includes its own
    // parentheses and follows IN directly.
    return QStringLiteral("(SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = %1)").arg(chave);
}

qint64 Id(const QVariant& v)
{
    // Ids arrive as floating-point values. Rounding to a whole number makes equal ids compare
    // equal in a set.
    return std::llround(v.toDouble());
}

void Carrega(ui::QueryTableModel& modelo, const QStringList& sql)
{
    db::Query q;
    q.setSql(sql);
    q.open();
    modelo.load(q);
}

} // namespace

TPacotesGrf::TPacotesGrf()
{
    // The tick column has an empty title. Names and titles pair by position, so both lists must
    // keep the same order and length.
    Pacotes.setColumns({kSelecionado, QStringLiteral("ID_PACOTE_GRF"), QStringLiteral("DESCRICAO")},
                       {QString(), S("Código Pacote"), S("Descrição Pacote")});
    Pacotes.setCheckField(kSelecionado);
    Layouts.setColumns({QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("DESCRICAO")}, {S("Código"), S("Descrição")});
    Arquivos.setColumns({kSelecionado, QStringLiteral("NOME_ARQUIVO"), QStringLiteral("ID_ARQUIVOS_GRF"),
                         QStringLiteral("DESCRICAO_PACOTE"), QStringLiteral("STATUS")},
                        {QString(), S("Arquivo GRF"), S("ID"), S("Pacote"), S("Status")});
    Arquivos.setCheckField(kSelecionado);
}

void TPacotesGrf::Abre()
{
    // The constant 0 gives the rows a tick column that the table lacks, and leaves all packages
    // cleared before the links are read.
    Carrega(Pacotes,
            {QStringLiteral("SELECT 0 SELECIONADO, P.*"), QStringLiteral("  FROM ZEFRA_PCP.PACOTE_GRF P"),
             QStringLiteral(" ORDER BY P.ID_PACOTE_GRF")});
    Carrega(Layouts,
            {QStringLiteral("SELECT LE.ID_LAYOUT_EXP, LE.DESCRICAO"), QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP LE"),
             QStringLiteral(" WHERE LE.ID_LAYOUT_EXP IN ") + ListaDaChave(ChaveLayoutsGrf),
             QStringLiteral(" ORDER BY LE.ID_LAYOUT_EXP ASC")});
    // Without packages there is nothing to tick, so the link query is skipped.
    if (QuantidadePacotes() == 0)
        return;

    db::Query ligacoes;
    ligacoes.setSql(QStringList{QStringLiteral("SELECT EXG.ID_PACOTE_GRF"),
                                QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP_GRF EXG"),
                                QStringLiteral(" WHERE EXG.ID_LAYOUT_EXP IN ") + ListaDaChave(ChaveLayoutsGrf),
                                QStringLiteral(" ORDER BY EXG.ID_PACOTE_GRF")});
    ligacoes.open();
    // The set absorbs repeated links and makes the test per package a simple lookup.
    QSet<qint64> usados;
    for (ligacoes.first(); !ligacoes.eof(); ligacoes.next())
        usados.insert(Id(ligacoes.field(0).value()));
    for (int r = 0; r < QuantidadePacotes(); ++r)
        if (usados.contains(Id(Pacotes.fieldValue(r, QStringLiteral("ID_PACOTE_GRF")))))
            Pacotes.setFieldValue(r, kSelecionado, 1);
}

void TPacotesGrf::MarcaTodos(int valor)
{
    for (int r = 0; r < QuantidadePacotes(); ++r)
        Pacotes.setFieldValue(r, kSelecionado, valor);
}

void TPacotesGrf::InverteSelecao()
{
    // Any value other than 0 turns into 0, and 0 turns into 1, so the column holds just these two
    // values afterwards.
    for (int r = 0; r < QuantidadePacotes(); ++r)
        Pacotes.setFieldValue(r, kSelecionado, Pacotes.fieldValue(r, kSelecionado).toInt() != 0 ? 0 : 1);
}

void TPacotesGrf::Sair()
{
    // The list outlives this object in the database, so it is emptied on leaving. Otherwise its
    // ids would still be there at the next opening.
    ApagaClausulaIn(ChaveLayoutsGrf);
}

QString TPacotesGrf::PreparaArquivos()
{
    // Emptied first, or packages ticked in an earlier attempt would join the present choice.
    ApagaClausulaIn(ChavePacotesGrf);
    const std::optional<QString> porta = LePortaImpressao();
    if (!porta) {
        Messages().messageBox(nullptr, S("A porta de impressão não foi selecionada!"), S("Erro"), MsgIcon::Error,
                              MsgOk);
        // Abort leaves the method by exception, which is why the port can be read at the end
        // without another test.
        Abort();
    }
    // The ticks exist only in memory. Writing the ids to the list is what lets the file query see
    // them.
    for (int r = 0; r < QuantidadePacotes(); ++r)
        if (Pacotes.fieldValue(r, kSelecionado).toInt() == 1)
            GravaClausulaIn(ChavePacotesGrf,
                            QVariant(Pacotes.fieldValue(r, QStringLiteral("ID_PACOTE_GRF")).toDouble()));

    // STATUS starts as 254 blanks: room for the result text of the send.
    Carrega(Arquivos,
            {QStringLiteral("SELECT 1 SELECIONADO, G.ID_ARQUIVOS_GRF, g.nome_arquivo, lpad(' ', 254) status,"),
             QStringLiteral("       P.DESCRICAO DESCRICAO_PACOTE"),
             QStringLiteral("  FROM ZEFRA_PCP.ARQUIVOS_GRF G, ZEFRA_PCP.PACOTE_GRF P"),
             QStringLiteral(" WHERE G.ID_PACOTE_GRF = P.ID_PACOTE_GRF"),
             QStringLiteral("   AND P.ID_PACOTE_GRF IN ") + ListaDaChave(ChavePacotesGrf),
             QStringLiteral(" ORDER BY P.ID_PACOTE_GRF, G.ID_ARQUIVOS_GRF")});
    // One test covers two cases: no package ticked, and ticked packages without files.
    if (Arquivos.rowCount() == 0) {
        Messages().messageBox(nullptr, S("É Necessário selecionar ao menos um pacote com arquivo!"), S("Aviso"),
                              MsgIcon::Warning, MsgOk);
        Abort();
    }
    return *porta;
}

// ---------------------------------------------------------------------------------------------

TEnvioGrf::TEnvioGrf(ui::QueryTableModel& arquivos, std::function<void(const QString&)> linha)
    : arquivos_(arquivos)
    , linha_(std::move(linha))
{
}

int TEnvioGrf::Envia(const QString& porta)
{
    bool algum = false;
    // The search ends at the first ticked row. It runs before the send so that an empty choice
    // stops here and never reaches the success message.
    for (int r = 0; r < arquivos_.rowCount() && !algum; ++r)
        algum = arquivos_.fieldValue(r, kSelecionado).toInt() == 1;
    if (!algum) {
        Messages().messageBox(nullptr, S("É Necessário selecionar ao menos um arquivo!"), S("Aviso"), MsgIcon::Warning,
                              MsgOk);
        Abort();
    }

    int falhas = 0;
    for (int r = 0; r < arquivos_.rowCount(); ++r) {
        // Rows sent in an earlier run have lost their tick, so calling this again on the same rows
        // sends just the remaining ones.
        if (arquivos_.fieldValue(r, kSelecionado).toInt() != 1)
            continue;
        const QString nome = arquivos_.fieldValue(r, QStringLiteral("NOME_ARQUIVO")).toString();
        try {
            EnviaArquivo(r, porta);
        } catch (const PrinterError& e) {
            // The printer could not be reached: the file stays ticked for the next send. The
            // log keeps the transport's own reason where the line gives the operator's words.
            qWarning().noquote() << "GRF file" << nome << "not sent to the printer port" << porta << ":" << e.text();
            // A failure to open the port gets fixed wording for the operator, while a failure at
            // another stage shows the transport's own text.
            linha_(e.stage() == PrinterError::Open ? S("FALHA: Acesso Negado. Arquivo ") + nome
                                                   : S("FALHA: ") + e.text() + S(". Arquivo ") + nome);
            arquivos_.setFieldValue(r, QStringLiteral("STATUS"), S("Falhou"));
            ++falhas;
        } catch (...) {
            // Other errors end here: an invalid port, a failed read of the file, or a failed log
            // entry. In the last case the file has already been printed and its tick cleared, so
            // the row ends as failed but is not sent again, and the operator sees a success line
            // followed by a failure line.
            linha_(S("FALHA: ") + ExceptionText(std::current_exception()) + S(". Arquivo ") + nome);
            arquivos_.setFieldValue(r, QStringLiteral("STATUS"), S("Falhou"));
            ++falhas;
        }
    }

    if (falhas > 0)
        Messages().messageBox(nullptr, S("Procedimento de Envio concluído com falhas, verifique e tente novamente!"),
                              S("Aviso"), MsgIcon::Warning, MsgOk);
    else
        Messages().messageBox(nullptr, S("Procedimento de Envio concluído!"), S("Informação"), MsgIcon::Information,
                              MsgOk);
    return falhas;
}

void TEnvioGrf::EnviaArquivo(int linha, const QString& porta)
{
    // Tested for each file, so with this port the message box appears once per ticked file. The
    // exception then lets Envia count the file as failed. This comparison ignores case, while the
    // two names below must match exactly.
    if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        const QString texto = S("Porta inválida! (") + porta + QLatin1Char(')');
        Messages().messageBox(nullptr, texto, S("Erro"), MsgIcon::Error, MsgOk);
        throw Exception(texto);
    }
    // "PRN" and "TSPRN" are the process's current printer; any other name is the station's port.
    const bool impressoraAtual = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");

    // The content is read one file at a time, just before it is sent. The file rows carry only the
    // id and names.
    db::Query arquivo;
    arquivo.setSql(QStringList{QStringLiteral("SELECT ARQUIVO"), QStringLiteral("  FROM ZEFRA_PCP.ARQUIVOS_GRF"),
                               QStringLiteral(" WHERE ID_ARQUIVOS_GRF = :ID_ARQUIVOS_GRF")});
    arquivo.paramByName(QStringLiteral("ID_ARQUIVOS_GRF"))
        .setAsFloat(arquivos_.fieldValue(linha, QStringLiteral("ID_ARQUIVOS_GRF")).toDouble());
    arquivo.open();
    // The file goes as it is stored: no line break is added.
    Printers().writePort(impressoraAtual ? QStringLiteral("TSPRN") : porta,
                         arquivo.fieldByName(QStringLiteral("ARQUIVO")).asString().toUtf8());

    // Reached only when writePort returned without an exception. Tick and status change before the
    // log is written, because a failed log entry must not cause a second print.
    linha_(S("SUCESSO: Arquivo ") + arquivos_.fieldValue(linha, QStringLiteral("NOME_ARQUIVO")).toString() + S(" OK!"));
    arquivos_.setFieldValue(linha, kSelecionado, 0);
    arquivos_.setFieldValue(linha, QStringLiteral("STATUS"), S("Enviado com sucesso!"));
    RegistraEnvio(linha, porta);
}

void TEnvioGrf::RegistraEnvio(int linha, const QString& porta)
{
    // The insert and its commit run as one block. The commit ends the session's whole open
    // transaction, so other uncommitted work on the same connection would be committed with it.
    db::Query registro;
    registro.setSql(QStringList{
        QStringLiteral("BEGIN"),
        QStringLiteral("  insert into zefra_pcp.arquivos_grf_impressao"),
        QStringLiteral("    (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,"),
        QStringLiteral("     data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)"),
        QStringLiteral("  values"),
        QStringLiteral(
            "    (zefra_pcp.sq_arquivos_grf_impressao.nextval, :id_arquivos_grf, :descricao_pacote, :nome_arquivo,"),
        QStringLiteral("     sysdate, trim(user), :estacao_trabalho, :porta_impressao);"),
        QStringLiteral("commit ;"),
        QStringLiteral(" end ;"),
    });
    // Package and file names are stored as text beside the id, so the log still shows what was
    // sent if the package is later renamed.
    registro.paramByName(QStringLiteral("id_arquivos_grf"))
        .setAsFloat(arquivos_.fieldValue(linha, QStringLiteral("ID_ARQUIVOS_GRF")).toDouble());
    registro.paramByName(QStringLiteral("descricao_pacote"))
        .setAsString(arquivos_.fieldValue(linha, QStringLiteral("DESCRICAO_PACOTE")).toString());
    registro.paramByName(QStringLiteral("nome_arquivo"))
        .setAsString(arquivos_.fieldValue(linha, QStringLiteral("NOME_ARQUIVO")).toString());
    registro.paramByName(QStringLiteral("estacao_trabalho")).setAsString(NomeEstacao());
    // The port is logged under the name it was given: PRN stays PRN here although the send used
    // TSPRN.
    registro.paramByName(QStringLiteral("porta_impressao")).setAsString(porta);
    registro.execSql();
}
