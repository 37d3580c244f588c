// What the plant file has acknowledged survives a power cut: the disk is taken as a cut leaves
// it (each file as of its last sync) while two stations' connections are still open, and every
// commit that returned before the cut, by every road a station commits by, is in it.

#include "support/CorteDeEnergia.h"
#include "support/PrintTo.h"

#include "platform/plantdb/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

using plantdb::BindType;
using plantdb::Connection;

namespace {

std::unique_ptr<Connection> abre(const QString& arquivo, bool criar)
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    o.create = criar;
    return Connection::open(o);
}

qlonglong numero(Connection& c, const QString& consulta)
{
    return c.execute(consulta).rows.at(0).at(0).toLongLong();
}

TEST(PowerCut, EveryCommitThatReturnedIsOnTheDiskTheCutLeaves)
{
    QTemporaryDir planta, disco;
    ASSERT_TRUE(planta.isValid() && disco.isValid());
    const plantdb::test::CorteDeEnergia corte(planta.path());
    const QString arquivo = planta.filePath(QStringLiteral("plant.db"));

    auto estacao = abre(arquivo, true);
    estacao->execute(QStringLiteral("CREATE TABLE zefra_pcp.caixa (id NUMBER PRIMARY KEY, caminho VARCHAR2(20))"));
    estacao->execute(QStringLiteral("CREATE SEQUENCE zefra_pcp.sq_caixa START WITH 1"));
    auto outra = abre(arquivo, false);

    const QString insere = QStringLiteral("insert into zefra_pcp.caixa values (:id, :caminho)");
    struct Caminho {
        QString nome;
        std::function<void(Connection&, const std::vector<plantdb::BindValue>&)> grava;
    };
    const Caminho caminhos[] = {
        {QStringLiteral("statement"), [&](Connection& c, const auto& b) { c.execute(insere, b); }},
        {QStringLiteral("transaction"),
         [&](Connection& c, const auto& b) {
             c.beginTransaction();
             c.execute(insere, b);
             c.commit();
         }},
        {QStringLiteral("block"),
         [](Connection& c, const auto& b) {
             c.execute(QStringLiteral("begin insert into zefra_pcp.caixa values (:id, :caminho); end;"), b);
         }},
        {QStringLiteral("sequence"),
         [](Connection& c, const auto& b) {
             c.execute(QStringLiteral("insert into zefra_pcp.caixa values (zefra_pcp.sq_caixa.nextval, :caminho)"),
                       {b.at(1)});
         }},
    };
    std::map<QString, int> gravadas;
    int id = 1000;
    for (int i = 0; i < 20; ++i) {
        for (const Caminho& c : caminhos) {
            c.grava(i % 2 ? *outra : *estacao,
                    {{QStringLiteral("id"), BindType::Float, double(id++)},
                     {QStringLiteral("caminho"), BindType::Text, c.nome}});
            ++gravadas[c.nome];
        }
    }
    corte.cortar(disco.path());

    auto depois = abre(QDir(disco.path()).filePath(QStringLiteral("plant.db")), false);
    for (const Caminho& c : caminhos)
        EXPECT_EQ(numero(*depois,
                         QStringLiteral("select count(*) from zefra_pcp.caixa where caminho = '%1'").arg(c.nome)),
                  gravadas[c.nome])
            << c.nome.toStdString();
    // The numbers the sequence gave are in use: it goes on above them.
    EXPECT_GT(numero(*depois, QStringLiteral("select zefra_pcp.sq_caixa.nextval from dual")),
              numero(*depois, QStringLiteral("select max(id) from zefra_pcp.caixa where caminho = 'sequence'")));
}

} // namespace
