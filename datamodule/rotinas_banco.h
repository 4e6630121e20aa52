#pragma once

// Shared database routines of the library. Each one runs its own short-lived query on
// Data_Base; query errors reach the caller as data::DatabaseError unless said otherwise.

#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

// The database server's current date and time to the second, as the platform's floating-point
// date-time (days since 1899-12-30, fraction = time of day). Read fresh on every call.
double DataHoraServidor();

// The database session's current company as a 32-bit integer variant; 0 when none is set.
QVariant EmpresaAtual();

// "<Todas>" for a code of 0 or less (no query); otherwise the company's name with a to z in
// capitals (accented letters unchanged), or the empty text when no company has that code.
QString NomeEmpresa(double Codigo);

// The current company's logo as a new image owned by the caller; null when the company has no
// logo or anything fails (this routine never raises).
std::unique_ptr<QImage> LogotipoEmpresa();

// Removes the IN-list rows of a key.
void LimpaClausulaIn(int Chave);

// Adds one value to the IN-list of a key, in the column its type selects: 16/32-bit integers,
// unsigned bytes, float and double go to NUMERO, QDate and QDateTime to DATA, QString to
// CARACTER. Any other type (null, bool, 64-bit or other integer widths, ...) raises
// "Tipo de dado inválido!" before anything runs.
void InsereClausulaIn(int Chave, const QVariant& Dados);
