#include "pallet/AlocacaoManual.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/DetalhePallet.h"
#include "platform/ui/QueryTableModel.h"

#include <cmath>

namespace SqlAlocacaoManual {

QStringList Pallet()
{
    return {
        S("SELECT /*PRG# 6314*/ t.*,"),
        S("       decode(t.tipo_pallet, 'N', t.quantidade_minima - t.quantidade_caixas, 0) restante"),
        S("  FROM (SELECT p.id_pallet,"),
        S("               decode(p.tipo, 'M', 'Misto',"),
        S("                      substr(TO_CHAR(pr.codigo_produto, '00000000') || ' - ' || pr.descricao, 1, 100)) produto,"),
        S("               substr(TO_CHAR(c.codigo_cliente, '00000000') || ' - ' || c.razao_social, 1, 100) cliente,"),
        S("               (select count(*) from zefra_pcp.lote_entrada l"),
        S("                 where l.id_pallet = p.id_pallet) quantidade_caixas,"),
        S("               nvl(pr.quantidade_caixa_pallet, 0) quantidade_minima,"),
        S("               pr.sequencial_produto, pr.codigo_produto, c.codigo_cliente, p.id_ordem_venda,"),
        S("               p.Data_Abertura, p.usuario_abertura, p.tipo tipo_pallet,"),
        S("               to_char(ov.id_ordem_venda, '00000000') || ' - ' || ov.id_ordem_venda contratoOV,"),
        S("               p.id_destino_abate"),
        S("          FROM zefra_pcp.pallet p, zefra_ven.produto pr, ZEFRA_FIN.CLIENTE c, zefra_ven.ordem_venda ov"),
        S("         WHERE pr.sequencial_produto(+) = p.sequencial_produto"),
        S("           AND c.codigo_cliente(+) = p.codigo_cliente"),
        S("           AND ov.id_ordem_venda(+) = p.id_ordem_venda"),
        S("           AND p.situacao <> 'E'"),
        S("           AND p.data_encerramento is null"),
        S("           AND p.id_endereco_almoxarifado is null"),
        S("           AND p.id_pallet = :id_pallet) t"),
    };
}

QStringList LoteEntrada()
{
    return {
        S("SELECT /*PRG# 6314*/ T.*,"),
        S("       DECODE(T.QUANTIDADE_TOTAL, 0, 0, T.PESO_TOTAL / T.QUANTIDADE_TOTAL) PESO_MEDIO"),
        S("  FROM (SELECT L.ID_PALLET, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, L.ID_LOTE_ENTRADA, L.numero_caixa,"),
        S("               L.PESO, L.QUANTIDADE, L.DATA_PRODUCAO, L.CODIGO_ALMOXARIFADO,"),
        S("               PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, CA.DESCRICAO DESCRICAO_CAMARA,"),
        S("               (SELECT NVL(SUM(NVL(X.PESO, 0)), 0) FROM zefra_pcp.lote_entrada X"),
        S("                 WHERE X.ID_PALLET = L.ID_PALLET) PESO_TOTAL,"),
        S("               (SELECT NVL(SUM(NVL(X.QUANTIDADE, 0)), 0) FROM zefra_pcp.lote_entrada X"),
        S("                 WHERE X.ID_PALLET = L.ID_PALLET) QUANTIDADE_TOTAL"),
        S("          FROM zefra_pcp.lote_entrada L, zefra_ven.produto PR, zefra_pcp.pallet P,"),
        S("               ZEFRA_FIN.CLIENTE C, zefra_mat.camara CA"),
        S("         WHERE L.ID_PALLET = :ID_PALLET"),
        S("           AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"),
        S("           AND P.ID_PALLET = L.ID_PALLET"),
        S("           AND C.CODIGO_CLIENTE(+) = P.CODIGO_CLIENTE"),
        S("           AND CA.ID_CAMARA(+) = L.ID_CAMARA) T"),
        S(" ORDER BY T.CODIGO_PRODUTO, T.numero_caixa"),
    };
}

QString PesquisaPallet()
{
    return QStringList{
        S("select /*PRG# 6314*/ p.id_pallet \"Número\","),
        S("       substr(decode(pr.codigo_produto, null,"),
        S("                     to_char(c.codigo_cliente, '00000000') || ' - ' || c.razao_social,"),
        S("                     to_char(pr.codigo_produto, '00000000') || ' - ' || pr.descricao), 1, 100) \"Descrição\","),
        S("       p.data_abertura \"Data Abertura\""),
        S("  from zefra_pcp.pallet p, zefra_ven.produto pr, zefra_fin.cliente c"),
        S(" where pr.sequencial_produto(+) = p.sequencial_produto"),
        S("   and c.codigo_cliente(+) = p.codigo_cliente"),
        S("   and p.situacao = 'I'"),
    }
        .join(QLatin1Char('\n'));
}

QStringList LoteEntradaDetalhe()
{
    return {
        S("select /*PRG# 6627*/ l.numero_caixa, l.data_producao,"),
        S("       pl.numero_lote || ' - ' || pl.descricao numero_lote,"),
        S("       l.quantidade, l.tara_total,"),
        S("       trim(p.codigo_produto) cod_produto,"),
        S("       p.codigo_produto || ' - ' || p.descricao descricao,"),
        S("       l.peso + l.tara_total PESO_BRUTO, l.peso PESO_LIQUIDO,"),
        S("       l.id_lote_entrada, l.id_pallet, l.id_ordem_venda,"),
        S("       nvl(l.cancelado, 0) cancelado, l.liberado, l.expedido,"),
        S("       ov.id_destino_abate"),
        S("  from zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m, zefra_ven.layout_exp le,"),
        S("       zefra_pcp.parametro_lote pl, zefra_pcp.pallet pa, zefra_pcp.tabela_pcp t, zefra_ven.ordem_venda ov"),
        S(" where l.numero_caixa = :numero_caixa"),
        S("   and p.sequencial_produto = l.sequencial_produto"),
        S("   and m.codigo_material = p.codigo_material"),
        S("   and le.id_layout_exp = m.id_layout_exp"),
        S("   and pl.id_parametro_lote(+) = l.id_parametro_lote"),
        S("   and pa.id_pallet(+) = l.id_pallet"),
        S("   and t.id_tabela_pcp(+) = l.id_tabela_pcp"),
        S("   and ov.id_ordem_venda(+) = l.id_ordem_venda"),
        S(" ORDER BY l.id_item_pedido_lote DESC"),
    };
}

} // namespace SqlAlocacaoManual

namespace {

using ui::TElementoBanda;
using Tipo = TElementoBanda::Tipo;

} // namespace

// ---------------------------------------------------------------------------------------------
// The pallet chosen

TPalletManual::TPalletManual(TTelaPalletManual& tela)
    : CarregaLogotipo(GetLogotipoEmpresa)
    , tela_(tela)
{
    Q_Pallet.setSql(SqlAlocacaoManual::Pallet());
    Q_Pallet.paramByName(S("id_pallet")).setDataType(db::ParamType::Float);
    Q_LoteEntrada.setSql(SqlAlocacaoManual::LoteEntrada());
    Q_LoteEntrada.paramByName(S("ID_PALLET")).setDataType(db::ParamType::Float);
}

void TPalletManual::AbreCaixas()
{
    Q_LoteEntrada.close();
    Q_LoteEntrada.paramByName(S("ID_PALLET"))
        .setAsFloat(Q_Pallet.isEmpty() ? 0 : Q_Pallet.fieldByName(S("ID_PALLET")).asFloat());
    Q_LoteEntrada.open();
    tela_.MostraPallet(Q_Pallet, Q_LoteEntrada);
    tela_.HabilitaExclui(!Q_LoteEntrada.isEmpty());
}

bool TPalletManual::SaiPallet(double numero)
{
    if (numero == 0)
        return true;
    Q_Pallet.close();
    Q_Pallet.paramByName(S("id_pallet")).setAsFloat(numero);
    Q_Pallet.open();
    // No boxes of a former pallet stay under a pallet that was refused.
    AbreCaixas();
    if (Q_Pallet.isEmpty()) {
        tela_.MensagemDlg(S("Pallet não localizado!"), MsgIcon::Warning);
        tela_.FocaPallet();
        return false;
    }
    return true;
}

void TPalletManual::Inclui(double numero, bool editVazio)
{
    if (numero == 0 || editVazio) {
        tela_.MensagemDlg(S("É necessário informar um Pallet válido para fazer a inclusão da etiqueta!"),
                          MsgIcon::Error);
        return;
    }
    if (!SaiPallet(numero))
        return;
    if (tela_.AbreDetalhe(0))
        AtualizaGrid(numero);
}

void TPalletManual::Exclui(double numero)
{
    if (tela_.AbreDetalhe(1))
        AtualizaGrid(numero);
}

void TPalletManual::AtualizaGrid(double numero)
{
    Q_Pallet.close();
    Q_Pallet.paramByName(S("id_pallet")).setAsFloat(numero);
    Q_Pallet.open();
    AbreCaixas();
}

void TPalletManual::Imprime()
{
    ui::TRelatorio relatorio = ppReport1();
    tela_.Visualiza(relatorio);
}

ui::TRelatorio TPalletManual::ppReport1()
{
    ui::TRelatorio r;
    r.nome = S("Pallet Manual");
    r.SetDados(Q_LoteEntrada);
    const db::FormatSettings& formatos = db::moduleSession().formats;

    ui::TBanda& h = r.cabecalho;
    h.altura = 52;
    h.Adiciona(Tipo::Imagem, QStringLiteral("ppImage1"), 0, 0, 40, 18);
    TElementoBanda& titulo = h.Adiciona(Tipo::Texto, QStringLiteral("titulo"), 45, 2, 100, 8);
    titulo.texto = S("Pallet Manual");
    titulo.tamanhoFonte = 14;
    titulo.negrito = true;
    // The pallet's fields as the screen shows them now.
    const bool temPallet = Q_Pallet.active() && !Q_Pallet.isEmpty();
    struct CampoPallet {
        const char* legenda;
        const char* campo;
        double x, y, larguraLegenda, largura;
    };
    const CampoPallet campos[] = {
        {"Pallet:", "ID_PALLET", 0, 20, 32, 150},
        {"Produto:", "PRODUTO", 0, 25, 32, 158},
        {"Contrato:", "CONTRATOOV", 0, 30, 32, 158},
        {"Quantidade Mínima:", "QUANTIDADE_MINIMA", 0, 35, 38, 24},
        {"Quantidade Caixas:", "QUANTIDADE_CAIXAS", 64, 35, 38, 24},
        {"Restante:", "RESTANTE", 130, 35, 22, 24},
        {"Cliente:", "CLIENTE", 0, 40, 32, 158},
    };
    for (const CampoPallet& c : campos) {
        const QString nome = QString::fromLatin1(c.campo).toLower();
        TElementoBanda& l = h.Adiciona(Tipo::Texto, nome + QStringLiteral("Legenda"), c.x, c.y, c.larguraLegenda, 5);
        l.texto = S(c.legenda);
        l.negrito = true;
        TElementoBanda& v = h.Adiciona(Tipo::Texto, nome, c.x + c.larguraLegenda, c.y, c.largura, 5);
        if (temPallet)
            v.texto = ui::FormatValue(Q_Pallet.fieldByName(QLatin1String(c.campo)).value(), QString(), formatos);
    }

    struct Coluna {
        const char* titulo;
        const char* campo;
        double largura;
    };
    const Coluna colunas[] = {
        {"Código", "CODIGO_PRODUTO", 20},        {"Produto", "DESCRICAO_PRODUTO", 54},
        {"Número de Série", "NUMERO_CAIXA", 28}, {"Peso", "PESO", 20},
        {"Quantidade", "QUANTIDADE", 20},        {"Almoxarifado", "CODIGO_ALMOXARIFADO", 22},
        {"Data Produção", "DATA_PRODUCAO", 24},
    };
    h.Adiciona(Tipo::Linha, QStringLiteral("linhaTitulos"), 0, 46.5, 190, 0);
    r.detalhe.altura = 4.5;
    double x = 0;
    for (const Coluna& c : colunas) {
        const QString campo = QLatin1String(c.campo);
        const bool direita = campo == QLatin1String("PESO") || campo == QLatin1String("QUANTIDADE");
        TElementoBanda& t = h.Adiciona(Tipo::Texto, QStringLiteral("titulo_") + campo, x, 47, c.largura, 5);
        t.texto = S(c.titulo);
        t.negrito = true;
        t.tamanhoFonte = 7;
        TElementoBanda& d = r.detalhe.Adiciona(Tipo::Campo, campo, x, 0, c.largura, 4.5);
        d.campo = campo;
        d.tamanhoFonte = 7;
        if (direita) {
            t.alinhamento = d.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
            if (campo == QLatin1String("PESO"))
                d.formato = QStringLiteral("#,0.000;-#,0.000");
        } else if (campo == QLatin1String("DATA_PRODUCAO")) {
            d.formato = QStringLiteral("dd/MM/yyyy");
        }
        x += c.largura;
    }

    RodapeEmissaoPagina(r.rodapePagina);
    LogotipoNoCabecalho(r, QStringLiteral("ppImage1"), CarregaLogotipo);
    return r;
}

// ---------------------------------------------------------------------------------------------
// The box dialog

TPalletManualDetalhe::TPalletManualDetalhe(TTelaPalletManualDetalhe& tela, TConsultasPallet& pallet, db::Query& alvo)
    : tela_(tela)
    , pallet_(pallet)
    , alvo_(alvo)
    , leitura_(tela, pallet.Q_ParametoCodigoBarras, QStringLiteral("6627"), Q_LoteEntrada)
{
    Q_LoteEntrada.setSql(SqlAlocacaoManual::LoteEntradaDetalhe());
    Q_LoteEntrada.paramByName(S("numero_caixa")).setDataType(db::ParamType::Text);
    leitura_.setSomNaDigitacao(false);
}

int TPalletManualDetalhe::Mensagem(const QString& texto, TLocalMensagem local, std::optional<bool> montagem,
                                   int tamanhoFonte, bool paraTemporizador, TTipoMensagem tipo)
{
    TMensagemCaixa m;
    m.texto = texto;
    m.local = local;
    m.montagemPallet = montagem;
    m.tamanhoFonte = tamanhoFonte;
    m.paraTemporizador = paraTemporizador;
    m.tipo = tipo;
    return tela_.MostraMensagem(m);
}

void TPalletManualDetalhe::Confirma()
{
    // The reader drops what it receives until the action is over, whatever its end.
    std::optional<TLeitorSilenciado> mudo;
    if (tela_.LeitorSerial())
        mudo.emplace(tela_);
    if (tipoProcesso != 0)
        Retira();
    else
        Adiciona();
}

bool TPalletManualDetalhe::EmTransacao(const std::function<bool()>& bloco, const QString& problema)
{
    db::Database& banco = db::moduleSession().database(pallet_.Q_Pallet.databaseName());
    try {
        if (!banco.inTransaction())
            banco.startTransaction();
        if (!bloco()) {
            banco.rollback();
            return false;
        }
        tela_.TocaSomOk();
        banco.commit();
        return true;
    } catch (const EAbort&) {
        if (banco.inTransaction())
            banco.rollback();
        throw;
    } catch (...) {
        const QString texto = ExceptionText(std::current_exception());
        if (banco.inTransaction())
            banco.rollback();
        throw Exception(texto + S("\r") + problema + S("\r") + S("Processo Cancelado!"));
    }
}

void TPalletManualDetalhe::Retira()
{
    // Walked again, with the box read anew, whenever another station moved the box or took it off
    // between the operator's answer and this station's write lock.
    for (;;) {
        if (!leitura_.TemCaixa() || Q_LoteEntrada.fieldByName(S("id_pallet")).isNull()) {
            Mensagem(S("Esta caixa não pertence a nenhum pallet !"), TLocalMensagem::Panel1);
            return;
        }
        const double idPallet = Q_LoteEntrada.fieldByName(S("id_pallet")).asFloat();
        if (Mensagem(S("Confirma a retirada da caixa do Pallet ") + TextoId(idPallet) + S(" ?"), TLocalMensagem::Panel1,
                     true, 0, true, TTipoMensagem::Pergunta)
            != RespostaSim)
            return;
        if (RetiraSobTrava(idPallet)) {
            tela_.FechaComOk();
            return;
        }
        Q_LoteEntrada.close();
        Q_LoteEntrada.open();
    }
}

bool TPalletManualDetalhe::RetiraSobTrava(double idPallet)
{
    const double caixa = Q_LoteEntrada.fieldByName(S("id_lote_entrada")).asFloat();
    return EmTransacao(
        [caixa, idPallet] {
            db::Query onde;
            onde.setSql({S("select id_pallet from zefra_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada")});
            onde.paramByName(S("id_lote_entrada")).setAsFloat(caixa);
            onde.open();
            if (onde.isEmpty() || onde.fieldByName(S("id_pallet")).isNull()
                || onde.fieldByName(S("id_pallet")).asFloat() != idPallet)
                return false;
            db::Query retira;
            retira.setSql(SqlPallet::RetiraCaixa());
            retira.paramByName(S("id_lote_entrada")).setAsFloat(caixa);
            db::Param& camara = retira.paramByName(S("id_camara"));
            camara.setDataType(db::ParamType::Float);
            camara.clear();
            retira.execSql();
            return true;
        },
        S("Problemas na exclusão da Etiqueta."));
}

void TPalletManualDetalhe::Adiciona()
{
    // Walked again, with the box and the target read anew, whenever another station changed what
    // the checks and the operator's answers rested on before this one took the write lock.
    while (VerificaAdicao()) {
        const QString retrato = Retrato(Q_LoteEntrada, alvo_, pallet_.Q_BuscaPallet);
        if (AdicionaSobTrava(retrato)) {
            tela_.FechaComOk();
            return;
        }
        Q_LoteEntrada.close();
        Q_LoteEntrada.open();
        alvo_.close();
        alvo_.open();
        if (alvo_.isEmpty()) {
            // Closed or addressed meanwhile: the pallet can take no box.
            Mensagem(S("Pallet não localizado!"), TLocalMensagem::Panel1);
            return;
        }
    }
}

QString TPalletManualDetalhe::Retrato(db::Query& caixa, db::Query& alvo, db::Query& buscaPallet)
{
    QStringList r;
    const auto campos = [&r](db::Query& q, std::initializer_list<const char*> nomes) {
        const bool temLinha = q.active() && !q.isEmpty();
        r << (temLinha ? QStringLiteral("+") : QStringLiteral("-"));
        if (!temLinha)
            return;
        for (const char* nome : nomes) {
            const db::Field& f = q.fieldByName(QLatin1String(nome));
            r << (f.isNull() ? QStringLiteral("null") : f.asString());
        }
    };
    campos(caixa,
           {"id_lote_entrada", "id_pallet", "expedido", "cancelado", "liberado", "id_destino_abate", "cod_produto",
            "id_ordem_venda"});
    campos(alvo, {"id_pallet", "ID_DESTINO_ABATE"});
    campos(buscaPallet, {"id_pallet", "codigo_produto", "tipo_pallet", "id_ordem_venda", "id_camara"});
    r << (PalletCheio(buscaPallet) ? QStringLiteral("cheio") : QStringLiteral("com lugar"));
    return r.join(QLatin1Char('|'));
}

bool TPalletManualDetalhe::AdicionaSobTrava(const QString& retrato)
{
    const double idAlvo = alvo_.fieldByName(S("id_pallet")).asFloat();
    const QString numeroCaixa = Q_LoteEntrada.paramByName(S("numero_caixa")).value().toString();
    return EmTransacao(
        [this, &retrato, idAlvo, numeroCaixa] {
            db::Query caixa;
            caixa.setSql(SqlAlocacaoManual::LoteEntradaDetalhe());
            caixa.paramByName(S("numero_caixa")).setAsString(numeroCaixa);
            caixa.open();
            db::Query alvo;
            alvo.setSql(SqlAlocacaoManual::Pallet());
            alvo.paramByName(S("id_pallet")).setAsFloat(idAlvo);
            alvo.open();
            pallet_.AbreBuscaPallet(idAlvo);
            db::Query& busca = pallet_.Q_BuscaPallet;
            if (Retrato(caixa, alvo, busca) != retrato)
                return false;
            AdicionaCaixaPallet(idAlvo, busca.fieldByName(S("id_camara")).value(),
                                caixa.fieldByName(S("id_lote_entrada")).asFloat());
            return true;
        },
        S("Problemas na inserção da Etiqueta."));
}

bool TPalletManualDetalhe::VerificaAdicao()
{
    db::Query& caixa = Q_LoteEntrada;
    if (!leitura_.TemCaixa()) {
        Mensagem(S("Etiqueta não localizada!"), TLocalMensagem::Panel1);
        return false;
    }
    if (!alvo_.active() || alvo_.isEmpty())
        return false;
    const double idAlvo = alvo_.fieldByName(S("id_pallet")).asFloat();

    const db::Field& palletDaCaixa = caixa.fieldByName(S("id_pallet"));
    if (!palletDaCaixa.isNull()) {
        if (palletDaCaixa.asFloat() == idAlvo) {
            Mensagem(S("Esta Etiqueta já pertence a este Pallet !"), TLocalMensagem::Panel1, std::nullopt, 20, true);
            return false;
        }
        const QString texto = S("Esta Etiqueta já pertence ao Pallet ") + TextoId(palletDaCaixa.asFloat())
            + S("!    Deseja fazer a transferência?");
        if (Mensagem(texto, TLocalMensagem::Panel1, std::nullopt, 16, true, TTipoMensagem::Pergunta) != RespostaSim)
            return false;
    }
    if (caixa.fieldByName(S("expedido")).asInteger() == 1) {
        Mensagem(S("Esta etiqueta está expedida no sistema !"), TLocalMensagem::Panel1, true);
        return false;
    }
    if (caixa.fieldByName(S("cancelado")).asInteger() == 1) {
        Mensagem(S("Esta etiqueta está cancelada no sistema !"), TLocalMensagem::Panel1, true);
        return false;
    }
    if (caixa.fieldByName(S("liberado")).asInteger() == 0) {
        Mensagem(S("Esta etiqueta não está liberada no sistema.\rSerá necessário fazer a liberação antes de expedir!"),
                 TLocalMensagem::Label1, true);
        return false;
    }
    const double destinoAlvo = alvo_.fieldByName(S("ID_DESTINO_ABATE")).asFloat();
    if (destinoAlvo > 0 && destinoAlvo != caixa.fieldByName(S("id_destino_abate")).asFloat()
        && pallet_.Parametro(S("UTILIZA_BLOQ_DESTINO_PALLET_OV")) == 1) {
        Mensagem(S("Esta etiqueta pertence a uma Ordem Venda com o Destino Abate Diferente do Pallet!"),
                 TLocalMensagem::Label1, true);
        return false;
    }

    pallet_.AbreBuscaPallet(idAlvo);
    db::Query& alvo = pallet_.Q_BuscaPallet;
    if (alvo.isEmpty())
        return false;
    const QString produtoAlvo = alvo.fieldByName(S("codigo_produto")).asString();
    const QString produtoCaixa = caixa.fieldByName(S("cod_produto")).asString();
    if (alvo.fieldByName(S("tipo_pallet")).asString() == QLatin1String("N") && produtoAlvo != produtoCaixa) {
        db::Query& similar = pallet_.Q_Similar;
        similar.close();
        similar.paramByName(S("codigo_produto")).setAsString(produtoCaixa);
        similar.open();
        if (similar.isEmpty() || similar.fieldByName(S("codigo_produto")).asString() != produtoAlvo) {
            Mensagem(S("Não é possível inserir este produto neste pallet!\rProduto inválido!"), TLocalMensagem::Label1,
                     true);
            return false;
        }
    }
    const db::Field& ordemAlvo = alvo.fieldByName(S("id_ordem_venda"));
    const db::Field& ordemCaixa = caixa.fieldByName(S("id_ordem_venda"));
    if (!ordemAlvo.isNull() && (ordemCaixa.isNull() || ordemCaixa.asFloat() != ordemAlvo.asFloat())) {
        Mensagem(S("Esta caixa não pertence ao contrato(Ordem Venda) nº ") + TextoId(ordemAlvo.asFloat()),
                 TLocalMensagem::Panel1);
        return false;
    }

    if (PalletCheio(alvo)) {
        tela_.EncerraPallet(alvo.fieldByName(S("id_pallet")).asFloat());
        tela_.FechaComOk();
        return false;
    }
    return true;
}
