// Keys as an operator (or a barcode reader wedged as a keyboard) types them into the numeric
// edit, with caret moves, selections, clipboard keys, focus changes and value writes between
// them, under either decimal separator and any number of decimals.
//
// Settings line: decimals decimal(0 ",", 1 ".")
// Payload: the clipboard's text on its first line, then pairs of bytes: an action and its
// argument (0 a typed character, 1 Backspace, 2 Ctrl+C/V/X, 3 caret, 4 selection, 5 decimals,
// 6 Value written, 7 focus in and out).

#include "FuzzInput.h"

#include "frame/NumEdit.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void Tecla(TNumEdit& edit, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(&edit, &press);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size);
    db::FormatSettings& formatos = db::moduleSession().formats;
    const bool ponto = in.number(1, 0, 1) == 1;
    formatos.decimalSeparator = QLatin1Char(ponto ? '.' : ',');
    formatos.thousandSeparator = QLatin1Char(ponto ? ',' : '.');

    const qsizetype nl = in.payload.indexOf('\n');
    QGuiApplication::clipboard()->setText(QString::fromLatin1(nl < 0 ? QByteArray() : in.payload.left(nl)));
    const QByteArray acoes = nl < 0 ? in.payload : in.payload.mid(nl + 1);

    TNumEdit edit;
    edit.SetDecimals(in.number(0, 0, 255));
    for (qsizetype i = 0; i + 1 < acoes.size(); i += 2) {
        const uchar arg = uchar(acoes[i + 1]);
        const int tamanho = int(edit.text().size());
        switch (uchar(acoes[i]) % 8) {
        case 0: Tecla(edit, Qt::Key_unknown, Qt::NoModifier, QString(QChar(char16_t(arg)))); break;
        case 1: Tecla(edit, Qt::Key_Backspace, Qt::NoModifier, QString()); break;
        case 2: {
            const int keys[] = {Qt::Key_C, Qt::Key_V, Qt::Key_X};
            Tecla(edit, keys[arg % 3], Qt::ControlModifier, QString());
            break;
        }
        case 3: edit.setCursorPosition(arg % (tamanho + 1)); break;
        case 4: edit.setSelection(arg % (tamanho + 1), int(arg / 16) - 8); break;
        case 5: edit.SetDecimals(arg % 8); break;
        case 6: edit.SetValue((int(arg) - 128) * 12.345); break;
        case 7: {
            QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(&edit, &entra);
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(&edit, &sai);
            break;
        }
        }
        const double valor = edit.Value();
        if (edit.text().size() < 300)
            FUZZ_CHECK(std::isfinite(valor));
        edit.DisplayText();
    }
    return 0;
}
