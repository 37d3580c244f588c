#pragma once

// A plant with three graphics packages (two with files) and the station's port file, on the
// assembly fixture's database, station and loopback printer (LPT2).

#include "pallet_assembly/MontagemFixture.h"

#include "devices/U_PortaImpressao.h"
#include "frame/StationSettings.h"

#include <QFile>

class GrfTest : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        StationSettings::setValue(QStringLiteral("station/folder"), dir.path());
        pacote(1, "LOGOTIPOS");
        pacote(2, "SELOS");
        pacote(3, "FONTES");
        arquivo(11, 1, "LOGO.GRF", kLogo);
        arquivo(21, 2, "SIF.GRF", kSif);
        arquivo(22, 2, "SELO.GRF", kSelo);
    }

    void pacote(int id, const char* descricao)
    {
        linhas().insert(QStringLiteral("ZEFRA_PCP.PACOTE_GRF"),
                        {{QStringLiteral("ID_PACOTE_GRF"), id},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8(descricao)}});
    }
    void arquivo(int id, int pacote, const char* nome, const QByteArray& conteudo)
    {
        linhas().insert(QStringLiteral("ZEFRA_PCP.ARQUIVOS_GRF"),
                        {{QStringLiteral("ID_ARQUIVOS_GRF"), id},
                         {QStringLiteral("ID_PACOTE_GRF"), pacote},
                         {QStringLiteral("NOME_ARQUIVO"), QString::fromUtf8(nome)},
                         {QStringLiteral("ARQUIVO"), QString::fromUtf8(conteudo)}});
    }
    void liga(int layout, int pacote)
    {
        linhas().insert(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP_GRF"),
                        {{QStringLiteral("ID_LAYOUT_EXP"), layout}, {QStringLiteral("ID_PACOTE_GRF"), pacote}});
    }
    void escolhePorta(const QString& porta) { GravaPortaImpressao(porta); }
    QVariantList lista(int chave)
    {
        QVariantList ids;
        for (const auto& row :
             sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = %1 ORDER BY NUMERO").arg(chave))
                 .rows)
            ids << row.front().toInt();
        return ids;
    }

    // Graphics as the printer takes them; one has a line break and an accent inside, which
    // must reach the printer as stored.
    inline static const QByteArray kLogo = QByteArrayLiteral("~DGR:LOGO.GRF,00008,001,FF818181818181FF");
    inline static const QByteArray kSif = QByteArrayLiteral("~DGR:SIF.GRF,00004,001,\r\n3C42423C");
    inline static const QByteArray kSelo = "~DGR:SELO.GRF,00002,001,183C^FDSeleção";
};
