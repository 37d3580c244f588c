#pragma once

class QWidget;
class SerialPort;

// The serial component's own set-up dialog: port name, baud rate, data bits, parity, stop bits
// and flow control of a closed port. True when the operator confirmed (the settings are then
// the port's).
bool ConfiguraPortaSerial(SerialPort& porta, QWidget* owner);
