/*
 * Delivers a finished print file to a printer by one of two roads: to a port with its line breaks
 * removed, or byte for byte to the spooler as a raw job. Both return 0 when nothing failed and
 * another number otherwise, which imprimirLayoutAntigo uses to cancel the label. Neither deletes
 * the file; that is left to the caller.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "devices/LabelWorkerLayout.h"
#include "devices/PrinterTransport.h"
#include "devices/U_EtiquetaZPL.h"

#include <QFile>

// A text layout's print file on its way to the printer: to a port, or as a spooler job.

using namespace geraetiqueta;

// A missing file gives 1 without a message, while an empty one gives 0 because there is nothing to
// send.
int TGeraEtiquetaTesteira::EnviarArquivoPorta(const QString& arquivo, const QString& porta)
{
    disparaSomErro = false;
    if (!QFile::exists(arquivo))
        return 1;
    // Failures set a flag instead of returning at once, so that one attempt can report two
    // problems, such as a failed write followed by a failed close.
    bool falhou = false;
    auto falha = [&](const QString& msg) {
        falhou = true;
        Mensagem(msg, 20);
    };

    QByteArray dados;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
    } else {
        dados = f.readAll();
        if (f.error() != QFileDevice::NoError)
            falha(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"));
    }
    // The port gets the file's lines joined into one.
    dados.replace('\r', QByteArray()).replace('\n', QByteArray());
    // A file that held only line breaks is empty by now too, and also ends here.
    if (dados.isEmpty())
        return falhou ? 1 : 0;

    // This name, in any case, stands for a raw spooler job. The bytes are decoded from code page
    // 1252 because the spool call takes text, and no closing line break is added as it is for a
    // port.
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        if (!ImprimirSpoolRaw(porta, Cp1252ParaTexto(dados)))
            falha(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta
                  + QStringLiteral(" da impressora !"));
        return falhou ? 1 : 0;
    }
    // "PRN" and "TSPRN" here both mean the current printer.
    const bool impressoraAtual = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");
    // The stripping above took every line break, so one CR LF is put back at the end: lines "A"
    // and "B" go out as "AB" and one CR LF.
    try {
        Printers().writePort(impressoraAtual ? QStringLiteral("TSPRN") : porta, dados + QByteArrayLiteral("\r\n"));
    } catch (const PrinterError& erro) {
        qCWarning(lcEtiqueta) << "print file not sent to" << porta << ":" << erro.text();
        switch (erro.stage()) {
        case PrinterError::Open:
            falha(QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !"));
            break;
        case PrinterError::Write:
            falha(QStringLiteral("Problemas ao enviar dados para a impressora !"));
            if (erro.closeFailed())
                falha(QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
            break;
        case PrinterError::Close: falha(QStringLiteral("Problemas ao fechar a conexão com a impressora !")); break;
        }
    } catch (const std::exception& erro) {
        // An error of another type carries no stage, so the operator gets the general connection
        // message and the log keeps the detail.
        qCWarning(lcEtiqueta) << "print file not sent to" << porta << ":" << textoErro(erro);
        falha(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
    }
    return falhou ? 1 : 0;
}

// An empty printer name means the current printer, which is how imprimirLayoutAntigo calls it.
int TGeraEtiquetaTesteira::EnviarArquivoSpool(const QString& arquivo, const QString& impressora)
{
    // Codes of the old spooler interface, which callers and operators know.
    constexpr int kImpressoraInvalida = 1801;
    constexpr int kArquivoNaoEncontrado = 2;
    constexpr int kFalhaFila = 1;

    const QString destino = impressora.isEmpty() ? CurrentPrinterName() : impressora;
    if (destino.isEmpty()) {
        Mensagem(QStringLiteral(
                     "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use "
                     "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!"),
                 9);
        return kImpressoraInvalida;
    }
    QFile f(arquivo);
    // Every failure to open the file, not just a missing one, is reported with this code.
    if (!f.open(QIODevice::ReadOnly)) {
        Mensagem(QStringLiteral(
                     "Problemas ao transferir dados da impressão para fila de Impressão!\r\rCódigo Técnico do Erro => ")
                     + QString::number(kArquivoNaoEncontrado),
                 9);
        return kArquivoNaoEncontrado;
    }
    // Receives the stage at which the job failed; it selects the message, while the returned code
    // is the same for all three stages.
    PrinterError::Stage etapa = PrinterError::Open;
    if (!Printers().spoolRaw(destino, f.readAll(), &etapa)) {
        // The job is created, then given the file, then released for printing.
        QString problema;
        switch (etapa) {
        case PrinterError::Open:
            problema = QStringLiteral(
                "Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo Técnico do Erro => ");
            break;
        case PrinterError::Write:
            problema = QStringLiteral(
                "Problemas ao transferir dados da impressão para fila de Impressão!\r\rCódigo Técnico do Erro => ");
            break;
        case PrinterError::Close:
            problema = QStringLiteral(
                "Problemas ao escalonar impressão na fila de Impressão!\r\rCódigo Técnico do Erro => ");
            break;
        }
        Mensagem(problema + QString::number(kFalhaFila), 9);
        return kFalhaFila;
    }
    return 0;
}
