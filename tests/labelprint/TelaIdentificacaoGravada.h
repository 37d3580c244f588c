/*
 * Lets the product, standard-weight and order roads run against real queries with no window behind
 * them. TelaProdutoGravada stands in for the screen: it answers the roads from plain fields that a
 * test sets, and stores what they do in fields and in the lists `mensagens` and `passos`.
 * EstradaProduto builds the three roads on one such screen and one shared state, and its inicia()
 * ties the screen back to them, so that a call from one road can reach another. A test then types
 * a code with digita() and reads the outcome from the recorded fields and the product-details
 * query.
 */
#pragma once

// The production-exit screen as the product, standard-weight and order roads see it: plain
// values, and a record of what the roads did to it; and the three roads on it as the screen
// holds them (for the tests of the product road and its benchmark).

#include "labelprint/ConsultasImpressaoEtiquetas.h"
#include "labelprint/IdentificacaoProduto.h"
#include "labelprint/OrdemProducao.h"
#include "labelprint/PesoPadrao.h"
#include "platform/ui/DataSource.h"

#include <QStringList>

#include <functional>

// The screen as the three roads (product, standard weight, order) see it: plain values, and a
// record of what the roads did to it.
class TelaProdutoGravada : public TTelaIdentificacaoProduto, public TTelaPesoPadrao, public TTelaOrdemProducao {
public:
    // Sets only the statement of the line; the query is opened later, by EstradaProduto::inicia().
    explicit TelaProdutoGravada(int idLinha = 1)
    {
        linha.setSql(
            QStringLiteral("SELECT * FROM ZEFRA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = %1").arg(idLinha));
        processoQ.setSql(QStringLiteral("SELECT 1 ID_PROCESSO FROM DUAL"));
    }

    // ----- shared -----
    db::Query& Linha() override { return linha; }
    QString TipoLinha() override { return tipo; }
    double ProcessoAtual() override { return processo; }
    QString TextoProduto() override { return texto; }
    void SetTextoProduto(const QString& t) override
    {
        texto = t;
        // Runs after the text is stored, so the hook already sees the new value. It is optional,
        // unlike `saida`.
        if (aoMudarTexto)
            aoMudarTexto();
    }
    bool ProcessoVisivel() override { return processoVisivel; }
    void SetChaveComboOrdem(const QVariant& c) override { combo = c; }
    QVariant ChaveComboOrdem() override { return combo; }
    void MostraMensagem(const QString& t, int fonte) override
    {
        // The mark after the font size tells the kinds of message apart: "20|X" for this one,
        // "20?X" for a question. The text goes in last, so a percent sign in it is not taken for a
        // place marker.
        mensagens << QStringLiteral("%1|%2").arg(fonte).arg(t);
    }
    // Overrides with an empty body leave no trace, so a test can't tell from the record whether a
    // road called them.
    void ExibePainelLoteAbate() override { }
    void CarregaLotesAbateOrdem(double) override { }
    db::Query& Parametros() override { return consultas.Q_Parametros; }
    void Liga(bool l) override
    {
        ligado = l;
        // Recorded as "Liga 1" or "Liga 0", while `ligado` keeps just the latest state.
        passos << QStringLiteral("Liga %1").arg(l);
    }
    QString ArquivoBalanca() override { return arquivoBalanca; }
    bool ProdutoHabilitado() override { return habilitado; }
    // A box whose tick was never set counts as unticked.
    bool PesoPadraoMarcado() override { return pesoPadrao.marcada.value_or(false); }
    bool PesoPadraoVariavelMarcado() override { return variavel.marcada.value_or(false); }
    void Confirmacao(bool p) override { confirmacao = p; }
    void LimpaBufferBalanca() override { }
    void Atualiza_Tara() override { }

    // ----- the product road -----
    void SetProdutoSomenteLeitura(bool s) override { somenteLeitura = s; }
    void FocaProduto() override { passos << QStringLiteral("FocaProduto"); }
    bool ProdutoTemFoco() override { return false; }
    bool FocaPecas() override { return false; }
    void SetPecas(int p) override { pecas = p; }
    void SetEstadoPecas(TEstadoPecas e) override { estadoPecas = e; }
    void SetDescricao(const QString& d, int f) override
    {
        descricao = d;
        // A size of 0 or less keeps the last one: after ("A", 30) and then ("B", 0) the
        // description is "B" and `fonte` is still 30.
        if (f > 0)
            fonte = f;
    }
    void LimpaLote() override
    {
        lote.clear();
        loteDescricao.clear();
    }
    void SetLote(const QString& n, const QString& d) override
    {
        lote = n;
        loteDescricao = d;
    }
    void HabilitaSaldoProducao(bool h) override { saldo = h; }
    void HabilitaPesoPadrao(bool h) override { pesoPadrao.habilitada = h; }
    bool LoteAbateVisivel() override { return false; }
    bool PesagemAutomatica() override { return automatica.marcada.value_or(false); }
    void LigaPesagem() override { passos << QStringLiteral("LigaPesagem"); }
    void Desliga() override { passos << QStringLiteral("Desliga"); }
    void MostraAguardandoPesagem() override { passos << QStringLiteral("Aguardando"); }
    void DesmarcaDataFixa() override { }
    void DescartaNulosBalanca() override { passos << QStringLiteral("DescartaNulosBalanca"); }
    bool TimerLeitorAtivo() override { return timer; }
    void TimerLeitor(bool a) override { timer = a; }
    void ReiniciaLeituraLeitor() override { passos << QStringLiteral("ReiniciaLeituraLeitor"); }
    bool PerguntaSimNao(const QString& t, int fonte) override
    {
        mensagens << QStringLiteral("%1?%2").arg(fonte).arg(t);
        // The answer is the same for each question until the test changes it, and it starts as No.
        return respostaSim;
    }
    void MensagemPadrao(const QString& t, int fonte, bool som) override
    {
        // With sound the mark is "!" instead of "|", so size 20 and text "X" give "20!X".
        mensagens << QStringLiteral("%1%2%3").arg(fonte).arg(som ? QStringLiteral("!") : QStringLiteral("|")).arg(t);
    }
    void CaixaErro(const QString& t) override { mensagens << QStringLiteral("erro|") + t; }
    bool Confirma(const QString& t) override
    {
        mensagens << QStringLiteral("confirma|") + t;
        return respostaSim;
    }
    QVariant PesquisaProduto(const QString& s) override
    {
        // Keeps the search statement for the test to inspect; the "choice" is whatever was put in
        // `escolhido`, an invalid QVariant if nothing was.
        sqlPesquisa = s;
        return escolhido;
    }
    // Goes to the real order road, so `ordem` must have been set first.
    void LocalizaOrdemProducao(const QString& codigo) override { ordem->LocalizaOrdemProducao(codigo); }
    void LocalizaProximaOrdem() override
    {
        // Noted before the call, so this step stands ahead of those the search itself records.
        passos << QStringLiteral("LocalizaProximaOrdem");
        ordem->LocalizaProximaOrdem();
    }
    void FechaBuscasOrdem() override { }
    void AtualizaGridProdutosProcessos() override { }
    void SetIdTabelaPCP(double) override { }
    void RecipienteIndustrial() override { }
    void BuscaLote() override { passos << QStringLiteral("BuscaLote"); }
    void PreparaLoteAbate() override { }
    void DefineDataImpressao() override { }
    void AtualizaRastreabilidadeDataImpressao() override { }
    void BitBtn31Click() override { passos << QStringLiteral("BitBtn31Click"); }
    bool ConfereEtiquetasInternas() override { return false; }
    int EtiquetasLidas() override { return etiquetasLidas; }
    void DescartaEtiquetasLidas() override { etiquetasLidas = 0; }
    void ReabreGRF() override { }
    void AtualizaBotaoPreEtiqueta() override { }

    // ----- the standard-weight mode -----
    void AplicaModos(const TModosPeso& m) override
    {
        // Copies just the parts that carry a value. The conditions ask whether an optional is
        // filled, not whether it is true: a `marcada` of false unticks the box, while an unset
        // `visivel` leaves the visibility as it was.
        auto aplica = [](TCaixaModo& c, const TCaixaModo& m) {
            if (m.marcada)
                c.marcada = m.marcada;
            if (m.visivel)
                c.visivel = m.visivel;
            if (m.habilitada)
                c.habilitada = m.habilitada;
        };
        aplica(pesoPadrao, m.pesoPadrao);
        aplica(automatica, m.pesagemAutomatica);
        aplica(multiplas, m.multiplasEtiquetas);
        aplica(variavel, m.pesoPadraoVariavel);
    }
    void MostraPesoPadrao(bool v) override { pesoPadraoVisivel = v; }
    double ValorPesoPadrao() override { return valorPesoPadrao; }
    void SetValorPesoPadrao(double v) override { valorPesoPadrao = v; }
    void LimpaPesoPadrao() override { valorPesoPadrao = 0; }
    void FocaPesoPadrao() override { }
    void MostraPesoBruto() override { }
    void SetPesos(const QString& b, const QString& l) override
    {
        bruto = b;
        liquido = l;
    }

    // ----- the order road -----
    db::Query& DetalhesProduto() override { return *detalhes; }
    void AbreParametros(double empresa) override { consultas.AbreParametros(empresa); }
    bool ResumoLoteVisivel() override { return false; }
    bool ComboOrdemHabilitado() override { return false; }
    void HabilitaComboOrdem(bool) override { }
    QString TextoComboOrdem() override { return QString(); }
    void Habilita_Desabilita_Botoes(bool s) override
    {
        // Also writes the roads' shared abort flag through the pointer: enabling the buttons
        // clears it, disabling them sets it.
        passos << QStringLiteral("Habilita %1").arg(s);
        *abortaProcesso = !s;
    }
    void DesabilitaReimpressao() override { }
    bool DataAbateVisivel() override { return false; }
    void MostraDataAbate(bool) override { }
    void SetDataAbateReprocesso(const QDateTime&) override { }
    void MostraEtiquetaPallet(bool) override { }
    void ResumoAberto() override { }
    void ConfirmaPesagem() override { }
    void DesligaConfirmacao() override { }
    void MostraDescricaoProduto(const QString&, int) override { }
    void LimpaPesagem() override { }
    void HabilitaPallet(bool) override { }
    // Calls back into the product road's exit handler; an empty std::function would throw here, so
    // inicia() has to run first.
    void SaidaProduto() override { saida(); }
    void EncerraMultiplasEtiquetas() override { }
    void ReabreDetalhesProduto(double, double, const QString&) override { }

    db::Query linha;
    db::Query processoQ;
    TConsultasImpressaoEtiquetas consultas;
    // This pointer and the two after it own nothing. They stay null until inicia() aims them at
    // members of EstradaProduto or its screen, and the overrides use them without a check.
    db::Query* detalhes = nullptr;
    TOrdemProducao* ordem = nullptr;
    bool* abortaProcesso = nullptr;
    std::function<void()> saida;
    std::function<void()> aoMudarTexto;

    QString tipo = QStringLiteral("D");
    double processo = 0;
    bool processoVisivel = false;
    QString texto;
    QVariant combo;
    QString arquivoBalanca;
    bool habilitado = true;
    bool somenteLeitura = false;
    bool respostaSim = false;
    bool timer = false;
    bool ligado = false;
    bool confirmacao = false;
    bool saldo = false;
    // Starts at -1 so that a count of 0 set by a road can be told from none set.
    int pecas = -1;
    TEstadoPecas estadoPecas = TEstadoPecas::Aberta;
    QString descricao;
    int fonte = 0;
    QString lote;
    QString loteDescricao;
    int etiquetasLidas = 0;
    QVariant escolhido;
    QString sqlPesquisa;
    TCaixaModo pesoPadrao, automatica, multiplas, variavel;
    bool pesoPadraoVisivel = false;
    double valorPesoPadrao = 0;
    QString bruto, liquido;
    QStringList mensagens;
    // Steps in the order they happened, across all three roads; nothing here empties the list, so
    // a test that types twice sees both runs.
    QStringList passos;
};

// The three roads on the plant, as the screen holds them.
struct EstradaProduto {
    explicit EstradaProduto(int idLinha = 1)
        : tela(idLinha)
    {
        // Runs in the body, when all the members it ties together exist.
        inicia();
    }
    // The order of declaration matters from here on: members are built from top to bottom, and the
    // roads below take references to the screen, the state and the queries.
    TelaProdutoGravada tela;
    TEstadoImpressaoEtiquetas estado;
    db::Query Q_OrdemProducao;
    ui::DataSource ds{Q_OrdemProducao};
    db::Query Q_Resumo;
    db::Query Q_ResumoLote;
    TOrdemProducao ordem{tela, estado, Q_OrdemProducao, ds, Q_Resumo, Q_ResumoLote};
    TPesoPadrao pesoPadrao{tela, estado, tela.consultas.Q_DetalhesProduto};
    // Comes last because it takes the standard-weight road as well. It shares the details query
    // with it, and the screen hands the same query to the order road.
    TIdentificacaoProduto produto{tela, estado, pesoPadrao, Q_OrdemProducao, tela.consultas.Q_DetalhesProduto};

    void inicia()
    {
        tela.detalhes = &tela.consultas.Q_DetalhesProduto;
        tela.ordem = &ordem;
        tela.abortaProcesso = &estado.AbortaProcesso;
        // Captures `this`, and the pointers above lead to members, so the ties hold only while
        // this object stays where it was built.
        tela.saida = [this] { produto.Edit2Exit(); };
        tela.linha.open();
        // Company 1 is the one the plant fixture sets up.
        tela.consultas.AbreParametros(1);
        // Origin "P" goes with the deboning line type "D" that the screen reports by default.
        estado.Origem = QStringLiteral("P");
    }
    // The operator enters the field, types and leaves it.
    void digita(const QString& texto)
    {
        produto.Edit2Enter();
        // Written straight to the field, past SetTextoProduto, so `aoMudarTexto` fires for changes
        // made by the roads and not for the operator's typing.
        tela.texto = texto;
        produto.Edit2Exit();
    }
    // Takes the search for a lot as the sign that a product was loaded. Since `passos` keeps its
    // entries, this stays true after a first success until the test clears the list.
    bool carregado() { return tela.passos.contains(QStringLiteral("BuscaLote")); }
    QString detalhe(const char* campo)
    {
        db::Query& d = tela.consultas.Q_DetalhesProduto;
        // active() is asked first, so a closed query is not asked for its rows. Empty text can
        // mean no row as well as an empty field.
        return d.active() && !d.isEmpty() ? d.fieldByName(QString::fromLatin1(campo)).asString() : QString();
    }
    double numero(const char* campo)
    {
        db::Query& d = tela.consultas.Q_DetalhesProduto;
        // -1 marks a closed or empty query, which keeps it apart from a stored 0.
        return d.active() && !d.isEmpty() ? d.fieldByName(QString::fromLatin1(campo)).asFloat() : -1;
    }
};
