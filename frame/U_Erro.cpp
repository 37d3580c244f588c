/*
 * Shows the application's unexpected exceptions in one modal window. The installed handler passes
 * each exception to Translate, which drops aborts, takes the text and continues on the UI thread.
 * There the text decides the road: ordinary errors go to ExibeErro, which asks the database for a
 * friendlier wording, and accounting errors go to TrataInconsistenciaContabil, which comes back to
 * ExibeErro if its own steps fail. The raw text stays in sMensagemTecnica for the copy command.
 */
#include "frame/U_Erro.h"

#include "frame/C_Global_Form5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "frame/UiThread.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TF_Erro* F_Erro = nullptr;

namespace {

// Looked for anywhere in the error text, with case respected; finding it selects the accounting
// road.
const QString kContabil = QStringLiteral("CTB_ONLINE");

// Exceptions from the block are left to the caller, whose catch turns them into a shown error.
void execBlock(const QString& block)
{
    db::Query q;
    q.setSql(block);
    q.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setFont(FrameFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The background picture: a plain frame around the white form.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Covers the whole form; the icon, text and button are created after it and so lie on top.
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(2);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, 48, 48);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(80, 16, 383, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, QColor(0, 0, 128));
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    SpeedButton1 = CreateSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"), QString(), 75, 25);
    // Right edge in line with the text: 388 + 75 and 80 + 383 both give 463.
    SpeedButton1->setGeometry(388, 168, 75, 25);
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = AddMenuItem(PopupMenu1, QStringLiteral("Copiarinformaestcnicas1"),
                                          QStringLiteral("Copiar informações técnicas"), QKeySequence(),
                                          [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = AddMenuItem(PopupMenu1, QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return),
                          [this] { SpeedButton1Click(); });
    SetPopupMenu(Memo1, PopupMenu1);
    // Focus given to the form lands in the text, ready for selecting and copying.
    setFocusProxy(Memo1);
}

void TF_Erro::SpeedButton1Click()
{
    SetModalResult(mrOk);
}

QString TF_Erro::TextoInformacoesTecnicas() const
{
    // The empty string puts a blank line between the shown message and the technical one.
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QApplication::clipboard()->setText(TextoInformacoesTecnicas());
}

void TF_Erro::Translate(QObject* Sender, const std::exception_ptr& E)
{
    if (!E || IsAbort(E))
        return;
    Translate(Sender, ExceptionText(E));
}

void TF_Erro::Translate(QObject* Sender, const QString& texto)
{
    Q_UNUSED(Sender);
    try {
        // texto is captured by reference, which holds only while this call waits for the lambda to
        // finish.
        RunOnUiThread([&] {
            if (texto.contains(kContabil))
                TrataInconsistenciaContabil(texto);
            else
                ExibeErro(texto);
        });
    } catch (...) {
        // Nothing may leave the translator.
    }
}

void TF_Erro::ExibeErro(const QString& texto)
{
    // Stored before the lookup, so the copy command has the raw text whatever the database
    // answers.
    sMensagemTecnica = texto;
    QString mensagem;
    try {
        db::Query q;
        q.setSql(QStringLiteral("select zefra.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(texto);
        q.open();
        mensagem = q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (...) {
        // A failed lookup ends like an empty answer, with the raw text shown; raising here would
        // hide the error being reported.
        mensagem.clear();
    }
    // Without the database's wording the operator still learns what went wrong.
    Memo1->setPlainText(mensagem.isEmpty() ? texto : mensagem);
    // The modal loop can deliver another error while the window is up. That call returns at once,
    // and the first ShowModal goes on waiting for the operator.
    if (isVisible())
        return; // already on screen: the new text replaces the old one
    Memo1->setFocus();
    ShowModal();
}

void TF_Erro::TrataInconsistenciaContabil(const QString& texto)
{
    // The text only chose this road; the inconsistencies come from the database.
    Q_UNUSED(texto);
    try {
        // The leading blanks keep BEGIN apart from the package name once the pieces are joined.
        execBlock(QStringLiteral("BEGIN")
                  + QStringLiteral("  ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                  + QStringLiteral("END;"));
        // Holds a failure of the list until the clean-up block below has run; rethrowing straight
        // away would skip it.
        std::exception_ptr falha;
        try {
            // Scoped to the inner try, so the list window is destroyed before its records are
            // deleted.
            auto lista = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
            lista->AbreInconsistencias();
            if (lista->TemInconsistencias())
                lista->ShowModal();
        } catch (...) {
            falha = std::current_exception();
        }
        // Runs whether the list was shown, empty or failed. If this block raises, its own error is
        // the one reported and falha is dropped.
        execBlock(QStringLiteral("BEGIN")
                  + QStringLiteral("  ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                  + QStringLiteral("  DELETE ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
        if (falha)
            std::rethrow_exception(falha);
    } catch (...) {
        // The accounting road failed itself: its own error is shown the ordinary way.
        const QString nova = ExceptionText(std::current_exception());
        // An abort ends quietly. Calling ExibeErro directly, not Translate, keeps a new text that
        // also holds the marker from starting the accounting road again.
        if (!IsAbort(std::current_exception()))
            ExibeErro(nova);
    }
}

void InstallErrorTranslator()
{
    SetApplicationExceptionHandler([](const std::exception_ptr& e) {
        // F_Erro is read at each exception, not at installation, so the handler may be installed
        // before the form exists and keeps working after it is set back to null.
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
        else
            Messages().messageBox(nullptr, ExceptionText(e), QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
    });
}
