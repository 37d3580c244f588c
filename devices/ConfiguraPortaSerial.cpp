/*
 * Builds a modal form over a serial port, loads it from the port's current settings and writes
 * them back only when the operator confirms. The combo boxes carry QSerialPort values or baud
 * rates as item data, so the Portuguese texts on screen play no part in the conversion. The port
 * is only read before the dialog closes, which leaves it unchanged on cancel.
 */
#include "devices/ConfiguraPortaSerial.h"

#include "devices/SerialPort.h"
#include "frame/FormBase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Selects the item whose data equals the port's value. A value that is not in the list leaves the
// combo on its first item, where Qt puts it when the list is filled.
template <typename T>
void escolhe(QComboBox* combo, T atual)
{
    // Cast to int so that the search uses the same type that opcoes stores as item data.
    const int i = combo->findData(QVariant::fromValue(int(atual)));
    if (i >= 0)
        combo->setCurrentIndex(i);
}

QComboBox* opcoes(QWidget* parent, const char* nome, const std::initializer_list<std::pair<const char*, int>>& itens)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(nome));
    // The texts include "Ímpar" and "Espaço", so they are decoded as UTF-8; the object names are
    // plain ASCII.
    for (const auto& [texto, valor] : itens)
        combo->addItem(QString::fromUtf8(texto), valor);
    return combo;
}

} // namespace

bool ConfiguraPortaSerial(SerialPort& porta, QWidget* owner)
{
    TFormBase dialogo(owner);
    dialogo.setObjectName(QStringLiteral("ComPortSetup"));
    dialogo.setWindowTitle(QStringLiteral("Configuração da porta"));
    auto* form = new QFormLayout(&dialogo);

    auto* nome = new QLineEdit(porta.port(), &dialogo);
    nome->setObjectName(QStringLiteral("Port"));
    auto* baud = opcoes(&dialogo, "BaudRate",
                        {{"110", 110},
                         {"300", 300},
                         {"600", 600},
                         {"1200", 1200},
                         {"2400", 2400},
                         {"4800", 4800},
                         {"9600", 9600},
                         {"14400", 14400},
                         {"19200", 19200},
                         {"38400", 38400},
                         {"57600", 57600},
                         {"115200", 115200}});
    auto* dados = opcoes(&dialogo, "DataBits",
                         {{"5", QSerialPort::Data5},
                          {"6", QSerialPort::Data6},
                          {"7", QSerialPort::Data7},
                          {"8", QSerialPort::Data8}});
    auto* paridade = opcoes(&dialogo, "Parity",
                            {{"Nenhuma", QSerialPort::NoParity},
                             {"Par", QSerialPort::EvenParity},
                             {"Ímpar", QSerialPort::OddParity},
                             {"Marca", QSerialPort::MarkParity},
                             {"Espaço", QSerialPort::SpaceParity}});
    // The data cannot be derived from the text: Qt numbers two stop bits 2 but one and a half 3.
    auto* parada
        = opcoes(&dialogo, "StopBits",
                 {{"1", QSerialPort::OneStop}, {"1,5", QSerialPort::OneAndHalfStop}, {"2", QSerialPort::TwoStop}});
    auto* fluxo = opcoes(&dialogo, "FlowControl",
                         {{"Nenhum", QSerialPort::NoFlowControl},
                          {"Hardware", QSerialPort::HardwareControl},
                          {"Software", QSerialPort::SoftwareControl}});
    escolhe(baud, porta.baudRate());
    escolhe(dados, porta.dataBits());
    escolhe(paridade, porta.parity());
    escolhe(parada, porta.stopBits());
    escolhe(fluxo, porta.flowControl());

    form->addRow(QStringLiteral("Porta"), nome);
    form->addRow(QStringLiteral("Velocidade"), baud);
    form->addRow(QStringLiteral("Bits de dados"), dados);
    form->addRow(QStringLiteral("Paridade"), paridade);
    form->addRow(QStringLiteral("Bits de parada"), parada);
    form->addRow(QStringLiteral("Controle de fluxo"), fluxo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    form->addRow(botoes);
    // The buttons only set a modal result; the comparison with mrOk below is what decides whether
    // anything is written.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, [&dialogo] { dialogo.SetModalResult(mrOk); });
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, [&dialogo] { dialogo.SetModalResult(mrCancel); });

    if (dialogo.ShowModal() != mrOk)
        return false;
    // The widgets belong to the dialog on this stack frame, so their values can still be read
    // after it has closed, until the function returns.
    porta.setPort(nome->text().trimmed());
    porta.setBaudRate(baud->currentData().toInt());
    porta.setDataBits(QSerialPort::DataBits(dados->currentData().toInt()));
    porta.setParity(QSerialPort::Parity(paridade->currentData().toInt()));
    porta.setStopBits(QSerialPort::StopBits(parada->currentData().toInt()));
    porta.setFlowControl(QSerialPort::FlowControl(fluxo->currentData().toInt()));
    return true;
}
