/*
 * Shows a stopped workstation as a modal screen and keeps it open until Controle lets it close.
 * Controle holds the queries and the chosen ids and calls back through the TTelaControleParada
 * methods, while the screen draws labels and passes touches on. MostraParada leads to FormShow,
 * which opens the categories, builds both grids and starts the stopwatch. A touched category loads
 * its reasons and rebuilds their grid; a touched reason is just repainted. The idle detector runs
 * beside this and reports to Controle, which can ask for the screen again.
 */
#include "labelprint/U_ControleParadaProducao.h"

#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

QPointer<TF_ControleParadaProducao> F_ControleParadaProducao;

namespace {

const QColor kFundoTela(236, 0, 0);
const QColor kFundoPainel(140, 0, 0);
const QColor kTextoLabel(140, 0, 0);
const QColor kAmarelo(255, 255, 0);

// A large label that acts on a touch (the grids' panels).
class TLabelToque : public QLabel {
public:
    // The id is also kept as a dynamic property because the painting and flashing code finds these
    // labels as plain QLabel objects and has no access to id_.
    TLabelToque(const QString& texto, double id, QWidget* pai, std::function<void(double)> toque)
        : QLabel(texto, pai)
        , id_(id)
        , toque_(std::move(toque))
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFixedSize(196, 82);
        // Without this the Window colour set by Colore would not be painted, and a chosen label
        // would look like the others.
        setAutoFillBackground(true);
        QFont f(QStringLiteral("Arial"), 18, QFont::Bold);
        setFont(f);
        setProperty("id", id);
    }

protected:
    // Acts on the press, not the release. The callback runs inside this label's own event handler,
    // so it must not delete the label: a category touch rebuilds the reasons' grid, never its own.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            Guard([this] { toque_(id_); });
    }

private:
    double id_;
    std::function<void(double)> toque_;
};

void Colore(QWidget* w, const QColor& fundo, const QColor& texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
}

QLabel* Rotulo(const QString& texto, QWidget* pai, int pontos = 18)
{
    auto* l = new QLabel(texto, pai);
    l->setFont(QFont(QStringLiteral("Arial"), pontos, QFont::Bold));
    Colore(l, kFundoPainel, Qt::white);
    return l;
}

// takeAt hands the layout item to the caller, and deleting the item does not delete its widget,
// hence the two deletes. The labels die at once, not through deleteLater, so this must not run
// from a touch on a label of the same grid.
void Esvazia(QGridLayout* grade)
{
    while (QLayoutItem* item = grade->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Hours are not wrapped into days and a negative time counts as zero. 90061000 ms is 90061 s: 25
// hours, 1 minute and 1 second, shown as 25:01:01.
QString Cronometro(qint64 ms)
{
    const qint64 s = std::max<qint64>(0, ms / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QColor TF_ControleParadaProducao::CorLabel()
{
    return QColor(0xFF, 0xCE, 0xCE);
}

QColor TF_ControleParadaProducao::CorEscolhida()
{
    return kAmarelo;
}

// Controle gets the screen as its interface before the widgets and Deteccao exist, so callbacks
// that use them work only once the body below has run.
TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* owner)
    : TF_Single_Form5(owner)
    , Controle(*this)
{
    setObjectName(QStringLiteral("F_ControleParadaProducao"));
    setWindowTitle(S("Controle Parada Produção"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    setAutoFillBackground(true);
    Colore(this, kFundoTela, Qt::white);
    B_Sair->setText(S("&Voltar"));
    B_Logoff = AddToolButton(QStringLiteral("B_Logoff"), S("&Logoff"), S("Logoff na aplicação"));
    guardedConnect(B_Logoff, &QToolButton::clicked, this, [this] { B_LogoffClick(); });

    auto* area = ClientArea();
    auto* principal = new QHBoxLayout(area);
    // The tool bar's "&Voltar" is the one shown: a second one beside it would offer the same
    // action twice and leave its Alt key to neither.
    SpeedButton1 = CreateSpeedButton(area, QStringLiteral("SpeedButton1"), S("&Voltar"), S("Fechar a tela"), 90, 60);
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { B_SairClick(); });
    SpeedButton1->setVisible(false);

    auto* corpo = new QVBoxLayout;
    pnlTitulo = Rotulo(S("Estação de Trabalho Parada"), area, 28);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setAutoFillBackground(true);
    corpo->addWidget(pnlTitulo);

    auto* tempo = new QHBoxLayout;
    tempo->addWidget(Rotulo(S("Parado desde"), area));
    lblParadoDesde = Rotulo(QString(), area);
    lblParadoDesde->setObjectName(QStringLiteral("lblParadoDesde"));
    tempo->addWidget(lblParadoDesde);
    tempo->addStretch();
    lblCronometro = new QLabel(QStringLiteral("00:00:00"), area);
    lblCronometro->setObjectName(QStringLiteral("lblCronometro"));
    lblCronometro->setFont(QFont(QStringLiteral("Arial"), 28, QFont::Bold));
    Colore(lblCronometro, kFundoPainel, kAmarelo);
    tempo->addWidget(lblCronometro);
    corpo->addLayout(tempo);

    auto* grades = new QHBoxLayout;
    // Builds a scroll area round an empty grid and hands the grid back through the reference,
    // since MontaGrade later fills the layout and not the scroll area. The layout's parent widget
    // becomes the parent of the labels.
    auto grade = [area](const QString& nome, QGridLayout*& layout) {
        auto* rolagem = new QScrollArea(area);
        rolagem->setObjectName(nome);
        rolagem->setWidgetResizable(true);
        auto* conteudo = new QWidget(rolagem);
        conteudo->setAutoFillBackground(true);
        Colore(conteudo, kFundoPainel, Qt::white);
        layout = new QGridLayout(conteudo);
        layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        rolagem->setWidget(conteudo);
        return rolagem;
    };
    DBCtrlGrid1 = grade(QStringLiteral("DBCtrlGrid1"), gradeCategorias_);
    DBCtrlGrid1->setMinimumWidth(230);
    DBCtrlGrid2 = grade(QStringLiteral("DBCtrlGrid2"), gradeMotivos_);
    // Three reason labels of 198 take 594 of these 648 pixels; the other 54 leave room for
    // spacing, margins and a scroll bar.
    DBCtrlGrid2->setMinimumWidth(3 * 206 + 30);
    grades->addWidget(DBCtrlGrid1);
    grades->addWidget(DBCtrlGrid2, 1);
    corpo->addLayout(grades, 1);

    auto* rodape = new QGridLayout;
    rodape->addWidget(Rotulo(S("Linha de Produção"), area), 0, 0);
    rodape->addWidget(Rotulo(S("Estação de Trabalho"), area), 0, 1);
    rodape->addWidget(Rotulo(S("Operador"), area), 0, 2);
    lblLinhaProducao = Rotulo(QString(), area);
    lblLinhaProducao->setObjectName(QStringLiteral("lblLinhaProducao"));
    lblEstacaoTrabalho = Rotulo(QString(), area);
    lblEstacaoTrabalho->setObjectName(QStringLiteral("lblEstacaoTrabalho"));
    lblOperador = Rotulo(QString(), area);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    rodape->addWidget(lblLinhaProducao, 1, 0);
    rodape->addWidget(lblEstacaoTrabalho, 1, 1);
    rodape->addWidget(lblOperador, 1, 2);
    corpo->addLayout(rodape);
    principal->addLayout(corpo, 1);

    cronoTimer = new QTimer(this);
    cronoTimer->setObjectName(QStringLiteral("cronoTimer"));
    cronoTimer->setInterval(1000);
    guardedConnect(cronoTimer, &QTimer::timeout, this, [this] { cronoTimerTimer(); });

    Deteccao = new TDeteccaoOcioso(this);
    // The detector knows nothing of stops: it reports idleness here and Controle decides what
    // follows.
    Deteccao->AoFicarOcioso = [this] { Controle.TimerOciosoTimer(); };
}

// Deteccao is a child object, deleted after the member Controle is gone, and its callback uses
// Controle. It is therefore disarmed first, while both still exist.
TF_ControleParadaProducao::~TF_ControleParadaProducao()
{
    // The process's idle slot is left empty.
    Deteccao->Desarma();
    // Another instance may be the registered one; its pointer must survive the end of this one.
    if (F_ControleParadaProducao == this)
        F_ControleParadaProducao.clear();
}

void TF_ControleParadaProducao::ArmaDeteccao(int intervaloMs)
{
    Deteccao->Arma(intervaloMs);
}

void TF_ControleParadaProducao::ParaContagem()
{
    Deteccao->ParaContagem();
}

// Blocks until the modal loop ends. The flag is reset first, or an earlier EncerraAplicacao would
// let this stop close without its question. The loop can also end through the application's exit
// with the window still up, so it is hidden here and ParadaVisivel does not go on answering true.
void TF_ControleParadaProducao::MostraParada()
{
    encerrandoAplicacao_ = false;
    ShowModal();
    if (isVisible())
        hide();
}

bool TF_ControleParadaProducao::ParadaVisivel()
{
    return isVisible();
}

void TF_ControleParadaProducao::Aviso(const QString& texto)
{
    Messages().messageBox(this, texto, S("Aviso"), MsgIcon::Warning, MsgOk);
}

void TF_ControleParadaProducao::Erro(const QString& texto)
{
    Messages().messageBox(this, texto, S("Erro"), MsgIcon::Error, MsgOk);
}

// Anything other than Yes counts as a refusal.
bool TF_ControleParadaProducao::Pergunta(const QString& texto)
{
    return Messages().messageBox(this, texto, S("Aviso"), MsgIcon::Warning, MsgYes | MsgNo) == MsgYes;
}

void TF_ControleParadaProducao::EncerraAplicacao()
{
    // Every event loop returns; the host then closes its screens, calls LibExit and ends with
    // exit code 0. The stop stays open for the next arming.
    encerrandoAplicacao_ = true;
    cronoTimer->stop();
    QCoreApplication::exit(0);
}

// Runs at each showing, so the texts, grids and clock offset are taken anew. Categories are opened
// before the grids are built because MontaGrade reads just the rows already in the query.
void TF_ControleParadaProducao::FormShow()
{
    TF_Single_Form5::FormShow();
    OcupaTela(this);
    db::Query& parada = Controle.Q_ControleParadaProducao;
    // The query may be closed or without rows; the start time is then left blank instead of being
    // read from a missing record.
    const bool temParada = parada.active() && !parada.isEmpty();
    lblParadoDesde->setText(temParada ? parada.fieldByName(QStringLiteral("DATA_HORA_INICIO"))
                                            .asDateTime()
                                            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                      : QString());
    lblLinhaProducao->setText(CampoTexto(parada, "DESCRICAO_LINHA_PRODUCAO"));
    lblEstacaoTrabalho->setText(CampoTexto(parada, "DESCRICAO_ESTACAO_TRABALHO"));
    lblOperador->setText(CampoTexto(parada, "OPERADOR"));

    Controle.AbreCategorias();
    MontaCategorias();
    MontaMotivos();

    // The server's clock is read once; the stopwatch then ticks on the local clock.
    deslocamentoServidorMs_ = Clock().now().msecsTo(DataHoraServidor());
    // One tick by hand, as the timer's first comes a second later and the label would show the
    // previous stop's time until then.
    cronoTimerTimer();
    cronoTimer->start();
}

// Adds the offset to the local clock to get server time, the scale of dataInicial. With the local
// clock two minutes behind, the offset is 120000 ms: local 09:58:05 stands for 10:00:05, and a
// stop begun at 09:00:05 shows 01:00:00.
void TF_ControleParadaProducao::cronoTimerTimer()
{
    const QDateTime servidor = Clock().now().addMSecs(deslocamentoServidorMs_);
    lblCronometro->setText(Cronometro(Controle.dataInicial().msecsTo(servidor)));
}

void TF_ControleParadaProducao::MontaCategorias()
{
    MontaGrade(gradeCategorias_, Controle.Q_CategoriaParada, "ID_CATEGORIA_PARADA", "lblDescricaoCategoriaParada", 1,
               [this](double id) { lblDescricaoCategoriaParadaClick(id); });
    // Building the grid leaves the query on its last row, so it is put back on the first.
    Controle.Q_CategoriaParada.first();
}

// Shows whatever rows the reasons' query holds now, so a newly chosen category must reach Controle
// before this is called.
void TF_ControleParadaProducao::MontaMotivos()
{
    MontaGrade(gradeMotivos_, Controle.Q_CategoriaParadaMotivo, "ID_CATEGORIA_PARADA_MOTIVO", "lblDescricaoMotivo", 3,
               [this](double id) { lblDescricaoMotivoClick(id); });
}

// Replaces the grid's labels with one for each row, filled from left to right: with three columns,
// r = 4 lands in row 1, column 1. A query without rows leaves the grid empty. The object name
// given to the labels is what PintaEscolhas and the click methods search by, so the names must
// match there.
void TF_ControleParadaProducao::MontaGrade(QGridLayout* grade, db::Query& q, const char* campoId, const char* nome,
                                           int colunas, const std::function<void(double)>& toque)
{
    Esvazia(grade);
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        auto* l = new TLabelToque(q.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                                  q.fieldByName(QString::fromLatin1(campoId)).asFloat(), grade->parentWidget(), toque);
        l->setObjectName(QString::fromLatin1(nome));
        if (colunas > 1)
            l->setFixedSize(198, 82);
        grade->addWidget(l, r / colunas, r % colunas);
    }
    // New labels still have the default palette and get their colours here.
    PintaEscolhas();
}

// Recolours the labels of both grids from the ids held by Controle, so no label keeps a chosen
// state of its own. Other labels of the screen are passed over by name.
void TF_ControleParadaProducao::PintaEscolhas()
{
    for (auto* l : findChildren<QLabel*>()) {
        const bool categoria = l->objectName() == QLatin1String("lblDescricaoCategoriaParada");
        if (!categoria && l->objectName() != QLatin1String("lblDescricaoMotivo"))
            continue;
        const double escolhida = categoria ? Controle.CategoriaEscolhida() : Controle.MotivoEscolhido();
        // Zero means that nothing is chosen; without that test a row with id 0 would light up
        // before any touch.
        Colore(l, escolhida != 0 && l->property("id").toDouble() == escolhida ? CorEscolhida() : CorLabel(),
               kTextoLabel);
    }
}

void TF_ControleParadaProducao::EfeitoBotoes(QLabel* label)
{
    // A flash on a timer: the touch shows without pumping the event loop.
    Colore(label, palette().color(QPalette::Dark), kTextoLabel);
    // The grid may be rebuilt within the 150 ms and the label deleted, so it is held by a
    // QPointer. The timer repaints both grids, which can cut a later flash short: touches at 0 and
    // 100 ms leave the second one just 50 ms.
    QPointer<QLabel> alvo(label);
    QTimer::singleShot(150, this, [this, alvo] {
        if (alvo)
            PintaEscolhas();
    });
}

// The order matters: Controle loads the category's reasons, then their grid is rebuilt, which also
// repaints the categories. The flash comes last because that repaint would wipe it out.
void TF_ControleParadaProducao::lblDescricaoCategoriaParadaClick(double idCategoria)
{
    Controle.EscolheCategoria(idCategoria);
    MontaMotivos();
    for (auto* l : findChildren<QLabel*>(QStringLiteral("lblDescricaoCategoriaParada")))
        if (l->property("id").toDouble() == idCategoria)
            EfeitoBotoes(l);
}

void TF_ControleParadaProducao::lblDescricaoMotivoClick(double idMotivo)
{
    Controle.EscolheMotivo(idMotivo);
    // Repaints before the flash for the same reason; the reasons' grid is not rebuilt, as the
    // touched label is still handling its event.
    PintaEscolhas();
    for (auto* l : findChildren<QLabel*>(QStringLiteral("lblDescricaoMotivo")))
        if (l->property("id").toDouble() == idMotivo)
            EfeitoBotoes(l);
}

// Leaves canClose as the caller set it when the application is ending, so an exit is not held up
// by a missing reason. Otherwise Controle decides, and a refused close keeps the stopwatch
// running.
void TF_ControleParadaProducao::FormCloseQuery(bool& canClose)
{
    if (encerrandoAplicacao_)
        return;
    canClose = Controle.FormCloseQuery();
    if (canClose)
        cronoTimer->stop();
}
