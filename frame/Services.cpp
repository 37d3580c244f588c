/*
 * Supplies messages, sounds and the clock through three replaceable services. Sounds() and Clock()
 * return the installed service, or the Qt one while the pointer is null. Messages() instead
 * returns a fixed wrapper, which calls AvisaEsperaComTransacao and then forwards to the installed
 * or Qt message service. The Qt services open their dialogs and play their sounds inside
 * RunOnUiThread.
 */
#include "frame/Services.h"

#include "frame/EsperaComTransacao.h"
#include "frame/FocoLeitura.h"
#include "frame/StationSettings.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/UiThread.h"
#include "platform/ui/SoundOutput.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

#include <atomic>

// Station settings read here:
//   sounds/ok     the success wave file (default <data folder>/plantfloor/sounds/Ok.wav)
//   sounds/error  the error wave file   (default <data folder>/plantfloor/sounds/Erro.wav)
// where <data folder> is the user's XDG data folder (~/.local/share). A missing file gives the
// system beep, and so does a file the sound device cannot play (ui::SoundOutput).

namespace {

QString defaultSoundFile(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/plantfloor/sounds/")
        + QLatin1String(name);
}

class QtMessageService : public MessageService {
public:
    int messageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, int buttons) override
    {
        // If the parent is deleted before the lambda runs, `owner` reads as null and show falls
        // back to the active window.
        QPointer<QWidget> owner(parent);
        return RunOnUiThread([&] { return show(owner.data(), text, caption, icon, buttons); });
    }

    void mensagemPadrao(QWidget* parent, const QString& text, int fontSize, bool errorSound) override
    {
        QPointer<QWidget> owner(parent);
        RunOnUiThread([&] { TF_MensagemPadrao::Exibir(owner.data(), text, fontSize, errorSound); });
    }

private:
    static int show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, int buttons)
    {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        struct Choice {
            MsgButton id;
            const char* text;
            QMessageBox::ButtonRole role;
        };
        // The order of this table decides which button becomes the default: the first one
        // requested. For MsgYes with MsgNo that is Yes, for MsgOk with MsgCancel it is OK. Where a
        // button stands in the box follows from its role.
        static const Choice choices[] = {
            {MsgYes, "&Sim", QMessageBox::YesRole},           {MsgNo, "&Não", QMessageBox::NoRole},
            {MsgOk, "OK", QMessageBox::AcceptRole},           {MsgCancel, "Cancelar", QMessageBox::RejectRole},
            {MsgAbort, "&Anular", QMessageBox::RejectRole},   {MsgRetry, "&Repetir", QMessageBox::AcceptRole},
            {MsgIgnore, "&Ignorar", QMessageBox::AcceptRole},
        };
        // With no bit of this mask set, the box would have none of the buttons above, so it gets
        // OK.
        if ((buttons & 0x7f) == 0)
            buttons = MsgOk;
        QHash<QAbstractButton*, int> ids;
        QPushButton* first = nullptr;
        for (const Choice& c : choices) {
            if (!(buttons & c.id))
                continue;
            QPushButton* b = box.addButton(QString::fromUtf8(c.text), c.role);
            ids.insert(b, c.id);
            if (!first)
                first = b;
        }
        box.setDefaultButton(first);
        {
            // The inner block ends the life of `volta` as soon as exec returns, before the answer
            // is worked out.
            const TRetornoFoco volta;
            box.exec();
        }
        if (QAbstractButton* clicked = box.clickedButton(); clicked && ids.contains(clicked))
            return ids.value(clicked);
        // Reached when none of the box's own buttons is reported as clicked. The answer is then
        // Cancel if it was offered, else No, else the first button: No for a Yes/No question,
        // Abort for Abort, Retry and Ignore.
        if (buttons & MsgCancel)
            return MsgCancel;
        if (buttons & MsgNo)
            return MsgNo;
        return ids.value(first, MsgOk);
    }
};

class QtSoundService : public SoundService {
public:
    void playOk() override { play("sounds/ok", "Ok.wav"); }
    void playError() override { play("sounds/error", "Erro.wav"); }
    void beep() override
    {
        RunOnUiThread([] { ui::Sound().beep(); });
    }

private:
    static void play(const char* key, const char* defaultName)
    {
        const QString file = StationSettings::text(QLatin1String(key), defaultSoundFile(defaultName));
        // The lambda borrows `file` from this call, so it relies on RunOnUiThread having finished
        // it before returning.
        RunOnUiThread([&] {
            try {
                // A missing file or a false from playWave goes on to the beep below, whereas an
                // exception ends the call without any sound.
                if (QFile::exists(file) && ui::Sound().playWave(file))
                    return;
            } catch (...) {
                // The player's failures never reach the operator.
                return;
            }
            ui::Sound().beep();
        });
    }
};

class QtClockService : public ClockService {
public:
    // ExibeTela compares this time with the server's before it runs a modal screen, so a clock
    // installed with SetClock also governs that check.
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// These objects have no data members, so one of each serves every caller.
QtMessageService qtMessages;
QtSoundService qtSounds;
QtClockService qtClock;

// Constant-initialised, so a service installed during the load-time block, which runs before the
// dynamic initialisers, is not reset to null afterwards.
std::atomic<MessageService*> currentMessages{nullptr};
std::atomic<SoundService*> currentSounds{nullptr};
std::atomic<ClockService*> currentClock{nullptr};

} // namespace

namespace {

MessageService& mensagensInstaladas()
{
    // Loaded once: with a second load, another thread could store null between the test and the
    // use.
    MessageService* s = currentMessages.load();
    return s ? *s : qtMessages;
}

// Every message and question goes through here, whichever service shows it: the place to see
// that nobody waits for the operator inside a write transaction.
class MensagensVerificadas : public MessageService {
public:
    int messageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, int buttons) override
    {
        // Must come before the forwarding call, which returns only after the operator has
        // answered.
        AvisaEsperaComTransacao(text);
        // The service is looked up on each call, so a reference kept from Messages() follows later
        // calls of SetMessages.
        return mensagensInstaladas().messageBox(parent, text, caption, icon, buttons);
    }
    void mensagemPadrao(QWidget* parent, const QString& text, int fontSize, bool errorSound) override
    {
        AvisaEsperaComTransacao(text);
        mensagensInstaladas().mensagemPadrao(parent, text, fontSize, errorSound);
    }
};

MensagensVerificadas mensagensVerificadas;

} // namespace

MessageService& Messages()
{
    // Returning the wrapper and not the installed service keeps the transaction check in place
    // whatever SetMessages installs.
    return mensagensVerificadas;
}

SoundService& Sounds()
{
    // Unlike Messages(), this returns the service itself: a reference kept across SetSounds still
    // means the previous one.
    SoundService* s = currentSounds.load();
    return s ? *s : qtSounds;
}

ClockService& Clock()
{
    ClockService* s = currentClock.load();
    return s ? *s : qtClock;
}

void SetMessages(MessageService* service)
{
    // The pointer is not owned, so the service must live for as long as it is installed; null
    // brings the Qt service back. The address of Messages() must not be passed, because the
    // wrapper would then forward to itself without end.
    currentMessages.store(service);
}
void SetSounds(SoundService* service)
{
    currentSounds.store(service);
}
void SetClock(ClockService* service)
{
    currentClock.store(service);
}
