#pragma once

#include "platform/matrix/matrix_export.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace matrix {

// The printer's character table for bytes 128 to 255.
//
// Brazilian text needs á à â ã é ê í ó ô õ ú ü ç and their capitals. The printer's power-on
// table (PC437) lacks ã õ Ã Õ Á Â Ê Í Ó Ô Ú, so every job assigns one of the two tables below to
// character table 1 and selects it:
//   PC850 (Multilingual, the default here): ESC ( t 3 0 1 3 0, then ESC t 1
//   PC860 (Portugal):                       ESC ( t 3 0 1 7 0, then ESC t 1
// Both are in the ROM of current Epson-compatible dot-matrix printers. A character the table
// lacks is sent as its unaccented letter when it has one, else as "?".
class ERP_MATRIX_EXPORT CodePage {
public:
    enum Id { Pc850, Pc860 };

    explicit CodePage(Id id = Pc850) : id_(id) {}
    Id id() const { return id_; }
    QString name() const;

    QByteArray encode(const QString& text) const;
    // The same, appended to `out`.
    void encode(const QString& text, QByteArray& out) const;
    // The same, written at `bytes` (one byte per UTF-16 unit); the end of what was written.
    char* encode(QStringView text, char* bytes) const;
    QString decode(const QByteArray& bytes) const;

    // ESC ( t assigning this table to table 1, then ESC t 1.
    QByteArray selectCommand() const;
    // The table's number in ESC ( t (the first of its two bytes).
    int escpTableNumber() const;
    // The code page ESC ( t names by its first table byte; false when it is not one of ours.
    static bool fromEscpTableNumber(int number, Id* id);

private:
    Id id_;
};

} // namespace matrix
