#pragma once

#include <QString>

// The accounting path of the exception hook: runs in place of the exception dialog when an
// error message holds "CTB_ONLINE". It records the accounting inconsistencies in the database,
// shows them in their window when there are any, and clears them afterwards.
void ExecutaCaminhoContabil(const QString& mensagem);
