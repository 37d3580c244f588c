#pragma once

#include "frame/C_Form5.h"
#include "labelprint/ControleParadaProducao.h"
#include "labelprint/DeteccaoOcioso.h"

#include <QPointer>

class QGridLayout;
class QLabel;
class QTimer;
class QToolButton;

// The stop screen of a production workstation: full screen and red, it shows since when the
// station is stopped with a running stopwatch, the stop categories and the reasons of the
// chosen category, and closes only when a category and a reason are chosen. It also watches the
// station for idleness once a production screen arms it (gerenciarParada).
class TF_ControleParadaProducao : public TF_Single_Form5, public TTelaControleParada {
    Q_OBJECT
public:
    explicit TF_ControleParadaProducao(QWidget* owner = nullptr);
    ~TF_ControleParadaProducao() override;

    TControleParadaProducao Controle;
    TDeteccaoOcioso* Deteccao = nullptr;

    void gerenciarParada(TPrograma programa, double linhaProducaoDefault)
    {
        Controle.gerenciarParada(programa, linhaProducaoDefault);
    }
    void ativaParadaProducao() { Controle.ativaParadaProducao(); }
    void setIdTabelaPCP(double id) { Controle.setIdTabelaPCP(id); }
    void atualizaLinhaProducao(double linha) { Controle.atualizaLinhaProducao(linha); }

    QToolButton* SpeedButton1 = nullptr; // "&Voltar"
    QToolButton* B_Logoff = nullptr;
    QLabel* pnlTitulo = nullptr;
    QLabel* lblParadoDesde = nullptr;
    QLabel* lblCronometro = nullptr;
    QWidget* DBCtrlGrid1 = nullptr; // categories
    QWidget* DBCtrlGrid2 = nullptr; // reasons of the category
    QLabel* lblLinhaProducao = nullptr;
    QLabel* lblEstacaoTrabalho = nullptr;
    QLabel* lblOperador = nullptr;
    QTimer* cronoTimer = nullptr;

    // The stopwatch's text now ("hh:nn:ss" since the stop began).
    void cronoTimerTimer();
    // A category or reason label was touched.
    void lblDescricaoCategoriaParadaClick(double idCategoria);
    void lblDescricaoMotivoClick(double idMotivo);
    void B_LogoffClick() { Controle.B_LogoffClick(); }

    // TTelaControleParada
    void ArmaDeteccao(int intervaloMs) override;
    void ParaContagem() override;
    void MostraParada() override;
    bool ParadaVisivel() override;
    void Aviso(const QString& texto) override;
    void Erro(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    void EncerraAplicacao() override;

    // The colours of the screen.
    static QColor CorLabel();     // a category or reason not chosen
    static QColor CorEscolhida(); // the chosen one

protected:
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;

private:
    void MontaCategorias();
    void MontaMotivos();
    // One label per row of `q` (its DESCRICAO), `colunas` to a row.
    void MontaGrade(QGridLayout* grade, db::Query& q, const char* campoId, const char* nome, int colunas,
                    const std::function<void(double)>& toque);
    void PintaEscolhas();
    // The touch effect: a short flash before the chosen colour.
    void EfeitoBotoes(QLabel* label);

    QGridLayout* gradeCategorias_ = nullptr;
    QGridLayout* gradeMotivos_ = nullptr;
    qint64 deslocamentoServidorMs_ = 0; // server clock minus local clock, read once per show
    bool encerrandoAplicacao_ = false;
};

extern QPointer<TF_ControleParadaProducao> F_ControleParadaProducao;
