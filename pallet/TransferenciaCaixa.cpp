#include "pallet/TransferenciaCaixa.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "pallet/RegrasEndereco.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double kNaoLocalizado = std::numeric_limits<double>::quiet_NaN();

bool Origem(TLadoTransferencia lado)
{
    return lado == TLadoTransferencia::Origem;
}

// The live boxes of the company's stores that have a product, on one side of the union.
QStringList SelecaoCaixas(const char* camara)
{
    return {
        S("SELECT 0 selecionado, le.numero_caixa, p.codigo_produto, p.descricao, le.data_producao,"),
        S("       le.data_validade, e.descricao descricao_endereco, le.id_lote_entrada"),
        S("  FROM zefra_pcp.lote_entrada le, zefra_ven.produto p, zefra_mat.almoxarifado a,"),
        S("       zefra_mat.endereco_almoxarifado e, zefra_mat.camara c"),
        S(" WHERE p.sequencial_produto = le.sequencial_produto"),
        S("   AND a.codigo_almoxarifado = le.codigo_almoxarifado"),
        S("   AND a.codigo_empresa = :codigo_empresa"),
        S("   AND e.id_endereco_almoxarifado(+) = le.id_endereco_almoxarifado"),
        S("   AND le.cancelado = 0"),
        S("   AND le.expedido = 0"),
        S("   AND (le.id_endereco_almoxarifado = :id_endereco_almoxarifado OR :id_endereco_almoxarifado = 0)"),
        S("   AND c.codigo_camara = :codigo_camara"),
        S(camara),
    };
}

} // namespace

TTransferenciaCaixa::TTransferenciaCaixa(TTelaTransferencia& tela)
    : tela_(tela)
    , camaraLocalizada_(kNaoLocalizado)
    , enderecoLocalizado_(kNaoLocalizado)
{
    // Boxes with a chamber of their own, and boxes without one found through their address's.
    QStringList sql{S("SELECT /*PRG# 7633*/ * FROM (")};
    sql << SelecaoCaixas("   AND le.id_camara = c.id_camara");
    sql << S(" UNION");
    sql << SelecaoCaixas("   AND le.id_camara IS NULL AND e.id_camara = c.id_camara");
    sql << S(") ORDER BY codigo_produto, data_producao");
    Q_Caixas.setSql(sql);
}

double TTransferenciaCaixa::IdCamara(TLadoTransferencia lado) const
{
    return Origem(lado) ? v_IdCamaraOrigem_ : v_IdCamaraDestino_;
}

double TTransferenciaCaixa::IdEndereco(TLadoTransferencia lado) const
{
    return Origem(lado) ? v_IdEnderecoOrigem_ : v_IdEnderecoDestino_;
}

// ---------------------------------------------------------------------------------------------
// Chambers and addresses

void TTransferenciaCaixa::SaidaCamara(TLadoTransferencia lado)
{
    double& id = Origem(lado) ? v_IdCamaraOrigem_ : v_IdCamaraDestino_;
    const double codigo = tela_.CodigoCamara(lado);
    if (codigo == 0) {
        tela_.setDescricaoCamara(lado, QString());
        id = 0;
        return;
    }
    db::Query camara;
    camara.setSql(Origem(lado)
                      ? S("SELECT /*PRG# 7633*/ id_camara, descricao FROM zefra_mat.camara WHERE codigo_camara = "
                          ":codigo_camara ")
                      : S("SELECT /*PRG# 7633*/ id_camara, descricao FROM zefra_mat.camara WHERE ATIVO = 1 and "
                          "codigo_camara = :codigo_camara "));
    camara.paramByName(S("codigo_camara")).setAsFloat(codigo);
    camara.open();
    if (camara.isEmpty()) {
        tela_.MensagemDlg(Origem(lado) ? S("Câmara de Origem Inexistente! ") : S("Câmara de Destino Inexistente! "),
                          MsgIcon::Information);
        tela_.setCodigoCamara(lado, 0);
        tela_.setDescricaoCamara(lado, QString());
        id = 0;
        tela_.FocaCamara(lado);
        Abort();
    }
    tela_.setDescricaoCamara(lado, camara.fieldByName(S("descricao")).asString());
    id = camara.fieldByName(S("id_camara")).asFloat();
}

void TTransferenciaCaixa::SaidaEndereco(TLadoTransferencia lado)
{
    double& id = Origem(lado) ? v_IdEnderecoOrigem_ : v_IdEnderecoDestino_;
    const auto semEndereco = [&] {
        tela_.setDescricaoEndereco(lado, S("-"));
        id = 0;
    };
    const double codigo = tela_.CodigoEndereco(lado);
    if (codigo == 0) {
        semEndereco();
        return;
    }
    db::Query endereco;
    endereco.setSql(QStringList{
        S("SELECT E.DESCRICAO,"),
        S("       E.ID_ENDERECO_ALMOXARIFADO"),
        S("  FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E, ZEFRA_MAT.CAMARA C"),
        S(" WHERE C.ID_CAMARA = E.ID_CAMARA"),
        S("   AND C.CODIGO_CAMARA = :CODIGO_CAMARA"),
        S("   AND E.BUSCA = :ID_ENDERECO_ALMOXARIFADO"),
    });
    endereco.paramByName(S("CODIGO_CAMARA")).setAsFloat(tela_.CodigoCamara(lado));
    endereco.paramByName(S("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(codigo);
    endereco.open();
    if (endereco.isEmpty()) {
        tela_.MensagemDlg(S("Endereço não localizado para a Câmara Informada!"), MsgIcon::Warning);
        tela_.setCodigoEndereco(lado, 0);
        semEndereco();
        Abort();
    }
    const double encontrado = endereco.fieldByName(S("ID_ENDERECO_ALMOXARIFADO")).asFloat();
    if (!Origem(lado)) {
        // A blocked address is not taken: the boxes never go to it, nor to the one before.
        if (const std::optional<QString> motivo = MotivoBloqueioEndereco(encontrado)) {
            tela_.MostraMensagem(S("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"")
                                 + *motivo + S("\" ! Por favor, verifique!"));
            tela_.setCodigoEndereco(lado, 0);
            semEndereco();
            Abort();
        }
    }
    tela_.setDescricaoEndereco(lado, endereco.fieldByName(S("DESCRICAO")).asString());
    id = encontrado;
}

void TTransferenciaCaixa::PesquisaCamara(TLadoTransferencia lado)
{
    tela_.FocaCamara(lado);
    const QVariant escolhido = tela_.Pesquisa(
        SqlPesquisaCamaras(S("SELECT /*PRG# 7633*/ DISTINCT C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\", "
                             "C.NUMERO_CAMARA \"Número Câmara\""),
                           Origem(lado) ? S("ZEFRA_MAT.ALMOXARIFADO") : S("ZEFRA_MAT.V_ALMOXARIFADO"), empresa_),
        1, 2, 3);
    if (escolhido.isNull())
        return;
    tela_.setCodigoCamara(lado, escolhido.toDouble());
    SaidaCamara(lado);
}

void TTransferenciaCaixa::PesquisaEndereco(TLadoTransferencia lado)
{
    const double camara = IdCamara(lado);
    if (camara == 0) {
        tela_.MensagemDlg(Origem(lado) ? S("É Necessário Informar a Câmara de Origem!")
                                       : S("É Necessário Informar a Câmara de Destino!"),
                          MsgIcon::Warning);
        return;
    }
    tela_.FocaEndereco(lado);
    // Only a number written here reaches the statement: the chamber's id.
    const QVariant escolhido = tela_.Pesquisa(S("SELECT /*PRG# 7633*/ E.BUSCA \"Código\", E.DESCRICAO \"Descrição\"\n"
                                                "  FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E\n"
                                                " WHERE NVL(E.ATIVO, 0) = 1\n"
                                                "   AND E.ID_CAMARA = ")
                                                  + TextoId(camara) + S("\n ORDER BY E.DESCRICAO"),
                                              1, 2, 3);
    if (escolhido.isNull())
        return;
    tela_.setCodigoEndereco(lado, escolhido.toDouble());
    SaidaEndereco(lado);
}

// ---------------------------------------------------------------------------------------------
// Listing and transfer

void TTransferenciaCaixa::Localizar()
{
    SaidaCamara(TLadoTransferencia::Origem);
    SaidaEndereco(TLadoTransferencia::Origem);
    const double camara = tela_.CodigoCamara(TLadoTransferencia::Origem);
    Q_Caixas.close();
    camaraLocalizada_ = kNaoLocalizado;
    Q_Caixas.paramByName(S("codigo_camara")).setAsFloat(camara);
    Q_Caixas.paramByName(S("id_endereco_almoxarifado")).setAsFloat(v_IdEnderecoOrigem_);
    Q_Caixas.paramByName(S("codigo_empresa")).setAsFloat(empresa_);
    Q_Caixas.open();
    camaraLocalizada_ = camara;
    enderecoLocalizado_ = v_IdEnderecoOrigem_;
    tela_.CarregaGrid(Q_Caixas);
}

QString TTransferenciaCaixa::RecusaMistura(double idEndereco, double idCamara, const QString& numeroCaixa)
{
    db::Query mistura;
    mistura.setSql(QStringList{
        S("SELECT E.ID_ENDERECO_ALMOXARIFADO, P.CODIGO_PRODUTO, P.DESCRICAO, COUNT(*) CAIXAS_ENDERECADAS"),
        S("  FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E, ZEFRA_PCP.ENDERECAMENTO_CAIXA EC,"),
        S("       ZEFRA_PCP.LOTE_ENTRADA LE, ZEFRA_VEN.PRODUTO P"),
        S(" WHERE E.ID_CAMARA = :ID_CAMARA"),
        S("   AND (E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO OR :ID_ENDERECO_ALMOXARIFADO = 0)"),
        S("   AND NVL(E.PERMITE_MISTURAR_PRODUTOS, 1) = 0"),
        S("   AND EC.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"),
        S("   AND EC.DATA_SAIDA IS NULL"),
        S("   AND LE.ID_LOTE_ENTRADA = EC.ID_LOTE_ENTRADA"),
        S("   AND LE.CANCELADO = 0"),
        S("   AND NOT EXISTS (SELECT 1 FROM ZEFRA_VEN.REQUISICAO_PRODUTO_ITEM R"),
        S("                    WHERE R.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)"),
        S("   AND P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"),
        S("   AND P.SEQUENCIAL_PRODUTO <> (SELECT L.SEQUENCIAL_PRODUTO FROM ZEFRA_PCP.LOTE_ENTRADA L"),
        S("                                 WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"),
        S("                                   AND L.CANCELADO = 0 AND L.EXPEDIDO = 0 AND ROWNUM = 1)"),
        S(" GROUP BY E.ID_ENDERECO_ALMOXARIFADO, P.CODIGO_PRODUTO, P.DESCRICAO"),
    });
    mistura.paramByName(S("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    mistura.paramByName(S("ID_CAMARA")).setAsFloat(idCamara);
    mistura.paramByName(S("NUMERO_CAIXA")).setAsString(numeroCaixa);
    mistura.open();
    if (mistura.isEmpty())
        return QString();
    return S("Já existem ") + mistura.fieldByName(S("CAIXAS_ENDERECADAS")).asString() + S(" Caixas/Peças do Produto ")
        + mistura.fieldByName(S("CODIGO_PRODUTO")).asString() + S(" - ")
        + mistura.fieldByName(S("DESCRICAO")).asString()
        + S(" endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!");
}

void TTransferenciaCaixa::Transferir()
{
    if (transferindo_)
        return;
    const double origem = tela_.CodigoCamara(TLadoTransferencia::Origem);
    if (!Q_Caixas.active() || camaraLocalizada_ != origem || enderecoLocalizado_ != v_IdEnderecoOrigem_) {
        tela_.MensagemDlg(S("Atenção Atualize as caixas, clicando em Localizar!"), MsgIcon::Warning);
        return;
    }
    if (Q_Caixas.isEmpty()) {
        tela_.MensagemDlg(S("Não possui Caixas nesta Câmara para ser Transferida!"), MsgIcon::Warning);
        return;
    }
    const double destino = tela_.CodigoCamara(TLadoTransferencia::Destino);
    const QString pergunta = S("Todas as caixas da Câmara ") + TextoId(origem) + S(" - ")
        + tela_.DescricaoCamara(TLadoTransferencia::Origem) + S(" serão transferidas para a Câmara ") + TextoId(destino)
        + S(" - ") + tela_.DescricaoCamara(TLadoTransferencia::Destino) + S("! Deseja continuar?");
    if (tela_.MensagemDlg(pergunta, MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
        return;
    if (origem <= 0 || destino <= 0) {
        tela_.MensagemDlg(S("É necessário informar as Câmaras de Origem e de Destino! "), MsgIcon::Warning);
        return;
    }
    if (origem == destino) {
        tela_.MensagemDlg(S("A Câmara de Origem não pode ser igual a de Destino! "), MsgIcon::Warning);
        return;
    }
    transferindo_ = true;
    try {
        Roda();
    } catch (...) {
        transferindo_ = false;
        throw;
    }
    transferindo_ = false;
}

void TTransferenciaCaixa::Roda()
{
    std::vector<std::pair<double, QString>> caixas;
    caixas.reserve(size_t(Q_Caixas.recordCount()));
    for (Q_Caixas.first(); !Q_Caixas.eof(); Q_Caixas.next())
        caixas.emplace_back(Q_Caixas.fieldByName(S("id_lote_entrada")).asFloat(),
                            Q_Caixas.fieldByName(S("numero_caixa")).asString());
    const int total = int(caixas.size());

    db::Database& banco = db::moduleSession().database(Q_Caixas.databaseName());
    tela_.IniciaTransferencia(total);
    QString recusa;
    try {
        if (!banco.inTransaction())
            banco.startTransaction();
        db::Query transfere;
        transfere.setSql(QStringList{
            S(" BEGIN             "),
            S("   zefra_pcp.pkg_enderecamento_caixa.transferir_caixa_camara_end( :p_id_camara_destino, :id_lote_entrada, "
              ":id_endereco ); "),
            S(" END;              "),
        });
        const bool comEndereco = tela_.CodigoEndereco(TLadoTransferencia::Destino) != 0;
        for (int i = 0; i < total; ++i) {
            tela_.Progresso(i + 1, S("Transferindo ") + QString::number(i + 1) + S(" de ") + QString::number(total));
            recusa = RecusaMistura(v_IdEnderecoDestino_, v_IdCamaraDestino_, caixas[size_t(i)].second);
            if (!recusa.isEmpty())
                break;
            transfere.paramByName(S("p_id_camara_destino")).setAsFloat(v_IdCamaraDestino_);
            transfere.paramByName(S("id_lote_entrada")).setAsFloat(caixas[size_t(i)].first);
            db::Param& endereco = transfere.paramByName(S("id_endereco"));
            endereco.setDataType(db::ParamType::Float);
            if (comEndereco)
                endereco.setAsFloat(v_IdEnderecoDestino_);
            else
                endereco.clear();
            transfere.execSql();
        }
        // The boxes moved before a refused one stay moved.
        banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        tela_.TerminaTransferencia();
        // The database's failure is what the operator must read; a list that cannot be
        // refreshed now is refreshed by the next "&Localizar".
        try {
            Localizar();
        } catch (...) {
        }
        throw;
    }
    tela_.TerminaTransferencia();
    // The refusal is read with nothing held open.
    if (!recusa.isEmpty())
        tela_.MostraMensagem(recusa);
    Localizar();
}
