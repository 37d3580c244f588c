// The pallet package's storage procedures as the addressing screen calls them: idempotent, so
// that the whole list can be sent again with every read; ALOCADO follows "holds a pallet"; and
// the refusals an address's rules call for.

#include "ArmazemTeste.h"

#include <gtest/gtest.h>

namespace {

class PacoteEndereco : public ::testing::Test {
protected:
    void SetUp() override { PreparaArmazem(b); }

    void aloca(const QVariant& pallet, const QVariant& endereco, const QVariant& camara = 3)
    {
        b.conexao->execute(QStringLiteral("begin    zefra_pcp.pkg_pallet.alocar_pallet(:p_id_pallet, "
                                          ":p_id_endereco_almoxarifado, :p_id_camara);   end;"),
                           {{QStringLiteral("p_id_pallet"), plantdb::BindType::Float, pallet},
                            {QStringLiteral("p_id_endereco_almoxarifado"), plantdb::BindType::Float, endereco},
                            {QStringLiteral("p_id_camara"), plantdb::BindType::Float, camara}});
    }
    void desaloca(const QVariant& pallet)
    {
        b.conexao->execute(QStringLiteral(" begin   zefra_pcp.pkg_pallet.desalocar_pallet(:p_id_pallet);   end;"),
                           {{QStringLiteral("p_id_pallet"), plantdb::BindType::Float, pallet}});
    }
    // The database's text of a refused call ("" when it was taken).
    QString recusa(const std::function<void()>& chamada)
    {
        try {
            chamada();
        } catch (const plantdb::DatabaseError& e) {
            return e.text();
        }
        return QString();
    }

    BancoPallet b;
};

TEST_F(PacoteEndereco, CollectiveAddressTakesPalletsUpToItsPositionsAndSendingAgainChangesNothing)
{
    aloca(10, 33);
    aloca(10, 33); // the list sent again
    aloca(11, 33);
    aloca(10, 33);
    EXPECT_EQ(EnderecoDoPallet(b, 10), 33);
    EXPECT_EQ(EnderecoDoPallet(b, 11), 33);
    EXPECT_EQ(Alocado(b, 33), 1);
    EXPECT_TRUE(recusa([&] { aloca(12, 33); }).startsWith(QLatin1String("ORA-20015")));

    // Moving a pallet elsewhere frees its old address only when it was the last one there.
    aloca(10, 31);
    EXPECT_EQ(Alocado(b, 33), 1);
    aloca(11, 31 + 9); // 310, free use
    EXPECT_EQ(Alocado(b, 33), 0);
    EXPECT_EQ(Alocado(b, 31), 1);
}

TEST_F(PacoteEndereco, ReleaseClearsTheAddressOnceAndAcceptsAPalletAlreadyOut)
{
    desaloca(20);
    EXPECT_EQ(EnderecoDoPallet(b, 20), 0);
    EXPECT_EQ(Alocado(b, 32), 0);
    desaloca(20);
    desaloca(10);
    EXPECT_EQ(EnderecoDoPallet(b, 10), 0);
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 20")), 3);
}

TEST_F(PacoteEndereco, ChamberNotGivenIsTheAddressOwn)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_CAMARA = NULL WHERE ID_PALLET = 10"));
    aloca(10, 31, 0);
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 3);
}

// The boxes go with their pallet, so that the label query finds a box where its pallet is.
TEST_F(PacoteEndereco, ThePalletsBoxesGoToItsAddressAndChamberAndLeaveTheAddressWithIt)
{
    b.caixa(1, QStringLiteral("000000001001"), 1, 10, QStringLiteral("ID_PALLET = 10, ID_CAMARA = 1"));
    b.caixa(2, QStringLiteral("000000002001"), 1, 10, QStringLiteral("ID_CAMARA = 1"));
    const auto lugar = [&](int caixa) {
        return b
            .valor(QStringLiteral("SELECT ID_CAMARA || '/' || ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.LOTE_ENTRADA "
                                  "WHERE ID_LOTE_ENTRADA = %1")
                       .arg(caixa))
            .toString();
    };
    aloca(10, 31);
    EXPECT_EQ(lugar(1), QStringLiteral("3/31"));
    EXPECT_EQ(lugar(2), QStringLiteral("1/")) << "a box of no pallet stays where it is";
    desaloca(10);
    EXPECT_EQ(lugar(1), QStringLiteral("3/"));
}

struct Refusal {
    const char* nome;
    QVariant pallet;
    QVariant endereco;
    const char* codigo;
    QVariant camara = 3;
};

class PacoteRecusa : public PacoteEndereco, public ::testing::WithParamInterface<Refusal> { };

TEST_P(PacoteRecusa, RefusesAndWritesNothing)
{
    const Refusal& r = GetParam();
    const QString antes = Armazem(b);
    const QString texto = recusa([&] { aloca(r.pallet, r.endereco, r.camara); });
    EXPECT_TRUE(texto.startsWith(QLatin1String(r.codigo))) << texto.toStdString();
    EXPECT_EQ(Armazem(b), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, PacoteRecusa,
    ::testing::Values(Refusal{"MissingPallet", 999, 31, "ORA-20001"}, Refusal{"NoPallet", QVariant(), 31, "ORA-20001"},
                      Refusal{"OpenPallet", 16, 31, "ORA-20010"}, Refusal{"ClosedPallet", 17, 31, "ORA-20010"},
                      Refusal{"MissingAddress", 10, 999, "ORA-20011"}, Refusal{"InactiveAddress", 10, 37, "ORA-20012"},
                      Refusal{"BlockedAddress", 10, 35, "ORA-20013"},
                      Refusal{"UniqueHeldByAnother", 10, 32, "ORA-20014"},
                      Refusal{"CollectiveFull", 10, 38, "ORA-20015"},
                      // An address lies in one chamber: another chamber is refused, even for a
                      // pallet already stored there.
                      Refusal{"ChamberOfAnotherAddress", 10, 34, "ORA-20016", 5},
                      Refusal{"StoredPalletSentWithAnotherChamber", 21, 34, "ORA-20016", 5},
                      Refusal{"AnotherCompanysAddressWithOurChamber", 10, 51, "ORA-20016", 3}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.nome); });

} // namespace
