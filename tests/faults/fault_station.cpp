// A station in a process of its own, for the fault tests. It runs one job on a plant database
// file and reports every step on stdout at once, so that a test can kill it at a known point
// or check what the operator was told.
//
//   fault_station labels <db> <count>
//       Runs one box label job of <count> labels through the label worker, as the production
//       screen does (each box numbered, recorded with its automatic-production log and printed
//       on pallet 11, to a loopback printer of its own): "label <n> <box id> <box number>" once
//       a label is through, "message <text>" for what the operator is shown.
//   fault_station reads <db> <count> <seed> <pallets> <boxes>
//       Reads pallet and box codes through the pallet screen's reading road: "read <code> ok",
//       "read <code> message <text>" or "read <code> silent" (nothing added and nothing said).

#include "FaultPlant.h"

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/LeituraPallet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/PrinterPeers.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

// The job's screen: it reports each label the worker is through with the box it recorded, and
// each message.
class TelaDoTrabalho : public TTelaEtiqueta {
public:
    TelaDoTrabalho()
        : TTelaEtiqueta(nullptr, TParteTela::Progresso)
    {
    }
    void AvancarProgresso() override
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(
            QStringLiteral("SELECT ID_LOTE_ENTRADA, NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA ="
                           " (SELECT MAX(ID_LOTE_ENTRADA) FROM ZEFRA_PCP.LOTE_ENTRADA)"));
        q.open();
        Diz(QStringLiteral("label %1 %2 %3").arg(++etiquetas).arg(q.field(0).asString(), q.field(1).asString()));
    }
    void MostrarMensagem(const QString& texto, int, bool) override
    {
        Diz(QStringLiteral("message %1").arg(texto.simplified()));
    }

private:
    int etiquetas = 0;
};

int Etiquetas(plantdb::Connection& c, int quantidade)
{
    QTemporaryDir estacao;
    plantdb::test::UsePrivateStation(estacao);
    TcpPrinterSink impressora;
    StationSettings::setValue(QStringLiteral("printers/LPT2"),
                              QStringLiteral("socket://127.0.0.1:%1").arg(impressora.port()));
    db::Database banco(db::moduleSession(), QStringLiteral("Data_Base"));
    banco.adoptHandle(&c);
    TEtiqueta e;
    e.tela = std::make_shared<TelaDoTrabalho>();
    e.qtdEtiquetas = quantidade;
    e.imprimeTesteira = true;
    e.idLayoutImpressao = 901;
    e.portaImpressora = QStringLiteral("LPT2");
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.idLinhaProducao = 1;
    e.sequencialProduto = 1;
    e.pesoLiquido = 10;
    e.qtdPC = 1;
    e.idPallet = 11.0;
    e.PreEtiquetasLeitura = QStringLiteral("PLC");
    {
        TGeraEtiquetaTesteira w(e);
        w.Execute();
        if (w.trabalho()->resultado().falhou())
            Diz(QStringLiteral("failed %1").arg(w.trabalho()->resultado().texto));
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
    void SuspendeLeituraPorta() override { }
    void ReiniciaLeituraPorta() override { }
    void TocaSomOk() override { som = true; }
    void AtualizaGridPallet() override { }
    void AtualizaTotais(double) override { }
    double IdPalletGridAtual() override { return 0; }
    void AplicaRegraEncerrar() override { }
    // The screen's close action on a full pallet: the screen's answer to the read (for a pallet
    // already complete the action is disabled by design and shows nothing).
    void ClicaEncerrar() override { mensagem = QStringLiteral("(close action)"); }
    void EtiquetaCaixaLida(const QString&) override { }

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
                Diz(QStringLiteral("read %1 %2")
                        .arg(codigo, tela.som ? QStringLiteral("ok") : QStringLiteral("silent")));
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
        if (a.size() == 4 && a[1] == QLatin1String("labels")) {
            auto c = Abre(a[2]);
            return Etiquetas(*c, a[3].toInt());
        }
        if (a.size() == 7 && a[1] == QLatin1String("reads")) {
            auto c = Abre(a[2]);
            return Leituras(*c, a[3].toInt(), a[4].toUInt(), a[5].toInt(), a[6].toInt());
        }
    } catch (const std::exception& e) {
        Diz(QStringLiteral("failed %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    std::fputs("usage: fault_station labels <db> <count> | reads <db> <count> <seed> <pallets> <boxes>\n", stderr);
    return 2;
}
