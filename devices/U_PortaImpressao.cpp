/*
 * Keeps the printer port in the first line of a file shared with other settings, and runs the
 * dialog that changes it. Reading and writing use the same two helpers to find the end of that
 * line and to recognise it, so they agree on which files hold a port. The dialog shows the stored
 * port when it opens and writes the combo's text back on OK.
 */
#include "devices/U_PortaImpressao.h"

#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

TF_PortaImpressao* F_PortaImpressao = nullptr;

namespace {

// Written with a blank after the bracket, but ehLinhaPorta asks only for the seven characters
// before it, so "[PORTA]LPT1" is recognised too.
const QByteArray kMarcaPorta = QByteArrayLiteral("[PORTA] ");

// Length of the first line, without its line break.
qsizetype fimPrimeiraLinha(const QByteArray& conteudo)
{
    // Either break character ends the line: "[PORTA] LPT1\r\n" gives 12, the place of the '\r'. An
    // empty file gives 0.
    for (qsizetype i = 0; i < conteudo.size(); ++i)
        if (conteudo[i] == '\r' || conteudo[i] == '\n')
            return i;
    return conteudo.size();
}

bool ehLinhaPorta(const QByteArray& linha)
{
    // Upper and lower case are equal here, but nothing may stand before the bracket, not even a
    // blank.
    return linha.toUpper().startsWith("[PORTA]");
}

QByteArray leArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    const QByteArray conteudo = f.readAll();
    // readAll returns what it got even when it fails midway. Without this test GravaPortaImpressao
    // could write a shortened file back and lose the sections after the port line.
    if (f.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    return conteudo;
}

} // namespace

std::optional<QString> LePortaImpressao(const QString& arquivo)
{
    if (!QFile::exists(arquivo))
        return std::nullopt;
    const QByteArray conteudo = leArquivo(arquivo);
    const QByteArray linha = conteudo.left(fimPrimeiraLinha(conteudo));
    if (!ehLinhaPorta(linha))
        return std::nullopt;
    // Skips the seven characters of "[PORTA]"; the trim then drops the blank, so "[PORTA] LPT1"
    // gives "LPT1". A port line with nothing after the bracket gives an empty text, which is still
    // a value.
    return QString::fromUtf8(linha).mid(7).trimmed();
}

void GravaPortaImpressao(const QString& porta, const QString& arquivo)
{
    // The port line goes first; whatever else the file holds (the pallet dialogs' serial
    // sections) follows unchanged. A first line that is not a port line stays as a line of
    // its own, so a section header there keeps its keys.
    QByteArray resto;
    if (QFile::exists(arquivo)) {
        const QByteArray antigo = leArquivo(arquivo);
        const qsizetype fim = fimPrimeiraLinha(antigo);
        // The rest is kept from its line break on, so none is added: "[PORTA] LPT1\r\n[A]" with
        // the port COM2 becomes "[PORTA] COM2\r\n[A]".
        if (ehLinhaPorta(antigo.left(fim)))
            resto = antigo.mid(fim);
        else if (!antigo.isEmpty())
            resto = QByteArrayLiteral("\r\n") + antigo;
    }
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failure
    // leaves the old contents whole. A failed write also makes commit return false, which is why
    // the test there is enough.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    f.write(kMarcaPorta + porta.toUtf8() + resto);
    if (!f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
}

// ---------------------------------------------------------------------------------------------
// TF_PortaImpressao

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    b_OK
        = AddToolButton(QStringLiteral("b_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma a Porta de Impressão"));
    guardedConnect(b_OK, &QToolButton::clicked, this, [this] { b_OKClick(); });

    GroupBox1 = new QGroupBox(QStringLiteral("Porta"), ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"),
                         QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"),
                         QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                         QStringLiteral("COM4")});
    // Filling an empty combo selects its first item; -1 undoes that, so "PRN" is not taken as a
    // choice nobody made.
    ComboBox1->setCurrentIndex(-1);
    LarguraDoTexto(ComboBox1);
    auto* grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1);
    auto* area = new QVBoxLayout(ClientArea());
    area->addWidget(GroupBox1);
    area->addStretch();
    resize(260, 130);
}

void TF_PortaImpressao::FormShow()
{
    TF_Single_Form5::FormShow();
    // Set as text, not by index, since a stored port may be a typed name outside the list.
    if (const std::optional<QString> porta = LePortaImpressao())
        ComboBox1->setEditText(*porta);
}

void TF_PortaImpressao::b_OKClick()
{
    if (ComboBox1->currentText().isEmpty()) {
        Messages().messageBox(this, QStringLiteral("A porta de impressão não foi selecionada!"), QStringLiteral("Erro"),
                              MsgIcon::Error, MsgOk);
        Abort();
    }
    // Written before closing: if it throws, the dialog stays open with the chosen text.
    GravaPortaImpressao(ComboBox1->currentText());
    Close();
}
