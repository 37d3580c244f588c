#pragma once

// Answers the modal windows a station's roads open, at once and inside their own event loop, as
// the operator at the station would: each kind of window goes to the answer registered for it
// (the message strip, the multiple-label dialog); any other is written to the journal as shown
// and closed.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

class TRespostaModal : public QObject {
public:
    // `resposta` answers the window and returns true, or returns false when the window is not
    // its kind.
    using Resposta = std::function<bool(QWidget*)>;

    TRespostaModal();
    ~TRespostaModal() override;

    void Registra(Resposta resposta) { respostas_.push_back(std::move(resposta)); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Responde(QPointer<QWidget> janela);

    std::vector<Resposta> respostas_;
};
