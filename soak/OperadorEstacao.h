#pragma once

// The operator of a soak station in place of the message boxes and the sounds: every box and
// standard message is written to the journal and answered as an operator on the line answers it
// (OK, else Yes), and the success sounds are counted, so that a read that took a box can be told
// from one that did not.

#include "frame/Services.h"

#include <atomic>

class TOperadorEstacao : public MessageService, public SoundService {
public:
    int messageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, int buttons) override;
    void mensagemPadrao(QWidget* parent, const QString& text, int fontSize, bool errorSound) override;

    void playOk() override { ++sonsOk_; }
    void playError() override { }
    void beep() override { }

    int SonsOk() const { return sonsOk_.load(); }

private:
    std::atomic<int> sonsOk_{0};
};
