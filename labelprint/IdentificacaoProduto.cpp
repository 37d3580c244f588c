/*
 * Takes a product typed, scanned or searched for to a loaded product with its order, piece count,
 * weight window and lot. The different inputs meet in Edit2Exit, which finds the order, compares
 * the new values in e_ with the old ones, calls CarregaProduto when something changed, and
 * finishes in Cauda. State is kept in e_ and in two queries passed in by reference, so the
 * sequence matters: the order search must position Q_OrdemProducao_ before the details are opened,
 * and the details must be open before the rules that read them. The free functions at the top
 * decode codes and work out pieces, weights and SQL without touching the screen.
 */
#include "labelprint/IdentificacaoProduto.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/PesoPadrao.h"

#include <QScopeGuard>

namespace {

// An exit that calls itself back (the next order, a chosen product) more often than this is a
// chain that would never end.
constexpr int kProfundidadeMaxima = 4;

// The letter F and 31 digits: 8 for the product, 6 gross weight, 6 net weight, 3 pieces and 8 for
// the date.
constexpr int kTamanhoPorcionado = 32;
// The digit count by which a typed or scanned sequence is recognised as an internal label.
constexpr int kTamanhoEtiquetaInterna = 22;

bool Digitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool EhDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EhEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Reads the fields by fixed position and gives nothing when a part is unreadable. In "F"
// "00001234" "012500" "012000" "010" plus a date, the product is 1234, the gross weight 12.5, the
// net weight 12 and the pieces 10.
std::optional<TEtiquetaPorcionado> DecodificaEtiquetaPorcionado(const QString& codigo)
{
    // A longer text is accepted, and whatever follows the first 32 characters is ignored.
    if (codigo.length() < kTamanhoPorcionado || !codigo.startsWith(QLatin1Char('F')))
        return std::nullopt;
    const QString corpo = codigo.mid(1, kTamanhoPorcionado - 1);
    if (!Digitos(corpo))
        return std::nullopt;
    // The digit check alone would let through an impossible day, such as 31 in month 02; the
    // calendar check refuses the code.
    const QDate dia = QDate::fromString(codigo.mid(24, 8), QStringLiteral("ddMMyyyy"));
    if (!dia.isValid())
        return std::nullopt;
    TEtiquetaPorcionado e;
    e.codigoProduto = codigo.mid(1, 8).toInt();
    // The weights carry three implied decimals, hence the division: "012500" becomes 12.5.
    e.pesoBruto = codigo.mid(9, 6).toInt() / 1000.0;
    e.pesoLiquido = codigo.mid(15, 6).toInt() / 1000.0;
    e.quantidadePeca = codigo.mid(21, 3).toInt();
    e.dataProducao = dia;
    return e;
}

// Takes characters 11 to 18 of the label. Passing through a number drops the leading zeros, so
// "00001234" becomes "1234", the form compared with product codes elsewhere. The caller checks the
// length of 22 first.
QString ProdutoEtiquetaInterna(const QString& codigo)
{
    return QString::number(codigo.mid(10, 8).toLongLong());
}

int TamanhoFonteDescricao(const QString& descricao)
{
    if (descricao.length() <= 30)
        return 24;
    if (descricao.length() <= 40)
        return 21;
    return 18;
}

// The tests run in order of precedence and the first that applies wins: an internal label always
// means one piece, even if a portioned code brought its own count.
TPecasProduto PecasProduto(const TEntradaPecas& e)
{
    if (e.exigeEtiquetaInterna)
        return {1, TEstadoPecas::Cinza};
    if (e.pecasPorcionado)
        return {*e.pecasPorcionado, TEstadoPecas::Cinza};
    if (e.loteAbateNaEtiqueta)
        return {0, TEstadoPecas::SomenteLeitura};
    if (e.informarQtdePecas != 0) {
        // The fixed count is used only when both limits are positive and equal. Limits 5 and 5
        // give 5; limits 5 and 8 with a package quantity of 6 give 6. The operator can change the
        // count in both cases.
        if (!(e.qtdMinima > 0) || !(e.qtdMaxima > 0) || e.qtdMinima != e.qtdMaxima)
            return {int(e.quantidadeEmbalagem), TEstadoPecas::Aberta};
        return {int(e.qtdMaxima), TEstadoPecas::Aberta};
    }
    return {1, TEstadoPecas::Cinza};
}

// For a gross weight of 10, bone-in meat may weigh from 9 to 19 and ignores the limits. Other
// products use their registered limits, each replaced on its own when it is not positive: no
// limits give 7 to 17, and a minimum of 8 alone gives 8 to 17.
TJanelaPeso JanelaPeso(bool carneComOsso, double pesoBruto, double limiteMinimo, double limiteMaximo)
{
    if (carneComOsso)
        return {pesoBruto * 0.9, pesoBruto * 1.9};
    return {limiteMinimo > 0 ? limiteMinimo : pesoBruto * 0.7, limiteMaximo > 0 ? limiteMaximo : pesoBruto * 1.7};
}

QString SqlPesquisaProduto(qint64 empresa, qint64 linha, std::optional<qint64> processo)
{
    // %1 takes an extra table for the FROM list, or nothing, and %2 the company. Both halves of
    // the union share this text, so a change here affects both.
    const QString comum = QStringLiteral(
        "        SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, E.CODIGO_EAN, PR.CODIGO_MATERIAL, I.PRIORIDADE_PRODUCAO\n"
        "          FROM ZEFRA_VEN.PRODUTO PR,\n"
        "               ZEFRA_VEN.LINHA L,\n"
        "               ZEFRA_PCP.ITEM_TABELA_PCP I,\n"
        "               ZEFRA_PCP.TABELA_PCP T,\n"
        "               ZEFRA_VEN.PRODUTO_EAN E,\n"
        "               ZEFRA_PCP.PARAMETROS P%1\n"
        "         WHERE PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA\n"
        "           AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "           AND I.ID_TABELA_PCP = T.ID_TABELA_PCP\n"
        "           AND PR.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO\n"
        "           AND E.CODIGO_EMPRESA = %2\n"
        "           AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        "           AND I.SITUACAO NOT IN ('C', 'P')\n"
        "           AND T.SITUACAO = 'A'\n"
        "           AND I.SITUACAO = 'A'\n");
    // Without a process the condition is left out altogether, and the search covers the items of
    // any process.
    const QString doProcesso = processo ? QStringLiteral("  AND ID_PROCESSO = %1\n").arg(*processo) : QString();
    // The first half follows the order named in the company's parameters; the second follows the
    // orders of the given production line.
    const QString ramo1
        = comum.arg(QString(), QString::number(empresa))
        + QStringLiteral("           AND P.ID_TABELA_PCP = T.ID_TABELA_PCP\n") + doProcesso
        + QStringLiteral(
              "           AND (P.UTILIZA_CONTROLE_PRODUCAO = 0\n"
              "                OR (P.UTILIZA_CONTROLE_PRODUCAO = 1\n"
              "                    AND ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(T.ID_TABELA_PCP) = 'Iniciada'))\n");
    // The .arg(linha) belongs to the literal just before it, not to the whole sum, so only that
    // literal's %1 is replaced.
    const QString ramo2
        = comum.arg(QStringLiteral(",\n               ZEFRA_PCP.LINHA_PRODUCAO LP"), QString::number(empresa))
        + QStringLiteral("           AND T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO\n"
                         "           AND LP.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
                         "           AND T.ID_LINHA_PRODUCAO = %1\n")
              .arg(linha)
        + doProcesso
        + QStringLiteral(
              "           AND (NVL(P.UTILIZA_CONTROLE_PRODUCAO, 0) = 0\n"
              "                OR (NVL(P.UTILIZA_CONTROLE_PRODUCAO, 0) = 1\n"
              "                    AND ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(T.ID_TABELA_PCP) = 'Iniciada'\n"
              "                    AND ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO(T.ID_TABELA_PCP) IN ('A', 'S')))\n");
    // A product reached through both halves appears twice in the UNION ALL, and DISTINCT reduces
    // identical rows to one. Rows that differ in barcode or priority remain separate. The NOT
    // EXISTS drops materials whose newest history entry is a block, the same rule that
    // CarregaProduto applies to a typed product.
    return QStringLiteral("SELECT /*PRG# 4902*/ DISTINCT TMP.CODIGO_PRODUTO \"Código\",\n"
                          "       TMP.DESCRICAO \"Descrição\",\n"
                          "       TMP.CODIGO_EAN \"Código de Barra\",\n"
                          "       TMP.PRIORIDADE_PRODUCAO \"Prioridade Produção\"\n"
                          "  FROM (\n")
        + ramo1 + QStringLiteral("        UNION ALL\n") + ramo2
        + QStringLiteral(
               "       ) TMP\n"
               " WHERE NOT EXISTS (SELECT 1\n"
               "                     FROM ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL HB\n"
               "                    WHERE HB.CODIGO_MATERIAL = TMP.CODIGO_MATERIAL\n"
               "                      AND HB.TIPO = 'B'\n"
               "                      AND HB.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)\n"
               "                                                                 FROM ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
               "                                                                WHERE H2.CODIGO_MATERIAL = TMP.CODIGO_MATERIAL))\n"
               " ORDER BY TMP.PRIORIDADE_PRODUCAO");
}

QString TIdentificacaoProduto::TextoPorcionadoInvalido()
{
    return S("Código de Barras de Porcionados inválido!");
}

QString TIdentificacaoProduto::TextoProdutoDaPreEtiqueta()
{
    return S("Produto informado pelo processo de Pré-Etiqueta");
}

// True tells the caller to stop, because the product was refused and the pre-label's own was put
// back. It gives false when no pre-label is taken or the product is the same.
bool TIdentificacaoProduto::RecusaOutroProdutoDaPreEtiqueta(const QString& produto)
{
    if (!e_.PreEtiquetaTomada() || produto == e_.vPreEtiquetasProduto)
        return false;
    // The field is written before weighing is switched on again, because a change of text may run
    // Edit2Change, which switches it off.
    tela_.SetTextoProduto(e_.vPreEtiquetasProduto);
    e_.codigo_produto_new = e_.vPreEtiquetasProduto;
    e_.codigo_produto_new_pecas = e_.vPreEtiquetasProduto;
    // The product loaded stays, and so does its weighing.
    if (tela_.ArquivoBalanca().isEmpty())
        e_.pesagemAtiva = true;
    tela_.MensagemPadrao(TextoProdutoDaPreEtiqueta(), 15, false);
    return true;
}

// The state, the weight helper and both queries are kept by reference, so they must outlive this
// object. Q_DetalhesProduto must arrive with its SQL set, since only its parameters are filled
// here.
TIdentificacaoProduto::TIdentificacaoProduto(TTelaIdentificacaoProduto& tela, TEstadoImpressaoEtiquetas& estado,
                                             TPesoPadrao& pesoPadrao, db::Query& Q_OrdemProducao,
                                             db::Query& Q_DetalhesProduto)
    : tela_(tela)
    , e_(estado)
    , pesoPadrao_(pesoPadrao)
    , Q_OrdemProducao_(Q_OrdemProducao)
    , Q_DetalhesProduto_(Q_DetalhesProduto)
{
}

bool TIdentificacaoProduto::TemDetalhes() const
{
    return TemLinha(Q_DetalhesProduto_);
}

double TIdentificacaoProduto::Campo(const char* nome) const
{
    return CampoNumero(Q_DetalhesProduto_, nome);
}

QString TIdentificacaoProduto::Texto(const char* nome) const
{
    return CampoTexto(Q_DetalhesProduto_, nome);
}

// More than a question: each call also sets whether the product field is read-only. A taken
// pre-label locks it; on a barcode line it is locked for a reader of type "S" or for pre-weighing;
// on other lines it is unlocked unless the product uses pre-weighing, in which case it stays as it
// was.
bool TIdentificacaoProduto::LinhaIdentificaProdutoCodigoBarras()
{
    db::Query& linha = tela_.Linha();
    const bool codigoBarras = TemLinha(linha) && CampoNumero(linha, "LOCALIZA_OP_SAID_PROD_CODBARRA") == 0
        && CampoTexto(linha, "IDENTIFICA_PRODUTO_PRODUZIR") == QLatin1String("B");
    if (e_.PreEtiquetaTomada())
        tela_.SetProdutoSomenteLeitura(true);
    else if (codigoBarras)
        tela_.SetProdutoSomenteLeitura(e_.parametroPeriferico.TipoLeitor == QLatin1String("S")
                                       || e_.vUtilizaPrePesagem);
    else if (!e_.vUtilizaPrePesagem)
        tela_.SetProdutoSomenteLeitura(false);
    return codigoBarras;
}

// Records what the field held on entry, which Edit2Exit compares with the text on leaving. An
// empty field is recorded as "0". The digits and QR state of an earlier reading are dropped, so
// that they cannot mix with the next one.
void TIdentificacaoProduto::Edit2Enter()
{
    e_.codigoEAN13Lido.clear();
    e_.v_utilizaQRCODE = false;
    const QString texto = tela_.TextoProduto().trimmed();
    e_.codigo_produto_old = texto.isEmpty() ? QStringLiteral("0") : texto;
    e_.codigo_produto_old_pecas = e_.codigo_produto_old;
    const QString produto = Texto("CODIGO_PRODUTO");
    if (!produto.isEmpty() && tela_.TipoLinha() != QLatin1String("T"))
        tela_.LocalizaOrdemProducao(produto);
}

// Descarrega comes last because giving the field the focus may run Edit2Enter, which would fill
// the old product again.
void TIdentificacaoProduto::Recusa(const QString& texto, int tamanhoFonte)
{
    tela_.MostraMensagem(texto, tamanhoFonte);
    tela_.LimpaLote();
    tela_.FocaProduto();
    Descarrega();
}

void TIdentificacaoProduto::Descarrega()
{
    // The order search copies the product and its item into the old pair before it reads the
    // item again; without an item of its own the next search finds the product's item changed.
    e_.codigo_produto_old.clear();
    e_.id_item_tabela_pcp_new.clear();
}

// Returns the id of the current order as text, not a product code. No row or a null id gives an
// empty string, which Edit2Exit turns into 0, its sign for "no order".
QString TIdentificacaoProduto::ProdutoDaOrdem() const
{
    if (!TemLinha(Q_OrdemProducao_))
        return QString();
    db::Field& f = Q_OrdemProducao_.fieldByName(QStringLiteral("ID_TABELA_PCP"));
    return f.isNull() ? QString() : TextoId(f.asFloat());
}

// The common road for a product from any source. Returning early skips Cauda, so a path that must
// leave the screen ready has to call it, as the empty field does. A product that has not changed
// skips the loading but still gets its tare, standard weight and label rules refreshed.
void TIdentificacaoProduto::Edit2Exit()
{
    // Four nested calls may run; a fifth returns without doing anything.
    if (profundidade_ >= kProfundidadeMaxima)
        return;
    ++profundidade_;
    // The guard lowers the depth on every way out, including an exception from Abort. Without it,
    // a few aborted exits would use up the limit and later ones would do nothing.
    const auto sai = qScopeGuard([this] { --profundidade_; });

    // An empty field names no product; the closing steps still run.
    e_.codigo_produto_new = tela_.TextoProduto().trimmed();
    e_.codigo_produto_new_pecas = e_.codigo_produto_new;
    // Whatever road wrote another product into the field, a taken pre-label keeps its own.
    if (RecusaOutroProdutoDaPreEtiqueta(e_.codigo_produto_new))
        return;
    // "0" counts as empty too, as it is what Edit2Enter records for an empty field.
    if (e_.codigo_produto_new.isEmpty() || e_.codigo_produto_new == QLatin1String("0")) {
        tela_.SetDescricao(QString(), 0);
        tela_.SetPecas(0);
        tela_.HabilitaSaldoProducao(false);
        tela_.HabilitaPesoPadrao(false);
        Cauda();
        return;
    }

    // A portioned code names its product inside: the product is that one from here on (its
    // orders, its labels read), and a code that cannot be read is refused before anything is
    // looked up.
    const bool porcionado = e_.codigo_produto_new.startsWith(QLatin1Char('F'));
    const std::optional<TEtiquetaPorcionado> lido
        = porcionado ? DecodificaEtiquetaPorcionado(e_.codigo_produto_new) : std::nullopt;
    if (porcionado && !lido) {
        tela_.Desliga();
        Recusa(TextoPorcionadoInvalido(), 15);
        tela_.SetChaveComboOrdem(0.0);
        return;
    }
    // Only codigo_produto_new is replaced. codigo_produto_new_pecas keeps the full code, so
    // CarregaLinhaPadrao decides about the pieces from the text as read and not from the product
    // alone.
    if (lido)
        e_.codigo_produto_new = QString::number(lido->codigoProduto);

    // Labels already read belong to the product they were read for.
    if (e_.codigo_produto_new != e_.codigo_produto_old
        && e_.codigoProtudoEtiquetaInterna.length() != kTamanhoEtiquetaInterna && tela_.EtiquetasLidas() > 0) {
        // Answering no puts the old product back and ends here, before the order search, so the
        // loaded order and the labels read stay as they were. Internal labels of 22 digits do not
        // reach this question.
        if (!tela_.Confirma(S("Essa operação cancela todas as etiqueta lidas, deseja continuar?"))) {
            e_.codigo_produto_new = e_.codigo_produto_old;
            tela_.SetTextoProduto(e_.codigo_produto_old);
            return;
        }
        tela_.SetPecas(0);
        e_.etiquetaInterna.clear();
        tela_.DescartaEtiquetasLidas();
    }

    // The product's order.
    tela_.LocalizaOrdemProducao(e_.codigo_produto_new);
    e_.id_tabela_pcp_new = ProdutoDaOrdem();
    const double ordem = e_.id_tabela_pcp_new.toDouble();
    tela_.SetIdTabelaPCP(ordem);
    if (ordem == 0) {
        // With AbortaProcesso set the error box is left out, but the exit still ends, since
        // nothing can be loaded without an order.
        if (!e_.AbortaProcesso)
            tela_.CaixaErro(S("Não existe OP ativa ou usuário não tem permissão no turno da linha de produção ! Por "
                              "Favor verifique!"));
        return;
    }

    // The products grid, then whether the product changed since the last search.
    if (tela_.ProcessoVisivel())
        tela_.AtualizaGridProdutosProcessos();
    // A product that came without a barcode takes over the last code, so that the missing code
    // does not count as a change below.
    if (e_.codigoEAN13Lido.isEmpty())
        e_.codigoEAN13Lido = e_.codigoEAN13LidoOld;
    // Every box of a portioned code carries its own weights: it is never the product already
    // loaded.
    const bool mudou = e_.codigo_produto_new != e_.codigo_produto_old
        || e_.id_item_tabela_pcp_new != e_.id_item_tabela_pcp_old || e_.codigoEAN13Lido != e_.codigoEAN13LidoOld
        || e_.codigoProtudoEtiquetaInterna.length() == kTamanhoEtiquetaInterna || porcionado;
    // A disabled product field keeps the details already loaded. When CarregaProduto refuses the
    // product, the steps below are skipped, including the restart of the weighing.
    if (mudou && tela_.ProdutoHabilitado() && !CarregaProduto(lido))
        return;

    // For every product given, loaded now or before.
    tela_.Atualiza_Tara();
    pesoPadrao_.AtualizaPesoPadrao();
    RegrasDestinoAbate();
    tela_.AtualizaRastreabilidadeDataImpressao();
    // The box's own weight is applied after the standard weight has been refreshed, and an
    // automatic weighing station then confirms the box without waiting for the operator.
    if (e_.leituraEtiquetaPorcionado) {
        pesoPadrao_.ndtPesoPadraoExit();
        if (tela_.PesagemAutomatica())
            tela_.BitBtn31Click();
    }
    if (tela_.ArquivoBalanca().isEmpty())
        e_.pesagemAtiva = true;
    Cauda();
}

// False means that the product was refused before its details were opened. A product missing from
// the order still gives true, because that case is settled here with the operator's answer.
bool TIdentificacaoProduto::CarregaProduto(const std::optional<TEtiquetaPorcionado>& porcionado)
{
    // Recipient tares, the weighing switch, the balance button.
    tela_.RecipienteIndustrial();
    e_.codigoProtudoEtiquetaInternaOLD = e_.codigoProtudoEtiquetaInterna;
    e_.qtdePecaLoteOld = 0;
    if (tela_.PesagemAutomatica() && e_.parametrizado && !tela_.ArquivoBalanca().isEmpty())
        tela_.LigaPesagem();
    tela_.HabilitaSaldoProducao(tela_.TipoLinha() != QLatin1String("T"));

    // The portioned code's fields (read and checked before the order search).
    e_.leituraEtiquetaPorcionado = porcionado.has_value();
    // For other products etiquetaPorcionado keeps the last box's values, so test
    // leituraEtiquetaPorcionado before reading it.
    if (porcionado)
        e_.etiquetaPorcionado = *porcionado;

    // A product without a barcode registration is not produced.
    {
        // The query has no company filter, so a barcode registered for any company is enough.
        db::Query q;
        q.setSql(QStringList{
            QStringLiteral("SELECT /*PRG# 4902*/ CODIGO_PRODUTO , UTILIZA_PRE_PESAGEM  FROM ZEFRA_VEN.PRODUTO P, "
                           "ZEFRA_VEN.PRODUTO_EAN E  "),
            QStringLiteral(" WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO "),
            QStringLiteral("   AND P.CODIGO_PRODUTO     = :CODIGO_PRODUTO "),
        });
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(e_.codigo_produto_new);
        q.open();
        if (q.isEmpty()) {
            tela_.Desliga();
            Recusa(S("É necessário configurar o código EAN no Cadastro de Produto!"), 15);
            tela_.SetChaveComboOrdem(0.0);
            return false;
        }
        // LinhaIdentificaProdutoCodigoBarras reads this flag later to decide whether the product
        // field may be edited.
        e_.vUtilizaPrePesagem = q.fieldByName(QStringLiteral("UTILIZA_PRE_PESAGEM")).asFloat() == 1;
    }

    // Nor one whose material is blocked now.
    {
        // Only the newest history entry decides. If entry 10 is a block and entry 11 of the same
        // material has another type, the subquery picks 11 and the product passes.
        db::Query q;
        q.setSql(QStringList{
            QStringLiteral("SELECT /*PRG# 4902*/ 1"),
            QStringLiteral("  FROM ZEFRA_VEN.PRODUTO PR,"),
            QStringLiteral("       ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL HB"),
            QStringLiteral(" WHERE HB.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"),
            QStringLiteral("   AND HB.TIPO = 'B'"),
            QStringLiteral("   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
            QStringLiteral("   AND HB.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H.ID_HISTORICO_BLOQUEIO_MATERIAL)"),
            QStringLiteral(
                "                                              FROM ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL H"),
            QStringLiteral(
                "                                             WHERE H.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)"),
        });
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(e_.codigo_produto_new);
        q.open();
        if (!q.isEmpty()) {
            tela_.Desliga();
            Recusa(S("O Produto informado está bloqueado. Verifique!"), 15);
            return false;
        }
    }

    // The details of the product and its item.
    tela_.LocalizaOrdemProducao(e_.codigo_produto_new);
    // The order and item ids come from the row that the search just selected, and the calls that
    // follow read the details opened here; moving this step would give them the previous product's
    // data.
    CarregaDetalhes();
    tela_.ExibePainelLoteAbate();
    tela_.CarregaLotesAbateOrdem(Campo("ID_TABELA_PCP"));
    pesoPadrao_.ConfiguraPesoPadrao(true);
    e_.idioma_padrao = Campo("ID_IDIOMA");

    // A station without a scale port labels standard weights only.
    if (e_.parametroPeriferico.TerminalSemPortaSerial == 1 && Campo("PERMITE_PESO_PADRAO") == 0) {
        tela_.Desliga();
        Recusa(S("Este terminal está configurado para não usar porta serial. É necessário informar um produto que "
                 "permita peso padrão!!!"),
               10);
    }

    // The product as the line type takes it, or the question when the order has no such item.
    if (TemDetalhes()) {
        const QString tipo = tela_.TipoLinha();
        const bool embalado = tipo == QLatin1String("D") || tipo == QLatin1String("E") || tipo == QLatin1String("M")
            || tipo == QLatin1String("I");
        // The missing package is reported and the focus returns to the product, but the loading
        // goes on.
        if (embalado && Q_DetalhesProduto_.fieldByName(QStringLiteral("ID_EMBALAGEM")).isNull()) {
            if (!tela_.ArquivoBalanca().isEmpty() && e_.parametrizado)
                tela_.Desliga();
            tela_.MostraMensagem(S("Este produto não possui embalagem! Favor rever o cadastro!"), 13);
            tela_.LimpaLote();
            tela_.FocaProduto();
        }
        if (tipo != QLatin1String("T")) {
            if (!CarregaLinhaPadrao())
                return false;
        } else {
            CarregaCarneComOsso();
        }
        // A product boxed only with its pieces' internal labels leads the operator to read them.
        e_.vProdutoExigeLeituraEtiqueta = tela_.ConfereEtiquetasInternas();
    } else {
        if (!tela_.ArquivoBalanca().isEmpty() && e_.parametrizado)
            tela_.Desliga();
        tela_.SetDescricao(QString(), 0);
        tela_.SetPecas(0);
        tela_.HabilitaSaldoProducao(false);
        tela_.HabilitaPesoPadrao(false);
        const bool sim
            = tela_.PerguntaSimNao(S("Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?"), 13);
        // The searches are closed for both answers, so the order that lacks this product does not
        // stay current. Going on to the next order may lead back into Edit2Exit, which is why its
        // depth is limited.
        tela_.FechaBuscasOrdem();
        if (sim)
            tela_.LocalizaProximaOrdem();
        else
            tela_.FocaProduto();
    }

    // The production lot of the item.
    tela_.BuscaLote();
    return true;
}

void TIdentificacaoProduto::CarregaDetalhes()
{
    AbreDetalhesProduto(ProdutoDaOrdem().toDouble(), CampoNumero(Q_OrdemProducao_, "ID_ITEM_TABELA_PCP"),
                        e_.codigo_produto_new);
}

void TIdentificacaoProduto::AbreDetalhesProduto(double ordem, double item, const QString& produto)
{
    // Closing first makes open() run the query again with the new values instead of keeping the
    // earlier rows.
    Q_DetalhesProduto_.close();
    Q_DetalhesProduto_.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setAsFloat(ordem);
    Q_DetalhesProduto_.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setAsFloat(item);
    Q_DetalhesProduto_.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(produto);
    Q_DetalhesProduto_.paramByName(QStringLiteral("ORIGEM")).setAsString(e_.Origem);
    Q_DetalhesProduto_.open();
}

// Fills the description, pieces, lot and weight window for lines other than type "T". An invalid
// lot leaves through Abort and not through a false result.
bool TIdentificacaoProduto::CarregaLinhaPadrao()
{
    const QString descricao = Texto("DESCRICAO");
    tela_.SetDescricao(descricao, TamanhoFonteDescricao(descricao));
    db::Query& linha = tela_.Linha();

    // Loading again with the same text keeps the piece count, so a number the operator has
    // corrected is not overwritten.
    if (e_.codigo_produto_new_pecas != e_.codigo_produto_old_pecas)
        AplicaPecas();

    // A lot the user chose for the boxes being generated takes precedence over the item's lot
    // parameter.
    if (!Q_DetalhesProduto_.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).isNull()
        && !e_.gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        e_.parametro_lote = Campo("ID_PARAMETRO_LOTE");
        e_.operacao_lote = Texto("OPERACAO_LOTE");
        const QString numero = Texto("NUMERO_LOTE");
        // The number is looked up among the lots of the line's company; a lot without a
        // description is treated as invalid.
        const QVariant descricaoLote
            = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("NUMERO_LOTE"), numero,
                              QStringLiteral(" codigo_empresa = ") + TextoId(CampoNumero(linha, "CODIGO_EMPRESA")));
        if (descricaoLote.isNull()) {
            tela_.MensagemPadrao(S("Parametro Lote Inválido!\rVerifique se a Descrição esta informada no Lote: ")
                                     + numero,
                                 18, true);
            // Nothing is confirmed with the previous product's window and lot, and the next
            // exit validates again.
            tela_.SetLote(numero, QString());
            Descarrega();
            tela_.Confirmacao(false);
            Abort();
        }
        tela_.SetLote(numero, descricaoLote.toString());
    }

    const TJanelaPeso janela
        = JanelaPeso(false, Campo("PESO_BRUTO"), Campo("LIMITE_MINIMO_PESO"), Campo("LIMITE_MAXIMO_PESO"));
    e_.peso_minimo = janela.minimo;
    e_.peso_maximo = janela.maximo;
    tela_.DefineDataImpressao();
    return true;
}

void TIdentificacaoProduto::AplicaPecas()
{
    TEntradaPecas p;
    p.exigeEtiquetaInterna = Campo("EXIGE_ETIQUETA_INTERNA") == 1;
    if (e_.leituraEtiquetaPorcionado)
        p.pecasPorcionado = e_.etiquetaPorcionado.quantidadePeca;
    // The slaughter-lot rule counts only while its panel is visible, since otherwise the operator
    // could not fill it in.
    p.loteAbateNaEtiqueta = Campo("LOTE_ABATE_ETIQUETA") == 1 && tela_.LoteAbateVisivel();
    p.informarQtdePecas = CampoNumero(tela_.Linha(), "INFORMAR_QTDE_PECAS");
    p.qtdMinima = Campo("QTD_MINIMA_PECAS");
    p.qtdMaxima = Campo("QTD_MAXIMA_PECAS");
    p.quantidadeEmbalagem = Campo("QUANTIDADE_EMBALAGEM");
    const TPecasProduto pecas = PecasProduto(p);
    tela_.SetPecas(pecas.pecas);
    tela_.SetEstadoPecas(pecas.estado);
}

// Works out the piece count again from the details already loaded, without a new search. With no
// details the count becomes 0.
void TIdentificacaoProduto::PecasDoProduto()
{
    if (!TemDetalhes()) {
        tela_.SetPecas(0);
        return;
    }
    if (tela_.TipoLinha() != QLatin1String("T")) {
        AplicaPecas();
        return;
    }
    const bool informa = CampoNumero(tela_.Linha(), "INFORMAR_QTDE_PECAS") != 0;
    // The condition covers the whole "or": the result is 1 when pieces are not informed or an
    // internal label is required, and the package quantity otherwise. Informed pieces, no internal
    // label and a package of 6 give 6.
    tela_.SetPecas(!informa || Campo("EXIGE_ETIQUETA_INTERNA") == 1 ? 1 : int(Campo("QUANTIDADE_EMBALAGEM")));
}

void TIdentificacaoProduto::CarregaCarneComOsso()
{
    // A product of another origin is reported and left without description, pieces or weight
    // window from this method.
    if (Texto("ORIGEM") != QLatin1String("T")) {
        tela_.MostraMensagem(S("Este Produto não pertence à Linha de Produto Carne com Osso!"), 11);
        tela_.FocaProduto();
        return;
    }
    tela_.SetDescricao(Texto("DESCRICAO"), 0);
    db::Query& linha = tela_.Linha();
    if (CampoNumero(linha, "INFORMAR_QTDE_PECAS") != 0) {
        tela_.SetPecas(Campo("EXIGE_ETIQUETA_INTERNA") == 1 ? 1 : int(Campo("QUANTIDADE_EMBALAGEM")));
    } else {
        tela_.SetPecas(1);
        tela_.SetEstadoPecas(TEstadoPecas::Cinza);
    }
    // The limits are passed as 0 because the bone-in window does not use them.
    const TJanelaPeso janela = JanelaPeso(true, Campo("PESO_BRUTO"), 0, 0);
    e_.peso_minimo = janela.minimo;
    e_.peso_maximo = janela.maximo;
}

void TIdentificacaoProduto::RegrasDestinoAbate()
{
    // Both flags are cleared first, so each early return below leaves the rules off instead of
    // keeping the previous product's.
    e_.utilizaControlePC = false;
    e_.DataProducaoDataAbate = false;
    if (Texto("OPERACAO") != QLatin1String("P"))
        return;
    try {
        db::Query q;
        // Without a sales order the rules come from the domestic-market destination of type 'D';
        // with one, from the destination of that order.
        if (Q_DetalhesProduto_.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).isNull()) {
            q.setSql(QStringLiteral(
                "SELECT /*PRG# 4902*/        UTILIZA_CONTROLE_PECA       ,DATA_PRODUCAO_DATA_ABATE   FROM "
                "ZEFRA_PEC.DESTINO_ABATE DA  WHERE DA.MERCADO_INTERNO = 1    AND DA.TIPO_DESTINO = 'D' "));
        } else {
            q.setSql(QStringList{
                QStringLiteral("SELECT /*PRG# 4902*/        UTILIZA_CONTROLE_PECA       ,DATA_PRODUCAO_DATA_ABATE"),
                QStringLiteral("  FROM ZEFRA_PEC.DESTINO_ABATE DA, ZEFRA_VEN.ORDEM_VENDA OV"),
                QStringLiteral(" WHERE OV.ID_DESTINO_ABATE = DA.ID_DESTINO_ABATE"),
                QStringLiteral("   AND OV.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
            });
            q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setDataType(db::ParamType::Float);
            q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(Campo("ID_ORDEM_VENDA"));
        }
        q.open();
        if (q.isEmpty())
            return;
        db::Query& linha = tela_.Linha();
        const double desativa = CampoNumero(linha, "DESATIVAR_CONTROLE_PC_PRODUZ");
        // The line can switch off piece control even when the destination asks for it; the date
        // rule does not depend on the line.
        e_.utilizaControlePC = q.fieldByName(QStringLiteral("UTILIZA_CONTROLE_PECA")).asFloat() == 1 && desativa == 0;
        e_.DataProducaoDataAbate = q.fieldByName(QStringLiteral("DATA_PRODUCAO_DATA_ABATE")).asFloat() == 1;
    } catch (...) {
        // The destination's rules are extras of the label: without them it is labelled plainly.
        e_.utilizaControlePC = false;
        e_.DataProducaoDataAbate = false;
    }
}

// The closing steps shared by an empty field and a loaded product, so each one checks for itself
// whether there is a product.
void TIdentificacaoProduto::Cauda()
{
    const bool comProduto = !tela_.TextoProduto().trimmed().isEmpty();
    if (comProduto && Campo("LOTE_ABATE_ETIQUETA") == 1 && tela_.LoteAbateVisivel())
        tela_.PreparaLoteAbate();
    // With this protocol and no standard weight, confirmation is opened and the screen shows that
    // it waits for the scale.
    if (e_.parametroPeriferico.protocoloBalancaPrix == 1 && !tela_.PesoPadraoMarcado() && comProduto) {
        tela_.Confirmacao(true);
        tela_.MostraAguardandoPesagem();
    }
    // The label has been used by now. Left in place, its 22 digits would make the next exit treat
    // any product as changed.
    e_.codigoProtudoEtiquetaInterna.clear();
    tela_.ReabreGRF();
    // Only a combo without a key is filled, so an order already chosen stays. The tare and
    // standard weight are then refreshed for the order just set.
    if (TemLinha(Q_OrdemProducao_) && tela_.ChaveComboOrdem().isNull()) {
        tela_.SetChaveComboOrdem(Q_OrdemProducao_.fieldByName(QStringLiteral("ID_TABELA_PCP")).value());
        tela_.Atualiza_Tara();
        pesoPadrao_.AtualizaPesoPadrao();
    }
    tela_.AtualizaBotaoPreEtiqueta();
}

// Returns true when the key was dealt with or refused here, and false when the field should take
// it as usual.
bool TIdentificacaoProduto::Edit2KeyPress(QChar key)
{
    const bool enter = key == QLatin1Char('\r') || key == QLatin1Char('\n');
    // The product of a taken pre-label is not typed over, nor read over as an internal label.
    if (e_.PreEtiquetaTomada() && !enter)
        return true;
    // A barcode line takes digits only: the reader's Enter is the GTIN's end (Edit2KeyDown).
    if (LinhaIdentificaProdutoCodigoBarras()) {
        // On a barcode line Enter is refused here as well, so the internal-label steps below see
        // only digits there.
        if (!EhDigito(key))
            return true;
        e_.codigoEAN13Lido += key;
    }
    // In a QR text only the digits between "=" and "&" are collected: "x=123&45" gives 123.
    // Without an "=", each digit counts. Once digits have been collected, a later "=" no longer
    // starts a new section.
    if (key == QLatin1Char('=') && e_.codigoProtudoEtiquetaInterna.trimmed().isEmpty()) {
        e_.v_lerQRCODE = true;
        e_.v_utilizaQRCODE = true;
    } else if (key == QLatin1Char('&')) {
        e_.v_lerQRCODE = false;
    }
    if (EhDigito(key) && (e_.v_lerQRCODE || !e_.v_utilizaQRCODE))
        e_.codigoProtudoEtiquetaInterna += key;
    if (!enter)
        return false;

    if (e_.codigoProtudoEtiquetaInterna.length() == kTamanhoEtiquetaInterna) {
        const QString produto = ProdutoEtiquetaInterna(e_.codigoProtudoEtiquetaInterna);
        // Labels read together must belong to one product. A label of another product is reported,
        // the field returns to the product of the first label, and the collected digits are
        // dropped.
        if (!e_.etiquetaInterna.empty() && produto.toDouble() != e_.etiquetaInterna.front().CODIGO_PRODUTO) {
            tela_.MensagemPadrao(S("Etiqueta pertence ao produto (") + produto
                                     + S("), diferente do produto da produção!"),
                                 20, false);
            tela_.SetTextoProduto(TextoId(e_.etiquetaInterna.front().CODIGO_PRODUTO));
            e_.codigoProtudoEtiquetaInterna.clear();
            return true;
        }
        // The digits stay until the exit has run, since their length tells it to reload and to
        // skip the question about cancelling labels. They are cleared again afterwards because an
        // early return of the exit skips Cauda.
        tela_.SetTextoProduto(produto);
        Edit2Exit();
        e_.codigoProtudoEtiquetaInterna.clear();
        return true;
    }
    // Leaving for the piece count runs the field's exit on the way.
    if (!tela_.FocaPecas())
        Edit2Exit();
    return true;
}

void TIdentificacaoProduto::Edit2KeyDown(int key)
{
    e_.teclaPressionada = key;
    if (EhEnter(key) && LinhaIdentificaProdutoCodigoBarras()) {
        // The code arrived whole: the window closes before the product is taken, whose road may
        // wait on the operator (the internal labels' reading) far longer than the window.
        tela_.TimerLeitor(false);
        LocalizaProdutoGTIN13(e_.codigoEAN13Lido);
        // Writing the product into the field may run Edit2Change, which opens the window again, so
        // it is closed a second time.
        tela_.TimerLeitor(false);
    }
}

void TIdentificacaoProduto::Edit2Change()
{
    // Any change of text stops the weighing, so that no weight is taken for a half-typed product;
    // Edit2Exit starts it again.
    e_.pesagemAtiva = false;
    tela_.DesmarcaDataFixa();
    if (e_.parametroPeriferico.trocarProdBalancaZerada == 1) {
        tela_.Confirmacao(false);
        e_.Nova_Pesagem = false;
    }
    tela_.LimpaBufferBalanca();
    // A wedge reader types the whole code within the window; a running window is not stretched.
    if (LinhaIdentificaProdutoCodigoBarras() && !tela_.TimerLeitorAtivo())
        tela_.TimerLeitor(true);
}

// True when the field, the product last taken by the exit and the loaded details agree on one
// code. This tells a loaded product from digits still being typed.
bool TIdentificacaoProduto::ProdutoTomado() const
{
    const QString texto = tela_.TextoProduto().trimmed();
    return !texto.isEmpty() && texto == e_.codigo_produto_new && TemDetalhes() && Texto("CODIGO_PRODUTO") == texto;
}

void TIdentificacaoProduto::TimerLeitorUSBTimer()
{
    // Only digits typed and not yet taken are cleared: a product the field's road loaded (its
    // code written there by a lookup) stays, whatever dialog that road still holds open.
    if (LinhaIdentificaProdutoCodigoBarras() && !ProdutoTomado()) {
        // With the old values cleared, the same code read again counts as a change and is loaded
        // in full.
        e_.codigo_produto_old.clear();
        e_.codigoEAN13LidoOld.clear();
        tela_.SetTextoProduto(QString());
    }
    // Stopped last, because emptying the field may have started the window again through
    // Edit2Change.
    tela_.TimerLeitor(false);
}

void TIdentificacaoProduto::SpeedButton1Click()
{
    if (e_.PreEtiquetaTomada()) {
        tela_.MensagemPadrao(TextoProdutoDaPreEtiqueta(), 15, false);
        return;
    }
    tela_.FocaProduto();
    db::Query& linha = tela_.Linha();
    const qint64 empresa = qint64(CampoNumero(linha, "CODIGO_EMPRESA"));
    const qint64 idLinha = qint64(CampoNumero(linha, "ID_LINHA_PRODUCAO"));
    std::optional<qint64> processo;
    // The list is narrowed to the current process only while the process is shown on the screen.
    if (tela_.ProcessoVisivel())
        processo = qint64(tela_.ProcessoAtual());
    const QVariant escolhido = tela_.PesquisaProduto(SqlPesquisaProduto(empresa, idLinha, processo));
    if (escolhido.isNull())
        return;
    tela_.SetTextoProduto(escolhido.toString());
    // Writing the code may have started the reader's window; left running, it could fire during
    // the exit below.
    tela_.TimerLeitor(false);
    Edit2Exit();
}

void TIdentificacaoProduto::btnProdutoClick()
{
    if (!tela_.ProdutoTemFoco())
        tela_.FocaProduto();
}

void TIdentificacaoProduto::TavrelSpinEdit1KeyDown(int key)
{
    e_.teclaPressionada = key;
    if (EhEnter(key))
        tela_.FocaProduto();
}

void TIdentificacaoProduto::DataPacketLeitorPacket(const QString& Str)
{
    // A code read while a pre-label is taken names no other product; the reader hears again.
    if (e_.PreEtiquetaTomada() && !Str.trimmed().isEmpty()) {
        tela_.MensagemPadrao(TextoProdutoDaPreEtiqueta(), 15, false);
        tela_.ReiniciaLeituraLeitor();
        return;
    }
    // The previous product is cleared before the packet is examined, so even a blank packet leaves
    // the field empty.
    tela_.Desliga();
    tela_.SetTextoProduto(QString());
    tela_.SetDescricao(QString(), 0);
    tela_.SetPecas(0);
    e_.DadosEntrada = Str.trimmed();
    if (e_.DadosEntrada.isEmpty()) {
        tela_.ReiniciaLeituraLeitor();
        return;
    }
    // The packet is handled to its end, messages included, before the reader hears again.
    const auto reinicia = qScopeGuard([this] {
        tela_.ReiniciaLeituraLeitor();
        e_.DadosEntrada.clear();
    });
    tela_.DescartaNulosBalanca();
    ProcessaLeituraProduto();
}

void TIdentificacaoProduto::ProcessaLeituraProduto()
{
    if (e_.DadosEntrada.isEmpty() || !tela_.ProdutoHabilitado())
        return;
    if (LinhaIdentificaProdutoCodigoBarras()) {
        // Forgetting the old product forces a reload, so reading the same barcode twice loads the
        // product twice.
        e_.codigo_produto_old.clear();
        tela_.TimerLeitor(false);
        LocalizaProdutoGTIN13(e_.DadosEntrada);
        tela_.TimerLeitor(false);
        return;
    }
    tela_.SetTextoProduto(e_.DadosEntrada.trimmed());
    Edit2Exit();
}

void TIdentificacaoProduto::LocalizaProdutoGTIN13(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return;
    // Edit2KeyDown passes codigoEAN13Lido itself as Codigo, so the digits must not be cleared
    // before the work is done. The guard does it on the way out.
    const auto limpa = qScopeGuard([this] { e_.codigoEAN13Lido.clear(); });
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("SELECT PR.CODIGO_PRODUTO "),
        QStringLiteral("  FROM ZEFRA_VEN.PRODUTO PR, "),
        QStringLiteral("       ZEFRA_VEN.PRODUTO_EAN PRE "),
        QStringLiteral(" WHERE PR.SEQUENCIAL_PRODUTO = PRE.SEQUENCIAL_PRODUTO "),
        QStringLiteral("   AND PRE.CODIGO_EMPRESA = :CODIGO_EMPRESA "),
        QStringLiteral("   AND PRE.PADRAO = :PADRAO "),
        QStringLiteral("   AND PRE.CODIGO_EAN = :CODIGO_EAN"),
    });
    db::Query& linha = tela_.Linha();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(CampoNumero(linha, "CODIGO_EMPRESA"));
    q.paramByName(QStringLiteral("PADRAO")).setDataType(db::ParamType::Text);
    // Only barcodes registered under standard "13" for the line's company are matched.
    q.paramByName(QStringLiteral("PADRAO")).setAsString(QStringLiteral("13"));
    q.paramByName(QStringLiteral("CODIGO_EAN")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("CODIGO_EAN")).setAsString(Codigo);
    q.open();
    if (!q.isEmpty()) {
        if (tela_.TextoProduto().isEmpty())
            e_.codigoEAN13LidoOld.clear();
        tela_.SetTextoProduto(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
        // A different code clears the old one, so that Edit2Exit sees a change. The code is
        // recorded as old only after the exit has made that comparison.
        if (e_.codigoEAN13LidoOld != Codigo)
            e_.codigoEAN13LidoOld.clear();
        e_.codigoEAN13Lido = Codigo;
        Edit2Exit();
        e_.codigoEAN13LidoOld = Codigo;
        return;
    }
    // The emptied field sends Edit2Exit along its path without a product, which clears the
    // description and pieces and runs the closing steps. The old code is forgotten last, so the
    // next reading starts afresh.
    tela_.SetTextoProduto(QString());
    tela_.Desliga();
    tela_.MostraMensagem(S("Produto não localizado. Verifique o código GTIN-13 informado."), 15);
    tela_.LimpaLote();
    Edit2Exit();
    tela_.FocaProduto();
    e_.codigoEAN13LidoOld.clear();
}
