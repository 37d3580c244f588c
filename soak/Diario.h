#pragma once

// The journal a soak station writes on its standard output, one line per event as it happens,
// and the coordinator reads back. Times are the machine's monotonic clock in nanoseconds, which
// every process of the run shares, so a station's confirmation and the coordinator's printer
// compare directly. A text, when there is one, is the last field and keeps its blanks.
//
//   pronta                                        set up, waiting for "vai" on standard input
//   leitura <ini> <fim> <pallet> <intencao> <resultado> <codigo> [texto]
//                                                 a code read: intencao "nova" (the next box
//                                                 or pallet) or "repetida" (a box read again);
//                                                 resultado "ok", "encerrou" (a full pallet was
//                                                 closed and its label asked), "completo" (the
//                                                 pallet was full and closed already), "outra"
//                                                 (the box is on a pallet: taken at another
//                                                 station), "concluiu" (a pallet code closed its
//                                                 full pallet), "recusada" (told and nothing
//                                                 done), "ocupado" (refused for a busy
//                                                 database), "erro"
//   confirmacao <ini> <caixa> <etiquetas>         a weighing confirmed: its job's first box
//   trabalho <caixa> <fim> <resultado> [texto]    that job ended: "ok" or "falhou"
//   retencao <ini> <fim>                          the back office held the write lock
//   mensagem <texto>                              anything the station was shown besides
//   erro <texto>                                  an error that reached the error guard
//   fim                                           every job ended; the process exits next

#include <QString>
#include <QStringList>

#include <cstdint>

namespace diario {

// Now on the monotonic clock, in nanoseconds.
int64_t Agora();

// Writes one line at once (the coordinator may kill the station at any moment).
void Escreve(const QString& linha);
void Escreve(const QStringList& campos, const QString& texto = QString());

// A line read back: its fields, with the text (what follows `campos` fields) kept whole.
struct Linha {
    QStringList campos;
    QString texto;
    const QString& tipo() const { return campos.front(); }
    int64_t tempo(int i) const { return campos.value(i).toLongLong(); }
};
// Splits `linha` after `campos` fields (the type counts as one).
Linha Le(const QString& linha);

} // namespace diario
