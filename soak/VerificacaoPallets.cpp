#include "VerificacaoPallets.h"

#include "PlantaSoak.h"

#include "platform/plantdb/Connection.h"

#include <QHash>

#include <cmath>

namespace {

QString Texto(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    return v.toString();
}

bool Caixa(const QString& codigo)
{
    return !codigo.startsWith(QLatin1Char('P'));
}

// The live boxes of the soak's pallets, as the plant counts them: neither cancelled nor reversed.
const char* const kVivas = "NVL(L.CANCELADO, 0) = 0 AND NVL(L.ESTORNO, 0) = 0";

} // namespace

TVerificacaoPallets::TVerificacaoPallets(plantdb::Connection& c, std::vector<Estacao> estacoes,
                                         const std::map<int, std::vector<TEtiquetaImpressa>>& etiquetas,
                                         TRelatorio& relatorio)
    : c_(c)
    , estacoes_(std::move(estacoes))
    , etiquetas_(etiquetas)
    , r_(relatorio)
{
}

void TVerificacaoPallets::Executa()
{
    Leituras();
    Caixas();
    Pallets();
    Rotulos();
}

// Every box a read took is on the pallet that read put it on, and no other read took it, at this
// station or another; a box refused as another station's was taken by another station's read.
void TVerificacaoPallets::Leituras()
{
    int lidas = 0;
    int repetidasRecusadas = 0;
    int deOutra = 0;
    std::vector<std::pair<int, QString>> ditasDeOutra; // station, box number
    for (const Estacao& e : estacoes_) {
        for (const diario::Linha& l : *e.linhas) {
            if (l.tipo() != QLatin1String("leitura"))
                continue;
            const QString& resultado = l.campos[5];
            const QString& pallet = l.campos[3];
            if (!Caixa(l.campos[6])) {
                if (resultado == QLatin1String("concluiu"))
                    encerrados_.insert(l.campos[6].mid(1));
                continue;
            }
            ++lidas;
            const QString numero = l.campos[6].left(12);
            if (resultado == QLatin1String("encerrou")) {
                encerrados_.insert(pallet);
                ++encerradosPorEstacao_[e.numero][pallet];
            } else if (resultado == QLatin1String("ok")) {
                tomadas_[numero].push_back(pallet);
                estacoesQueTomaram_[numero].insert(e.numero);
                ++leiturasPorPallet_[pallet];
            } else if (resultado == QLatin1String("outra")) {
                ++deOutra;
                ditasDeOutra.push_back({e.numero, numero});
            } else if (l.campos[4] == QLatin1String("repetida") && resultado == QLatin1String("recusada")) {
                ++repetidasRecusadas;
            }
        }
    }
    int semOutra = 0;
    for (const auto& [estacao, numero] : ditasDeOutra) {
        const auto it = estacoesQueTomaram_.find(numero);
        semOutra += it == estacoesQueTomaram_.end() || (it->second - QSet<int>{estacao}).isEmpty();
    }
    r_.Figura(QStringLiteral("box reads"), QString::number(lidas));
    r_.Figura(QStringLiteral("boxes taken onto pallets"), QString::number(tomadas_.size()));
    r_.Figura(QStringLiteral("boxes read again and refused, as they must be"), QString::number(repetidasRecusadas));
    r_.Figura(QStringLiteral("boxes refused as taken at another station, as they must be"), QString::number(deOutra));
    r_.Zero(QStringLiteral("boxes refused as another station's that no other station took"), semOutra);
}

// What the database holds of the boxes the reads took: each on the one pallet its read put it on,
// in that pallet's chamber and address.
void TVerificacaoPallets::Caixas()
{
    QHash<QString, QString> palletDaCaixa;
    for (const auto& row : c_.execute(QStringLiteral("SELECT L.NUMERO_CAIXA, L.ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                                     "WHERE L.SEQUENCIAL_PRODUTO = %1")
                                          .arg(TPlantaSoak::kSequencialLeitura))
                               .rows)
        palletDaCaixa.insert(row[0].toString(), row[1].isNull() ? QString() : Texto(row[1]));
    int perdidas = 0;
    int duasVezes = 0;
    for (const auto& [numero, pallets] : tomadas_) {
        duasVezes += pallets.size() > 1;
        if (pallets.size() == 1 && palletDaCaixa.value(numero) != pallets.front())
            ++perdidas;
    }
    int semLeitura = 0;
    for (auto it = palletDaCaixa.cbegin(); it != palletDaCaixa.cend(); ++it)
        if (!it.value().isEmpty() && !tomadas_.count(it.key()))
            ++semLeitura;
    const qint64 foraDoLugar
        = c_.execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.PALLET P "
                                    "WHERE P.ID_PALLET = L.ID_PALLET AND L.SEQUENCIAL_PRODUTO = %1 "
                                    "AND (NVL(L.ID_CAMARA, -1) <> NVL(P.ID_CAMARA, -1) "
                                    "OR NVL(L.ID_ENDERECO_ALMOXARIFADO, -1) <> NVL(P.ID_ENDERECO_ALMOXARIFADO, -1))")
                         .arg(TPlantaSoak::kSequencialLeitura))
              .rows.front()
              .front()
              .toLongLong();
    r_.Zero(QStringLiteral("boxes read and not on their pallet (lost)"), perdidas);
    r_.Zero(QStringLiteral("boxes taken twice (duplicated)"), duasVezes);
    r_.Zero(QStringLiteral("boxes on a pallet that no read took"), semLeitura);
    r_.Zero(QStringLiteral("boxes whose chamber or address is not their pallet's"), foraDoLugar);
}

// Every pallet weighs and holds its live boxes, exactly those its reads put on it, never more than
// its limit; every pallet closed was closed by a read of one of the stations.
void TVerificacaoPallets::Pallets()
{
    const auto pallets = c_.execute(QStringLiteral("SELECT P.ID_PALLET, P.SITUACAO, NVL(P.PESO, 0), "
                                                   "       (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                                   "         WHERE L.ID_PALLET = P.ID_PALLET AND %1), "
                                                   "       (SELECT NVL(SUM(L.PESO), 0) FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                                   "         WHERE L.ID_PALLET = P.ID_PALLET AND %1) "
                                                   "  FROM ZEFRA_PCP.PALLET P WHERE P.SEQUENCIAL_PRODUTO = %2")
                                        .arg(QLatin1String(kVivas))
                                        .arg(TPlantaSoak::kSequencialLeitura));
    int peso = 0;
    int contagem = 0;
    int acimaLimite = 0;
    int fechados = 0;
    int fechamentoDivergente = 0;
    for (const auto& row : pallets.rows) {
        const QString id = Texto(row[0]);
        const int caixas = row[3].toInt();
        peso += std::fabs(row[2].toDouble() - row[4].toDouble()) > 0.0005;
        const auto lidas = leiturasPorPallet_.find(id);
        contagem += caixas != (lidas == leiturasPorPallet_.end() ? 0 : lidas->second);
        acimaLimite += caixas > TPlantaSoak::kCaixasPorPallet;
        const bool fechado = row[1].toString() != QLatin1String("I");
        fechados += fechado;
        fechamentoDivergente += fechado != encerrados_.contains(id);
    }
    r_.Figura(QStringLiteral("pallets closed"), QString::number(fechados));
    r_.Zero(QStringLiteral("pallets whose weight is not their boxes' weight"), peso);
    r_.Zero(QStringLiteral("pallets whose box count is not the count of the reads that took boxes onto them"),
            contagem);
    r_.Zero(QStringLiteral("pallets past their limit"), acimaLimite);
    r_.Zero(QStringLiteral("pallets closed otherwise than their stations closed them"), fechamentoDivergente);
}

// A station that closed a pallet from a box read asked for its label once: exactly one complete
// label of it at its printer, and none at a station that did not close it. Every pallet label
// printed shows the pallet's live boxes and their weight as the plant holds them at the end.
void TVerificacaoPallets::Rotulos()
{
    QHash<QString, std::pair<int, double>> conteudo; // pallet -> live boxes and weight
    for (const auto& row : c_.execute(QStringLiteral("SELECT P.ID_PALLET, "
                                                     "       (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                                     "         WHERE L.ID_PALLET = P.ID_PALLET AND %1), "
                                                     "       (SELECT NVL(SUM(L.PESO), 0) FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                                     "         WHERE L.ID_PALLET = P.ID_PALLET AND %1), P.SITUACAO "
                                                     "  FROM ZEFRA_PCP.PALLET P WHERE P.SEQUENCIAL_PRODUTO = %2")
                                          .arg(QLatin1String(kVivas))
                                          .arg(TPlantaSoak::kSequencialLeitura))
                               .rows)
        conteudo.insert(Texto(row[0]),
                        {row[3].toString() == QLatin1String("I") ? -1 : row[1].toInt(), row[2].toDouble()});
    int semRotulo = 0;
    int rotuloDemais = 0;
    int rotuloDivergente = 0;
    for (const Estacao& e : estacoes_) {
        std::map<QString, int> rotulos;
        const auto it = etiquetas_.find(e.numero);
        if (it != etiquetas_.end()) {
            for (const TEtiquetaImpressa& et : it->second) {
                if (!et.completa || !et.Pallet())
                    continue;
                const QString id = et.codigo.mid(1);
                ++rotulos[id];
                const auto c = conteudo.constFind(id);
                // A label of an open pallet, or one whose figures are not the pallet's.
                rotuloDivergente += c == conteudo.cend() || c->first < 0 || et.caixas != c->first
                    || std::fabs(et.peso - c->second) > 0.0005;
            }
        }
        const std::map<QString, int>& pedidos = encerradosPorEstacao_[e.numero];
        for (const auto& [id, n] : pedidos)
            semRotulo += rotulos.count(id) == 0;
        for (const auto& [id, n] : rotulos) {
            const auto p = pedidos.find(id);
            rotuloDemais += std::max(0, n - (p == pedidos.end() ? 0 : p->second));
        }
    }
    r_.Zero(QStringLiteral("closed pallets without a complete label at the printer of a station that closed them"),
            semRotulo);
    r_.Zero(QStringLiteral("pallet labels printed twice at a station, or where no close asked for them"), rotuloDemais);
    r_.Zero(QStringLiteral("pallet labels whose boxes or weight are not the pallet's"), rotuloDivergente);
}
