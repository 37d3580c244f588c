#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// Services that screens and devices call instead of talking to the desktop directly, so that
// tests can answer modal questions from a script and check what would have been shown or
// played. Each has one Qt implementation (installed by default) and a fake in tests/support.

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons of a message box; the result of a box is the button pressed.
enum MsgButton : int {
    MsgOk = 0x1,
    MsgCancel = 0x2,
    MsgYes = 0x4,
    MsgNo = 0x8,
    MsgAbort = 0x10,
    MsgRetry = 0x20,
    MsgIgnore = 0x40,
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // A modal box with the given caption, icon and buttons (an OR of MsgButton); returns the
    // button pressed (MsgCancel, or MsgNo when there is no Cancel, for a closed window).
    virtual int messageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, int buttons) = 0;
    // The standard modal message: large text in the caller's font size, one OK button, and the
    // error sound when asked.
    virtual void mensagemPadrao(QWidget* parent, const QString& text, int fontSize, bool errorSound) = 0;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void playOk() = 0;    // the success sound, else the system beep
    virtual void playError() = 0; // the error sound, else the system beep
    virtual void beep() = 0;      // the plain message beep
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0; // the workstation's local clock
};

// The services in use. Never null: the Qt implementations are installed until a test swaps
// them; passing nullptr restores the default.
MessageService& Messages();
SoundService& Sounds();
ClockService& Clock();
void SetMessages(MessageService* service);
void SetSounds(SoundService* service);
void SetClock(ClockService* service);
