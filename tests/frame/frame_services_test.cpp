// The guard around event handlers, the Qt services (message box, standard message, sounds)
// and their calls from a worker thread.

#include "FrameDbFixture.h"

#include "frame/EventGuard.h"
#include "frame/FormBase.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/UiThread.h"
#include "platform/plantdb/Connection.h"
#include "platform/ui/SoundOutput.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Exercises the guard around event handlers, the hand-over of calls from a worker to the UI
// thread, and the message, sound and dialog services built on both. Recorders and fakes sit in
// process-wide slots, so a test installs them first and clears them before they die. In the worker
// tests a std::thread makes the blocking call while the test thread, acting as the UI thread,
// keeps its event loop turning with QTRY_VERIFY and joins only afterwards. Tests that open a real
// dialog create a ModalAnswer beforehand, because the opening call returns only once the dialog is
// closed.
struct RecordedErrors {
    QStringList texts;
    RecordedErrors()
    {
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { texts << ExceptionText(e); });
    }
    // The installed handler captures this, so it must be cleared before texts is destroyed; a
    // later Guard would otherwise write into a dead object.
    ~RecordedErrors() { SetApplicationExceptionHandler({}); }
};

// ---------------------------------------------------------------------------------------------
// Guard

TEST(Guard, SendsEveryExceptionButTheSilentAbortToTheHandler)
{
    RecordedErrors errors;
    const std::vector<std::function<void()>> throwers = {
        [] { throw plantdb::DatabaseError("ORA-00001: unique constraint violated", 1); },
        [] { throw Exception(QStringLiteral("Pallet não encontrado!")); },
        [] { throw std::runtime_error("disk full"); },
        [] { throw QStringLiteral("texto lançado"); },
        [] { Abort(); },
    };
    // Abort() also makes Guard return false, yet leaves no text: five throwers, four recorded
    // texts, in the order thrown.
    for (const auto& t : throwers)
        EXPECT_FALSE(Guard(t));
    EXPECT_TRUE(Guard([] {}));
    EXPECT_EQ(errors.texts,
              (QStringList{"ORA-00001: unique constraint violated", "Pallet não encontrado!", "disk full",
                           "texto lançado"}));
}

TEST(Guard, AFailingHandlerStaysInside)
{
    // The handler itself throws here, so Guard has to contain a second exception raised while it
    // deals with the first.
    SetApplicationExceptionHandler([](const std::exception_ptr&) { throw std::runtime_error("handler broke"); });
    EXPECT_NO_THROW(Guard([] { throw Exception("x"); }));
    SetApplicationExceptionHandler({});
}

TEST(Guard, WithoutTranslatorTheErrorBoxShowsTheTechnicalText)
{
    // With no handler set, Guard reports through the message service; the fake records that call,
    // where a real box would block the test.
    FakeServices services;
    SetApplicationExceptionHandler({});
    Guard([] { throw Exception("falhou"); });
    ASSERT_EQ(services.messages.calls().size(), 1u);
    EXPECT_EQ(services.messages.last().text, "falhou");
    EXPECT_EQ(services.messages.last().icon, MsgIcon::Error);
}

TEST(Guard, TimerThatFailsEveryTickKeepsTheLoopRunning)
{
    RecordedErrors errors;
    QTimer timer;
    int ticks = 0;
    // ticks is incremented while the text is built, before the throw, so each tick counts once and
    // records one text.
    guardedConnect(&timer, &QTimer::timeout, &timer, [&] { throw Exception(QString("tick %1").arg(++ticks)); });
    timer.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);
    timer.stop();
    // Compared with ticks and not with 3, since further ticks may fire before the wait looks at
    // its condition again.
    EXPECT_EQ(errors.texts.size(), ticks);
}

TEST(Guard, ConnectPassesTheSignalsArguments)
{
    QTimer sender;
    QString got;
    guardedConnect(&sender, &QObject::objectNameChanged, &sender, [&](const QString& n) { got = n; });
    // setObjectName emits the signal within the call, and got is checked with no event loop in
    // between, so the slot has to run directly.
    sender.setObjectName("Timer1");
    EXPECT_EQ(got, "Timer1");
}

// ---------------------------------------------------------------------------------------------
// Calls from a worker thread

TEST(UiThread, WorkerWaitsForTheUiThreadAndGetsItsResultOrFailure)
{
    QThread* ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    // A plain int is enough: the worker writes it and this thread reads it only after join().
    int result = 0;
    std::atomic<bool> failed{false}; // polled by this thread while the worker writes it
    std::thread worker([&] {
        result = RunOnUiThread([&] {
            ranOn = QThread::currentThread();
            return 42;
        });
        try {
            // The exception is thrown on the UI thread and must surface in the worker with its
            // type and message. failed is set after this second call, so it also tells that the
            // first one has returned.
            RunOnUiThread([] { throw Exception("no UI"); });
        } catch (const Exception& e) {
            failed = e.message() == "no UI";
        }
    });
    // The wait runs the event loop that executes the worker's callables. Joining at this point
    // instead would deadlock, each thread waiting for the other.
    QTRY_VERIFY_WITH_TIMEOUT(failed.load(), 5000);
    worker.join();
    EXPECT_EQ(ranOn, ui);
    EXPECT_EQ(result, 42);
}

TEST(MessageService, QtBoxAnswersTheButtonPressedAlsoFromAWorker)
{
    std::atomic<int> fromWorker{0}; // polled by this thread while the worker writes it
    guitest::ModalAnswer answer([](QWidget* box) {
        // The button is found by its exact label, mnemonic ampersand included; with another label
        // nothing is clicked and the box stays open.
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("&Não"))
                b->click();
    });
    std::thread worker([&] {
        fromWorker = Messages().messageBox(nullptr, "Confirma?", "Pergunta", MsgIcon::Question, MsgYes | MsgNo);
    });
    QTRY_VERIFY_WITH_TIMEOUT(fromWorker.load() != 0, 10000);
    worker.join();
    EXPECT_EQ(fromWorker.load(), MsgNo);
    EXPECT_EQ(answer.title(), "Pergunta");
}

TEST(MessageService, ClosedBoxAnswersCancelElseNo)
{
    struct Case {
        int buttons;
        int expected;
    };
    // Closing without a button gives Cancel when it is offered, otherwise No; with Ok as the only
    // button the answer is Ok.
    for (Case c : {Case{MsgOk | MsgCancel, MsgCancel}, Case{MsgYes | MsgNo, MsgNo}, Case{MsgOk, MsgOk}}) {
        guitest::ModalAnswer answer([](QWidget* box) { box->close(); });
        EXPECT_EQ(Messages().messageBox(nullptr, "t", "c", MsgIcon::Warning, c.buttons), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Sounds

class RecordingOutput : public ui::SoundOutput {
public:
    bool playable = true;
    QStringList played;
    int beeps = 0;
    QThread* thread = nullptr;
    // Returning false is how an output reports that it cannot play. The path is then left out, so
    // played holds only the waves that were accepted.
    bool playWave(const QString& path) override
    {
        thread = QThread::currentThread();
        if (!playable)
            return false;
        played << path;
        return true;
    }
    void beep() override
    {
        thread = QThread::currentThread();
        ++beeps;
    }
};

// Points the station settings at a temporary folder and routes sound into a recorder. The ok sound
// names an existing file and the error sound a missing one, so one fixture covers both the wave
// and the beep.
class Sounds_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Has to precede the setValue calls below, which would otherwise write to whatever station
        // file is in use.
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir.filePath("station.ini")));
        okFile = dir.filePath("Ok.wav");
        QFile f(okFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four bytes will do: the file only has to exist, as the recording output never opens it.
        f.write("RIFF");
        f.close();
        StationSettings::setValue("sounds/ok", okFile);
        StationSettings::setValue("sounds/error", dir.filePath("missing/Erro.wav"));
        ui::SetSoundOutput(&output);
    }
    void TearDown() override
    {
        // output is a member of the fixture and dies with it, so the global pointer to it is
        // withdrawn first.
        ui::SetSoundOutput(nullptr);
        qunsetenv("PLANTFLOOR_STATION_FILE");
    }
    QTemporaryDir dir;
    QString okFile;
    RecordingOutput output;
};

TEST_F(Sounds_, WaveWhenTheFileExistsElseTheBeep)
{
    Sounds().playOk();
    Sounds().playError();
    EXPECT_EQ(output.played, QStringList{okFile});
    EXPECT_EQ(output.beeps, 1);
}

TEST_F(Sounds_, PlayerThatCannotPlayFallsBackToTheBeep)
{
    // Ok.wav still exists in this test, so the beep can only come from playWave returning false.
    output.playable = false;
    Sounds().playOk();
    EXPECT_TRUE(output.played.isEmpty());
    EXPECT_EQ(output.beeps, 1);
}

TEST_F(Sounds_, WorkerSoundsPlayOnTheUiThread)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Sounds().playOk();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 5000);
    worker.join();
    EXPECT_EQ(output.played, QStringList{okFile});
    EXPECT_EQ(output.thread, QThread::currentThread());
}

// ---------------------------------------------------------------------------------------------
// The standard message

struct ShownMessage {
    QString text;
    int pointSize = 0;
    // These start as the opposite of what the tests expect, so a callback that never ran cannot
    // pass for a dialog with a single Ok button.
    bool sim = true, nao = true, ok = false;
    QString title;
    QSize size;
    QStringList soundsWhenShown;
    // A QPointer turns null when its object is destroyed, which lets a test see that the dialog
    // was released.
    QPointer<QObject> instance;
};

// Shows the dialog, copies its state while it is open, closes it with Return and hands back the
// copy. The state must be read inside the callback: isVisible() is true only while the dialog
// itself is shown, and the form may be gone once Exibir returns.
ShownMessage showStandardMessage(FakeServices& services, const QString& text, int size, bool sound)
{
    ShownMessage shown;
    guitest::ModalAnswer answer([&](QWidget* w) {
        auto* form = qobject_cast<TF_MensagemPadrao*>(w);
        // ASSERT_NE returns from the lambda only, not from the helper.
        ASSERT_NE(form, nullptr);
        shown.instance = form;
        shown.text = form->lblMsg->text();
        shown.pointSize = form->lblMsg->font().pointSize();
        shown.sim = form->btnSim->isVisible();
        shown.nao = form->btnNao->isVisible();
        shown.ok = form->btnOk->isVisible();
        shown.title = form->windowTitle();
        shown.size = form->size();
        // Copied before the dialog closes, so a sound played only afterwards would not be counted.
        shown.soundsWhenShown = services.sounds.events();
        guitest::pressKey(form, Qt::Key_Return);
    });
    TF_MensagemPadrao::Exibir(nullptr, text, size, sound);
    EXPECT_TRUE(answer.answered());
    return shown;
}

TEST(MensagemPadrao, TrimmedTextInTheCallersSizeWithOneOkButton)
{
    FakeServices services;
    const ShownMessage m = showStandardMessage(services, "  \r\n Peso fora da faixa!\r\n  ", 22, false);
    EXPECT_EQ(m.text, "Peso fora da faixa!");
    EXPECT_EQ(m.pointSize, 22);
    EXPECT_FALSE(m.sim);
    EXPECT_FALSE(m.nao);
    EXPECT_TRUE(m.ok);
    EXPECT_EQ(m.title, "Mensagem");
    EXPECT_EQ(m.size, QSize(710, 295));
    EXPECT_TRUE(m.soundsWhenShown.isEmpty());
}

// A long message at a large size: the dialog grows until all of it fits above the button.
TEST(MensagemPadrao, ALongMessageIsShownWholeAtTheSizeAsked)
{
    FakeServices services;
    const QString texto = QString::fromUtf8(
        "Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido! Verifique o pallet "
        "da linha antes de continuar a produção.");
    bool inteiro = false;
    QSize tamanho;
    guitest::ModalAnswer answer([&](QWidget* w) {
        auto* form = qobject_cast<TF_MensagemPadrao*>(w);
        ASSERT_NE(form, nullptr);
        const QRect dentro = form->lblMsg->contentsRect();
        // Measures the wrapped text at the label's real width, with a height of 100000 so that the
        // height never limits the result.
        const QRect precisa
            = form->lblMsg->fontMetrics().boundingRect(QRect(0, 0, dentro.width(), 100000),
                                                       Qt::AlignCenter | Qt::TextWordWrap, form->lblMsg->text());
        // Whole means two things: the measured text fits the label's contents, and the label's
        // bottom edge, in form coordinates, is not below the top of the button. A label at y 20
        // with height 300 needs the button at y 320 or lower.
        inteiro = precisa.height() <= dentro.height() && precisa.width() <= dentro.width()
            && form->lblMsg->mapTo(form, QPoint(0, 0)).y() + form->lblMsg->height()
                <= form->btnOk->mapTo(form, QPoint(0, 0)).y();
        tamanho = form->size();
        form->btnOk->click();
    });
    TF_MensagemPadrao::Exibir(nullptr, texto, 35, false);
    ASSERT_TRUE(answer.answered());
    EXPECT_TRUE(inteiro);
    EXPECT_EQ(tamanho.width(), 710);
    EXPECT_GT(tamanho.height(), 295);
}

TEST(MensagemPadrao, ErrorSoundPlaysWhenShownAndEachCallIsItsOwnDialog)
{
    FakeServices services;
    const ShownMessage first = showStandardMessage(services, "primeira", 12, true);
    EXPECT_TRUE(first.instance.isNull()) << "released after the call";
    EXPECT_EQ(first.soundsWhenShown, QStringList{"error"});
    const ShownMessage second = showStandardMessage(services, "segunda", 30, false);
    EXPECT_EQ(second.text, "segunda");
    EXPECT_EQ(second.pointSize, 30);
    // The fake collects sounds over both calls, so a single "error" shows that the second dialog
    // added none.
    EXPECT_EQ(services.sounds.events(), QStringList{"error"});
}

TEST(MensagemPadrao, RoutineGoesThroughTheMessageService)
{
    FakeServices services;
    ExibirMensagemPadrao("Produto bloqueado", 16, true);
    const MessageCall c = services.messages.last();
    EXPECT_EQ(c.kind, MessageCall::Padrao);
    EXPECT_EQ(c.text, "Produto bloqueado");
    EXPECT_EQ(c.fontSize, 16);
    EXPECT_TRUE(c.errorSound);
}

TEST(MensagemPadrao, WorkerThreadWaitsForTheDialog)
{
    FakeServices services;
    // Must follow the construction of FakeServices, since it takes out the message fake that
    // object put in place.
    SetMessages(nullptr); // the Qt implementation, with the fake sounds
    std::atomic<bool> done{false};
    QString shownText;
    guitest::ModalAnswer answer([&](QWidget* w) {
        shownText = static_cast<TF_MensagemPadrao*>(w)->lblMsg->text();
        // done is set only after mensagemPadrao returns, so false here proves the worker is
        // blocked while the dialog is open.
        EXPECT_FALSE(done.load()) << "the worker is still waiting";
        static_cast<TF_MensagemPadrao*>(w)->btnOk->click();
    });
    std::thread worker([&] {
        Messages().mensagemPadrao(nullptr, "Etiqueta não impressa", 14, false);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
    worker.join();
    EXPECT_EQ(shownText, "Etiqueta não impressa");
}

// ---------------------------------------------------------------------------------------------
// Waiting for the operator inside a write transaction

// The warnings logged while it lives.
class AvisosRegistrados {
public:
    AvisosRegistrados()
    {
        atual = this;
        // Qt takes a plain function pointer here, so the lambda cannot capture and reaches the
        // current recorder through the static atual. When a second recorder is created, atual
        // moves to it and the first stops collecting.
        anterior_ = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
            if (tipo == QtWarningMsg && atual)
                atual->textos << texto;
        });
    }
    ~AvisosRegistrados()
    {
        qInstallMessageHandler(anterior_);
        atual = nullptr;
    }
    QStringList textos;

private:
    static inline AvisosRegistrados* atual = nullptr;
    QtMessageHandler anterior_;
};

class EsperaComTransacao : public FrameDbTest { };

// Messages, questions and modal forms shown inside a write transaction of the shared
// connection are logged, whichever message service is installed; outside one nothing is.
TEST_F(EsperaComTransacao, MessagesAndModalFormsInsideAWriteTransactionAreLogged)
{
    FakeServices servicos;
    TFormBase form;
    form.setObjectName(QStringLiteral("F_Teste"));
    auto mostra = [&] {
        Messages().messageBox(nullptr, QStringLiteral("pergunta"), QString(), MsgIcon::Question, MsgYes | MsgNo);
        Messages().mensagemPadrao(nullptr, QStringLiteral("aviso"), 12, false);
        // Queued before ShowModal because that call blocks; the zero timer fires inside the form's
        // own loop and closes it.
        QTimer::singleShot(0, &form, [&] { form.SetModalResult(mrOk); });
        form.ShowModal();
    };

    AvisosRegistrados fora;
    mostra();
    EXPECT_TRUE(fora.textos.isEmpty()) << fora.textos.join(QLatin1Char('\n')).toStdString();

    base->startTransaction();
    AvisosRegistrados dentro;
    mostra();
    // Rolled back before the assertions, so a failing ASSERT cannot leave the transaction open on
    // the shared connection.
    base->rollback();
    // One warning for each of the three waits in mostra, in that order; the form is identified by
    // its object name.
    ASSERT_EQ(dentro.textos.size(), 3) << dentro.textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dentro.textos[0].endsWith(QStringLiteral("pergunta")));
    EXPECT_TRUE(dentro.textos[1].endsWith(QStringLiteral("aviso")));
    EXPECT_TRUE(dentro.textos[2].endsWith(QStringLiteral("F_Teste")));
    // Two message calls in each of the two runs of mostra make 4; ShowModal does not go through
    // the message service.
    EXPECT_EQ(servicos.messages.calls().size(), 4u); // the fake still shows every one
}

} // namespace
