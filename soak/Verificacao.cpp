/*
 * Cross-checks three accounts of a soak run: the stations' journal lines, the rows in the plant
 * database and the labels the printers received. The constructor opens the database and gathers
 * the back office's holds; Executa then runs the checks in a fixed order, each writing into the
 * shared report. Counts that must be zero go in through Zero, plain facts through Figura and goals
 * through Meta. Read times are collected while the reads are checked and turned into quantiles
 * later, and the public maxima and percentiles hold their values only once Executa has returned.
 */
#include "Verificacao.h"

#include "AmbienteEstacao.h"
#include "PlantaSoak.h"
#include "VerificacaoPallets.h"

#include "platform/plantdb/Connection.h"

#include <QHash>

#include <cmath>

namespace {

// Journal and printer times are differenced in nanoseconds: 2,500,000 / 1e6 gives 2.5 ms.
constexpr double kNsPorMs = 1e6;

// A code is a pallet's when it starts with P, and a box's otherwise; an empty code therefore
// counts as a box.
bool Caixa(const QString& codigo)
{
    return !codigo.startsWith(QLatin1Char('P'));
}

} // namespace

// The process list is copied, but the processes it points to, the labels and the report are only
// referred to, so they must outlive this object. Holds are taken from every process's journal
// here, so that DuranteRetencao can be used by any check.
TVerificacao::TVerificacao(const QString& arquivo, const std::vector<TProcessoEstacao*>& processos,
                           const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas, TRelatorio& relatorio)
    : processos_(processos)
    , etiquetas_(etiquetas)
    , r_(relatorio)
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    c_ = plantdb::Connection::open(o);
    for (const TProcessoEstacao* p : processos_)
        for (const diario::Linha& l : p->linhas)
            if (l.tipo() == QLatin1String("retencao"))
                retencoes_.push_back({l.tempo(1), l.tempo(2)});
}

// Defined here because the header only forward-declares plantdb::Connection, and the unique_ptr
// needs the complete type to destroy it.
TVerificacao::~TVerificacao() = default;

void TVerificacao::Executa()
{
    // Leituras must come before Tempos, since it fills the read times that Tempos takes its
    // quantiles from. The order of the calls is also the order of the figures in the report.
    Leituras();
    Producao();
    Banco();
    Erros();
    Tempos();
    Memoria();
}

bool TVerificacao::DuranteRetencao(int64_t ini, int64_t fim) const
{
    // Both comparisons are strict, so intervals that merely touch do not overlap. With a hold of
    // 100 to 200, a read of 150 to 250 is during it and one of 200 to 250 is not.
    for (const Intervalo& h : retencoes_)
        if (ini < h.second && fim > h.first)
            return true;
    return false;
}

std::map<QString, int> TVerificacao::LabelsCompletas(int estacao, bool pallet) const
{
    std::map<QString, int> r;
    const auto it = etiquetas_.find(estacao);
    if (it == etiquetas_.end())
        return r;
    // Labels cut off are left out. Pallet codes lose their leading P, so P123 is counted under
    // 123, the form the pallet's number has elsewhere; box codes are kept whole. A value above 1
    // means the same label was printed again.
    for (const TEtiquetaImpressa& e : it->second)
        if (e.completa && e.Pallet() == pallet)
            ++r[pallet ? e.codigo.mid(1) : e.codigo];
    return r;
}

// The boxes read into pallets, every reading station together (TVerificacaoPallets), and the
// times of the reads.
void TVerificacao::Leituras()
{
    std::vector<TVerificacaoPallets::Estacao> leitoras;
    for (const TProcessoEstacao* p : processos_) {
        // Only reading stations go to the pallet checks, while the times below come from box reads
        // in any journal. The stations carry pointers to the journal lines, which stay owned by
        // the processes.
        if (p->tipo == TTipoEstacao::Leitura)
            leitoras.push_back({p->numero, p->nome, &p->linhas});
        for (const diario::Linha& l : p->linhas) {
            if (l.tipo() != QLatin1String("leitura") || !Caixa(l.campos[6]))
                continue;
            const double ms = double(l.tempo(2) - l.tempo(1)) / kNsPorMs;
            temposLeitura_.push_back(ms);
            // A read that overlaps a hold stays in the full list and is left out of this second
            // one, so the second list is a subset of the first.
            if (!DuranteRetencao(l.tempo(1), l.tempo(2)))
                temposLeituraForaRetencao_.push_back(ms);
        }
    }
    TVerificacaoPallets(*c_, std::move(leitoras), etiquetas_, r_).Executa();
}

// Every confirmed weighing has its box rows and its labels, each box number once, at the
// station's own printer; a station killed is held to the jobs it finished.
void TVerificacao::Producao()
{
    // Only rows of terminals named SOAK... are loaded. A label whose row belongs to another
    // terminal is thus counted below as printed without a row.
    std::map<QString, std::vector<QString>> caixasDaEstacao; // station name -> box numbers
    std::map<QString, int> linhasPorNumero;
    for (const auto& row : c_->execute(QStringLiteral("SELECT NUMERO_CAIXA, NOME_TERMINAL FROM ZEFRA_PCP.LOTE_ENTRADA "
                                                      "WHERE NOME_TERMINAL LIKE 'SOAK%'"))
                               .rows) {
        caixasDaEstacao[row[1].toString()].push_back(row[0].toString());
        ++linhasPorNumero[row[0].toString()];
    }
    // Labels undone by their jobs (printing failed): by number, and per station.
    QSet<QString> desfeitas;
    std::map<QString, int> desfeitasDaEstacao;
    for (const auto& row : c_->execute(QStringLiteral("SELECT NUMERO_CAIXA, NOME_TERMINAL FROM "
                                                      "ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO"))
                               .rows) {
        desfeitas.insert(row[0].toString());
        ++desfeitasDaEstacao[row[1].toString()];
    }
    int confirmacoes = 0;
    int pedidas = 0;
    int impressas = 0;
    int semLinha = 0;
    int semEtiqueta = 0;
    int naoFeitas = 0;
    int naoPedidas = 0;
    int linhasSemEtiqueta = 0;
    int falhas = 0;
    int cortadas = 0;
    int cortadasDeMortas = 0;
    int meiasDeMortas = 0;
    int semFim = 0;
    // Shared by all production stations, killed ones included, so that a number printed once at
    // each of two printers is still found as a duplicate.
    QHash<QString, int> impressasPorNumero;
    for (const TProcessoEstacao* p : processos_) {
        if (p->tipo != TTipoEstacao::Producao)
            continue;
        // Labels asked, by box number. A job's line finds its confirmation through this number.
        std::map<QString, int> pedidoPorCaixa;
        QSet<QString> terminados;
        QSet<QString> acabados; // ended well or not
        int pedidasOk = 0;
        int pedidasTodas = 0;
        for (const diario::Linha& l : p->linhas) {
            if (l.tipo() == QLatin1String("confirmacao")) {
                ++confirmacoes;
                pedidoPorCaixa[l.campos[2]] = l.campos[3].toInt();
                pedidasTodas += l.campos[3].toInt();
            } else if (l.tipo() == QLatin1String("trabalho")) {
                acabados.insert(l.campos[1]);
                if (l.campos[3] == QLatin1String("ok")) {
                    terminados.insert(l.campos[1]);
                    // Relies on the confirmation standing before its job's end in the journal; a
                    // job with no earlier confirmation adds 0.
                    pedidasOk += pedidoPorCaixa[l.campos[1]];
                } else {
                    ++falhas;
                }
            }
        }
        pedidas += pedidasOk;
        const std::map<QString, int> rotulos = LabelsCompletas(p->numero, false);
        for (const auto& [numero, n] : rotulos) {
            impressas += n;
            impressasPorNumero[numero] += n;
        }
        // Runs before the killed-station test below, so a killed station still answers for each
        // job it reported as ended well.
        for (const QString& caixa : terminados) {
            // A label whose printing failed was undone: told to the operator, counted there.
            if (desfeitas.contains(caixa))
                continue;
            // The comparison adds 1 for a missing row as well as for a repeated one, as the map
            // gives 0 for an unknown number.
            semLinha += linhasPorNumero[caixa] != 1;
            // The count is tested first because at() throws for a number that has no label.
            semEtiqueta += rotulos.count(caixa) == 0 || rotulos.at(caixa) != 1;
        }
        const std::vector<QString>& linhas = caixasDaEstacao[p->nome];
        int linhasImpressas = 0;
        for (const QString& numero : linhas)
            linhasImpressas += rotulos.count(numero) > 0;
        // at() throws when the station has no entry, so each production station needs one in the
        // label map, even an empty one.
        const int cortadasAqui = int(std::count_if(etiquetas_.at(p->numero).begin(), etiquetas_.at(p->numero).end(),
                                                   [](const TEtiquetaImpressa& e) { return !e.completa; }));
        if (p->morta) {
            // What the killed station had in hand is not counted: never duplicated, checked below.
            cortadasDeMortas += cortadasAqui;
            // Rows less those with a complete label: 10 rows of which 9 have one leave 1 in hand.
            meiasDeMortas += int(linhas.size()) - linhasImpressas;
            continue;
        }
        cortadas += cortadasAqui;
        // A job that failed did tell its end; only confirmations with no job line at all are
        // counted.
        for (const auto& [caixa, n] : pedidoPorCaixa)
            semFim += !acabados.contains(caixa);
        linhasSemEtiqueta += int(linhas.size()) - linhasImpressas;
        // Labels undone are explained, not lost: 10 asked, 8 rows and 1 undone leave 1 lost. The
        // floor at 0 keeps a surplus at one station from hiding a loss at another.
        naoFeitas += std::max(0, pedidasOk - int(linhas.size()) - desfeitasDaEstacao[p->nome]);
        // Measured against all confirmations, not just the jobs that ended well, because a failed
        // job may also have left rows. 12 rows for 10 labels asked give 2.
        naoPedidas += std::max(0, int(linhas.size()) - pedidasTodas);
    }
    int rotulosSemLinha = 0;
    int rotulosDuplos = 0;
    // Counts numbers, not copies: a number printed three times adds 1 to the duplicates.
    for (auto it = impressasPorNumero.cbegin(); it != impressasPorNumero.cend(); ++it) {
        rotulosSemLinha += linhasPorNumero.count(it.key()) == 0;
        rotulosDuplos += it.value() > 1;
    }
    r_.Figura(QStringLiteral("weighings confirmed"), QString::number(confirmacoes));
    r_.Figura(QStringLiteral("labels asked by the jobs that ended well"), QString::number(pedidas));
    r_.Figura(QStringLiteral("box labels printed whole"), QString::number(impressas));
    r_.Figura(QStringLiteral("label jobs that failed (told to the operator)"), QString::number(falhas));
    r_.Zero(QStringLiteral("confirmed weighings without exactly one box row"), semLinha);
    r_.Zero(QStringLiteral("confirmed weighings without exactly one complete label of their number"), semEtiqueta);
    r_.Zero(QStringLiteral("labels asked and not made (lost)"), naoFeitas);
    r_.Zero(QStringLiteral("confirmed weighings whose label job never told its end"), semFim);
    r_.Zero(QStringLiteral("box rows no confirmation asked for"), naoPedidas);
    r_.Zero(QStringLiteral("box rows without a complete label at their station's printer (half-made)"),
            linhasSemEtiqueta);
    r_.Zero(QStringLiteral("labels cut off at a printer (half-made)"), cortadas);
    r_.Zero(QStringLiteral("box labels printed without a box row"), rotulosSemLinha);
    r_.Zero(QStringLiteral("box labels printed twice (duplicated)"), rotulosDuplos);
    bool alguemMorto = false;
    for (const TProcessoEstacao* p : processos_)
        alguemMorto = alguemMorto || p->morta;
    if (alguemMorto)
        r_.Figura(
            QStringLiteral("killed station's label in hand, not counted"),
            QStringLiteral("%1 box rows without a label, %2 labels cut off").arg(meiasDeMortas).arg(cortadasDeMortas));
}

// The database side of uniqueness and of the labels undone: each box number once, each shelf
// slot one box and each box one slot, every label undone recorded with its motive.
void TVerificacao::Banco()
{
    // Takes the first column of the first row, so the query must return a row, as a COUNT without
    // grouping does.
    const auto um = [this](const QString& sql) { return c_->execute(sql).rows.front().front().toLongLong(); };
    // The demo plant's own boxes share a number on purpose (a live box and a shipped one); the
    // run's boxes are the soak's read ones and every box a station labelled.
    r_.Zero(QStringLiteral("box numbers on more than one box (duplicated)"),
            um(QStringLiteral(
                   "SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA A "
                   "WHERE (A.NOME_TERMINAL LIKE 'SOAK%' OR A.SEQUENCIAL_PRODUTO = %1) "
                   "AND EXISTS (SELECT 1 FROM ZEFRA_PCP.LOTE_ENTRADA B WHERE B.NUMERO_CAIXA = A.NUMERO_CAIXA "
                   "AND B.ID_LOTE_ENTRADA <> A.ID_LOTE_ENTRADA)")
                   .arg(TPlantaSoak::kSequencialLeitura)));
    // COUNT of a column skips nulls, so empty slots do not matter. Five filled slots holding four
    // different boxes give 1.
    r_.Zero(QStringLiteral("boxes on more than one shelf slot"),
            um(QStringLiteral(
                "SELECT COUNT(ID_LOTE_ENTRADA) - COUNT(DISTINCT ID_LOTE_ENTRADA) FROM ZEFRA_PCP.ITEM_PRATELEIRA")));
    r_.Zero(QStringLiteral("shelf slots holding a box that is gone"),
            um(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_PRATELEIRA I WHERE I.ID_LOTE_ENTRADA IS NOT NULL "
                              "AND NOT EXISTS (SELECT 1 FROM ZEFRA_PCP.LOTE_ENTRADA L "
                              "WHERE L.ID_LOTE_ENTRADA = I.ID_LOTE_ENTRADA)")));
    r_.Figura(QStringLiteral("boxes given a shelf slot"),
              QString::number(um(QStringLiteral("SELECT COUNT(ID_LOTE_ENTRADA) FROM ZEFRA_PCP.ITEM_PRATELEIRA"))));
    const qint64 desfeitas = um(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO"));
    r_.Figura(QStringLiteral("labels undone"), QString::number(desfeitas));
    // A row that fails both conditions is counted once, since they are joined by OR in a single
    // count.
    r_.Zero(QStringLiteral("labels undone without their motive, or still standing"),
            um(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO N WHERE TRIM(N.MOTIVO) IS NULL "
                              "OR EXISTS (SELECT 1 FROM ZEFRA_PCP.LOTE_ENTRADA L "
                              "WHERE L.ID_LOTE_ENTRADA = N.ID_LOTE_ENTRADA)")));
}

// What the stations were shown: refusals of a busy database, and any other error.
void TVerificacao::Erros()
{
    int ocupado = 0;
    int outros = 0;
    QStringList exemplosOcupado;
    QStringList exemplos;
    // Each text goes to one of the two totals. The totals count everything, but only the first
    // three examples of each are kept, cut to 120 characters, to keep the report line short.
    const auto conta = [&](const TProcessoEstacao& p, const QString& texto) {
        const bool banco = TAmbienteEstacao::BancoOcupado(texto);
        (banco ? ocupado : outros) += 1;
        QStringList& lista = banco ? exemplosOcupado : exemplos;
        if (lista.size() < 3)
            lista << p.nome + QStringLiteral(" \"") + texto.left(120) + QLatin1Char('"');
    };
    for (const TProcessoEstacao* p : processos_) {
        for (const diario::Linha& l : p->linhas) {
            const QString& tipo = l.tipo();
            if (tipo == QLatin1String("mensagem") || tipo == QLatin1String("erro")) {
                conta(*p, l.texto);
            } else if (tipo == QLatin1String("leitura")) {
                const QString& resultado = l.campos[5];
                // A refusal is an error only for a read marked nova. A repeated box that is
                // refused is the expected outcome, and the pallet checks report it as such.
                if (resultado == QLatin1String("ocupado") || resultado == QLatin1String("erro")
                    || (resultado == QLatin1String("recusada") && l.campos[4] == QLatin1String("nova")))
                    conta(*p, resultado + QStringLiteral(": ") + l.texto);
            } else if (tipo == QLatin1String("trabalho") && l.campos[3] != QLatin1String("ok")) {
                // Producao reports failed jobs as information only; here their texts go into a
                // figure that must be zero.
                conta(*p, l.texto);
            }
        }
    }
    r_.Zero(QStringLiteral("actions refused for a busy database"), ocupado, exemplosOcupado.join(QStringLiteral("; ")));
    r_.Zero(QStringLiteral("other errors shown"), outros, exemplos.join(QStringLiteral("; ")));
}

// Box reads, and confirmation to the label's last byte at the printer; and the same outside the
// back office's holds, which is what the single writer costs.
void TVerificacao::Tempos()
{
    std::vector<double> etiqueta;
    std::vector<double> etiquetaForaRetencao;
    for (const TProcessoEstacao* p : processos_) {
        if (p->tipo != TTipoEstacao::Producao)
            continue;
        std::map<QString, int64_t> chegada;
        // Keeps the first complete label listed for each number, so a reprint does not lengthen
        // the time measured.
        for (const TEtiquetaImpressa& e : etiquetas_.at(p->numero))
            if (e.completa && !chegada.count(e.codigo))
                chegada[e.codigo] = e.ultimoByte;
        for (const diario::Linha& l : p->linhas) {
            // A confirmation whose label never arrived whole has no end time and is left out of
            // the quantiles.
            if (l.tipo() != QLatin1String("confirmacao") || !chegada.count(l.campos[2]))
                continue;
            const int64_t ini = l.tempo(1);
            // The start comes from the station's journal and the end from the printer's record, so
            // both must be on the same clock for the difference to mean anything.
            const int64_t fim = chegada[l.campos[2]];
            etiqueta.push_back(double(fim - ini) / kNsPorMs);
            if (!DuranteRetencao(ini, fim))
                etiquetaForaRetencao.push_back(double(fim - ini) / kNsPorMs);
        }
    }
    // Quantil gives 0 for an empty list, so a p99 of 0 can mean that nothing was measured.
    p99Leitura = Quantil(temposLeitura_, 0.99);
    p99Etiqueta = Quantil(etiqueta, 0.99);
    const auto ms = [](double v) { return QStringLiteral("%1 ms").arg(v, 0, 'f', 1); };
    r_.Figura(QStringLiteral("box read p50"), ms(Quantil(temposLeitura_, 0.5)));
    r_.Meta(QStringLiteral("box read p99"), p99Leitura, 50, QStringLiteral("ms"));
    r_.Figura(
        QStringLiteral("box read p99 outside the back office's holds"),
        ms(Quantil(temposLeituraForaRetencao_, 0.99))
            + QStringLiteral(" (%1 of %2 reads)").arg(temposLeituraForaRetencao_.size()).arg(temposLeitura_.size()));
    r_.Figura(QStringLiteral("confirmation to label p50"), ms(Quantil(etiqueta, 0.5)));
    r_.Meta(QStringLiteral("confirmation to label p99"), p99Etiqueta, 200, QStringLiteral("ms"));
    r_.Figura(QStringLiteral("confirmation to label p99 outside the back office's holds"),
              ms(Quantil(etiquetaForaRetencao, 0.99))
                  + QStringLiteral(" (%1 of %2 labels)").arg(etiquetaForaRetencao.size()).arg(etiqueta.size()));
    // Durations are added one by one, so holds that overlap count in full each: two of 1.5 s show
    // as "2, 3.0 s in all".
    int64_t retido = 0;
    for (const Intervalo& h : retencoes_)
        retido += h.second - h.first;
    r_.Figura(QStringLiteral("back office holds"),
              QStringLiteral("%1, %2 s in all").arg(retencoes_.size()).arg(double(retido) / 1e9, 0, 'f', 1));
}

void TVerificacao::Memoria()
{
    for (const TProcessoEstacao* p : processos_) {
        if (p->tipo == TTipoEstacao::Retaguarda)
            continue;
        const TMemoria& inicio = p->memoriaInicio;
        const TMemoria& meio = p->memoriaMeio;
        const TMemoria& fim = p->memoriaFim;
        // Growth needs readings at both the start and the end, and the start is also the divisor
        // below. Stations that stop here show their starting figure and stay out of the largest
        // growth.
        if (p->morta || inicio.residente <= 0 || fim.residente <= 0) {
            r_.Figura(QStringLiteral("memory ") + p->nome,
                      QStringLiteral("%1 MB at the start (killed)").arg(double(inicio.residente) / 1024, 0, 'f', 1));
            continue;
        }
        const auto mb = [](qint64 kb) { return QString::number(double(kb) / 1024, 'f', 1); };
        // From 200 to 230 gives "+15.0 %". A start of 0 or less gives 0 instead of a division by
        // zero, and a negative value brings its own sign.
        const auto cresce = [](qint64 de, qint64 para) {
            const double c = de > 0 ? 100.0 * double(para - de) / double(de) : 0;
            return QStringLiteral("%1%2 %").arg(c >= 0 ? QStringLiteral("+") : QString()).arg(c, 0, 'f', 1);
        };
        // Starts at 0, so stations that shrank leave it unchanged and it never turns negative.
        crescimentoMaximo
            = std::max(crescimentoMaximo, 100.0 * double(fim.residente - inicio.residente) / double(inicio.residente));
        // The first arg call fills %1 to %8 and the second %9 and %10, so a value added or moved
        // must keep its place in step with these numbers.
        r_.Figura(QStringLiteral("memory ") + p->nome,
                  QStringLiteral("%1 MB at the start, %2 MB half-way, %3 MB at the end (%4; %5 in the second half);"
                                 " its own (heap and stacks) %6, %7, %8 MB (%9; %10)")
                      .arg(mb(inicio.residente), mb(meio.residente), mb(fim.residente),
                           cresce(inicio.residente, fim.residente), cresce(meio.residente, fim.residente),
                           mb(inicio.anonima), mb(meio.anonima), mb(fim.anonima))
                      .arg(cresce(inicio.anonima, fim.anonima), cresce(meio.anonima, fim.anonima)));
    }
    r_.Meta(QStringLiteral("largest memory growth of a station"), crescimentoMaximo, 10, QStringLiteral("%"));
}
