#pragma once

// Test fakes of the frame's services: a message service that records every call and answers
// modal questions from a script, sounds that count, and a clock that tests set.

#include "frame/Services.h"

#include <QDateTime>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct MessageCall {
    enum Kind { Box, Padrao };
    Kind kind = Box;
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    int buttons = 0;
    int fontSize = 0;
    bool errorSound = false;
};

class FakeMessageService : public MessageService {
public:
    // The next answers of messageBox, in order. Without one, the box answers OK when it has
    // OK, else Yes, else its first button.
    void answer(int button)
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(button);
    }
    // Runs on every call (after recording it), e.g. to check the screen at that moment.
    std::function<void(const MessageCall&)> onCall;

    int messageBox(QWidget*, const QString& text, const QString& caption, MsgIcon icon, int buttons) override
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
                result = buttons & -buttons;
            }
        }
        if (onCall)
            onCall(call);
        return result;
    }

    void mensagemPadrao(QWidget*, const QString& text, int fontSize, bool errorSound) override
    {
        MessageCall call{MessageCall::Padrao, text, QString(), MsgIcon::None, MsgOk, fontSize, errorSound};
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        if (onCall)
            onCall(call);
    }

    std::vector<MessageCall> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    QStringList texts() const
    {
        std::lock_guard lock(mutex_);
        QStringList out;
        for (const MessageCall& c : calls_)
            out << c.text;
        return out;
    }
    MessageCall last() const
    {
        std::lock_guard lock(mutex_);
        return calls_.empty() ? MessageCall{} : calls_.back();
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
        answers_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<MessageCall> calls_;
    std::deque<int> answers_;
};

class FakeSoundService : public SoundService {
public:
    void playOk() override { record("ok"); }
    void playError() override { record("error"); }
    void beep() override { record("beep"); }

    int count(const char* what) const
    {
        std::lock_guard lock(mutex_);
        return int(events_.count(QLatin1String(what)));
    }
    QStringList events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    void record(const char* what)
    {
        std::lock_guard lock(mutex_);
        events_ << QLatin1String(what);
    }
    mutable std::mutex mutex_;
    QStringList events_;
};

class FakeClock : public ClockService {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2024, 3, 15), QTime(10, 0)))
        : now_(start)
    {
    }
    QDateTime now() const override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void set(const QDateTime& t)
    {
        std::lock_guard lock(mutex_);
        now_ = t;
    }
    void advanceSecs(qint64 s)
    {
        std::lock_guard lock(mutex_);
        now_ = now_.addSecs(s);
    }

private:
    mutable std::mutex mutex_;
    QDateTime now_;
};

// Installs the three fakes for the lifetime of the object.
struct FakeServices {
    FakeMessageService messages;
    FakeSoundService sounds;
    FakeClock clock;

    FakeServices()
    {
        SetMessages(&messages);
        SetSounds(&sounds);
        SetClock(&clock);
    }
    ~FakeServices()
    {
        SetMessages(nullptr);
        SetSounds(nullptr);
        SetClock(nullptr);
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};
