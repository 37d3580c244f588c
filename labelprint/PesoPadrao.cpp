/*
 * Decides whether a box takes a fixed standard weight, a variable one or a scale reading, and
 * keeps the check boxes, weight fields and confirmation in step with that. ConfiguraPesoPadrao
 * gathers database and screen facts into a plain input, DecideModosPeso turns them into box states
 * without touching the screen, and the screen applies them. When a standard-weight box flips,
 * CheckBox5Click switches weighing off and fills in the weight, or switches it on and clears it.
 * Leaving the weight field finally puts the net weight to record in the shared state.
 */
#include "labelprint/PesoPadrao.h"

#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"

namespace {

// The employee row of the database user when it allows standard weights.
bool UsuarioPesoPadrao()
{
    db::Query q;
    // The permission is part of the filter, so finding a row is the whole answer: a user with no
    // employee row is refused like one without the flag. Both names are upper-cased, so case does
    // not matter.
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM ZEFRA_RH.FUNCIONARIO"),
                         QStringLiteral("WHERE UPPER(USERNAME) = UPPER(:USERNAME)"),
                         QStringLiteral("  AND UTILIZA_PESO_PADRAO = 1 ")});
    q.paramByName(QStringLiteral("USERNAME")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("USERNAME")).setAsString(GetUsuarioBanco());
    q.open();
    return !q.isEmpty();
}

} // namespace

std::optional<bool> PesagemAutomaticaDaLinha(const TEntradaModosPeso& e, bool contaIndustrializados)
{
    const QString& t = e.tipoLinha;
    if (t == QLatin1String("D") || t == QLatin1String("E"))
        return e.automaticaProducao == 1;
    // For "I" with automaticaMiudos at 1, the result is true when industrialised lines count and
    // nullopt when they do not. Nullopt is not false: it leaves the box as the operator had it.
    if (t == QLatin1String("M") || (t == QLatin1String("I") && contaIndustrializados))
        return e.automaticaMiudos == 1;
    if (t == QLatin1String("T"))
        return e.automaticaTendal == 1;
    return std::nullopt;
}

TModosPeso DecideModosPeso(const TEntradaModosPeso& e)
{
    TModosPeso m;
    // A leftover lot withdraws only the fixed type "A": the product then falls to the last branch,
    // with the standard-weight box shown but unticked and disabled. A "V" product keeps its
    // variable weight even with such a lot.
    const bool sobra
        = e.detalhesAbertos && e.permitePesoPadrao == 1 && e.tipoPesoPadrao == QLatin1String("A") && e.loteSobra == 1;
    const bool oferecido = e.usuarioPesoPadrao && e.detalhesAbertos && !sobra;
    const bool permite = oferecido && e.permitePesoPadrao == 1;
    // An on-demand scale never weighs by itself.
    auto automatica = [&](bool contaIndustrializados, bool aplicaTabela) {
        m.pesagemAutomatica.habilitada = !e.balancaSobDemanda;
        if (e.balancaSobDemanda)
            m.pesagemAutomatica.marcada = false;
        else if (aplicaTabela)
            m.pesagemAutomatica.marcada = PesagemAutomaticaDaLinha(e, contaIndustrializados);
    };

    if (permite && e.tipoPesoPadrao == QLatin1String("A")) {
        m.pesoPadrao.marcada = true;
        m.pesoPadrao.visivel = true;
        // A portioned code brings its own weight, so the operator cannot untick the mode.
        // Otherwise the box stays free and automatic weighing is switched off and locked.
        if (e.porcionado) {
            m.pesoPadrao.habilitada = false;
            automatica(false, false);
        } else {
            m.pesoPadrao.habilitada = true;
            m.pesagemAutomatica.habilitada = false;
            m.pesagemAutomatica.marcada = false;
        }
        m.multiplasEtiquetas.habilitada = true;
        m.pesoPadraoVariavel = {false, false, std::nullopt};
    } else if (permite && e.tipoPesoPadrao == QLatin1String("V")) {
        m.pesoPadrao = {false, false, false};
        automatica(e.produtoInformado, true);
        m.multiplasEtiquetas.habilitada = false;
        // Values go in the order ticked, visible, enabled: the variable box is ticked and shown,
        // but the operator cannot change it.
        m.pesoPadraoVariavel = {true, true, false};
    } else {
        m.pesoPadrao = {false, true, false};
        // The table is applied only for a changed product or order item with the product field
        // enabled. On a "D" line with automaticaProducao at 1, an operator's untick thus survives
        // a second pass for the same product, while a new product ticks the box again.
        automatica(true, e.produtoMudou && e.produtoHabilitado);
        m.multiplasEtiquetas = {false, std::nullopt, false};
        m.pesoPadraoVariavel = {false, false, std::nullopt};
    }
    return m;
}

QString TPesoPadrao::FormataPeso(double peso)
{
    // QString::number ignores the system locale, so the separator is always a point: 12.5 gives
    // "12.500".
    return QString::number(peso, 'f', 3);
}

TPesoPadrao::TPesoPadrao(TTelaPesoPadrao& tela, TEstadoImpressaoEtiquetas& estado, db::Query& Q_DetalhesProduto)
    : tela_(tela)
    , e_(estado)
    , Q_DetalhesProduto_(Q_DetalhesProduto)
{
}

double TPesoPadrao::Campo(const char* nome) const
{
    return CampoNumero(Q_DetalhesProduto_, nome);
}

// The same leftover test as in DecideModosPeso, made on the live query and state; the two must
// change together.
bool TPesoPadrao::PesoPadraoAutomaticoSobra() const
{
    return TemLinha(Q_DetalhesProduto_) && Campo("PERMITE_PESO_PADRAO") == 1
        && Q_DetalhesProduto_.fieldByName(QStringLiteral("TIPO_PESO_PADRAO")).asString() == QLatin1String("A")
        && e_.loteSobra == 1;
}

void TPesoPadrao::ConfiguraPesoPadrao(bool produtoInformado)
{
    TEntradaModosPeso e;
    e.usuarioPesoPadrao = UsuarioPesoPadrao();
    e.detalhesAbertos = TemLinha(Q_DetalhesProduto_);
    // Without a product row the type stays empty and the permission 0, which leads DecideModosPeso
    // to its last branch.
    if (e.detalhesAbertos) {
        e.permitePesoPadrao = Campo("PERMITE_PESO_PADRAO");
        e.tipoPesoPadrao = Q_DetalhesProduto_.fieldByName(QStringLiteral("TIPO_PESO_PADRAO")).asString();
    }
    e.loteSobra = e_.loteSobra;
    e.porcionado = e_.leituraEtiquetaPorcionado;
    e.balancaSobDemanda = e_.parametroPeriferico.protocoloBalancaPrix == 1;
    e.tipoLinha = tela_.TipoLinha();
    e.produtoInformado = produtoInformado;
    e.produtoMudou
        = e_.codigo_produto_new != e_.codigo_produto_old || e_.id_item_tabela_pcp_new != e_.id_item_tabela_pcp_old;
    e.produtoHabilitado = tela_.ProdutoHabilitado();
    db::Query& par = tela_.Parametros();
    if (TemLinha(par)) {
        e.automaticaProducao = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_PRODUCAO")).asFloat();
        e.automaticaMiudos = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_MIUDOS")).asFloat();
        e.automaticaTendal = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_TENDAL")).asFloat();
    }
    // Both ticks are read before AplicaModos overwrites them. If neither changes, the switching is
    // skipped, so configuring again in the same mode does not clear the weights on screen.
    const bool antes = tela_.PesoPadraoMarcado();
    const bool variavelAntes = tela_.PesoPadraoVariavelMarcado();
    tela_.AplicaModos(DecideModosPeso(e));
    // Either box of the mode changed: its switching runs as when the operator clicks it, so the
    // weighing switch is never left on under a standard weight.
    if (tela_.PesoPadraoMarcado() != antes || tela_.PesoPadraoVariavelMarcado() != variavelAntes)
        CheckBox5Click();
}

double TPesoPadrao::PesoLiquidoProduto(const QVariant& codigo)
{
    try {
        db::Query q;
        q.setSql(QStringLiteral(
            "SELECT /*PRG# 4902*/ P.PESO_LIQUIDO        FROM ZEFRA_VEN.PRODUTO P  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigo);
        q.open();
        return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat();
    } catch (...) {
        // The weight is offered, not required: a failed lookup offers none.
        return 0;
    }
}

void TPesoPadrao::AtualizaPesoPadrao()
{
    if (!tela_.PesoPadraoMarcado() || !Q_DetalhesProduto_.active())
        return;
    if (e_.leituraEtiquetaPorcionado) {
        TEtiquetaPorcionado& p = e_.etiquetaPorcionado;
        // Gross is rebuilt from the code's net weight, so repeated calls do not add the tare
        // twice: 5.200 net with 0.300 tare gives 5.500 each time.
        p.pesoBruto = p.pesoLiquido + e_.p_tara;
        tela_.SetValorPesoPadrao(p.pesoBruto);
        tela_.MostraPesoPadrao(false);
        tela_.SetPesos(FormataPeso(p.pesoBruto), FormataPeso(p.pesoLiquido));
        return;
    }
    tela_.MostraPesoPadrao(true);
    // With no product row a null code is passed; SQL equality matches nothing on null, so the
    // weight offered is 0.
    const double liquido = PesoLiquidoProduto(
        Q_DetalhesProduto_.isEmpty() ? QVariant()
                                     : Q_DetalhesProduto_.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value());
    // The field holds gross weight, because ndtPesoPadraoExit takes the tare off again: 10.000 net
    // with 0.400 tare shows 10.400 and is recorded as 10.000.
    tela_.SetValorPesoPadrao(liquido + e_.p_tara);
    tela_.SetPesos(FormataPeso(liquido + e_.p_tara), FormataPeso(liquido));
}

void TPesoPadrao::AplicaPesagemAutomatica(bool contaIndustrializados)
{
    TEntradaModosPeso e;
    e.tipoLinha = tela_.TipoLinha();
    db::Query& par = tela_.Parametros();
    if (TemLinha(par)) {
        e.automaticaProducao = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_PRODUCAO")).asFloat();
        e.automaticaMiudos = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_MIUDOS")).asFloat();
        e.automaticaTendal = par.fieldByName(QStringLiteral("IMPRESSAO_AUTOMATICA_TENDAL")).asFloat();
    }
    // Only the automatic-weighing part is filled, so applying it leaves the other three boxes
    // alone.
    TModosPeso m;
    const bool sobDemanda = e_.parametroPeriferico.protocoloBalancaPrix == 1;
    m.pesagemAutomatica.habilitada = !sobDemanda;
    m.pesagemAutomatica.marcada
        = sobDemanda ? std::optional<bool>(false) : PesagemAutomaticaDaLinha(e, contaIndustrializados);
    tela_.AplicaModos(m);
}

void TPesoPadrao::CheckBox5Click()
{
    // Runs before AtualizaPesoPadrao, which adds p_tara to the net weight.
    tela_.Atualiza_Tara();
    const bool semArquivo = tela_.ArquivoBalanca().isEmpty();
    if (tela_.PesoPadraoMarcado()) {
        tela_.MostraPesoPadrao(true);
        tela_.Liga(false);
        // Confirmation stays off until the weight field is left with a value above 0.
        tela_.Confirmacao(false);
        TModosPeso m;
        m.pesagemAutomatica = {false, std::nullopt, false};
        tela_.AplicaModos(m);
        AtualizaPesoPadrao();
        if (semArquivo)
            e_.pesagemAtiva = false;
        tela_.FocaPesoPadrao();
        return;
    }
    tela_.MostraPesoBruto();
    tela_.MostraPesoPadrao(false);
    tela_.LimpaPesoPadrao();
    // Zeroed so that a standard weight does not stay on display as if the scale had read it.
    tela_.SetPesos(QStringLiteral("0.000"), QStringLiteral("0.000"));
    tela_.Liga(true);
    tela_.Confirmacao(false);
    if (semArquivo) {
        e_.pesagemAtiva = true;
        tela_.LimpaBufferBalanca();
    }
    AplicaPesagemAutomatica(true);
}

void TPesoPadrao::ndtPesoPadraoEnter()
{
    // A weight being edited cannot be confirmed; leaving the field decides again.
    tela_.Confirmacao(false);
}

void TPesoPadrao::ndtPesoPadraoExit()
{
    const double v = tela_.ValorPesoPadrao();
    // Only a weight above 0 can be labelled: a negative one would leave the previous weight
    // to record.
    tela_.Confirmacao(v > 0);
    if (!tela_.PesoPadraoMarcado() || !(v > 0))
        return;
    e_.Peso_Gravar = v - e_.p_tara;
    // Plastic packaging changes only the gross shown, not the weight recorded. With 10.500 typed,
    // tare 0.500, peso_embalagem_agregado 0.200 and taraAgregada 0.300, the screen shows 10.600
    // gross and 10.000 net.
    const double bruto = e_.vUtilizaEmbalagemPlastica == 1 ? v - e_.peso_embalagem_agregado + e_.taraAgregada : v;
    tela_.SetPesos(FormataPeso(bruto), FormataPeso(e_.Peso_Gravar));
}
