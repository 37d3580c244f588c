// docs/pallet.md walked at the station run-demo.sh opens: the pallet plug-in on one freshly seeded
// demo plant, the keyboard station ESTACAO07, the page's sections in the page's order, each step
// typed as the page writes it, and what the page says checked on the screen and in the rows.

#include "EstacaoDemo.h"

#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace operador;

class PaginaPallet : public TelaPalletDemo {
protected:
    void TearDown() override
    {
        // The page's steps write nothing into the folder the program runs in.
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("PORT.INI"))));
    }

    static QVariant valor(const QString& sql) { return estacao->valor(sql); }
    static QString palletDaCaixa(const char* numero)
    {
        return valor(QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'")
                         .arg(QLatin1String(numero)))
            .toString();
    }
    static QLineEdit* CampoCodigo(QWidget* janela)
    {
        return janela->findChild<QLineEdit*>(QStringLiteral("EdtCodBar"));
    }
    // Types a code into the code field of `janela` and Enter, as a keyboard reader does.
    static void Le(QWidget* janela, const QString& codigo)
    {
        Foca(janela, CampoCodigo(janela));
        Digita(janela, codigo);
    }

    static QString endereco(int pallet)
    {
        return valor(
                   QStringLiteral("SELECT E.BUSCA FROM ZEFRA_PCP.PALLET P, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E "
                                  "WHERE E.ID_ENDERECO_ALMOXARIFADO = P.ID_ENDERECO_ALMOXARIFADO AND P.ID_PALLET = %1")
                       .arg(pallet))
            .toString();
    }
    // Selects what the field `nome` of `janela` holds and types `texto` over it.
    static void Escreve(QWidget* janela, const char* nome, const QString& texto)
    {
        Foca(janela, janela->findChild<QWidget*>(QLatin1String(nome)));
        QTest::keyClick(guitest::keyTarget(janela), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(guitest::keyTarget(janela), texto);
    }
    // Types `valor` over what the field `nome` of `janela` holds and leaves it with Enter.
    static void Preenche(QWidget* janela, const char* nome, const QString& valor)
    {
        Escreve(janela, nome, valor);
        guitest::pressKey(janela, Qt::Key_Return);
    }
};

TEST_F(PaginaPallet, ReadingBoxesIntoAPallet)
{
    QStringList avisos;
    RoteiroModal roteiro;
    roteiro.depois(Anota(avisos));

    Tecla(tela, Qt::Key_F1);
    ASSERT_TRUE(CampoCodigo(tela)->isVisible()) << "a keyboard station reads in the code field";
    Le(tela, QStringLiteral("P1001"));
    const QList<QStringList> grade = Grade(tela, QStringLiteral("DBGrid1"));
    ASSERT_FALSE(grade.isEmpty());
    EXPECT_EQ(grade.first().first(), QStringLiteral("1001"));

    Le(tela, QStringLiteral("000001101001100010184503240315"));
    EXPECT_EQ(palletDaCaixa("000001101001"), QStringLiteral("1001")) << "goes on the pallet";
    Le(tela, QStringLiteral("000001201001100020179003240315"));
    EXPECT_EQ(palletDaCaixa("000001201001"), QStringLiteral("1001")) << "a similar product, accepted";
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();

    Le(tela, QStringLiteral("000001301001100030227503240315"));
    ASSERT_TRUE(Espera([&] { return roteiro.terminou() && !Janela(QStringLiteral("F_ImpressaoEtiquetasMensagem")); }));
    EXPECT_TRUE(palletDaCaixa("000001301001").isEmpty()) << "another product, refused";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_FALSE(avisos[0].isEmpty());
    Tecla(tela, Qt::Key_F1);
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
}

// F3 closes the pallet in work: the notice first, then the question whose "Sim" would print the
// label ("&Não" here: the label is F5's, in the GRF section).
TEST_F(PaginaPallet, ClosingThePalletInWorkTellsThenAsksForTheLabel)
{
    QStringList mensagens;
    RoteiroModal roteiro;
    roteiro.depois(Anota(mensagens)).depois([&](QWidget* pergunta) {
        mensagens << Mensagem(pergunta);
        EXPECT_TRUE(Botao(pergunta, QStringLiteral("&Não")));
    });
    Tecla(tela, Qt::Key_F3);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mensagens,
              (QStringList{QString::fromUtf8("Pallet já concluído! "),
                           QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 1001")).toString(),
              QStringLiteral("C"))
        << "closed as complete";
}

// The INI block of the page pasted as the station's settings (its folder moved into the test's
// own), "&Porta" LPT1, "&Arquivos", "&Enviar": the files land in the capture file and in the log;
// then the pallet screen's own port, typed and stored with F5, prints the pallet's label there.
TEST_F(PaginaPallet, GrfGraphicsGoToTheCaptureFileOfThePastedSettings)
{
    const QString pagina = ArquivoFonte(QStringLiteral("docs/pallet.md"));
    QString ini = BlocoDaPagina(pagina, QStringLiteral("~/.config/plantfloor/station.ini"));
    ASSERT_TRUE(ini.startsWith(QStringLiteral("[printers]"))) << ini.toStdString();
    const QString capturas = estacao->pasta.filePath(QStringLiteral("labels"));
    ini.replace(QStringLiteral("/tmp/labels"), capturas);
    ASSERT_TRUE(QDir().mkpath(capturas));
    const QString captura = capturas + QStringLiteral("/LPT1");
    {
        QFile vazio(captura); // touch
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    estacao->escreveEstacao(ini.toUtf8());

    QStringList avisos;
    QString memo;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* grf) { // "Selecionar Pacotes GRF"
            acao::clica(grf, "btnPorta");
            acao::clica(grf, "btnConfirmar");
            acao::clica(grf, "B_Sair");
        })
        .depois([&](QWidget* porta) { // "Porta Impressão"
            auto* nome = porta->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
            nome->setCurrentIndex(nome->findText(QStringLiteral("LPT1")));
            acao::clica(porta, "b_OK");
        })
        .depois([&](QWidget* envio) { // "Selecionar Arquivos"
            acao::clica(envio, "btnConfirmar");
            memo = envio->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
            acao::clica(envio, "B_Sair");
        })
        .depois(Anota(avisos));
    tela->findChild<QAbstractButton*>(QStringLiteral("B_CarregarGRF"))->click();
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();

    // The logo's package came ticked: its file, and only it, is sent.
    EXPECT_EQ(memo, QStringLiteral("SUCESSO: Arquivo LOGO.GRF OK!"));
    EXPECT_EQ(avisos, QStringList(QStringLiteral("Procedimento de Envio concluído!")));
    QFile arquivo(captura);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("~DGR:LOGO.GRF,00008,001,FF818181818181FF"));
    arquivo.close();
    EXPECT_EQ(valor(QStringLiteral("SELECT PORTA_IMPRESSAO FROM ZEFRA_PCP.ARQUIVOS_GRF_IMPRESSAO")).toString(),
              QStringLiteral("LPT1"));
    // The port is the station's, beside its settings.
    QFile portas(estacao->pasta.filePath(QStringLiteral("PORT.INI")));
    ASSERT_TRUE(portas.open(QIODevice::ReadOnly));
    EXPECT_TRUE(portas.readAll().startsWith("[PORTA] LPT1"));
    portas.close();

    // "Porta Impressora" takes the port typed in its box; F5 stores it and prints the label of the
    // pallet in work.
    auto* portaTela = tela->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    Foca(tela, portaTela);
    portaTela->lineEdit()->selectAll();
    QTest::keyClicks(portaTela->lineEdit(), QStringLiteral("LPT1"));
    RoteiroModal semAvisos;
    Tecla(tela, Qt::Key_F5);
    ASSERT_TRUE(Espera([&] { return QFileInfo(captura).size() > 40; }));
    ASSERT_TRUE(portas.open(QIODevice::ReadOnly));
    EXPECT_TRUE(portas.readAll().contains("[F_Pallet]\r\nPort=LPT1"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("1001"));
    EXPECT_EQ(semAvisos.inesperados(), 0) << semAvisos.titulos().join(QLatin1Char('|')).toStdString();
}

TEST_F(PaginaPallet, AddressingPalletsInTheChambers)
{
    QStringList avisos;
    QString armazenados;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Endereçamento Pallets", an entry
            Tecla(d, Qt::Key_F4);
            Digita(d, QStringLiteral("3"));
            Tecla(d, Qt::Key_F6);
            Digita(d, QStringLiteral("303"));
            Le(d, QStringLiteral("P7201"));
            Le(d, QStringLiteral("P7202"));
            armazenados = endereco(7201) + QLatin1Char(' ') + endereco(7202);
            // The European pallet at an address that keeps the home market.
            Tecla(d, Qt::Key_F6);
            Digita(d, QStringLiteral("309"));
            Le(d, QStringLiteral("P7205"));
            Tecla(d, Qt::Key_F1);
        })
        .depois(Anota(avisos));
    Tecla(tela, Qt::Key_F6);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(armazenados, QStringLiteral("303 303")) << "each read stores the whole list at the address";
    EXPECT_EQ(avisos,
              QStringList(QString::fromUtf8("Mercado de Destino do Pallet difere do Mercado de Destino do Endereço.")));
    EXPECT_TRUE(endereco(7205).isEmpty());
}

// The page's refusals: addresses that hold a pallet, are full or blocked; a mixed pallet at an
// address that does not mix products; a closed and an open pallet. Then F7, the exit: a pallet
// read leaves its address, and F2 tells where pallets are stored.
TEST_F(PaginaPallet, AddressingRefusalsAndTheExit)
{
    const struct {
        const char* endereco;
        const char* pallet; // read at the address, or none
        const char* aviso;  // the start of what the station is told
    } casos[] = {
        {"302", nullptr, "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um pallet"},
        {"308", nullptr, "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com Capacidade para 1"},
        {"305", nullptr,
         "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"MANUTENCAO DO PISO\""},
        {"304", "P7204", "Já existem 1 Pallets do Produto 10003"},
        {"301", "P7209", "Operação não permitida! O Pallet \"7209\" está"},
        {"301", "P7210", "Operação não permitida! O Pallet \"7210\" está"},
    };
    QStringList avisos;
    QString saida;
    RoteiroModal roteiro;
    roteiro.depois([&](QWidget* d) {
        Preenche(d, "nEdtCamara", QStringLiteral("3"));
        for (const auto& c : casos) {
            Preenche(d, "nEdtEndereco", QString::fromLatin1(c.endereco));
            if (c.pallet)
                Le(d, QString::fromLatin1(c.pallet));
        }
        Tecla(d, Qt::Key_F7);
        Le(d, QStringLiteral("P7201"));
        saida = endereco(7201);
        Tecla(d, Qt::Key_F2);
        Tecla(d, Qt::Key_F1);
    });
    for (size_t i = 0; i < std::size(casos); ++i)
        roteiro.depois(Anota(avisos));
    // F2 at the exit: where pallets are stored, every one, one pallet's, one product's.
    QList<QStringList> todos;
    QList<QStringList> doPallet;
    QList<QStringList> doProduto;
    roteiro.depois([&](QWidget* d) { // "Consulta Pallet"
        Preenche(d, "NumEdit1", QStringLiteral("0"));
        todos = Grade(d, QStringLiteral("DBGrid1"));
        Preenche(d, "NumEdit1", QStringLiteral("7206"));
        doPallet = Grade(d, QStringLiteral("DBGrid1"));
        Preenche(d, "NumEdit1", QStringLiteral("0"));
        Preenche(d, "NumEdit2", QStringLiteral("10002"));
        doProduto = Grade(d, QStringLiteral("DBGrid1"));
        Tecla(d, Qt::Key_F2);
    });
    ASSERT_EQ(endereco(7201), QStringLiteral("303"));
    Tecla(tela, Qt::Key_F6);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(avisos.size(), qsizetype(std::size(casos))) << avisos.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_TRUE(avisos[qsizetype(i)].startsWith(QString::fromUtf8(casos[i].aviso)))
            << avisos[qsizetype(i)].toStdString();
    for (int pallet : {7204, 7209, 7210})
        EXPECT_TRUE(endereco(pallet).isEmpty()) << pallet;
    EXPECT_TRUE(saida.isEmpty()) << "F7: the pallet read leaves its address";
    const QStringList de302{QStringLiteral("CAMARA 03 - RUA A - POSICAO 02")}; // where 7206 is stored
    EXPECT_GT(todos.size(), 1) << "every stored pallet's address";
    EXPECT_TRUE(todos.contains(de302));
    EXPECT_EQ(doPallet, QList<QStringList>{de302});
    EXPECT_EQ(doProduto, QList<QStringList>{de302}) << "10002 is stored there only";
}

TEST_F(PaginaPallet, MovingAChambersBoxes)
{
    int localizadas = -1;
    int depois = -1;
    QStringList perguntas;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Transferir de Câmara"
            Preenche(d, "EditOrigem", QStringLiteral("3"));
            acao::clica(d, "btnLocalizar");
            localizadas = int(Grade(d, QStringLiteral("grdCaixas")).size());
            Preenche(d, "EditDestino", QStringLiteral("2"));
            Preenche(d, "edtEnderecoDestino", QStringLiteral("201"));
            acao::clica(d, "SpeedButton1");
            depois = int(Grade(d, QStringLiteral("grdCaixas")).size());
            acao::clica(d, "B_Sair");
        })
        .depois([&](QWidget* pergunta) {
            perguntas << Mensagem(pergunta);
            EXPECT_TRUE(Botao(pergunta, QStringLiteral("&Sim")));
        });
    Tecla(tela, Qt::Key_F12);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(localizadas, 5) << "its five live boxes";
    EXPECT_EQ(perguntas.size(), 1);
    EXPECT_EQ(depois, 0) << "all moved";
}

TEST_F(PaginaPallet, PalletDetailsAndBoxLists)
{
    Tecla(tela, Qt::Key_F1);
    Le(tela, QStringLiteral("P7001"));
    Tecla(tela, Qt::Key_F1);
    int caixas = -1;
    int todas = -1;
    int do10003 = -1;
    QString quantidade;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Detalhes do Pallet"
            caixas = int(Grade(d, QStringLiteral("DBGrid1")).size());
            acao::clica(d, "B_Sair");
        })
        .depois([&](QWidget* d) { // "Pallet - Etiquetas Alocadas"
            todas = int(Grade(d, QStringLiteral("DBGrid1")).size());
            Foca(d, d->findChild<QWidget*>(QStringLiteral("NumEdit1")));
            QTest::keyClicks(guitest::keyTarget(d), QStringLiteral("10003"));
            Tecla(d, Qt::Key_Tab);
            do10003 = int(Grade(d, QStringLiteral("DBGrid1")).size());
            quantidade = Texto(d, QStringLiteral("txtQuantidadeTotal"));
            acao::clica(d, "B_Sair");
        });
    Tecla(tela, Qt::Key_F11);
    tela->findChild<QAbstractButton*>(QStringLiteral("B_Caixas"))->click();
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixas, 5) << "every box of the mixed pallet";
    EXPECT_EQ(todas, 5);
    EXPECT_EQ(do10003, 3) << "one product";
    EXPECT_EQ(quantidade, QStringLiteral("5")) << "the count stays the pallet's whole";
}

// "2ª Via" (F8): SUPERVISOR proves himself, "Segunda Via" takes the box (Manual, Tab) and the
// reason 1, F5 prints the box's layouts on the screen's printer port and records the copy; the
// box copied three times already is refused with the company's limit.
TEST_F(PaginaPallet, SecondCopyOfABoxLabel)
{
    const auto copias = [](int caixa) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = %1").arg(caixa))
            .toInt();
    };
    const auto senha = [](QWidget* d) { // "Login"
        Escreve(d, "Usuario", QStringLiteral("SUPERVISOR"));
        Escreve(d, "Senha", QStringLiteral("supervisor"));
        acao::clica(d, "SpeedButton2");
    };
    QStringList titulos;
    const auto segundaVia = [&titulos](const char* caixa) {
        return [&titulos, caixa](QWidget* d) {
            titulos << d->windowTitle();
            ASSERT_EQ(d->objectName(), QStringLiteral("F_ImpressaoEtiquetasDetalhe")) << Mensagem(d).toStdString();
            acao::clica(d, "TavrelRadioButton2"); // Manual
            Escreve(d, "Edit1", QString::fromLatin1(caixa));
            Tecla(d, Qt::Key_Tab);
            Escreve(d, "Edit3", QStringLiteral("1"));
            Tecla(d, Qt::Key_Tab);
            Tecla(d, Qt::Key_F5);
        };
    };
    const int antes = copias(9891);
    QStringList avisos;
    RoteiroModal roteiro;
    roteiro.depois(senha).depois(segundaVia("000009891001"));
    Tecla(tela, Qt::Key_F8);
    EXPECT_TRUE(Espera([&] { return copias(9891) == antes + 1; })) << "the copy is recorded";
    roteiro.depois(senha).depois(segundaVia("000009892001")).depois(Anota(avisos));
    Tecla(tela, Qt::Key_F8);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulos, QStringList(2, QString::fromUtf8("Informe o Número da Etiqueta....")));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QLatin1Char('3'))) << avisos[0].toStdString();
    EXPECT_EQ(copias(9892), 3) << "refused";
    EXPECT_EQ(copias(9891), antes + 1);
}

TEST_F(PaginaPallet, Dismantling)
{
    const auto caixas = [](int pallet) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = %1").arg(pallet))
            .toInt();
    };
    ASSERT_GT(caixas(7001), 0);
    QStringList avisos;
    int mostradas = 0;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Desmontar Pallet": P7001 shown, then F5 empties it
            Le(d, QStringLiteral("P7001"));
            mostradas = int(Grade(d, QStringLiteral("DBGrid1")).size());
            Tecla(d, Qt::Key_F5);
        })
        .depois([&](QWidget* d) { // P7002 is addressed; P1004 is closed; F4 leaves
            Le(d, QStringLiteral("P7002"));
            Le(d, QStringLiteral("P1004"));
            Tecla(d, Qt::Key_F5);
            Tecla(d, Qt::Key_F4);
        })
        .depois(Anota(avisos))
        .depois(Anota(avisos));
    Tecla(tela, Qt::Key_F4);
    EXPECT_EQ(mostradas, 5);
    EXPECT_EQ(caixas(7001), 0) << "F5 empties it";
    Tecla(tela, Qt::Key_F4);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(avisos,
              (QStringList{QString::fromUtf8("Operação não permitida! É necessário desfazer o Endereçamento "
                                             "do Pallet!"),
                           QStringLiteral("Pallet Inválido! ")}));
    EXPECT_GT(caixas(7002), 0);
}

// Retirar (F10, once a read mode has been left): the box on pallet 7101 is taken off with F5; the
// box on the closed pallet 7104 is refused by the package, the free box is on no pallet.
TEST_F(PaginaPallet, TakingABoxOffItsPallet)
{
    Tecla(tela, Qt::Key_F1);
    Tecla(tela, Qt::Key_F1);
    const auto consulta = [](QWidget* d, const QString& codigo) {
        Foca(d, d->findChild<QWidget*>(QStringLiteral("Edit1")));
        Digita(d, codigo);
        return Texto(d, QStringLiteral("txtID_PALLET"));
    };
    QStringList mostrados;
    QStringList avisos;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* d) { // "Consulta Caixa"
            mostrados << consulta(d, QStringLiteral("000071011001100710182003240315"));
            Tecla(d, Qt::Key_F5);
        })
        .depois(Anota(avisos))
        .depois([&](QWidget* d) {
            mostrados << consulta(d, QStringLiteral("000071031001100710180503240315"));
            Tecla(d, Qt::Key_F5);
            mostrados << consulta(d, QStringLiteral("000071013001100710181503240315"));
            Tecla(d, Qt::Key_F5);
        })
        .depois(Anota(avisos))
        .depois(Anota(avisos));
    Tecla(tela, Qt::Key_F10);
    EXPECT_TRUE(palletDaCaixa("000071011001").isEmpty()) << "taken off";
    EXPECT_FALSE(Janela(QStringLiteral("F_PalletConsulta"))) << "F5 closes \"Consulta Caixa\"";
    Tecla(tela, Qt::Key_F10);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("7101"), QStringLiteral("7104"), QString()}));
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos[0], QStringLiteral("Caixa retirada do Pallet !"));
    EXPECT_TRUE(avisos[1].contains(QString::fromUtf8("Pallet 7104 encerrado! Não é possível retirar caixas.")))
        << avisos[1].toStdString();
    EXPECT_EQ(avisos[2], QString::fromUtf8("Esta caixa não pertence a nenhum pallet !"));
    EXPECT_EQ(palletDaCaixa("000071031001"), QStringLiteral("7104"));
}

// "Alocar Pallet Manualmente" (F9): pallet 7101, then each box in the box dialog (F1), typed
// and Enter, and F5: the free box goes on; another product, a box not released and a box already
// there are refused; a box of pallet 7102 moves after "Sim".
TEST_F(PaginaPallet, PuttingBoxesOnPalletsByHand)
{
    const struct {
        const char* codigo;
        const char* aviso; // the start of what the station is told, or none
    } casos[] = {
        {"000071013001100710181503240315", nullptr},
        {"000071014001100720090003240315", "Não é possível inserir este produto neste pallet!"},
        {"000071015001100710183003240315", "Esta etiqueta não está liberada no sistema."},
        {"000071012001100710183003240315", "Esta Etiqueta já pertence a este Pallet !"},
    };
    QStringList avisos;
    QString pergunta;
    RoteiroModal roteiro;
    // Types the box's code in the box dialog, Enter and F5.
    const auto caixa = [](const char* codigo) {
        return [codigo](QWidget* d) {
            Foca(d, d->findChild<QWidget*>(QStringLiteral("Edit1")));
            Digita(d, QString::fromLatin1(codigo));
            Tecla(d, Qt::Key_F5);
            if (d->isVisible())
                Tecla(d, Qt::Key_F4);
        };
    };
    roteiro.depois([&](QWidget* d) { // "Alocar Pallet Manualmente"
        Preenche(d, "NumEdit1", QStringLiteral("7101"));
        for (size_t i = 0; i <= std::size(casos); ++i)
            Tecla(d, Qt::Key_F1);
        Tecla(d, Qt::Key_F10);
    });
    for (const auto& c : casos) {
        roteiro.depois(caixa(c.codigo));
        if (c.aviso)
            roteiro.depois(Anota(avisos));
    }
    roteiro.depois(caixa("000071016001100710179003240315")).depois([&](QWidget* faixa) {
        pergunta = Mensagem(faixa);
        acao::clica(faixa, "SpeedButton2"); // "&Sim"
    });
    Tecla(tela, Qt::Key_F9);
    EXPECT_TRUE(roteiro.terminou()) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(palletDaCaixa("000071013001"), QStringLiteral("7101")) << "the free box goes on";
    EXPECT_TRUE(palletDaCaixa("000071014001").isEmpty());
    EXPECT_TRUE(palletDaCaixa("000071015001").isEmpty());
    EXPECT_EQ(palletDaCaixa("000071016001"), QStringLiteral("7101")) << "moved after Sim";
    ASSERT_EQ(avisos.size(), 3) << avisos.join(QLatin1Char('\n')).toStdString();
    for (size_t i = 1; i < std::size(casos); ++i)
        EXPECT_TRUE(avisos[qsizetype(i - 1)].startsWith(QString::fromUtf8(casos[i].aviso)))
            << avisos[qsizetype(i - 1)].toStdString();
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Esta Etiqueta já pertence ao Pallet 7102!")))
        << pergunta.toStdString();
}

} // namespace
