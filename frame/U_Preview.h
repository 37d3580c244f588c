#pragma once

#include "frame/FormBase.h"
#include "platform/ui/Relatorio.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;
class TNumEdit;
namespace ui {
class VisualizadorRelatorio;
}

// "Visualização": a report on screen before it is printed: pages, the page box, zoom, printing
// onto a printer or a PDF file, and keyboard scrolling. The screens that print create it with
// themselves as owner, call Execute with their report and release it.
class TF_Preview : public TFormBase {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr);

    // Shows the report modally (laid out when the window first shows).
    int Execute(ui::TRelatorio& report);

    // Prints to this printer without the print dialog (a PDF file, a chosen queue); null: the
    // system print dialog chooses.
    void SetImpressora(QPrinter* impressora) { impressora_ = impressora; }

    ui::VisualizadorRelatorio* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QFrame* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* SpeedButton3;  // first page
    QToolButton* SpeedButton4;  // previous page
    QToolButton* SpeedButton5;  // next page
    QToolButton* SpeedButton6;  // last page
    TNumEdit* NumEdit1;         // the page box
    QComboBox* TavrelComboBox1; // zoom
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    bool Executed() const { return executed_; }

    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void TavrelComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();

protected:
    void FormShow() override;

private:
    void MontaTela();

    ui::TRelatorio* report_ = nullptr;
    QPrinter* impressora_ = nullptr;
    bool executed_ = false;
};
