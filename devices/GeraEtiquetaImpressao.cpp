/*
 * Prints the current label record through its configured layout. ImprimirLayout loads the layout
 * row and picks a road: template layouts go to ImprimirEtiquetaZPL with a parameter list, while
 * text layouts are rendered by a generated SQL statement into a print file for a port or the
 * spooler. Both roads take parameter values from one table, read through ValoresLayout. On the
 * text road the member Impressaodll is shared state: building the field expressions may set it,
 * and it then decides how the label is written and whether a file is sent.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "devices/LabelWorkerLayout.h"
#include "devices/U_EtiquetaZPL.h"
#include "frame/Services.h"
#include "frame/U_ZEFRA.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <vector>

// Layout printing of the current label: template layouts through the ZPL templates, text
// layouts through a print file.

using namespace geraetiqueta;
using db::ParamType;

namespace {

// Names are upper-cased because the list is searched case-sensitively for the upper-case names of
// kParametrosLayout.
QStringList parametrosDeclarados(const QString& sql)
{
    QStringList nomes;
    for (const QString& n : db::parseParams(sql).paramNames)
        nomes << n.toUpper();
    return nomes;
}

const QString kErroImpressaoLayout = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r");

} // namespace

// Gives a null variant at once when the record has no line; ValoresLayout then falls back to the
// record's own company.
QVariant TGeraEtiquetaTesteira::empresaDaLinha()
{
    if (etiqueta.idLinhaProducao == 0)
        return QVariant();
    return BuscaValorCampo(QStringLiteral("ZEFRA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("ID_LINHA_PRODUCAO"), etiqueta.idLinhaProducao);
}

// Finds the station's row with both sides in upper case, so the case in which the station name was
// stored does not matter. No row, or a null id, gives a null variant.
QVariant TGeraEtiquetaTesteira::maquinaDaEstacao()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("SELECT ID_PARAMETRO_BALANCA FROM ZEFRA_PCP.PARAMETRO_BALANCA"),
                         QStringLiteral(" WHERE upper(ESTACAO) = :ESTACAO")});
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(NomeEstacao().toUpper());
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return QVariant();
    return texto(q.field(0).value());
}

namespace {

// What the layout parameters are made of: the worker's record, and lookups that run only for
// parameters that the layout declares.
class ValoresLayout {
public:
    // The record is held by reference and the callbacks use the worker, so an instance must not
    // outlive either. Both print roads create it as a local variable.
    ValoresLayout(const TEtiqueta& e, bool novo, std::function<QVariant()> empresaLinha,
                  std::function<QVariant()> maquina)
        : e(e)
        , novo(novo)
        , empresaLinha_(std::move(empresaLinha))
        , maquina_(std::move(maquina))
    {
    }

    // Template layouts take the line's company whenever there is a line; text layouts fall back
    // to the record's company when the line gives none.
    QVariant empresa()
    {
        // CODIGO_EMPRESA and EMPRESA both ask for this value, so the lookup runs once and is kept.
        // A separate flag marks it as read, because null is a valid result.
        if (!empresaLida_) {
            empresa_ = empresaLinha_();
            const bool vazia = !dado(empresa_) || empresa_.toString().trimmed().isEmpty();
            if ((novo && e.idLinhaProducao == 0) || (!novo && vazia))
                empresa_ = dado(e.codigoEmpresa) ? e.codigoEmpresa : QVariant();
            empresaLida_ = true;
        }
        return empresa_;
    }
    // Not kept, since MAQUINA is the one parameter that asks for it.
    QVariant maquina() { return maquina_(); }

    const TEtiqueta& e;
    const bool novo;

private:
    std::function<QVariant()> empresaLinha_;
    std::function<QVariant()> maquina_;
    QVariant empresa_;
    bool empresaLida_ = false;
};

// The parameters that a layout's statement may use, in the order they are offered.
struct DefParametro {
    const char* nome;
    ParamType tipo;
    bool novo;   // offered to template layouts
    bool antigo; // offered to text layouts
    QVariant (*valor)(ValoresLayout&);
};

using V = ValoresLayout;
// A value function runs only when the layout declares its name, so an unused MAQUINA costs no
// query. The lambdas must stay without captures to convert to plain function pointers; what they
// need from the record comes through ValoresLayout. Some names share a value: PESO and
// PESO_LIQUIDO, DATA and DATA_PRODUCAO, CODIGO_EMPRESA and EMPRESA. DATA_VALIDADE depends on the
// road: an expiry at 14:30 keeps its time on a template layout and becomes 00:00 of the same day
// on a text layout.
const DefParametro kParametrosLayout[] = {
    {"ID_LOTE_ENTRADA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idLoteEntrada); }},
    {"NUMERO_CAIXA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.numeroCaixa); }},
    {"ID_IDIOMA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idIdioma); }},
    {"MAQUINA", ParamType::Text, true, true, [](V& v) { return v.maquina(); }},
    {"DATA_IMPRESSA", ParamType::Date, true, true, [](V& v) { return data(v.e.dataImpressa); }},
    {"DATA_PRODUCAO", ParamType::Date, true, true, [](V& v) { return data(v.e.dataProducao); }},
    {"DATA", ParamType::Date, true, false, [](V& v) { return data(v.e.dataProducao); }},
    {"PESO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoLiquido); }},
    {"NUMERO_LOTE", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.numeroLote); }},
    {"DATA_VALIDADE", ParamType::Date, true, true,
     [](V& v) { return v.novo ? data(v.e.dataValidade) : apenasData(v.e.dataValidade); }},
    {"QUANTIDADE", ParamType::Float, true, true, [](V& v) { return QVariant(double(v.e.qtdPC)); }},
    {"CODIGO_PRODUTO", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.codigoProduto); }},
    {"TARA_CAIXA", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.taraCaixa); }},
    {"TARA_EMBALAGEM", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.taraEmbalagem); }},
    {"PESO_BRUTO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoBruto); }},
    {"PESO_LIQUIDO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.pesoLiquido); }},
    {"SEQUENCIAL_PRODUTO", ParamType::Float, true, true, [](V& v) { return QVariant(v.e.sequencialProduto); }},
    {"CODIGO_EMPRESA", ParamType::Float, true, true, [](V& v) { return v.empresa(); }},
    {"EMPRESA", ParamType::Float, true, true, [](V& v) { return v.empresa(); }},
    {"CLIENTE", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.codigoCliente); }},
    {"CODIGO_FABRICA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.codigoFabricaCodBar); }},
    {"PRODUTO_SIMILAR", ParamType::Text, true, true, [](V& v) { return dadoOuNulo(v.e.codigoProdutoSimilar); }},
    {"SEQUENCIAL_PRODUTO_SIMILAR", ParamType::Float, true, true,
     [](V& v) { return dadoOuNulo(v.e.sequencialProdutoSimilar); }},
    {"ID_CARCACA_PESAGEM", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idCarcacaPesagem); }},
    {"CRACHA", ParamType::Text, true, true, [](V& v) { return QVariant(v.e.cracha); }},
    {"DATA_ABATE", ParamType::Date, true, true, [](V& v) { return comoData(v.e.dataAbate); }},
    {"EMPRESA_CONECTADA", ParamType::Float, true, true, [](V&) { return QVariant(GetEmpresaAtual().toDouble()); }},
    {"ID_PALLET", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idPallet); }},
    {"ID_GANCHEIRA", ParamType::Float, true, true, [](V& v) { return dadoOuNulo(v.e.idGancheira); }},
    {"BANDA", ParamType::Integer, true, true, [](V& v) { return QVariant(qlonglong(v.e.banda)); }},
    {"RASTREABILIDADE", ParamType::Text, true, false, [](V& v) { return QVariant(v.e.rastreabilidade); }},
    {"ID_TABELA_PCP", ParamType::Float, true, false, [](V& v) { return dadoOuNulo(v.e.idTabelaPcp); }},
    {"ID_ITEM_TABELA_PCP", ParamType::Float, true, false, [](V& v) { return dadoOuNulo(v.e.idItemTabelaPcp); }},
};

} // namespace

// Prints the main layout, or the secondary one on request, and leaves the outcome in
// etiquetaImpressa. A layout id without a row does not return false: it ends the run with
// TFimExecucaoEtiqueta, so callers must let that exception through or handle it.
bool TGeraEtiquetaTesteira::ImprimirLayout(bool secundario)
{
    double idLayout = etiqueta.idLayoutImpressao;
    if (secundario) {
        // Having no secondary layout counts as success, so the label is not taken for a failed
        // one. Truncation makes an id such as 0.4 count as none.
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) {
            etiquetaImpressa = true;
            return true;
        }
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }

    db::Query layout(dataBaseNameThread);
    layout.setSql(QStringList{
        QStringLiteral(
            "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA,"),
        QStringLiteral("       L.SQL, L.ATIVO, NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT"),
        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP L"), QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT")});
    layout.paramByName(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    layout.open();
    if (layout.isEmpty()) {
        // The box row may already be written: the operator is told which box lacks its label.
        MensagemEtiquetaNaoImpressa(QStringLiteral("Verifique a existência do Layout Informado(")
                                        + formatos_.formatFloat(idLayout) + QStringLiteral(")!"),
                                    20);
        throw TFimExecucaoEtiqueta{QStringLiteral("layout not found")};
    }

    // The NVL in the statement turns a null flag into 0, which sends such layouts down the text
    // road. That road receives the open query itself because it still reads the SQL, the active
    // flag and the description from it.
    const bool impresso = layout.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1
        ? imprimirLayoutNovo(idLayout, layout.fieldByName(QStringLiteral("SQL")).asString())
        : imprimirLayoutAntigo(idLayout, layout);
    etiquetaImpressa = impresso;
    return impresso;
}

// Collects the declared parameters in table order and leaves the printing to ImprimirEtiquetaZPL.
// A standard exception, whether from a lookup or from printing, becomes a log line, a message and
// false, so it does not reach ImprimirLayout.
bool TGeraEtiquetaTesteira::imprimirLayoutNovo(double idLayout, const QString& sqlLayout)
{
    try {
        ValoresLayout valores(
            etiqueta, true, [this] { return empresaDaLinha(); }, [this] { return maquinaDaEstacao(); });
        // The names come from the layout's own SQL; a fixed statement is passed on separately
        // below.
        const QStringList declarados = parametrosDeclarados(sqlLayout);
        TParametrosEtiquetaList lista;
        for (const DefParametro& p : kParametrosLayout) {
            const QString nome = QString::fromLatin1(p.nome);
            if (p.novo && declarados.contains(nome))
                lista.Add(nome, p.valor(valores), p.tipo);
        }
        return ImprimirEtiquetaZPL(lista, etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, QString(), idLayout);
    } catch (const std::exception& erro) {
        qCWarning(lcEtiqueta) << "label layout" << idLayout << "of box" << etiqueta.numeroCaixa
                              << "not printed:" << textoErro(erro);
        MensagemEtiquetaNaoImpressa(textoErro(erro), 20);
        return false;
    }
}

// Works in a fixed order: reserve the print file, check that the layout is active, run its
// statement, build a SELECT from its field rows and write the result. Sending and deleting the
// file come after the try block, so the clean-up also happens when an earlier step failed. The
// prefix given to CancelarEtiqueta tells the steps apart: 02 for no rows, 03 for an exception, 04
// for a failed send.
bool TGeraEtiquetaTesteira::imprimirLayoutAntigo(double idLayout, db::Query& layout)
{
    const QString idTexto = formatos_.formatFloat(idLayout);
    const QString sqlLayout = layout.fieldByName(QStringLiteral("SQL")).asString();
    QString arquivo;
    // Two separate results: completo means that the file holds a whole label still to be sent,
    // impresso is what the caller gets. A UNICODE label can end with impresso true and completo
    // false.
    bool completo = false;
    bool impresso = false;
    Impressaodll = false;
    try {
        // The print file: our folder, a name from the box number, created exclusively so that
        // two runs (spooler runs go in parallel) never share one.
        const QString base
            = PastaArquivosImpressao() + QStringLiteral("/etiqueta_") + NomeSeguroArquivo(etiqueta.numeroCaixa);
        QString nome = base;
        // The first attempt uses the plain name, and each later one adds the current date and time
        // to the same base, so stamps do not pile up. The twelfth collision, after eleven
        // renamings, gives up.
        for (int renomeacoes = 0;; ++renomeacoes) {
            QFile f(nome);
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                arquivo = nome;
                break;
            }
            // If the file does not exist, the open failed for another reason, such as a missing
            // folder or denied access, and a new name would not help.
            if (!QFile::exists(nome))
                throw db::DatabaseError(f.errorString());
            if (renomeacoes == 11)
                throw db::DatabaseError(QStringLiteral("Operation aborted"));
            nome = base + Clock().now().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        }

        // The exception leads to the handler below, which cancels the label; the file reserved
        // above is removed at the end.
        if (layout.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
            Mensagem(QStringLiteral("O Layout Informado(") + idTexto
                         + QStringLiteral(") encontra-se inativo! Por favor, verifique!"),
                     20);
            throw db::DatabaseError(QStringLiteral("Operation aborted"));
        }

        // The layout's own statement, with the record's values for what it declares.
        const bool temSqlFixa = !etiqueta.sqlFixaImpressao.trimmed().isEmpty();
        // Opened for its column types and bound parameters, which the next steps need. Its rows
        // are not read here: the label's rows come from rotulo, which wraps the same statement.
        db::Query consulta(dataBaseNameThread);
        consulta.setSql(temSqlFixa ? etiqueta.sqlFixaImpressao : sqlLayout);
        ValoresLayout valores(
            etiqueta, false, [this] { return empresaDaLinha(); }, [this] { return maquinaDaEstacao(); });
        for (const DefParametro& p : kParametrosLayout) {
            const QString nome = QString::fromLatin1(p.nome);
            if (!p.antigo)
                continue;
            // The value is computed inside this test, so a parameter that the statement lacks
            // triggers no lookup.
            if (db::Param* param = consulta.findParam(nome)) {
                param->setDataType(p.tipo);
                param->setValue(p.valor(valores));
            }
        }
        consulta.open();

        // One row for each field of the layout. The ordering by record and then by field becomes
        // the column order of the generated SELECT, and with it the order of the label's content.
        db::Query campos(dataBaseNameThread);
        campos.setSql(QStringList{
            QStringLiteral(
                "SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO,"),
            QStringLiteral(
                "       l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO"),
            QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP_CAMPO l, zefra_ven.layout_exp_registro r"),
            QStringLiteral(" WHERE l.id_layout_exp_registro = r.id_layout_exp_registro"),
            QStringLiteral("   AND r.id_layout_exp = :id_layout_exp"), QStringLiteral(" ORDER BY r.ordem, l.ordem")});
        campos.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
        campos.open();

        // Reduces the database's types to the kinds a field expression distinguishes, with
        // integers and floats both as numbers. It reads the columns of consulta, which must
        // therefore be open first.
        auto tipoColuna = [&consulta](const QString& coluna) {
            switch (consulta.fieldByName(coluna).dataType()) {
            case db::FieldType::Integer:
            case db::FieldType::Float: return TTipoColunaLayout::Numero;
            case db::FieldType::Date: return TTipoColunaLayout::DataHora;
            case db::FieldType::Text: return TTipoColunaLayout::Texto;
            default: return TTipoColunaLayout::Outro;
            }
        };
        QString selecao;
        for (campos.first(); !campos.eof(); campos.next()) {
            TCampoLayoutTexto campo;
            campo.tipo = campos.fieldByName(QStringLiteral("TIPO")).asString();
            campo.formato = campos.fieldByName(QStringLiteral("FORMATO")).asString();
            campo.tamanho = campos.fieldByName(QStringLiteral("TAMANHO")).value();
            campo.conteudo = campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
            campo.ordemRegistro = campos.fieldByName(QStringLiteral("ORDEM_REGISTRO")).value();
            campo.fixo = int(campos.fieldByName(QStringLiteral("FIXO")).asInteger());
            campo.eliminaEspacoVazio = int(campos.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger());
            // The flag is passed by address, so a single field can switch the whole label to
            // direct sending. That is why it is cleared before the first field is built.
            const QString expressao = GerarSQLLayoutTexto(campo, tipoColuna, &Impressaodll);
            if (expressao.trimmed().isEmpty())
                continue;
            selecao += selecao.isEmpty() ? QStringLiteral("SELECT ") + expressao : QStringLiteral(", \r") + expressao;
        }

        const QString interna = temSqlFixa ? etiqueta.sqlFixaImpressao.trimmed() : sqlLayout;
        db::Query rotulo(dataBaseNameThread);
        // Fields A and B over statement S become SELECT A, B FROM (S). A layout without usable
        // fields selects a null column instead, which still gives one row for each row of S, so
        // the test for an empty result keeps its meaning.
        rotulo.setSql(selecao.isEmpty() ? QStringLiteral("SELECT NULL LINHA FROM (") + interna + QLatin1Char(')')
                                        : selecao + QStringLiteral("   FROM (") + interna + QLatin1Char(')'));
        // The wrapped statement brings the same parameters along. Their types and values are
        // copied from the first query instead of being worked out again, so both queries run with
        // the same values and no lookup is repeated.
        for (const db::Param& p : consulta.params())
            if (db::Param* destino = rotulo.findParam(p.name())) {
                destino->setDataType(p.dataType());
                destino->setValue(p.value());
            }
        rotulo.open();

        // Nothing matched the parameters. The message lists each one with its value, so that the
        // operator can see which of them found no data.
        if (rotulo.isEmpty()) {
            QString msg = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + idTexto
                + QStringLiteral(") ! Parametros: ");
            for (const db::Param& p : consulta.params())
                msg += p.name() + QStringLiteral(" = ") + texto(p.value()) + QLatin1Char('\r');
            msg += QStringLiteral("Total parametros: ") + QString::number(consulta.paramCount());
            CancelarEtiqueta(QStringLiteral("02-") + msg);
            Mensagem(msg, 20);
        } else {
            impresso = escreverArquivoImpressao(rotulo, arquivo);
            // A UNICODE label has already been handed to the printer at this point, so no file is
            // left to send.
            completo = !Impressaodll;
        }
    } catch (const std::exception& erro) {
        // Both results are cleared, so a file that was only partly written is not sent.
        const QString msg = kErroImpressaoLayout + layout.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asString()
            + QStringLiteral(" - ") + layout.fieldByName(QStringLiteral("DESCRICAO")).asString() + QStringLiteral("!")
            + QStringLiteral("\r") + QStringLiteral("\r") + textoErro(erro);
        Mensagem(msg, 9);
        CancelarEtiqueta(QStringLiteral("03-") + msg);
        impresso = false;
        completo = false;
    }

    // This and the next registration run whether or not the label was produced, and before the
    // file is sent, so a failed send does not take them back.
    if (idLayout != 0)
        RegistraUsoLayoutExp(dataBaseNameThread, idLayout);
    if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !etiqueta.cracha.trimmed().isEmpty())
        RegistrarImpressaoAbate(etiqueta);

    if (!Impressaodll) {
        if (completo) {
            // The empty name makes the spooler road use the current printer; the port road uses
            // the port in the record.
            const int resultado = etiqueta.usaSpoolImpressora ? EnviarArquivoSpool(arquivo, QString())
                                                              : EnviarArquivoPorta(arquivo, etiqueta.portaImpressora);
            // A failed send overrules the earlier success: the label is cancelled and the caller
            // gets false.
            if (resultado != 0) {
                CancelarEtiqueta(QStringLiteral("04-Falha na impressão"));
                impresso = false;
            }
        }
        // Removed after a failed send as well, so the next run for the same box can use the plain
        // name again.
        if (!arquivo.isEmpty() && QFile::exists(arquivo))
            QFile::remove(arquivo);
    }
    // The flag is a member and outlives this call, so it is cleared for the next label.
    Impressaodll = false;
    return impresso;
}

// Writes the rows to the print file, or sends them straight to the printer when Impressaodll is
// set. False comes only from a failed direct send; a file error is thrown and handled in
// imprimirLayoutAntigo, which reports it and cancels the label.
bool TGeraEtiquetaTesteira::escreverArquivoImpressao(db::Query& consulta, const QString& arquivo)
{
    const QStringList nomes = consulta.fieldNames();
    if (Impressaodll) {
        // Fields holding UTF-16 as hexadecimal cannot live in a code-page file: the label goes
        // to the printer as one text, and the print file stays empty.
        QString textoEtiqueta;
        for (consulta.first(); !consulta.eof(); consulta.next())
            for (int i = 0; i < consulta.fieldCount(); ++i) {
                // The values are joined with nothing between fields or rows. A column with UNICODE
                // in its name is decoded from hexadecimal, so "0041" is not printed as those four
                // digits; the others are added as they are.
                const QString valor = consulta.field(i).asString();
                textoEtiqueta
                    += nomes.at(i).contains(QLatin1String("UNICODE")) ? HexParaTexto(valor.toLatin1()) : valor;
            }
        try {
            EnviarImpressora(textoEtiqueta, etiqueta.portaImpressora);
            return true;
        } catch (const std::exception& erro) {
            // The layout's own rule: this print fails without a message and without undoing the
            // label, so the log is the only trace of it.
            qCWarning(lcEtiqueta) << "sending a UNICODE label failed:" << textoErro(erro);
            return false;
        }
    }

    // All rows are gathered first because LinhasArquivoTexto works on the whole result together
    // with the column names.
    std::vector<QStringList> linhas;
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        QStringList valores;
        for (int i = 0; i < consulta.fieldCount(); ++i)
            valores << consulta.field(i).asString();
        linhas.push_back(valores);
    }
    QByteArray conteudo;
    for (const QString& linha : LinhasArquivoTexto(nomes, linhas))
        conteudo += TextoParaCp1252(linha) + QByteArrayLiteral("\r\n");
    QFile f(arquivo);
    // The caller has already created this file to reserve its name, so it is truncated here and
    // not opened as new. The flush is part of the test because a write may only fill a buffer, and
    // a full disk could otherwise go unnoticed until the close.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        throw db::DatabaseError(f.errorString());
    f.close();
    return true;
}
