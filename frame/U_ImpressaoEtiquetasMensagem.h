#pragma once

#include "frame/FormBase.h"

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QAction;
class QPushButton;

// A panel with a caption drawn in its middle (the old panel component's Caption).
class TPainelLegenda : public QFrame {
    Q_OBJECT
public:
    explicit TPainelLegenda(QWidget* parent = nullptr);
    QString caption() const;
    void setCaption(const QString& text);
    QLabel* captionLabel() const { return caption_; }

private:
    QLabel* caption_;
};

// The message strip of the barcode-reading screens: large dark-red text, whole however long (the
// strip grows to hold it), with either "&OK" or a "&Sim"/"&Não" pair that take no focus (their
// accelerators or a click answer, Esc answers "Não"; a reader's characters and Enter answer
// nothing), the error sound each time it is shown, over the window the operator is in. One
// instance serves every screen of the library; the callers fill it in, show it modally and
// read `resultado`. When the caller is a pallet-reading screen whose reader was muted for the
// message (`montagem_pallet`), every button first restarts that reader.
class TF_ImpressaoEtiquetasMensagem : public TFormBase {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* owner);

    TPainelLegenda* Panel1;
    QLabel* Label1;
    QPushButton* SpeedButton2; // "&Sim"
    QPushButton* SpeedButton1; // "&OK"
    QPushButton* SpeedButton3; // "&Não"
    QMenu* PopupMenu1;
    QAction* No2; // Esc answers "Não" whatever buttons are shown

    bool montagem_pallet = false;
    int resultado = 0; // 1 OK, 6 Sim, 7 Não

    // Fills the strip for one message: the text in Label1 (`noRotulo`) or in Panel1's caption,
    // the other place emptied, and "&OK" alone for a notice or "&Sim" and "&Não" for a question.
    void Prepara(const QString& texto, bool noRotulo, bool pergunta);

    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
    // Esc answers "Não" also when no control of the strip has the focus.
    void keyPressEvent(QKeyEvent* e) override;
    void setVisible(bool visible) override;

private:
    void ReiniciaLeitorPallet();
    void TiraFoco();
    void AjustaAoTexto();
    void SobreAJanelaAtiva();
};

// The shared instance; null until a screen creates it.
extern QPointer<TF_ImpressaoEtiquetasMensagem> F_ImpressaoEtiquetasMensagem;

// A screen that needs the strip creates it, owned by itself, when there is none yet.
TF_ImpressaoEtiquetasMensagem* CriaImpressaoEtiquetasMensagem(QWidget* owner);
// The strip's caption at a font size that it keeps for the messages after this one too (0
// leaves the size it has); the strip is created, owned by `owner`, when there is none yet.
void TamanhoLegendaFaixa(QWidget* owner, int tamanhoFonte);
// A notice on the strip's caption with only its OK button, at a font size as above; the strip is
// created, owned by `owner`, when there is none yet.
void MostraAvisoFaixa(QWidget* owner, const QString& texto, int tamanhoFonte = 0);
// The same with "&Sim" and "&Não": true for "&Sim".
bool PerguntaFaixa(QWidget* owner, const QString& texto, int tamanhoFonte = 0);
// The same notice written in the strip's large label (Label1), emptied again once answered so the
// strip's next message starts clean.
void MostraAvisoRotulo(QWidget* owner, const QString& texto);
// A font size for one message only: while this lives the text place (Label1 or the caption)
// shows its message at that size (0 leaves it), and afterwards it has its own font back, since the
// strip serves every screen.
class TTamanhoFonteMensagem {
public:
    TTamanhoFonteMensagem(QLabel* texto, int tamanhoFonte);
    ~TTamanhoFonteMensagem();
    TTamanhoFonteMensagem(const TTamanhoFonteMensagem&) = delete;
    TTamanhoFonteMensagem& operator=(const TTamanhoFonteMensagem&) = delete;

private:
    QPointer<QLabel> texto_;
    QFont fonte_;
};

// A screen being destroyed frees the strip only when it is the strip's owner.
void LiberaImpressaoEtiquetasMensagem(QWidget* owner);

// How the strip's buttons reach the pallet screen's reader (F_Pallet.ReiniciaLeituraPorta):
// the pallet screen sets this while it exists. Empty in a library without a pallet screen.
void SetReinicioLeituraPallet(std::function<void()> reinicia);
