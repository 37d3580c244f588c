// A station in a process of its own, for the fault tests. It runs one job on a plant database
// file and reports every step on stdout at once, so that a test can kill it at a known point
// or check what the operator was told.
//
//   fault_station boxes <db> <count>
//       Draws each box id from the box sequence and writes the box row, one label at a time,
//       each committed by itself as the label worker does: "drawn <id>" when the value is
//       handed out, "label <n> <id>" when its row is stored.
//   fault_station reads <db> <count> <seed> <pallets> <boxes>
//       Reads pallet and box codes through the pallet screen's reading road: "read <code> ok",
//       "read <code> message <text>" or "read <code> silent" (nothing added and nothing said).

#include "FaultPlant.h"

#include "frame/Services.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/LeituraPallet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace {

void Diz(const QString& linha)
{
    std::fputs(qPrintable(linha + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

std::unique_ptr<plantdb::Connection> Abre(const QString& arquivo)
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    auto c = plantdb::Connection::open(o);
    c->setBusyTimeout(20000);
    return c;
}

int Caixas(plantdb::Connection& c, int quantidade)
{
    db::Database banco(db::moduleSession(), QStringLiteral("Data_Base"));
    banco.adoptHandle(&c);
    plantdb::test::PlantRows rows(c);
    for (int n = 1; n <= quantidade; ++n) {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringList{QStringLiteral("SELECT ZEFRA_PCP.SQ_LOTE_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL")});
        q.open();
        const int id = int(q.fieldByName(QStringLiteral("SEQUENCIAL")).asInteger());
        Diz(QStringLiteral("drawn %1").arg(id));
        rows.box({.id = id, .number = faults::NumeroCaixa(id), .product = 1, .weight = faults::PesoCaixa(id),
                  .live = true});
        Diz(QStringLiteral("label %1 %2").arg(n).arg(id));
    }
    banco.detachHandle();
    return 0;
}

// The pallet screen's side of the road: what it showed and whether the success sound played.
class Tela : public TTelaLeituraPallet {
public:
    int MostraMensagem(const TMensagemPallet& m) override
    {
        mensagem = m.texto;
        return m.tipo == TTipoMensagem::Aviso ? RespostaOk : RespostaSim;
    }
    void SuspendeLeituraPorta() override {}
    void ReiniciaLeituraPorta() override {}
    void TocaSomOk() override { som = true; }
    void AtualizaGridPallet() override {}
    void AtualizaTotais(double) override {}
    double IdPalletGridAtual() override { return 0; }
    void AplicaRegraEncerrar() override {}
    // The screen's close action on a full pallet: the screen's answer to the read (for a pallet
    // already complete the action is disabled by design and shows nothing).
    void ClicaEncerrar() override { mensagem = QStringLiteral("(close action)"); }
    void EtiquetaCaixaLida(const QString&) override {}

    QString mensagem;
    bool som = false;
};

int Leituras(plantdb::Connection& c, int quantidade, quint32 semente, int pallets, int caixas)
{
    db::Database banco(db::moduleSession(), QStringLiteral("Data_Base"));
    banco.adoptHandle(&c);
    {
        TConsultasPallet consultas;
        consultas.AbreParametros(1);
        Tela tela;
        TLeituraPallet leitura(tela, consultas);
        leitura.setCodigoEmpresa(1);
        QRandomGenerator sorte(semente);
        for (int n = 0; n < quantidade; ++n) {
            const QString codigo = sorte.bounded(5) == 0
                ? QStringLiteral("P%1").arg(10 + 1 + int(sorte.bounded(pallets)))
                : faults::CodigoCaixa(1 + int(sorte.bounded(caixas)));
            tela.mensagem.clear();
            tela.som = false;
            try {
                leitura.ComDataPacketLeitorPacket(codigo);
            } catch (const std::exception& e) {
                // On the screen the error guard shows it.
                tela.mensagem = QString::fromLocal8Bit(e.what());
            }
            if (!tela.mensagem.isEmpty())
                Diz(QStringLiteral("read %1 message %2").arg(codigo, tela.mensagem.simplified()));
            else
                Diz(QStringLiteral("read %1 %2").arg(codigo, tela.som ? QStringLiteral("ok") : QStringLiteral("silent")));
        }
    }
    banco.detachHandle();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    try {
        if (a.size() == 4 && a[1] == QLatin1String("boxes")) {
            auto c = Abre(a[2]);
            return Caixas(*c, a[3].toInt());
        }
        if (a.size() == 7 && a[1] == QLatin1String("reads")) {
            auto c = Abre(a[2]);
            return Leituras(*c, a[3].toInt(), a[4].toUInt(), a[5].toInt(), a[6].toInt());
        }
    } catch (const std::exception& e) {
        Diz(QStringLiteral("failed %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    std::fputs("usage: fault_station boxes <db> <count> | reads <db> <count> <seed> <pallets> <boxes>\n", stderr);
    return 2;
}
