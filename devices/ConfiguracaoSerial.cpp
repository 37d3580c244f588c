/*
 * Carries the station's stored serial settings to a port in two steps: the stored texts become
 * enum values, and AplicarSerial turns those into QSerialPort's own.
 */
#include "devices/ConfiguracaoSerial.h"

#include "devices/SerialPort.h"

void AplicarSerial(SerialPort& porta, const TConfiguracaoSerial& c)
{
    // Qt's enumerators equal the bit counts, so 7 casts straight to Data7. The range check keeps
    // other counts, such as the default 0, out of the cast.
    if (c.BitsDados >= 5 && c.BitsDados <= 8)
        porta.setDataBits(QSerialPort::DataBits(c.BitsDados));

    // Both 1 and 1.5 are exact in binary, so equality on a double works here. The default 0 falls
    // through to two stop bits.
    if (c.BitsParada == 1)
        porta.setStopBits(QSerialPort::OneStop);
    else if (c.BitsParada == 1.5)
        porta.setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta.setStopBits(QSerialPort::TwoStop);

    switch (c.Paridade) {
    case ppNenhum: porta.setParity(QSerialPort::NoParity); break;
    case ppPar: porta.setParity(QSerialPort::EvenParity); break;
    case ppImpar: porta.setParity(QSerialPort::OddParity); break;
    case ppMarca: porta.setParity(QSerialPort::MarkParity); break;
    case ppEspaco: porta.setParity(QSerialPort::SpaceParity); break;
    }

    switch (c.ControleFluxo) {
    case cfNenhum: porta.setFlowControl(QSerialPort::NoFlowControl); break;
    case cfHardware: porta.setFlowControl(QSerialPort::HardwareControl); break;
    case cfSoftware: porta.setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

TParidadePeriferico ParidadeDoTexto(const QString& texto, Qt::CaseSensitivity caixa)
{
    if (texto.compare(QLatin1String("Nenhum"), caixa) == 0)
        return ppNenhum;
    if (texto.compare(QLatin1String("Par"), caixa) == 0)
        return ppPar;
    // A UTF-16 literal, because QLatin1String would read the accented letter's UTF-8 bytes as two
    // characters.
    if (texto.compare(QStringLiteral("Ímpar"), caixa) == 0)
        return ppImpar;
    if (texto.compare(QLatin1String("Marca"), caixa) == 0)
        return ppMarca;
    return ppEspaco;
}

std::optional<TControleFluxo> ControleFluxoDoTexto(const QString& texto, Qt::CaseSensitivity caixa)
{
    if (texto.compare(QLatin1String("Nenhum"), caixa) == 0)
        return cfNenhum;
    if (texto.compare(QLatin1String("Hardware"), caixa) == 0)
        return cfHardware;
    if (texto.compare(QLatin1String("Software"), caixa) == 0)
        return cfSoftware;
    return std::nullopt;
}
