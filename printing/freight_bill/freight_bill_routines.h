#pragma once

#include <QString>

class TF_Fretes_CTRC;

// Re-opens the window's freight bill list with the window's own filters: statuses from the check
// boxes ("P", "I", "C" or one blank each), the company of the look-up and the period of the two
// date edits.
void AtualizaListaFretes(TF_Fretes_CTRC& janela);

// The text with every carriage return and every line feed turned into one blank, so that a
// remark prints on one line. The window is not used.
QString RemoveQuebrasLinha(TF_Fretes_CTRC* janela, const QString& texto);

// The text without leading and trailing blanks and control characters.
QString TrimTexto(const QString& texto);
