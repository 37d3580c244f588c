#pragma once

#include "platform/db/Query.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QWidget;

// Small database and text routines that every screen and the label worker call. Each database
// routine runs one statement in a short-lived query on "Data_Base" (or the name given) and
// never opens or ends a transaction.

// Keys of the id lists in ZEFRA.CLAUSULA_IN, one per list owner.
constexpr int ChavePalletsTela = 0;
constexpr int ChaveTiposLinhaUsuario = 0;
constexpr int ChavePacotesGrf = 1;
constexpr int ChaveOrdensProducao = 9;
constexpr int ChaveLayoutsPallet = 33;
constexpr int ChaveOrdemGrf = 88;
constexpr int ChaveLayoutsGrf = 99;

QVariant GetEmpresaAtual();
QString GetNomeEmpresa(double codigoEmpresa);
// Null when the company has no logo or it cannot be read.
std::unique_ptr<QImage> GetLogotipoEmpresa();
QString GetUsuarioBanco();
// Table, field and key field must be plain identifiers (letters, digits, "_", "$", "#", dots
// between parts); the key value is always bound. Null when no row.
QVariant BuscaValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                         const QVariant& valorChave, const QString& condicao = QString());
QVariant LeConfiguracaoGeral(const QString& coluna);
double ProximoSequencial(const QString& sequencia);
QDateTime DataHoraServidor();
void ApagaClausulaIn(int chave);
void GravaClausulaIn(int chave, const QVariant& valor);
double LayoutExpAtivo(double idLayout);
void RegistraUsoLayoutExp(const QString& databaseName, double idLayout);
// The hand-over rows of the host as "name=value" lines (each ended by a line break); deletes them.
QString LeParametrosSessaoBDE();

QString NomeEstacao();
void AtivaSecaoSQL(db::Query& query, const QStringList& secoes, bool ativar);
QString SubstituiTodos(const QString& texto, const QString& antigo, const QString& novo);
void SubstituiSQL(db::Query& query, const QString& antigo, const QString& novo);
void HabilitaControles(QWidget* container, bool habilita);
QString ValorAposIgual(const QString& texto);
// Pairs of hex digits → bytes, read as UTF-16LE. Bad digits end the conversion quietly.
QString HexParaTexto(const QByteArray& hex);

// True for a plain SQL identifier: letters, digits, "_", "$", "#", dots between parts.
bool IdentificadorSqlValido(const QString& nome);
