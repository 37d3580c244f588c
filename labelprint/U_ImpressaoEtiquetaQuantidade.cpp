/*
 * Runs a modal dialog that takes a label count, hands it to the `imprime` callback and follows the
 * resulting job until it ends. The job itself lives in the shared state `e_`, so printing,
 * cancelling and closing all ask TrabalhoEmAndamento() before they act. FormShow must run first in
 * each round: it reads the company's limit again and marks the shared state as multiple-label
 * mode, a mark that FormClose takes back. Printing starts a short polling timer, and that timer
 * removes the progress text once the job has ended. Closing the dialog stops the job, waits for it
 * and only then releases it.
 */
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"

#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcQuantidade, "plant.labelprint.quantidade", QtInfoMsg)

QString TF_ImpressaoEtiquetaQuantidade::TextoLimite(int limite)
{
    return S("A quantidade máxima de etiquetas múltiplas não pode exceder o valor de ") + QString::number(limite)
        + S("!") + S("\r") + S("Este parâmetro está definido na guia Etiquetas.");
}

QString TF_ImpressaoEtiquetaQuantidade::TextoEmAndamento()
{
    return S("Processo em andamento !!!\r\rAguarde o encerramento");
}

QString TF_ImpressaoEtiquetaQuantidade::TextoInformeQuantidade()
{
    return S("Informe a quantidade de Etiquetas!");
}

QString TF_ImpressaoEtiquetaQuantidade::TextoProcessando()
{
    return S("Processando Impressão de Etiquetas...");
}

TF_ImpressaoEtiquetaQuantidade::TF_ImpressaoEtiquetaQuantidade(QWidget* owner, TEstadoImpressaoEtiquetas& estado,
                                                               std::function<void(int)> imprime,
                                                               std::function<double()> empresa)
    : TFilter5(owner)
    , e_(estado)
    , imprime_(std::move(imprime))
    , empresa_(std::move(empresa))
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaQuantidade"));
    setWindowTitle(S("Informe a Quantidade de Etiquetas....."));
    // This call replaces the whole set of window flags, and the set names no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    resize(420, 210);

    SpeedButton2->setText(S("&Imprimir"));
    B_Sair = AddToolButton(QStringLiteral("B_Sair"), S("&Sair"), S("Sair do programa"));
    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    auto* v = new QVBoxLayout(ClientArea());
    auto* grade = new QGridLayout;
    Label1 = new QLabel(S("Quantidade"), ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    nedQtdEtq = new TNumEdit(ClientArea());
    nedQtdEtq->setObjectName(QStringLiteral("nedQtdEtq"));
    nedQtdEtq->SetDecimals(0);
    nedQtdEtq->SetShowSeparator(false);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(nedQtdEtq, 0, 1);
    v->addLayout(grade);
    Gauge1 = new QProgressBar(ClientArea());
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    QPalette p = Gauge1->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    Gauge1->setPalette(p);
    v->addWidget(Gauge1);
    Label2 = new QLabel(ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    v->addWidget(Label2);
    BarEtiquetas = new QStatusBar(this);
    BarEtiquetas->setObjectName(QStringLiteral("BarEtiquetas"));
    BarEtiquetas->setSizeGripEnabled(false);
    layout()->addWidget(BarEtiquetas);
    // The limit is checked when the field loses focus and again at the start of SpeedButton2Click,
    // since printing can be asked for while the cursor is still in the field.
    SetExitHandler(nedQtdEtq, [this] { nedQtdEtqExit(); });
    fimCorrida_ = new QTimer(this);
    // SpeedButton2Click starts this 100 ms poll, and the first tick that finds no job running
    // stops it.
    fimCorrida_->setInterval(100);
    guardedConnect(fimCorrida_, &QTimer::timeout, this, [this] { VigiaFimCorrida(); });

    Q_Parametros.setSql(QStringList{
        QStringLiteral("SELECT /* 6447 */ P.QUANTIDADE_MAX_ETIQ_MULTIPLA"),
        QStringLiteral("  FROM ZEFRA_PCP.PARAMETROS P"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Integer);
}

int TF_ImpressaoEtiquetaQuantidade::Limite()
{
    // A result of 0 means "no limit" to the callers: with the query closed or without a parameter
    // row, FormShow suggests no count and nedQtdEtqExit refuses none.
    if (!Q_Parametros.active() || Q_Parametros.isEmpty())
        return 0;
    return int(Q_Parametros.fieldByName(QStringLiteral("QUANTIDADE_MAX_ETIQ_MULTIPLA")).asInteger());
}

bool TF_ImpressaoEtiquetaQuantidade::TrabalhoEmAndamento() const
{
    // A null pointer counts as idle. That is the state FormClose leaves behind.
    return e_.v_gera_etiqueta && !e_.v_gera_etiqueta->processoTerminado();
}

void TF_ImpressaoEtiquetaQuantidade::VigiaFimCorrida()
{
    if (TrabalhoEmAndamento())
        return;
    fimCorrida_->stop();
    // Only the text set by SpeedButton2Click is removed. After a cancel the label says "Processo
    // Cancelado", which does not match and therefore stays readable.
    if (Label2->text() == TextoProcessando())
        Label2->clear();
}

void TF_ImpressaoEtiquetaQuantidade::FormShow()
{
    TFilter5::FormShow();
    // Nothing of an earlier weighing's run: no run is going yet.
    Label2->clear();
    BarEtiquetas->clearMessage();
    // Tall enough for the count, the gauge, the status text and the counter below them.
    resize(width(), qMax(height(), sizeHint().height()));
    Gauge1->setValue(0);
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(false);
    // Stays true while the dialog is open; FormClose sets it back to false.
    e_.multiplas_etiquetas = true;
    // Closing and reopening the query at each show makes the dialog work with the limit and the
    // company of this moment, not with those of an earlier show.
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(qlonglong(empresa_ ? empresa_() : 0));
    Q_Parametros.open();
    // The limit itself is the suggested count: a limit of 50 puts 50 in the field. With 0 the
    // field keeps what it held.
    if (Limite() != 0)
        nedQtdEtq->SetValue(Limite());
}

void TF_ImpressaoEtiquetaQuantidade::nedQtdEtqExit()
{
    const int limite = Limite();
    // The limit itself is still allowed: with 50, a count of 50 passes and 51 is refused.
    // SpeedButton2Click tests no result after calling this method, so it depends on Abort() to
    // break out of the click before a job starts.
    if (limite != 0 && nedQtdEtq->Value() > limite) {
        ExibirMensagemPadrao(TextoLimite(limite), 15, true);
        Abort();
    }
}

void TF_ImpressaoEtiquetaQuantidade::SpeedButton2Click()
{
    nedQtdEtqExit();
    // One job at a time: the pointer in `e_` is the only handle on the job that cancel and close
    // work with.
    if (TrabalhoEmAndamento()) {
        ExibirMensagemPadrao(TextoEmAndamento(), 25, true);
        return;
    }
    if (nedQtdEtq->Value() <= 0) {
        ExibirMensagemPadrao(TextoInformeQuantidade(), 25, true);
        return;
    }
    Label2->setText(TextoProcessando());
    qtde_etiquetas = int(nedQtdEtq->Value());
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(true);
    if (imprime_)
        imprime_(qtde_etiquetas);
    // Started after the callback, so the first tick looks at the job that the callback left in
    // `e_`. If it left none, that tick clears the progress text.
    fimCorrida_->start();
}

void TF_ImpressaoEtiquetaQuantidade::SpeedButton1Click()
{
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(false);
    if (TrabalhoEmAndamento()) {
        // Asks the job to stop without waiting for it. The job stays in `e_`, so a new print is
        // refused until it reports its end.
        e_.v_gera_etiqueta->Terminate();
        Label2->setText(S("Processo Cancelado"));
    }
}

void TF_ImpressaoEtiquetaQuantidade::B_SairClick()
{
    Close();
}

void TF_ImpressaoEtiquetaQuantidade::FormClose(TCloseAction& action)
{
    TFilter5::FormClose(action);
    if (TrabalhoEmAndamento()) {
        // The job ends after the label in hand; its gauge and messages are served meanwhile.
        e_.v_gera_etiqueta->Terminate();
        try {
            // A failure while waiting is only logged, so that the release and the flag reset below
            // still happen.
            e_.v_gera_etiqueta->Aguardar();
        } catch (const std::exception& erro) {
            qCWarning(lcQuantidade) << "waiting for the label job to end:" << erro.what();
        }
    }
    // Released after the wait, because the job must not be destroyed while it is still working on
    // a label.
    e_.v_gera_etiqueta.reset();
    e_.multiplas_etiquetas = false;
    // With the job gone this call finds nothing running, so it stops the timer and clears the
    // progress text at once instead of on a later tick.
    VigiaFimCorrida();
}

void TF_ImpressaoEtiquetaQuantidade::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The hidden menu items: Enter prints, Esc cancels.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Zeroing the key marks it as used, and the return below keeps it from the base class
        // handler.
        key = 0;
        ClickButton(SpeedButton2);
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        ClickButton(SpeedButton1);
        return;
    }
    TFilter5::FormKeyDown(key, shift);
}
