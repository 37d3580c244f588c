/*
 * Turns a port name into a Linux device path, trying in order a literal path, the station's own
 * mapping and a numbered pattern.
 */
#include "devices/CaminhoPorta.h"

#include "frame/StationSettings.h"

#include <QRegularExpression>

QString NomePortaNormalizado(const QString& nomePorta)
{
    QString nome = nomePorta.trimmed();
    if (nome.startsWith(QLatin1String("\\\\.\\")))
        nome.remove(0, 4);
    return nome.toUpper();
}

QString CaminhoDispositivoPorta(const QString& nomePorta)
{
    const QString bruto = nomePorta.trimmed();
    // Tested before normalising, whose upper-casing would spoil a case-sensitive Linux path.
    if (bruto.startsWith(QLatin1Char('/')))
        return bruto;
    const QString nome = NomePortaNormalizado(bruto);
    if (nome.isEmpty())
        return QString();

    const QString configurado = StationSettings::text(QStringLiteral("ports/") + nome).trimmed();
    if (!configurado.isEmpty())
        return configurado;

    // Zero and leading zeros do not match: COM0 and COM03 give an empty path, COM12 gives
    // /dev/ttyS11.
    static const QRegularExpression padrao(QStringLiteral("^(COM|LPT)([1-9][0-9]*)$"));
    const QRegularExpressionMatch m = padrao.match(nome);
    if (!m.hasMatch())
        return QString();
    const int indice = m.captured(2).toInt() - 1;
    const QString base
        = m.captured(1) == QLatin1String("COM") ? QStringLiteral("/dev/ttyS") : QStringLiteral("/dev/lp");
    return base + QString::number(indice);
}
