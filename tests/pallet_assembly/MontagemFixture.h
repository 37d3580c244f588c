#pragma once

// A plant database and a station of their own for each test: the database file (copied from a
// schema with the database users made once per program), its connection adopted as
// "Data_Base" with the file in its parameters (as the host hands it over), the station settings
// in a private folder with a loopback label printer on LPT2, the message and sound fakes, and
// a script that answers the modal dialogs a road opens, one after the other.

#include "support/FakeServices.h"
#include "support/GuiTest.h"
#include "support/PlantRows.h"
#include "support/PrinterPeers.h"
#include "support/RoteiroModal.h"

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/StationSettings.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/Users.h"
#include "support/TemplateDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The demo users of the tests and their passwords.
inline const QString kSupervisor = QStringLiteral("SUPERVISOR");
inline const QString kSenhaSupervisor = QStringLiteral("supervisor");
inline const QString kOperador = QStringLiteral("OPERADOR");
inline const QString kSenhaOperador = QStringLiteral("operador");

// Actions on the modal dialogs the roads show.
namespace acao {

// The message strip's OK (a notice) and Sim (a question).
inline RoteiroModal::Acao Ok()
{
    return [](QWidget* w) { clica(w, "SpeedButton1"); };
}
inline RoteiroModal::Acao Sim()
{
    return [](QWidget* w) { clica(w, "SpeedButton2"); };
}
inline RoteiroModal::Acao Nao()
{
    return [](QWidget* w) { clica(w, "SpeedButton3"); };
}
// A dialog's Cancel (the OK/Cancel dialogs).
inline RoteiroModal::Acao Cancela()
{
    return [](QWidget* w) { clica(w, "SpeedButton1"); };
}
// The password dialog: user and password typed, then OK.
inline RoteiroModal::Acao Login(const QString& usuario, const QString& senha)
{
    return [usuario, senha](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("Usuario"))->setText(usuario);
        w->findChild<QLineEdit*>(QStringLiteral("Senha"))->setText(senha);
        clica(w, "SpeedButton2");
    };
}

} // namespace acao

class MontagemTest : public ::testing::Test {
protected:
    // The schema and the users, once per program (each password costs a slow hash).
    static const plantdb::test::TemplateDatabase& modelo()
    {
        static const plantdb::test::TemplateDatabase banco([](plantdb::Connection& c) {
            plantdb::setUserPassword(c, kSupervisor, kSenhaSupervisor);
            plantdb::setUserPassword(c, kOperador, kSenhaOperador);
        });
        return banco;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plantdb::test::UsePrivateStation(dir);
        qputenv("ClientName", "ESTACAO07");
        arquivo = dir.filePath(QStringLiteral("plant.db"));
        conexao = modelo().openCopy(arquivo);
        conexao->session().setUser(kOperador);
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->setParams({QStringLiteral("SERVER NAME=") + arquivo, QStringLiteral("DATABASE FILE=") + arquivo,
                         QStringLiteral("LANGUAGE=1")});
        base->adoptHandle(conexao.get());
        impressora = std::make_unique<TcpPrinterSink>();
        StationSettings::setValue(QStringLiteral("printers/LPT2"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, MENSAGEM_AUTOMATICA, "
            "IMP_ETIQUETA_MONTAGEM_PALLET, UTILIZA_PERMISSAO_PALLET_MISTO, DESMONTAR_PALLET_COMP_PADRAO, "
            "DESMONTAR_PALLET_LER_ETQ_EXP) VALUES (1, 0, 1, 0, 'S', 0)"));
    }

    void TearDown() override
    {
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        base.reset();
        conexao.reset();
    }

    plantdb::ResultSet sql(const QString& texto, const std::vector<plantdb::BindValue>& binds = {})
    {
        return conexao->execute(texto, binds);
    }
    QVariant valor(const QString& texto)
    {
        const plantdb::ResultSet r = sql(texto);
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    }
    int contar(const QString& tabelaEFiltro)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaEFiltro).toInt();
    }
    // A box's barcode as the station's layout reads it, and where the roads leave boxes and pallets.
    static QString codigo(int caixa) { return QStringLiteral("%1").arg(caixa, 9, 10, QLatin1Char('0')); }
    QVariant palletDaCaixa(int caixa)
    {
        return valor(
            QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1").arg(caixa));
    }
    QString situacao(double pallet)
    {
        return valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(pallet))
            .toString();
    }

    // Plant rows the roads read.
    void produto(int seq, int codigo, int caixasPorPallet, const QString& descricao = QString())
    {
        linhas().product({.seq = seq, .code = codigo, .description = descricao, .boxesPerPallet = caixasPorPallet});
    }
    void cliente(int codigo, const QString& nome)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (%1, :N)").arg(codigo),
            {{QStringLiteral("N"), plantdb::BindType::Text, nome}});
    }
    void ordemVenda(int id, int cliente)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO, CODIGO_CLIENTE) "
                           "VALUES (%1, 'OV %1', %2)")
                .arg(id)
                .arg(cliente));
    }
    void camara(int id, int codigo, const QString& descricao)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO) VALUES (%1, %2, :D)")
                .arg(id)
                .arg(codigo),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao}});
    }
    void funcionario(const QString& usuario, int misto, int segundaVia)
    {
        static int id = 0;
        sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_MONTAR_PALLET_MISTO, "
                           "PERMITE_IMPRESSAO_2_VIA) VALUES (%1, :U, %2, %3)")
                .arg(++id)
                .arg(misto)
                .arg(segundaVia),
            {{QStringLiteral("U"), plantdb::BindType::Text, usuario}});
    }
    void parametro(const QString& atribuicao)
    {
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET %1 WHERE CODIGO_EMPRESA = 1").arg(atribuicao));
    }
    // A label layout of the template kind whose statement reads `sqlLayout` and whose 203 dpi
    // template is `zpl`.
    void layoutZpl(double id, const QString& sqlLayout, const QString& zpl, bool ativo = true)
    {
        linhas().labelLayout({.id = id,
                              .description = QStringLiteral("LAYOUT %1").arg(id),
                              .kind = QStringLiteral("ZPL"),
                              .active = ativo,
                              .newLayout = 1,
                              .sql = sqlLayout,
                              .zpl = zpl});
    }
    plantdb::test::PlantRows& linhas()
    {
        if (!linhas_)
            linhas_ = std::make_unique<plantdb::test::PlantRows>(*conexao);
        return *linhas_;
    }
    // A pallet label: "PALLET <id> <product description> <boxes>".
    void layoutPallet(double id, bool ativo = true)
    {
        layoutZpl(id,
                  QStringLiteral(
                      "SELECT P.ID_PALLET, NVL(PR.DESCRICAO, 'MISTO') PRODUTO, (SELECT COUNT(*) FROM "
                      "ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = P.ID_PALLET) CAIXAS FROM ZEFRA_PCP.PALLET "
                      "P, ZEFRA_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO (+) = P.SEQUENCIAL_PRODUTO AND "
                      "P.ID_PALLET = :ID_PALLET"),
                  QStringLiteral("^XA^FDL%1 PALLET <<ID_PALLET>> <<PRODUTO>> <<CAIXAS>>^FS^XZ").arg(id), ativo);
    }
    // A box label: "CAIXA <number>".
    void layoutCaixa(double id, bool ativo = true)
    {
        layoutZpl(id,
                  QStringLiteral("SELECT L.NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = "
                                 ":NUMERO_CAIXA"),
                  QStringLiteral("^XA^FDCAIXA <<NUMERO_CAIXA>>^FS^XZ"), ativo);
    }

    // The jobs the loopback printer received: `esperados` of them, or, for 0, whatever came
    // within a short while.
    QStringList trabalhosImpressora(size_t esperados)
    {
        QStringList t;
        for (const QByteArray& j : impressora->waitForJobs(esperados ? esperados : 1000, esperados ? 20000 : 300))
            t << QString::fromUtf8(j).trimmed();
        return t;
    }

    // Texts of the message boxes shown so far.
    QStringList caixas() const { return servicos.messages.texts(); }

    QTemporaryDir dir;
    QString arquivo;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<TcpPrinterSink> impressora;
    std::unique_ptr<plantdb::test::PlantRows> linhas_;
    FakeServices servicos;
};
