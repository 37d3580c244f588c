#pragma once

#include <QGroupBox>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

#include "pallet/LeituraCaixaDialogo.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class PacketSplitter;
class SerialPort;
namespace db {
class Query;
}

// The serial reader of the pallet screen's box dialogs: the component "ComPort2", whose
// settings live in the section of that name of the station's port file (the section the
// label query screen reads too), with its packet splitter for codes that end in CR LF.
class TLeitorDialogoCaixa : public QObject {
    Q_OBJECT
public:
    explicit TLeitorDialogoCaixa(QObject* parent);

    SerialPort* ComPort2;
    PacketSplitter* ComDataPacket2;

    // Closes the port when open, loads its settings from the port file (missing keys keep COM1,
    // 9600 baud, 8N1) and opens it; false when it cannot be opened.
    bool Abre();
    void Fecha();
    bool Conectado() const;
    // While a code is handled: what arrives is dropped.
    void Silencia();
    // Buffers purged, listening again; errors ignored.
    void Reinicia();
    // The serial component's set-up dialog over the closed port, then the port opened again;
    // `grava`: the settings go to the port file first. The reader listens again in any case.
    void Configura(QWidget* owner, bool grava);
};

// The success sound of the box dialogs; a missing sound device is ignored.
void TocaSomOkDialogo();

// The "Detalhes" group of a box dialog: one data text per field of the box query, weights
// as "##,###,##0.000".
class TDetalhesCaixa : public QGroupBox {
    Q_OBJECT
public:
    struct Campo {
        const char* legenda;
        const char* campo;
        bool peso = false;
    };
    TDetalhesCaixa(QWidget* parent, const std::vector<Campo>& campos);

    // Shows the first row of the query, or empties every text when it has none.
    void Mostra(db::Query& caixa);
    // The data text of a field (null for a field the group does not show).
    QLabel* Texto(const QString& campo) const { return txtCampos.value(campo.toUpper()); }

    QHash<QString, QLabel*> txtCampos;

private:
    QHash<QString, bool> pesos_;
};

// The window side of reading a box label, shared by the pallet screen's box dialogs: the label
// row ("Etiqueta", Edit1 and the search button "<F9>"), the "Detalhes" group, the ComPort2
// reader and what the reading asks of its window.
class TJanelaLeituraCaixa : public virtual TTelaLeituraCaixa {
public:
    QLineEdit* Edit1 = nullptr;
    QToolButton* BotaoPesquisa = nullptr;
    TDetalhesCaixa* grpDetalhes = nullptr;
    TLeitorDialogoCaixa* Leitor = nullptr;
    QString TipoLeitor; // the station's reader kind ("S" serial)

protected:
    // Lays the label row and the details out in `raiz` of `janela`; the box fields that every
    // box dialog shows come first, then `maisCampos`.
    void MontaLeitura(QWidget* janela, QWidget* area, QBoxLayout* raiz, const QString& nomePesquisa,
                      std::initializer_list<TDetalhesCaixa::Campo> maisCampos);
    // Dialog shown: the station's reader kind read; a serial reader opened (false when it
    // cannot be), else the focus on the label edit.
    bool IniciaLeitura(double empresa);

    int MostraMensagem(const TMensagemCaixa& mensagem) override;
    void MensagemInformacao(const QString& texto) override;
    bool LeitorSerial() const override;
    void SilenciaLeitor() override;
    void ReiniciaLeitor() override;
    void TocaSomOk() override;
    void MostraNumeroCaixa(const QString& numero) override;
    void SelecionaTexto() override;
    void CaixaAberta(db::Query& caixa) override;

private:
    QPointer<QWidget> janela_;
};
