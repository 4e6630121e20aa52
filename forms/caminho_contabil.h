#pragma once

#include <QString>

// The accounting path of the exception hook: runs in place of the exception dialog when an
// error message holds "CTB_ONLINE". It has the database record the accounting inconsistencies,
// shows them in their window (F_ProcessarContabilizacaoInconsistencia) when there are any, and
// then, whatever happened, releases the window and clears the inconsistencies. A failure of the
// recording leaves before the window is made; any failure is raised to the caller once the
// clean-up has run (both messages when the clean-up fails too).
void ExecutaCaminhoContabil(const QString& mensagem);
