// Another connection (a second station, the label worker) holds the file's write lock: what
// must go on without it, what waits for it within the connection's bound, and what fails past
// the bound without leaving anything behind.

#include "support/PlantDbFixture.h"
#include "support/PrintTo.h"
#include "support/TravaEscrita.h"

#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using plantdb::BindType;
using plantdb::BindValue;

namespace {

// A stored function that writes, as no function called from a query may.
const plantdb::RegisterRoutine gravaNaConsulta(
    QStringLiteral("ZEFRA.PKG_TESTE_TRAVA.GRAVA"), plantdb::RoutineKind::Function,
    [](plantdb::CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        ctx.connection.execute(QStringLiteral(
                                   "insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade)"
                                   " values (:id, 'x', 'y', 1)"),
                               {{QStringLiteral("id"), BindType::Float, args.at(0)}});
        return 1;
    });

class Lock : public ::testing::Test {
protected:
    qlonglong mensagens()
    {
        return fx.sql(QStringLiteral("select count(*) from zefra.mensagem_erro")).rows[0][0].toLongLong();
    }
    plantdb::test::PlantDbFixture fx;
};

// With no wait at all allowed, a statement that needed the lock would fail at once: these,
// the plant's stored-function reads among them, never ask for it.
TEST_F(Lock, QueriesThatCallStoredFunctionsNeverTakeTheLock)
{
    fx.sql(QStringLiteral("insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade)"
                          " values (1, 'ORA-00054', 'Registro em uso por outro usuário. Tente novamente.', 1)"));
    struct Caso {
        const char* sql;
        std::vector<BindValue> binds;
        QVariant esperado;
    };
    const std::vector<Caso> casos = {
        {"select ZEFRA.PKG_ZEFRA.Get_Empresa EMPRESA from dual", {}, 1},
        {"select zefra.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {{QStringLiteral("1"), BindType::Text, QStringLiteral("ORA-00054: resource busy")}},
         QStringLiteral("Registro em uso por outro usuário. Tente novamente.")},
        {"select ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(7) s,"
         " ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO(7) h from dual",
         {},
         QString::fromUtf8("Não Iniciada")},
        {"select zefra_pec.pkg_lote_abate.propriedade_rural_lote_cidade(3) origem from dual", {}, QVariant()},
    };
    TravaEscrita outra(fx.path());
    fx.db().setBusyTimeout(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        plantdb::ResultSet r;
        ASSERT_NO_THROW(r = fx.sql(QString::fromUtf8(c.sql), c.binds));
        ASSERT_EQ(r.rows.size(), 1u);
        if (c.esperado.isNull())
            EXPECT_TRUE(r.rows[0][0].isNull());
        else
            EXPECT_EQ(r.rows[0][0].toString(), c.esperado.toString());
    }
    // The lock itself is held all the while: asking for it fails at once.
    EXPECT_THROW(fx.db().beginTransaction(), plantdb::DatabaseError);
}

// Blocks, DML and transactions wait within the bound and go on once the lock is free; the
// connection's observer hears of the wait and of its end.
TEST_F(Lock, WritesWaitWithinTheBoundAndGoOnOnceTheLockIsFree)
{
    const std::vector<const char*> escritas = {
        "insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade) values (10, 'a', 'b', 1)",
        "begin insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade) values (11, 'a', 'b', 1); end;",
        "begin ZEFRA.PKG_ZEFRA.SET_EMPRESA(2); end;",
        "update zefra.mensagem_erro set prioridade = ZEFRA.PKG_ZEFRA.Get_Empresa where 1 = 0",
    };
    fx.db().setBusyTimeout(60000);
    for (const char* sql : escritas) {
        SCOPED_TRACE(sql);
        auto outra = std::make_unique<TravaEscrita>(fx.path());
        std::vector<bool> avisos;
        fx.db().setBusyObserver(this, [&](bool esperando) {
            avisos.push_back(esperando);
            if (esperando)
                outra->libera();
        });
        EXPECT_NO_THROW(fx.sql(QString::fromUtf8(sql)));
        EXPECT_EQ(avisos, (std::vector<bool>{true, false}));
        fx.db().clearBusyObserver(this);
    }
    EXPECT_EQ(mensagens(), 2);
    EXPECT_EQ(fx.sql(QStringLiteral("select ZEFRA.PKG_ZEFRA.Get_Empresa from dual")).rows[0][0].toDouble(), 2.0);

    TravaEscrita outra(fx.path());
    bool avisou = false;
    fx.db().setBusyObserver(this, [&](bool esperando) {
        if (esperando) {
            avisou = true;
            outra.libera();
        }
    });
    fx.db().beginTransaction();
    EXPECT_TRUE(avisou);
    fx.db().rollback();
    fx.db().clearBusyObserver(this);
}

// Past the bound the write fails with ORA-00054, whole: nothing of it stays, and the
// connection works again once the lock is free.
TEST_F(Lock, PastTheBoundAWriteFailsWholeWithOra00054)
{
    const std::vector<const char*> escritas = {
        "insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade) values (20, 'a', 'b', 1)",
        "begin insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade) values (21, 'a', 'b', 1);"
        " insert into zefra.mensagem_erro (id_mensagem_erro, trecho, mensagem, prioridade) values (22, 'a', 'b', 1); end;",
    };
    auto outra = std::make_unique<TravaEscrita>(fx.path());
    fx.db().setBusyTimeout(1000);
    for (const char* sql : escritas) {
        SCOPED_TRACE(sql);
        try {
            fx.sql(QString::fromUtf8(sql));
            ADD_FAILURE() << "no error";
        } catch (const plantdb::DatabaseError& e) {
            EXPECT_EQ(e.code(), 54);
            EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-00054"))) << e.text().toStdString();
        }
        EXPECT_FALSE(fx.db().inTransaction());
    }
    EXPECT_THROW(fx.db().beginTransaction(), plantdb::DatabaseError);
    EXPECT_FALSE(fx.db().inTransaction());
    outra.reset();
    EXPECT_EQ(mensagens(), 0);
    fx.sql(QString::fromUtf8(escritas[1]));
    EXPECT_EQ(mensagens(), 2);
}

// A stored function called from a query may only read, as in Oracle: its write is refused and
// nothing of it stays, whether the query runs alone, inside a transaction or inside a block.
TEST_F(Lock, AFunctionThatWritesFromAQueryIsRefused)
{
    const std::vector<std::pair<const char*, bool>> casos = {
        {"select zefra.pkg_teste_trava.grava(1) from dual", false},
        {"select zefra.pkg_teste_trava.grava(2) from dual", true},
        {"declare v number; begin select zefra.pkg_teste_trava.grava(3) into v from dual; end;", false},
    };
    for (const auto& [sql, transacao] : casos) {
        SCOPED_TRACE(sql);
        if (transacao)
            fx.db().beginTransaction();
        try {
            fx.sql(QString::fromUtf8(sql));
            ADD_FAILURE() << "no error";
        } catch (const plantdb::DatabaseError& e) {
            EXPECT_EQ(e.code(), 14551);
            EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-14551"))) << e.text().toStdString();
        }
        if (transacao)
            fx.db().commit();
    }
    EXPECT_EQ(mensagens(), 0);
    // Called from a block (not from SQL) the same function writes.
    fx.sql(QStringLiteral("declare v number; begin v := zefra.pkg_teste_trava.grava(4); end;"));
    EXPECT_EQ(mensagens(), 1);
}

} // namespace
