/*
 * Stands in for the message, sound and clock services, recording what the code under test shows
 * and plays and feeding it scripted answers and a settable time. Constructing FakeServices
 * registers its members through the Set functions, and destroying it unregisters them. Each fake
 * guards its own state with its own mutex and its getters return copies.
 */
#include "support/FakeServices.h"

void FakeMessageService::answer(int button)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(button);
}

int FakeMessageService::messageBox(QWidget*, const QString& text, const QString& caption, MsgIcon icon, int buttons)
{
    MessageCall call{MessageCall::Box, text, caption, icon, buttons, 0, false};
    int result;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        if (!answers_.empty()) {
            result = answers_.front();
            answers_.pop_front();
        } else if (buttons & MsgOk) {
            result = MsgOk;
        } else if (buttons & MsgYes) {
            result = MsgYes;
        } else {
            // Keeps only the lowest set bit, so a mask of 6 gives 2; a mask of 0 gives 0.
            result = buttons & -buttons;
        }
    }
    // Called with the mutex released, since a callback that reads calls() or last() would
    // otherwise deadlock. The result is already chosen, so an answer queued here serves the next
    // box.
    if (onCall)
        onCall(call);
    return result;
}

void FakeMessageService::mensagemPadrao(QWidget*, const QString& text, int fontSize, bool errorSound)
{
    MessageCall call{MessageCall::Padrao, text, QString(), MsgIcon::None, MsgOk, fontSize, errorSound};
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    if (onCall)
        onCall(call);
}

std::vector<MessageCall> FakeMessageService::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

QStringList FakeMessageService::texts() const
{
    std::lock_guard lock(mutex_);
    QStringList out;
    for (const MessageCall& c : calls_)
        out << c.text;
    return out;
}

MessageCall FakeMessageService::last() const
{
    std::lock_guard lock(mutex_);
    return calls_.empty() ? MessageCall{} : calls_.back();
}

void FakeMessageService::clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
    // Unused answers go too, so they cannot leak into the next step; onCall stays set.
    answers_.clear();
}

int FakeSoundService::count(const char* what) const
{
    std::lock_guard lock(mutex_);
    return int(events_.count(QLatin1String(what)));
}

QStringList FakeSoundService::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

void FakeSoundService::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

void FakeSoundService::record(const char* what)
{
    std::lock_guard lock(mutex_);
    events_ << QLatin1String(what);
}

FakeClock::FakeClock(const QDateTime& start)
    : now_(start)
{
}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeClock::set(const QDateTime& t)
{
    std::lock_guard lock(mutex_);
    now_ = t;
}

void FakeClock::advanceSecs(qint64 s)
{
    std::lock_guard lock(mutex_);
    now_ = now_.addSecs(s);
}

FakeServices::FakeServices()
{
    SetMessages(&messages);
    SetSounds(&sounds);
    SetClock(&clock);
}

FakeServices::~FakeServices()
{
    // Unregistered before the members are destroyed, so the services never point at dead fakes.
    SetMessages(nullptr);
    SetSounds(nullptr);
    SetClock(nullptr);
}
