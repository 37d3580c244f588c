// The soak run's short shift: five stations (three reading boxes into pallets, two of them sharing
// their boxes and pallets, two weighing and labelling, one of them on standard weight with
// multiple-label runs) and the back office on one
// plant file at five times the plant's pace for 30 s, a weighing station killed while it makes a
// label. Nothing read, confirmed or printed may be lost or come twice; the times are the run's own
// report, not this test's. Before it, what the verdict rests on: the labels read back from a
// printer's bytes and the journal lines read back from a station.

#include "soak/Diario.h"
#include "soak/EtiquetasImpressas.h"

#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TcpPrinterSink::Job Trabalho(const char* bytes)
{
    return {QByteArray(bytes), std::chrono::steady_clock::time_point(std::chrono::nanoseconds(42))};
}

TEST(EtiquetasImpressas, EachLabelWithItsBarcodeAndWhetherItCameWhole)
{
    const auto e = EtiquetasImpressas({
        Trabalho("^XA^CI28\n^FO30,30^A0N,40,40^FDPICANHA^FS\n^FO30,350^BY3^BCN,120,Y,N,N,A"
                 "^FD000100001001100010125003261218^FS\n^XZ\n"),
        Trabalho("^XA^FO45,285^A0N,42,42^FDCaixas: 12   Peso: 1.216,500 kg^FS^FO45,450^BY4^BCN,220,Y,N,N^FDP501002^FS"
                 "^XZ^XA^BCN,1,Y^FD000100002001^FS^XZ"),
        Trabalho("^XA^FO30,350^BY3^BCN,120,Y,N,N^FD000100003001^FS\n^FO30,30^A0N"),
        Trabalho("^F"),
        Trabalho(""),
    });
    ASSERT_EQ(e.size(), 5u);
    // A box's code of 30 characters names the box by the number it starts with.
    EXPECT_EQ(e[0].codigo, QStringLiteral("000100001001"));
    EXPECT_TRUE(e[0].completa);
    EXPECT_FALSE(e[0].Pallet());
    EXPECT_EQ(e[0].ultimoByte, 42);
    // Two labels in one job: a pallet's, then a box's.
    EXPECT_EQ(e[1].codigo, QStringLiteral("P501002"));
    EXPECT_TRUE(e[1].Pallet());
    // What a pallet label says of its boxes, in the plant's number format; a box label says none.
    EXPECT_EQ(e[1].caixas, 12);
    EXPECT_DOUBLE_EQ(e[1].peso, 1216.5);
    EXPECT_EQ(e[0].caixas, -1);
    EXPECT_EQ(e[2].codigo, QStringLiteral("000100002001"));
    // Cut off after its barcode, and before anything of a label arrived.
    EXPECT_EQ(e[3].codigo, QStringLiteral("000100003001"));
    EXPECT_FALSE(e[3].completa);
    EXPECT_TRUE(e[4].codigo.isEmpty());
    EXPECT_FALSE(e[4].completa);
}

TEST(Diario, FieldsThenTheTextWholeAndALineCutShortCountsAsNone)
{
    const diario::Linha leitura
        = diario::Le(QStringLiteral("leitura 10 25 501001 nova recusada 7010000010019900 Pallet já "
                                    "concluído! | Pallet Encerrado!\n"));
    ASSERT_EQ(leitura.campos.size(), 7);
    EXPECT_EQ(leitura.tipo(), QStringLiteral("leitura"));
    EXPECT_EQ(leitura.tempo(2) - leitura.tempo(1), 15);
    EXPECT_EQ(leitura.campos[6], QStringLiteral("7010000010019900"));
    EXPECT_EQ(leitura.texto, QStringLiteral("Pallet já concluído! | Pallet Encerrado!"));
    EXPECT_EQ(diario::Le(QStringLiteral("mensagem Peso inválido! Peso 0(zerado)!")).texto,
              QStringLiteral("Peso inválido! Peso 0(zerado)!"));
    EXPECT_TRUE(diario::Le(QStringLiteral("confirmacao 1234 0001")).tipo().isEmpty());
    EXPECT_TRUE(diario::Le(QStringLiteral("leitura 10 25 501")).tipo().isEmpty());
}

TEST(SoakCurto, AKilledStationAndStillNothingLostNothingTwice)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(QStringLiteral(PLANT_SOAK),
              {QStringLiteral("--stations"), QStringLiteral("5"), QStringLiteral("--rate"), QStringLiteral("5"),
               QStringLiteral("--seconds"), QStringLiteral("30"), QStringLiteral("--kill-after"),
               QStringLiteral("12")});
    ASSERT_TRUE(run.waitForStarted(30000));
    ASSERT_TRUE(run.waitForFinished(180000));
    const QString saida = QString::fromUtf8(run.readAllStandardOutput());
    const std::string relato = saida.toStdString() + QString::fromUtf8(run.readAllStandardError()).toStdString();
    QHash<QString, QString> figuras;
    for (const QString& l : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        figuras.insert(l.section(QStringLiteral(": "), 0, 0), l.section(QStringLiteral(": "), 1));
    const auto numero
        = [&](const char* nome) { return figuras.value(QLatin1String(nome)).section(QLatin1Char(' '), 0, 0).toInt(); };

    // The shift was played: boxes read and pallets closed, weighings labelled, one station killed.
    EXPECT_GT(numero("box reads"), 100) << relato;
    EXPECT_GT(numero("boxes taken onto pallets"), 50) << relato;
    EXPECT_GT(numero("pallets closed"), 3) << relato;
    // The stations of a pair read the same boxes: the second read of a box is refused.
    EXPECT_GT(numero("boxes refused as taken at another station, as they must be"), 20) << relato;
    EXPECT_GT(numero("weighings confirmed"), 20) << relato;
    EXPECT_GT(numero("box labels printed whole"), numero("weighings confirmed") / 2) << relato;
    EXPECT_TRUE(figuras.value(QStringLiteral("station killed")).startsWith(QStringLiteral("SOAK04"))) << relato;

    for (const char* zero : {
             "boxes read and not on their pallet (lost)",
             "boxes taken twice (duplicated)",
             "boxes on a pallet that no read took",
             "boxes refused as another station's that no other station took",
             "boxes whose chamber or address is not their pallet's",
             "pallets whose weight is not their boxes' weight",
             "pallets whose box count is not the count of the reads that took boxes onto them",
             "pallets past their limit",
             "pallets closed otherwise than their stations closed them",
             "closed pallets without a complete label at the printer of a station that closed them",
             "pallet labels printed twice at a station, or where no close asked for them",
             "pallet labels whose boxes or weight are not the pallet's",
             "confirmed weighings without exactly one box row",
             "confirmed weighings without exactly one complete label of their number",
             "labels asked and not made (lost)",
             "box rows no confirmation asked for",
             "box rows without a complete label at their station's printer (half-made)",
             "labels cut off at a printer (half-made)",
             "box labels printed without a box row",
             "box labels printed twice (duplicated)",
             "box numbers on more than one box (duplicated)",
             "boxes on more than one shelf slot",
             "shelf slots holding a box that is gone",
             "labels undone without their motive, or still standing",
         }) {
        ASSERT_TRUE(figuras.contains(QLatin1String(zero))) << zero << "\n" << relato;
        EXPECT_EQ(numero(zero), 0) << zero << "\n" << relato;
    }
    // Whatever was shown besides is an error; a refusal for a busy database depends on the
    // machine's load and is the run's report.
    EXPECT_EQ(numero("other errors shown"), 0) << relato;
    std::printf("%s", qPrintable(saida));
}

} // namespace
