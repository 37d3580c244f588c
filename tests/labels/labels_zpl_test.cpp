// Template labels filled from the plant database: layout checks, the parameter check and
// binding, one label per row with its use recorded, the station's resolution, and the column
// texts under both decimal separators.

#include "support/PrinterPeers.h"

#include "devices/U_EtiquetaZPL.h"
#include "frame/EventGuard.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs ImprimirEtiquetaZPL end to end over a throwaway plant database: a test stores a layout row
// with its SQL and templates, adds parameters, prints, and compares the texts that a fake printer
// port collected. The statements really run, so bindings, rows and column texts come from the
// database layer. The module session outlives each test, so the fixture attaches its database and
// sets the separators before a test and puts things back afterwards. The last two tests call the
// placeholder filling and the parameter list directly, without a database.
const char* const kStation = "ESTACAO-ZPL01";

class ZplLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The station goes by this name when its settings are looked up; the resolution test
        // stores its PARAMETRO_BALANCA row under the same one.
        qputenv("ClientName", kStation);
        plantdb::ConnectOptions options;
        options.path = dir_.filePath(QStringLiteral("plant.db"));
        options.create = true;
        conn_ = plantdb::Connection::open(options);
        // The database file is new for each test, so the tables must exist before the first
        // addLayout.
        plantdb::createSchema(*conn_);
        database_ = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        // Only a bare pointer is handed over: conn_ stays the owner and has to outlive database_.
        database_->adoptHandle(conn_.get());
        formats().decimalSeparator = QLatin1Char(',');
        formats().thousandSeparator = QLatin1Char('.');
    }
    void TearDown() override
    {
        // One test leaves the separators swapped. They live in the session, so without this they
        // would carry over into tests that do not use this fixture.
        formats().decimalSeparator = QLatin1Char(',');
        formats().thousandSeparator = QLatin1Char('.');
        // database_ goes first because it still points at the connection that conn_ is about to
        // close.
        database_.reset();
        conn_.reset();
        qunsetenv("ClientName");
    }

    // A reference into the shared session, so an assignment through it changes the formatting of
    // every later print until it is set back.
    static db::FormatSettings& formats() { return db::moduleSession().formats; }

    void exec(const QString& sql, const std::vector<plantdb::BindValue>& binds = {}) { conn_->execute(sql, binds); }

    // Stores an active layout. A template left at its default has no value, so a layout offers
    // only the resolutions a test passes, and novo = 0 makes one that the print routine does not
    // find.
    void addLayout(int id, const QString& sql, const QVariant& t203, const QVariant& t300 = QVariant(),
                   const QVariant& t600 = QVariant(), int novo = 1)
    {
        using plantdb::BindType;
        exec(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL, "
                            "LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300DPI, LAYOUT_ETIQUETA_600DPI) "
                            "VALUES (:ID, 'TESTE', 1, :NOVO, :SQL, :T203, :T300, :T600)"),
             {{QStringLiteral("ID"), BindType::Integer, id},
              {QStringLiteral("NOVO"), BindType::Integer, novo},
              {QStringLiteral("SQL"), BindType::Text, sql},
              {QStringLiteral("T203"), BindType::Text, t203},
              {QStringLiteral("T300"), BindType::Text, t300},
              {QStringLiteral("T600"), BindType::Text, t600}});
    }

    // Tells whether a print recorded its use, by the last-use date. An id without a row gives
    // false as well, so a mistyped id looks like an unused layout.
    bool used(int id)
    {
        const plantdb::ResultSet r
            = conn_->execute(QStringLiteral(
                                 "SELECT DATA_ULTIMA_UTILIZACAO FROM ZEFRA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID"),
                             {{QStringLiteral("ID"), plantdb::BindType::Integer, id}});
        return !r.rows.empty() && !r.rows[0][0].isNull();
    }

    // Prints on LPT1 and gives the outcome as text: empty if the call returned, otherwise the
    // message of what it threw. The call's own result is dropped. The default "1" names the 203
    // dpi template outright, so the station's setting plays no part.
    QString failure(int id, const QString& resolucao = QStringLiteral("1"), const QString& sqlFixa = QString())
    {
        try {
            ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), sqlFixa, resolucao, id);
        } catch (const std::exception&) {
            // Has to be asked inside the handler; once the catch block ends there is no current
            // exception.
            return ExceptionText(std::current_exception());
        }
        return QString();
    }

    // The label texts in the order they were written, decoded from UTF-8. The port of each write
    // is left out.
    QStringList printed() const
    {
        QStringList out;
        for (const auto& w : printers_.written)
            out << QString::fromUtf8(w.second);
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<plantdb::Connection> conn_;
    std::unique_ptr<db::Database> database_;
    // As a member it is in place before SetUp runs and until after TearDown, so LPT1 in these
    // tests is this collector and not a device.
    FakePrinterPorts printers_;
    // Empty at the start of each test, since gtest builds a new fixture object for each; within
    // one test the parameters add up.
    TParametrosEtiquetaList params_;
};

TEST_F(ZplLabels, LayoutProblemsAreReportedBeforeAnythingPrints)
{
    // Each of these layouts has a single flaw beside templates that are filled. Layout 11 has 300
    // dpi but only spaces for 203, and layout 12 has 203 and 600 but no 300: spaces count as
    // empty, and no other resolution stands in for the one asked for.
    addLayout(10, QString(), QStringLiteral("^XA^XZ"));
    addLayout(11, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("   "), QStringLiteral("^XA^XZ"));
    addLayout(12, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("^XA^XZ"), QVariant(),
              QStringLiteral("^XA^XZ"));
    addLayout(13, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("^XA^XZ"), QStringLiteral("^XA^XZ"));
    addLayout(14, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("^XA^XZ"), QVariant(), QVariant(), 0);

    // Resolutions "1", "2" and "3" select the 203, 300 and 600 dpi templates. Layout 99 is never
    // added, and gets the same message as the old layout 14.
    const struct {
        int id;
        const char* resolucao;
        QString message;
    } cases[] = {
        {99, "1", QStringLiteral("Layout Etiqueta (99) não localizado. Por favor verifique.")},
        {14, "1", QStringLiteral("Layout Etiqueta (14) não localizado. Por favor verifique.")}, // old layout
        {10, "1", QStringLiteral("O campo Comando SQL do Layout Etiqueta (10) está vazio. Por favor verifique.")},
        {11, "1",
         QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (11) está vazio. Por favor verifique.")},
        {12, "2",
         QStringLiteral("O campo Código ZPL 300 dpi do Layout Etiqueta (12) está vazio. Por favor verifique.")},
        {13, "3",
         QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (13) está vazio. Por favor verifique.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(failure(c.id, QString::fromLatin1(c.resolucao)), c.message);
    }
    // Checked once after the loop, so it covers all the cases together.
    EXPECT_TRUE(printers_.written.isEmpty());
}

TEST_F(ZplLabels, EveryParameterOfTheStatementMustBeOffered)
{
    addLayout(20, QStringLiteral("SELECT :NUMERO_CAIXA CAIXA FROM DUAL WHERE :id_pallet > 0"),
              QStringLiteral("^XA^FD<<CAIXA>>^FS^XZ"));
    params_.Add(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("000123"), db::ParamType::Text);

    // The message quotes the parameter as the statement spells it, in lower case here.
    EXPECT_EQ(failure(20),
              QStringLiteral("Parâmetro (id_pallet) informado no SQL do Layout de Etiqueta (20) não "
                             "previsto na Rotina de Impressão"));
    EXPECT_TRUE(printers_.written.isEmpty());
    // A print that was refused must not count as a use.
    EXPECT_FALSE(used(20));

    // Names match without case.
    params_.Add(QStringLiteral("ID_PALLET"), 5.0, db::ParamType::Float);
    // The same layout now passes: 5 > 0 keeps the row, and the box number, bound as text, keeps
    // its leading zeros.
    EXPECT_EQ(failure(20), QString());
    EXPECT_EQ(printed(), QStringList{QStringLiteral("^XA^FD000123^FS^XZ\r\n")});
}

TEST_F(ZplLabels, ValuesAreBoundWithTheirDeclaredTypes)
{
    // Each column does something that depends on the declared type: a date mask on the date,
    // arithmetic on the two numbers.
    addLayout(30,
              QStringLiteral(
                  "SELECT TO_CHAR(:DATA_PRODUCAO, 'DD/MM/YYYY') D, :PESO * 2 P, :QUANTIDADE + 1 Q FROM DUAL"),
              QStringLiteral("<<D>>|<<P>>|<<Q>>"));
    params_.Add(QStringLiteral("DATA_PRODUCAO"), QDateTime(QDate(2024, 3, 15), QTime(8, 0)), db::ParamType::Date);
    params_.Add(QStringLiteral("PESO"), QStringLiteral("12,5"), db::ParamType::Float); // the library's separator
    params_.Add(QStringLiteral("QUANTIDADE"), 6.0, db::ParamType::Integer);
    EXPECT_EQ(failure(30), QString());
    // "12,5" is read with the decimal comma as 12.5 and doubled to 25; 6.0 goes in as an integer
    // and gives 7.
    EXPECT_EQ(printed(), QStringList{QStringLiteral("15/03/2024|25|7\r\n")});

    // Params returns the item held in the list, not a copy, so the next print binds the changed
    // value.
    params_.Params(QStringLiteral("peso"))->valor = QStringLiteral("doze");
    EXPECT_EQ(failure(30), QStringLiteral("Atenção Problemas no parâmetro PESO com valor doze e tipo de dados 2"));
    // Still the one label from the first print: a value that does not convert stops the run before
    // anything goes out.
    EXPECT_EQ(printers_.written.size(), 1);
}

TEST_F(ZplLabels, OneLabelPerRowAndTheUseRecorded)
{
    // A union takes its column names from the first SELECT, so the A2 and A3 rows fill <<CAIXA>>
    // too.
    const QString rows = QStringLiteral("SELECT 'A1' CAIXA FROM DUAL UNION ALL SELECT 'A2' FROM DUAL "
                                        "UNION ALL SELECT 'A3' FROM DUAL");
    addLayout(40, rows, QStringLiteral("^XA^FD<<CAIXA>>^FS^XZ"));
    EXPECT_TRUE(ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QStringLiteral("1"), 40));
    EXPECT_EQ(printed(),
              (QStringList{QStringLiteral("^XA^FDA1^FS^XZ\r\n"), QStringLiteral("^XA^FDA2^FS^XZ\r\n"),
                           QStringLiteral("^XA^FDA3^FS^XZ\r\n")}));
    EXPECT_TRUE(used(40));

    // No rows: nothing printed and no use recorded.
    addLayout(41, QStringLiteral("SELECT 1 X FROM DUAL WHERE 1 = 0"), QStringLiteral("^XA^XZ"));
    // The result is true although no label came out, so callers cannot use it to tell whether
    // something was printed.
    EXPECT_TRUE(ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QStringLiteral("1"), 41));
    // The three labels of layout 40 and no more.
    EXPECT_EQ(printers_.written.size(), 3);
    EXPECT_FALSE(used(41));

    // A resolution without a template of its own sends nothing and still records the use.
    addLayout(42, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("^XA^XZ"));
    // Unlike an empty template for "1" to "3", resolution "4" raises no error.
    EXPECT_TRUE(ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QStringLiteral("4"), 42));
    EXPECT_EQ(printers_.written.size(), 3);
    EXPECT_TRUE(used(42));

    // A fixed statement stands in for the layout's.
    printers_.written.clear();
    // Only the statement is replaced. The template is still that of layout 40, so F1 lands in its
    // <<CAIXA>>.
    EXPECT_TRUE(ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QStringLiteral("SELECT 'F1' CAIXA FROM DUAL"),
                                    QStringLiteral("1"), 40));
    EXPECT_EQ(printed(), QStringList{QStringLiteral("^XA^FDF1^FS^XZ\r\n")});

    // A printer that fails stops the run with the port's message.
    printers_.failing << QStringLiteral("LPT9");
    // Written out because failure() prints on LPT1 only. ADD_FAILURE records the error without
    // throwing, so the catch below cannot hide a missing exception.
    try {
        ImprimirEtiquetaZPL(params_, QStringLiteral("LPT9"), QString(), QStringLiteral("1"), 40);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Problemas ao abrir conexão com a porta LPT9 da impressora !"));
    }
}

TEST_F(ZplLabels, TheStationsResolutionChoosesTheTemplate)
{
    // Each template is just its own dpi number, so the printed text names the template that was
    // chosen.
    addLayout(50, QStringLiteral("SELECT 1 X FROM DUAL"), QStringLiteral("203"), QStringLiteral("300"),
              QStringLiteral("600"));
    // Leaves the station with one row or none. An invalid QVariant means no row, while a null
    // string is still valid and stores a row whose resolution is NULL; these are two different
    // ways of having no setting.
    const auto station = [&](const QVariant& resolution) {
        exec(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_BALANCA"));
        if (resolution.isValid())
            exec(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, "
                                "ESTACAO, RESOLUCAO_IMPRESSORA_ZEBRA) VALUES (1, 1, :E, :R)"),
                 {{QStringLiteral("E"), plantdb::BindType::Text, QString::fromLatin1(kStation)},
                  {QStringLiteral("R"), plantdb::BindType::Text, resolution}});
    };
    const struct {
        QVariant stationRow; // invalid: no row for the station
        const char* template_;
    } cases[] = {
        {QVariant(), "203"},
        {QStringLiteral("2"), "300"},
        {QStringLiteral("3"), "600"},
        {QVariant(QMetaType(QMetaType::QString)), "203"}, // never filled in: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.template_);
        printers_.written.clear();
        station(c.stationRow);
        // The empty resolution is what makes the call look up the station's row; a "2" there
        // prints "300".
        EXPECT_TRUE(ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QString(), 50));
        EXPECT_EQ(printed(), QStringList{QString::fromLatin1(c.template_) + QStringLiteral("\r\n")});
    }
}

TEST_F(ZplLabels, ColumnTextsFollowTheLibrarysNumberAndDateFormats)
{
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point, yet the label must show 0,3. DIA
    // is at midnight and MOMENTO is not, which decides whether a time is written.
    const QString sql = QStringLiteral(
        "SELECT 12.345 PESO, 0.1 + 0.2 SOMA, 3 QTD, TO_DATE('15/03/2024', 'DD/MM/YYYY') DIA, "
        "TO_DATE('15/03/2024 08:30:05', 'DD/MM/YYYY HH24:MI:SS') MOMENTO, NULL VAZIO, 'Lombo' TEXTO FROM DUAL");
    addLayout(60, sql, QStringLiteral("<<PESO>>|<<SOMA>>|<<QTD>>|<<DIA>>|<<MOMENTO>>|<<VAZIO>>|<<TEXTO>>"));

    ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QStringLiteral("1"), 60);
    // The layout stays as it is between the two prints; the separators are read anew when the
    // column texts are made.
    formats().decimalSeparator = QLatin1Char('.');
    formats().thousandSeparator = QLatin1Char(',');
    ImprimirEtiquetaZPL(params_, QStringLiteral("LPT1"), QString(), QStringLiteral("1"), 60);

    // Only the decimal separator shows, as no value reaches a thousand. The whole number gets no
    // decimals, NULL becomes an empty text, and the dates are the same under both settings.
    EXPECT_EQ(printed(),
              (QStringList{QStringLiteral("12,345|0,3|3|15/03/2024|15/03/2024 08:30:05||Lombo\r\n"),
                           QStringLiteral("12.345|0.3|3|15/03/2024|15/03/2024 08:30:05||Lombo\r\n")}));
}

TEST_F(ZplLabels, TheDemoBoxLabelFillsFromTheBoxRow)
{
    // Layout 3001, printed below, comes from this seed and not from addLayout.
    plantdb::seedDemo(*conn_);
    exec(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                        "VALUES (990001, 4711, 'PERNIL SUÍNO CONGELADO')"));
    // The net weight 234.5 and the tare 0.75 add up to the 235,250 kg expected on the label. In
    // the expected barcode the first 12 characters are the box number and the last six, 240315,
    // are the production date 15/03/2024 as year, month and day.
    exec(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                        "TARA_TOTAL, QUANTIDADE, DATA_PRODUCAO, DATA_VALIDADE) VALUES (990001, '990000123001', 990001, "
                        "234.5, 0.75, 6, TO_DATE('15/03/2024', 'DD/MM/YYYY'), TO_DATE('15/03/2025', 'DD/MM/YYYY'))"));
    params_.Add(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("990000123001"), db::ParamType::Text);

    // The 203 and 300 dpi templates are separate texts, so both are checked for the same data.
    for (const char* resolucao : {"1", "2"}) {
        SCOPED_TRACE(resolucao);
        printers_.written.clear();
        ASSERT_EQ(failure(3001, QString::fromLatin1(resolucao)), QString());
        // One box row gives one label. The ASSERT also guards first(), which must not be called on
        // an empty list.
        ASSERT_EQ(printed().size(), 1);
        const QString label = printed().first();
        EXPECT_TRUE(label.startsWith(QLatin1String("^XA"))) << label.toStdString();
        // A placeholder without a matching column stays in the text, so a leftover "<<" would mean
        // that template and statement disagree.
        EXPECT_FALSE(label.contains(QLatin1String("<<"))) << label.toStdString();
        // The barcode is the box's code of 30 characters that the pallet stations read.
        for (const char* part : {"PERNIL SUÍNO CONGELADO", "4711", "234,500 kg", "235,250 kg", "Peças: 6", "15/03/2024",
                                 "15/03/2025", "^BCN", "^FD990000123001047112345003240315^FS"})
            EXPECT_TRUE(label.contains(QString::fromUtf8(part))) << part << " in " << label.toStdString();
    }
}

TEST(ZplTemplate, PlaceholderRules)
{
    // columns and texts run in parallel, one text per column. The hexadecimal text has the low
    // byte first: 4F00 is U+004F and 4B00 is U+004B, giving "OK", and E300 is U+00E3, whose UTF-8
    // bytes are C3 A3. In the last case A turns the layout into "<<B>>" and B then turns that into
    // "x"; in the opposite order "<<B>>" would remain.
    const struct {
        const char* layout;
        QStringList columns;
        QStringList texts;
        const char* expected;
    } cases[] = {
        // Present in exact case: every occurrence is replaced, whatever its case.
        {"^FD<<PESO>>^FS^FD<<peso>>^FS", {"PESO"}, {"12,345"}, "^FD12,345^FS^FD12,345^FS"},
        // Only in another case: not filled.
        {"^FD<<peso>>^FS", {"PESO"}, {"12,345"}, "^FD<<peso>>^FS"},
        // The hexadecimal UTF-16LE text of the column.
        {"^FD<<UNICODE TEXTO>>^FS", {"TEXTO"}, {"4F004B00"}, "^FDOK^FS"},
        {"^FD<<UNICODE TEXTO>>|<<TEXTO>>^FS", {"TEXTO"}, {"E300"}, "^FD\xC3\xA3|E300^FS"},
        // Placeholders of no column, and a column holding nothing.
        {"<<OUTRA>>|<<VAZIO>>|", {"VAZIO"}, {""}, "<<OUTRA>>||"},
        // Columns are applied in order: a value holding a later placeholder is filled too.
        {"<<A>>", {"A", "B"}, {"<<B>>", "x"}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(PreencheLayoutZPL(QString::fromUtf8(c.layout), c.columns, c.texts), QString::fromUtf8(c.expected));
    }
}

TEST(ZplParameters, TheListFindsItemsWithoutCaseAndOwnsThem)
{
    TParametrosEtiquetaList list;
    EXPECT_EQ(list.Add(QStringLiteral("Numero_Caixa"), QStringLiteral("1"), db::ParamType::Text), 0);
    // The list takes over the object made here, so the test has no delete. Add returns the index
    // of the new item in both forms.
    EXPECT_EQ(list.Add(new TParametrosEtiqueta{QStringLiteral("PESO"), 1.5, db::ParamType::Float}), 1);
    // A name already in the list is added again, not replaced, so the older item keeps winning the
    // lookup by name.
    EXPECT_EQ(list.Add(QStringLiteral("numero_caixa"), QStringLiteral("2"), db::ParamType::Text), 2);
    EXPECT_EQ(list.Params(QStringLiteral("NUMERO_CAIXA")), list.Items(0)); // the first of that name
    EXPECT_EQ(list.Params(QStringLiteral("peso"))->valor.toDouble(), 1.5);
    // An unknown name gives null, so a caller has to check before it reads valor.
    EXPECT_EQ(list.Params(QStringLiteral("TARA")), nullptr);
    // Three items have the indexes 0 to 2; one past the end gives null as well.
    EXPECT_EQ(list.Items(3), nullptr);
}

} // namespace
