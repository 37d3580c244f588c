// Codes as a barcode reader delivers them, cut by the plant's box barcode layouts: the layout
// for the code's length is looked up and the box number (with the factory code when the
// company prints it) is cut out. The layouts below include the odd rows a plant can enter:
// positions before the code or past its end, no digits, negative counts.
//
// Settings line: company (1 prints the factory code, 2 does not, 3 has no setting)

#include "FuzzDatabase.h"
#include "FuzzInput.h"

#include "devices/LayoutCodigoBarras.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int ComprimentoMaximo = 48;

struct Peca {
    int posicao;
    int digitos;
};

// The pieces of the layout for codes of length `n`, varied with the length.
Peca NumeroCaixa(int n)
{
    const Peca pecas[] = {{1, n}, {3, 8}, {0, 5}, {-4, 2}, {n, 1}, {n + 2, 3}, {2, 0}, {1, -3}, {5, 99999}};
    return pecas[n % 9];
}

Peca CodigoFabrica(int n)
{
    const Peca pecas[] = {{n - 2, 3}, {1, 0}, {n + 1, 3}, {2, 4}};
    return pecas[n % 4];
}

void Executa(const QString& sql, const std::vector<plantdb::BindValue>& binds)
{
    fuzz::PlantDatabase().execute(sql, binds);
}

plantdb::BindValue Numero(const char* nome, double v)
{
    return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
}

void CriaLayouts()
{
    int item = 0;
    for (int n = 1; n <= ComprimentoMaximo; ++n) {
        Executa(QStringLiteral("insert into zefra_pcp.parametro_codigo_barras (id_parametro_codigo_barras, "
                               "campo_chave) values (:id, :n)"),
                {Numero("id", n), Numero("n", n)});
        const std::pair<const char*, Peca> pecas[]
            = {{"NUMERO_CAIXA", NumeroCaixa(n)}, {"CODIGO_FABRICA", CodigoFabrica(n)}};
        for (const auto& [coluna, peca] : pecas)
            Executa(QStringLiteral("insert into zefra_pcp.item_parametro_codigo_barras "
                                   "(id_item_parametro_codigo_barras, id_parametro_codigo_barras, "
                                   "coluna_relacionada, posicao, qtd_digitos) values (:item, :id, :coluna, :p, :d)"),
                    {Numero("item", ++item), Numero("id", n),
                     plantdb::BindValue{QStringLiteral("coluna"), plantdb::BindType::Text, QString::fromLatin1(coluna)},
                     Numero("p", peca.posicao), Numero("d", peca.digitos)});
    }
    Executa(QStringLiteral("insert into zefra_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) "
                           "values (1, 1)"),
            {});
    Executa(QStringLiteral("insert into zefra_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) "
                           "values (2, 0)"),
            {});
}

db::Query& Layout()
{
    static db::Database database(db::moduleSession());
    static db::Query query(QStringLiteral("Data_Base"));
    static bool pronto = false;
    if (!pronto) {
        database.adoptHandle(&fuzz::PlantDatabase());
        // The pallet screen's layout query.
        query.setSql(QStringList{
            QStringLiteral("select /*PRG# 6312*/ *"),
            QStringLiteral("  from zefra_pcp.item_parametro_codigo_barras i, zefra_pcp.parametro_codigo_barras p"),
            QStringLiteral(" where i.id_parametro_codigo_barras = p.id_parametro_codigo_barras"),
            QStringLiteral("   and p.campo_chave = :campo_chave"),
            QStringLiteral("   and i.coluna_relacionada = decode(:coluna_relacionada, '', i.coluna_relacionada, "
                           ":coluna_relacionada)"),
        });
        query.paramByName(QStringLiteral("campo_chave")).setDataType(db::ParamType::Float);
        query.paramByName(QStringLiteral("coluna_relacionada")).setDataType(db::ParamType::Text);
        pronto = true;
    }
    return query;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CriaLayouts();
    Layout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size);
    const int empresa = in.number(0, 1, 3);
    // The reading road trims what the reader sends before it looks for a layout.
    const QString codigo = QString::fromLatin1(in.payload).trimmed();
    TLayoutCodigoBarras layout(Layout(), QStringLiteral("6312"));
    const int n = int(codigo.size());
    const bool existe = layout.ExisteLayout(n);
    FUZZ_CHECK(existe == (n >= 1 && n <= ComprimentoMaximo));
    if (!existe)
        return 0;
    const std::optional<QString> numero = layout.CortaNumeroCaixa(codigo, empresa);
    if (!numero)
        return 0;
    int digitos = NumeroCaixa(n).digitos;
    if (empresa == 1)
        digitos += CodigoFabrica(n).digitos;
    FUZZ_CHECK(numero->size() == digitos);
    FUZZ_CHECK(codigo.contains(*numero));
    return 0;
}
