/*
 * Handles each code read on the pallet screen: a code starting with P changes the pallet in work,
 * and any other code is treated as a box to put on that pallet. A box label is cut to its number,
 * checked by VerificaCaixa, then checked again inside the write transaction before the package
 * adds it. The checks leave Q_LoteEntrada and Q_BuscaPallet open on the box and the pallet, and
 * AdicionaCaixa takes its values from those rows. numero_pallet_ carries the pallet in work from
 * one code to the next, so a pallet has to be chosen before boxes are accepted.
 */
#include "pallet/LeituraPallet.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Mutes the reader for the handling of one packet; every way out of the scope restarts it, so
// an error never leaves the station deaf.
class LeitorSilenciado {
public:
    explicit LeitorSilenciado(TTelaLeituraPallet& tela)
        : tela_(tela)
    {
        tela_.SuspendeLeituraPorta();
    }
    ~LeitorSilenciado()
    {
        try {
            tela_.ReiniciaLeituraPorta();
        } catch (...) {
            // A destructor must not throw; the reader reports its own failures.
        }
    }
    LeitorSilenciado(const LeitorSilenciado&) = delete;
    LeitorSilenciado& operator=(const LeitorSilenciado&) = delete;

private:
    TTelaLeituraPallet& tela_;
};

// Finds the database by the query's own database name, so that the transaction of AdicionaCaixa
// runs on the database the grid query uses.
db::Database& BancoDoGrid(db::Query& q)
{
    return db::moduleSession().database(q.databaseName());
}

} // namespace

TLeituraPallet::TLeituraPallet(TTelaLeituraPallet& tela, TConsultasPallet& consultas)
    : tela_(tela)
    , q_(consultas)
    , layout_(consultas.Q_ParametoCodigoBarras, QStringLiteral("6312"))
{
}

QString TLeituraPallet::TextoSemPalletEmTrabalho()
{
    return S("Nenhum pallet em montagem!\rLeia primeiro o código do Pallet.");
}

void TLeituraPallet::Aviso(const QString& texto, TLocalMensagem local)
{
    TMensagemPallet m;
    m.texto = texto;
    m.local = local;
    tela_.MostraMensagem(m);
}

void TLeituraPallet::ComDataPacketLeitorPacket(const QString& Str)
{
    // Closes the previous box first, so a code refused early does not leave an old box row open.
    q_.Q_LoteEntrada.close();
    DadosEntrada_ = Str.trimmed();
    const auto limpa = qScopeGuard([this] { DadosEntrada_.clear(); });

    // Upper or lower case P is accepted: "p57" selects pallet 57. An empty code is no pallet code
    // and takes the box road.
    const bool codigoPallet = !DadosEntrada_.isEmpty() && DadosEntrada_.at(0).toUpper() == QLatin1Char('P');
    if (!codigoPallet) {
        // A box needs a pallet to go to; without one nothing is looked up or written.
        if (numero_pallet_.trimmed().isEmpty()) {
            Aviso(TextoSemPalletEmTrabalho());
            return;
        }
        if (!layout_.ExisteLayout(int(DadosEntrada_.length()))) {
            Aviso(S("Código de Barras não parametrizado!"));
            return;
        }
        {
            // The inner block ends before AplicaRegraEncerrar, so the reader is already listening
            // again when the button state is worked out.
            LeitorSilenciado mudo(tela_);
            LeCodigoCaixa();
        }
        tela_.AplicaRegraEncerrar();
    } else {
        LeitorSilenciado mudo(tela_);
        LeCodigoPallet();
    }
    // Cleared before the totals are refreshed; the guard above serves the early returns and
    // exceptions.
    DadosEntrada_.clear();
    // The totals follow the grid's current row, which need not be the pallet in work.
    tela_.AtualizaTotais(tela_.IdPalletGridAtual());
}

void TLeituraPallet::LeCodigoPallet()
{
    if (DadosEntrada_.isEmpty())
        return;
    // A code that is not "P" + digits, or a pallet that does not exist, leaves the pallet in
    // work as it was: a misread never leaves the screen on a pallet it cannot use.
    QString numero;
    if (!LeNumeroCodigoPallet(DadosEntrada_, &numero)) {
        Aviso(S("Pallet Inválido!"));
        return;
    }
    const double idPallet = numero.toDouble();
    // A local query tests that the pallet exists, so a wrong code leaves Q_BuscaPallet and the
    // grid as they were.
    db::Query busca;
    busca.setSql(SqlPallet::BuscaPallet());
    busca.paramByName(S("id_pallet")).setAsFloat(idPallet);
    busca.open();
    if (busca.isEmpty()) {
        Aviso(S("Pallet inválido !"));
        return;
    }

    // The screen's state changes only from here on. The new id list is written before the grid is
    // refreshed, and the pallet is loaded after that.
    numero_pallet_ = numero;
    GravaClausulaIn(ChavePalletsTela, QVariant(idPallet));
    tela_.AtualizaGridPallet();
    q_.AbreBuscaPallet(idPallet);

    // The pallet stays in work in all three cases. A closed one ("E") only gives a notice, a full
    // one is closed here and announced, and one with room left plays the sound.
    if (q_.Q_BuscaPallet.fieldByName(S("situacao")).asString() == QLatin1String("E")) {
        Aviso(S("Pallet encerrado! "));
    } else if (PalletCheio(q_.Q_BuscaPallet)) {
        q_.FechaPallet(q_.Q_BuscaPallet.fieldByName(S("id_pallet")).asFloat());
        Aviso(S("Pallet concluido! "));
    } else {
        tela_.TocaSomOk();
    }
}

// Gives 0 for a pallet that does not exist; VerificaCaixa takes 0 as no destination to compare.
double TLeituraPallet::DestinoAbatePallet(double idPallet)
{
    db::Query busca;
    busca.setSql(SqlPallet::BuscaPallet());
    busca.paramByName(S("id_pallet")).setAsFloat(idPallet);
    busca.open();
    return busca.isEmpty() ? 0 : busca.fieldByName(S("id_destino_abate")).asFloat();
}

void TLeituraPallet::LeCodigoCaixa()
{
    const std::optional<QString> cortado = layout_.CortaNumeroCaixa(DadosEntrada_, codigoEmpresa_);
    if (!cortado) {
        Aviso(S("Código de barra inválido !"));
        return;
    }
    const QString numeroCaixa = cortado->trimmed();
    // Every check and the add itself work on the pallet in work, whatever row the grid shows.
    const double idPallet = numero_pallet_.toDouble();
    // This first check runs without starting a transaction, so an ordinary refusal is told without
    // one.
    const TDecisaoCaixa decisao = VerificaCaixa(numeroCaixa, idPallet);
    if (decisao.tipo != TDecisaoCaixa::Tipo::Adiciona) {
        Apresenta(decisao);
        return;
    }
    AdicionaCaixa(numeroCaixa, idPallet);
}

// The first check that fails decides the answer, so the order of the checks sets which message the
// operator sees. A box that passes them all gets the default decision, Adiciona.
TLeituraPallet::TDecisaoCaixa TLeituraPallet::VerificaCaixa(const QString& numeroCaixa, double idPallet)
{
    using Tipo = TDecisaoCaixa::Tipo;
    const auto aviso = [](const QString& texto, TLocalMensagem local = TLocalMensagem::Panel1) {
        return TDecisaoCaixa{Tipo::Aviso, texto, local, QString()};
    };

    db::Query& caixa = q_.Q_LoteEntrada;
    caixa.close();
    caixa.paramByName(S("numero_caixa")).setAsString(numeroCaixa);
    caixa.open();
    if (caixa.isEmpty())
        return aviso(S("Etiqueta não localizada!"));

    db::Query& origem = q_.Q_ValidaOrigemLinha;
    origem.close();
    origem.paramByName(S("id_pallet")).setAsFloat(idPallet);
    origem.paramByName(S("origem")).setAsString(caixa.fieldByName(S("origem")).asString());
    origem.open();
    // Here a row is the bad case: any result of this query refuses the box.
    if (!origem.isEmpty())
        return aviso(S("Atenção! Tipo de Linha do Produto,  diferente das Outras Etiquetas deste Pallet."));

    const db::Field& palletDaCaixa = caixa.fieldByName(S("id_pallet"));
    // A null pallet means the box is free. Otherwise the decision is made here, before the shipped
    // and cancelled checks: a box on pallet 57 read for pallet 60 gives OutroPallet with 57, and
    // read for 57 gives JaNoPallet.
    if (!palletDaCaixa.isNull()) {
        const QString outro = TextoId(palletDaCaixa.asFloat());
        return {palletDaCaixa.asFloat() != idPallet ? Tipo::OutroPallet : Tipo::JaNoPallet, QString(),
                TLocalMensagem::Panel1, outro};
    }

    if (caixa.fieldByName(S("expedido")).asInteger() == 1)
        return aviso(S("Esta etiqueta está expedida no sistema !"));
    if (caixa.fieldByName(S("cancelado")).asInteger() == 1)
        return aviso(S("Esta etiqueta está cancelada no sistema !"));

    const double destinoPallet = DestinoAbatePallet(idPallet);
    const double destinoCaixa = caixa.fieldByName(S("id_destino_abate")).asFloat();
    // Refuses only when the pallet has a destination, the box has a different one and the setting
    // is 1. With pallet 3 and box 5 the setting decides; with pallet 0 and box 5 the box passes.
    if (destinoPallet != destinoCaixa && destinoPallet != 0 && q_.Parametro(S("UTILIZA_BLOQ_DESTINO_PALLET_OV")) == 1)
        return aviso(S("Esta etiqueta pertence a uma Ordem Venda com o Destino Abate Diferente do Pallet!"),
                     TLocalMensagem::Label1);

    // Loaded anew on each call, so the second check, inside the transaction, does not judge by the
    // row of the first.
    q_.AbreBuscaPallet(idPallet);
    db::Query& pallet = q_.Q_BuscaPallet;

    const QString produtoPallet = pallet.fieldByName(S("codigo_produto")).asString();
    const QString produtoCaixa = caixa.fieldByName(S("cod_produto")).asString();
    // Only a pallet of type "N" that already has a product is bound to it. Another product passes
    // when the first row of Q_Similar for the box's product names the pallet's product: for pallet
    // product 10 and box product 12, the query for 12 must return 10.
    if (pallet.fieldByName(S("tipo_pallet")).asString() == QLatin1String("N")
        && !pallet.fieldByName(S("codigo_produto")).isNull() && produtoPallet != produtoCaixa) {
        db::Query& similar = q_.Q_Similar;
        similar.close();
        similar.paramByName(S("codigo_produto")).setAsString(produtoCaixa);
        similar.open();
        if (similar.isEmpty() || similar.fieldByName(S("codigo_produto")).asString() != produtoPallet)
            return aviso(S("Não é possível inserir este produto neste pallet!\rProduto inválido!"),
                         TLocalMensagem::Label1);
    }

    const db::Field& ordemPallet = pallet.fieldByName(S("id_ordem_venda"));
    const db::Field& ordemCaixa = caixa.fieldByName(S("id_ordem_venda"));
    // A pallet without a sales order takes boxes of any order. One with an order also refuses a
    // box that has none.
    if (!ordemPallet.isNull() && (ordemCaixa.isNull() || ordemCaixa.asFloat() != ordemPallet.asFloat()))
        return aviso(S("Esta caixa não pertence ao contrato (Ordem Venda) nº ") + TextoId(ordemPallet.asFloat()));

    // Checked last, so a box with a fault of its own gets its own message. A full pallet leads to
    // the close action, and the box is not added.
    if (PalletCheio(pallet))
        return {Tipo::Encerra, QString(), TLocalMensagem::Panel1, QString()};
    return {};
}

void TLeituraPallet::Apresenta(const TDecisaoCaixa& decisao)
{
    switch (decisao.tipo) {
    case TDecisaoCaixa::Tipo::Adiciona: return;
    case TDecisaoCaixa::Tipo::Aviso: Aviso(decisao.texto, decisao.local); return;
    case TDecisaoCaixa::Tipo::JaNoPallet:
        Aviso(S("Esta Etiqueta já pertence ao Pallet ") + decisao.pallet + QLatin1Char('!'));
        return;
    case TDecisaoCaixa::Tipo::Encerra: tela_.ClicaEncerrar(); return;
    case TDecisaoCaixa::Tipo::OutroPallet: {
        TMensagemPallet pergunta;
        pergunta.tipo = TTipoMensagem::Pergunta;
        pergunta.local = TLocalMensagem::Label1;
        // The question needs an answer, so it must not close by itself.
        pergunta.fechaSozinha = false;
        pergunta.texto = S("Esta Etiqueta pertence ao Pallet \"") + decisao.pallet
            + S("\" que não está em montagem neste momento.") + S("\rDeseja abrir o pallet para montagem?");
        // Any answer other than Não opens the other pallet, by running the pallet road with a
        // made-up code such as "P57". The box is not added by this; it is already on that pallet.
        if (tela_.MostraMensagem(pergunta) != RespostaNao) {
            DadosEntrada_ = QLatin1Char('P') + decisao.pallet;
            LeCodigoPallet();
        }
        return;
    }
    }
}

void TLeituraPallet::AdicionaCaixa(const QString& numeroCaixa, double idPallet)
{
    db::Database& banco = BancoDoGrid(q_.Q_Pallet);
    QString falha;
    bool falhou = false;
    // Lives outside the try so that the last handler can read it. If the check itself throws, it
    // still says Adiciona and the error is handled as a failed insertion.
    TDecisaoCaixa decisao;
    try {
        // A transaction that is already open is used as it is.
        if (!banco.inTransaction())
            banco.startTransaction();
        // Another station may have taken the box or filled the pallet since the checks: under
        // the write lock, which no other station can take meanwhile, they are made again.
        decisao = VerificaCaixa(numeroCaixa, idPallet);
        if (decisao.tipo != TDecisaoCaixa::Tipo::Adiciona) {
            banco.rollback();
            // Told as the checks tell it, with nothing written and no write lock held.
            Apresenta(decisao);
            return;
        }
        db::Query& pallet = q_.Q_BuscaPallet;
        // Pallet, chamber and box ids come from the rows that the second check has just opened.
        AdicionaCaixaPallet(pallet.fieldByName(S("id_pallet")).asFloat(), pallet.fieldByName(S("id_camara")).value(),
                            q_.Q_LoteEntrada.fieldByName(S("id_lote_entrada")).asFloat());
        tela_.TocaSomOk();
    } catch (const EAbort&) {
        if (banco.inTransaction())
            banco.rollback();
        // A silent stop goes on unchanged, without the grid refresh, the box label or the error
        // text below.
        throw;
    } catch (...) {
        if (decisao.tipo != TDecisaoCaixa::Tipo::Adiciona)
            throw; // the refusal's own road failed: nothing was added
        // The text is kept rather than thrown at once, because the grid refresh and the box label
        // still have to follow.
        falha = ExceptionText(std::current_exception());
        falhou = true;
        if (banco.inTransaction())
            banco.rollback();
        // The reader stays suspended until the exception thrown below leaves the muted scope in
        // ComDataPacketLeitorPacket, whose destructor restarts it.
        tela_.SuspendeLeituraPorta();
    }

    // The box label is the box's own: it is printed whether or not the package took the box.
    if (banco.inTransaction())
        banco.commit();
    // Follows the commit or rollback, so the grid is reloaded once the outcome is settled.
    tela_.AtualizaGridPallet();
    tela_.EtiquetaCaixaLida(numeroCaixa);

    // Thrown last; it also skips the button rule and the totals in ComDataPacketLeitorPacket.
    if (falhou)
        throw Exception(falha + S("\r") + S("Problemas na inserção da Etiqueta.") + S("\r") + S("Processo Cancelado!"));
}
