/*
 * Puts a Qt message handler of its own in place for the object's life and gives the earlier one
 * back at the end; messages it doesn't keep are dropped, not passed on.
 */
#pragma once

// The warnings that one logging category writes while an object of this class lives.

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

class AvisosGravados {
public:
    explicit AvisosGravados(const char* categoria)
        : categoria_(categoria)
    {
        atual_ = this;
        anterior_ = qInstallMessageHandler(&AvisosGravados::grava);
    }
    ~AvisosGravados()
    {
        qInstallMessageHandler(anterior_);
        atual_ = nullptr;
    }
    AvisosGravados(const AvisosGravados&) = delete;
    AvisosGravados& operator=(const AvisosGravados&) = delete;

    QStringList avisos;

private:
    static void grava(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        // The QByteArray comparison goes by the category's text, not by its address.
        if (atual_ && tipo == QtWarningMsg && atual_->categoria_ == contexto.category)
            atual_->avisos << texto;
    }
    // The handler is a plain function without an object, so it finds the list through this
    // pointer.
    static inline AvisosGravados* atual_ = nullptr;
    QByteArray categoria_;
    QtMessageHandler anterior_ = nullptr;
};
