#include "forms/caminho_contabil.h"

void ExecutaCaminhoContabil(const QString& mensagem)
{
    // The accounting inconsistency window (TF_ProcessarContabilizacaoInconsistencia) fills this
    // in: record the inconsistencies, show its window when there are rows, clear them in a
    // finally step. Until it lands an accounting error shows nothing, as when there are no rows.
    Q_UNUSED(mensagem);
}
