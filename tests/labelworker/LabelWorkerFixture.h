#pragma once

// A station and a plant database of their own for each test: the database file (copied from a
// schema made once per program), the user-interface connection adopted as "Data_Base", the
// station settings with a loopback label printer on LPT2, and recorders in place of the message
// dialog and the clock.

#include "devices/U_GeraEtiquetaTesteira.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Session.h"
#include "support/PlantRows.h"
#include "support/PrintTo.h"
#include "support/PrinterPeers.h"
#include "support/TemplateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

// The standard messages the worker would have shown, and on which thread.
class MensagensGravadas : public MessageService {
public:
    struct Mensagem {
        QString texto;
        int fonte = 0;
        bool somErro = false;
        bool naThreadInterface = false;
    };

    int messageBox(QWidget*, const QString&, const QString&, MsgIcon, int) override { return MsgOk; }
    void mensagemPadrao(QWidget*, const QString& text, int fontSize, bool errorSound) override
    {
        std::lock_guard<std::mutex> trava(mutex_);
        lista_.push_back({text, fontSize, errorSound, QThread::currentThread() == qApp->thread()});
    }
    std::vector<Mensagem> lista() const
    {
        std::lock_guard<std::mutex> trava(mutex_);
        return lista_;
    }
    QStringList textos() const
    {
        QStringList t;
        for (const Mensagem& m : lista())
            t << m.texto;
        return t;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Mensagem> lista_;
};

// A screen with a gauge, a status bar and a confirmation panel, recording what the worker did
// to them, in order; its queries are the ones a test puts in `consultas`.
class TelaGravada : public QWidget {
public:
    class Painel : public QWidget {
    public:
        explicit Painel(TelaGravada* tela)
            : QWidget(nullptr)
            , tela_(tela)
        {
        }
        void setVisible(bool visivel) override
        {
            tela_->eventos << (visivel ? QStringLiteral("painel visivel") : QStringLiteral("painel oculto"));
            QWidget::setVisible(visivel);
        }

    private:
        TelaGravada* tela_;
    };

    // The screen's side of one job, as a screen of the plant would write it.
    class Ligacao : public TTelaEtiqueta {
    public:
        Ligacao(TelaGravada* tela, bool comPainel)
            : TTelaEtiqueta(tela, partes(comPainel))
            , tela_(tela)
        {
        }
        void IniciarProgresso(int total) override
        {
            tela_->barra->setMaximum(total);
            tela_->barra->setValue(0);
        }
        void AvancarProgresso() override { tela_->barra->setValue(tela_->barra->value() + 1); }
        void MostrarStatus(const QString& texto, bool inicio) override
        {
            if (inicio)
                tela_->status->clearMessage();
            tela_->status->showMessage(texto);
        }
        void MostrarPainelConfirmacao(bool visivel) override
        {
            tela_->painel->setVisible(visivel);
            if (visivel)
                tela_->painel->repaint();
        }
        db::Query* Consulta(TConsultaTela qual) override { return tela_->consultas.value(qual); }
        void ConsultaReaberta(TConsultaTela, db::Query& q) override
        {
            // A copy: the call may close the screen.
            if (const auto aoReabrir = tela_->aoReabrirConsulta)
                aoReabrir(q);
        }

    private:
        static TPartesTela partes(bool comPainel)
        {
            TPartesTela p = TParteTela::Progresso | TParteTela::Status | TParteTela::Rastreabilidade
                | TParteTela::Resumo | TParteTela::BuscaPallet | TParteTela::SaldoProducao;
            if (comPainel)
                p |= TParteTela::PainelConfirmacao;
            return p;
        }

        TelaGravada* tela_;
    };

    explicit TelaGravada(const QString& nome = QString())
        : nome_(nome)
    {
        QObject::connect(barra, &QProgressBar::valueChanged, this,
                         [this](int v) { eventos << nome_ + QStringLiteral("progresso ") + QString::number(v); });
        QObject::connect(status, &QStatusBar::messageChanged, this, [this](const QString& t) {
            if (!t.isEmpty())
                eventos << nome_ + t;
        });
    }
    ~TelaGravada() override { delete painel; }

    // The record's screen side pointed at this screen.
    void ligar(TEtiqueta& e, bool comPainel = true) { e.tela = std::make_shared<Ligacao>(this, comPainel); }

    QStringList eventos;
    QProgressBar* barra = new QProgressBar(this);
    QStatusBar* status = new QStatusBar(this);
    Painel* painel = new Painel(this);
    QMap<TConsultaTela, db::Query*> consultas;
    std::function<void(db::Query&)> aoReabrirConsulta;

private:
    QString nome_;
};

class RelogioFixo : public ClockService {
public:
    QDateTime agora = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30));
    QDateTime now() const override { return agora; }
};

class LabelWorkerTest : public ::testing::Test {
protected:
    static const plantdb::test::TemplateDatabase& modelo()
    {
        static const plantdb::test::TemplateDatabase banco;
        return banco;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plantdb::test::UsePrivateStation(dir);
        conexao = modelo().openCopy(dir.filePath(QStringLiteral("plant.db")));
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->adoptHandle(conexao.get());
        impressora = std::make_unique<TcpPrinterSink>();
        StationSettings::setValue(QStringLiteral("printers/LPT2"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
        SetMessages(&mensagens);
        SetClock(&relogio);
    }

    void TearDown() override
    {
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        SetMessages(nullptr);
        SetClock(nullptr);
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

    // A text layout whose statement reads the record's box, with one register of two fields.
    void layoutTexto(double id, const QString& sqlLayout, bool ativo = true)
    {
        linhas().labelLayout(
            {.id = id, .description = QStringLiteral("CAIXA TESTE"), .active = ativo, .sql = sqlLayout});
    }
    void registro(double idLayout, int idRegistro, int ordem, int fixo)
    {
        linhas().layoutRegister(idLayout, idRegistro, ordem, fixo);
    }
    void campo(int idRegistro, int ordem, const QString& tipo, const QString& conteudo, int tamanho = 0,
               const QString& formato = QString(), int elimina = 0)
    {
        linhas().layoutField({idRegistro, ordem, tipo, conteudo, tamanho, formato, elimina});
    }
    void caixa(double id, const QString& numero, double peso = 12.5)
    {
        linhas().box({.id = id, .number = numero, .product = 7, .weight = peso});
    }
    plantdb::test::PlantRows& linhas()
    {
        if (!linhas_)
            linhas_ = std::make_unique<plantdb::test::PlantRows>(*conexao);
        return *linhas_;
    }

    // The jobs the loopback printer received: `esperados` of them, or, for 0, whatever came
    // within a short while.
    QStringList printerJobs(size_t esperados)
    {
        QStringList t;
        for (const QByteArray& j : impressora->waitForJobs(esperados ? esperados : 1000, esperados ? 20000 : 300))
            t << QString::fromUtf8(j);
        return t;
    }
    QString motivoNaoImpresso(double idLote)
    {
        const plantdb::ResultSet r
            = sql(QStringLiteral("SELECT MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO WHERE ID_LOTE_ENTRADA = :ID"),
                  {{QStringLiteral("ID"), plantdb::BindType::Float, idLote}});
        return r.rows.empty() ? QString() : r.rows.front().front().toString();
    }
    int contar(const QString& tabelaEFiltro)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaEFiltro).toInt();
    }

    // Layout `id` prints the box number of the record, a dash and how many second copies the
    // box has had (so that the labels of one second-copy run differ).
    void layoutCaixa(double id, int idRegistro)
    {
        layoutTexto(id,
                    QStringLiteral("SELECT L.NUMERO_CAIXA, (SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA S"
                                   " WHERE S.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) COPIAS"
                                   " FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
        registro(id, idRegistro, 1, 0);
        campo(idRegistro, 1, QStringLiteral("V"), QStringLiteral("NUMERO_CAIXA"));
        campo(idRegistro, 2, QStringLiteral("F"), QStringLiteral("-"));
        campo(idRegistro, 3, QStringLiteral("V"), QStringLiteral("COPIAS"), 0, QStringLiteral("FM990"));
    }

    // Layout `id` prints the label's own box number, a dash and how many second copies the box
    // of the record's ID_LOTE_ENTRADA has had: every label of a run prints, whatever number the
    // worker gave it.
    void layoutNumeroECopias(double id, int idRegistro)
    {
        layoutTexto(id,
                    QStringLiteral("SELECT :NUMERO_CAIXA NUMERO_CAIXA, (SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA S"
                                   " WHERE S.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA) COPIAS FROM DUAL"));
        registro(id, idRegistro, 1, 0);
        campo(idRegistro, 1, QStringLiteral("V"), QStringLiteral("NUMERO_CAIXA"));
        campo(idRegistro, 2, QStringLiteral("F"), QStringLiteral("-"));
        campo(idRegistro, 3, QStringLiteral("V"), QStringLiteral("COPIAS"), 0, QStringLiteral("FM990"));
    }

    // A box label of layout `idLayout` for box `numero` to the loopback printer.
    static TEtiqueta etiquetaCaixa(double idLayout, const QString& numero, int quantidade = 1)
    {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.idLayoutImpressao = idLayout;
        e.numeroCaixa = numero;
        e.qtdEtiquetas = quantidade;
        e.portaImpressora = QStringLiteral("LPT2");
        return e;
    }

    QTemporaryDir dir;
    std::unique_ptr<plantdb::Connection> conexao;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<TcpPrinterSink> impressora;
    std::unique_ptr<plantdb::test::PlantRows> linhas_;
    MensagensGravadas mensagens;
    RelogioFixo relogio;
};
