#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Login.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
namespace ui {
class DataSource;
class LookupComboBox;
} // namespace ui

// The entry to label printing at the production exit: the operator proves the current database
// user's password on a second connection, picks one of his lines, its process and the
// station's label printer port; OK stores the port for the station and opens the
// production-exit screen modally. The form then stays the printing context that the screen and
// its dialogs read: the current line and process rows, the reversal right, the line type, the
// scale file, the printer port and the production site. The pallet screen's second copy
// creates it hidden, only as that context.
class TF_ImpressaoEtiquetasLogin : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasLogin(QWidget* owner = nullptr);
    ~TF_ImpressaoEtiquetasLogin() override;

    QLabel* lblLinha = nullptr;
    ui::LookupComboBox* DBLookupComboBox2 = nullptr; // line
    QLabel* lblProcessos = nullptr;
    ui::LookupComboBox* cmbProcessos = nullptr; // process
    QGroupBox* gbPortaImpressora = nullptr;
    QComboBox* ComboBox1 = nullptr; // label printer port, free text allowed

    db::Query Q_Direitos;
    db::Query Q_Linha;
    db::Query Q_LinhaPadrao;
    db::Query Q_Processo;
    db::Query Q_DireitosUsuarioEstorno;
    ui::DataSource* DS_Linha = nullptr;
    ui::DataSource* dsProcesso = nullptr;

    // The context.
    bool UsandoLocalProducao = false;
    int ID_Local_Producao = 0; // -1 when the user has no site; 0 until shown
    QString arquivo_balanca;
    QString v_origem;

    void B_OkClick();
    void SpeedButton2Click() override { B_OkClick(); }
    void SpeedButton1Click() override { B_CancelClick(); }

    void DBLookupComboBox2CloseUp();
    void DBLookupComboBox2Exit();
    void Q_LinhaAfterScroll();
    // Puts Q_Linha on the one line `idLinha` (none when null), in place of the user's lines:
    // the pallet screen's second copy stands the context on the box's own line.
    void AbreLinha(const QVariant& idLinha);
    // Opens Q_DireitosUsuarioEstorno for the current line's company.
    void AbreDireitosUsuarioEstorno();

    bool BuscaLocalProducaoUsuario();
    bool UtilizaProducaoPorLocal();
    void ValidaLocalProducao();
    void ValidaPermissaoLinha();
    void ValidaOrdemProducaoAtiva();
    void AjustaProcessosLinha();

    // The station's record, loaded when the form is shown.
    const TParametrizacaoPeriferico& ParametroPeriferico() const { return parametroPeriferico; }

    // Texts of this system's own.
    static QString TextoSemLocalProducao(const QString& usuario);
    static QString TextoSemOrdemAtiva(const QString& idLinha, const QString& descricao);

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    void MontaTela();
    void PreparaConsultas();
    void GravaPortaImpressora();
    // True when Database_Login opened under Edit1 with Edit2; else the refusal was shown.
    bool ProvaSenha();

    TParametrizacaoPeriferico parametroPeriferico;
    // The login is label printing's own screen (not a context of another screen's): closing it
    // frees it.
    bool telaPropria_ = false;

    friend TF_ImpressaoEtiquetasLogin* CriarLoginImpressaoEtiquetas();
};

// The context while it exists.
extern QPointer<TF_ImpressaoEtiquetasLogin> F_ImpressaoEtiquetasLogin;

// Creates the form into F_ImpressaoEtiquetasLogin, owned by `owner` (hidden use: the pallet
// screen; label printing: none).
TF_ImpressaoEtiquetasLogin* CriarF_ImpressaoEtiquetasLogin(QWidget* owner);
// Label printing's way in, for the library's export to show: the login created into
// F_ImpressaoEtiquetasLogin by the library's application object, without owner. Shown
// modelessly, it frees itself (and the production screen it owns) when it is closed.
TF_ImpressaoEtiquetasLogin* CriarLoginImpressaoEtiquetas();
