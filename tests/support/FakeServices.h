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
    void answer(int button);
    // Runs on every call (after recording it), e.g. to check the screen at that moment.
    std::function<void(const MessageCall&)> onCall;

    int messageBox(QWidget*, const QString& text, const QString& caption, MsgIcon icon, int buttons) override;
    void mensagemPadrao(QWidget*, const QString& text, int fontSize, bool errorSound) override;

    std::vector<MessageCall> calls() const;
    QStringList texts() const;
    MessageCall last() const;
    void clear();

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

    int count(const char* what) const;
    QStringList events() const;
    void clear();

private:
    void record(const char* what);
    mutable std::mutex mutex_;
    QStringList events_;
};

class FakeClock : public ClockService {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    QDateTime now() const override;
    void set(const QDateTime& t);
    void advanceSecs(qint64 s);

private:
    mutable std::mutex mutex_;
    QDateTime now_;
};

// Installs the three fakes for the lifetime of the object.
struct FakeServices {
    FakeMessageService messages;
    FakeSoundService sounds;
    FakeClock clock;

    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};
