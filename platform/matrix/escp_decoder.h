#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/code_page.h"
#include "platform/error/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace matrix {

// A text run read back from an ESC/P stream.
struct ERP_MATRIX_EXPORT DecodedItem {
    int line = 1;           // counted from 1 at the top of the form
    double inches = 0.0;    // start, from the printer's left edge (a job's own left margin included)
    int cpi = 10;
    QString text;

    // The start as a 1-based column of the given pitch.
    int column(int defaultCpi) const;
};

struct ERP_MATRIX_EXPORT DecodedPage {
    QList<DecodedItem> items;
};

struct ERP_MATRIX_EXPORT DecodedJob {
    int resets = 0;
    int linesPerInch = 6;
    int formLengthLines = 0;   // 0: never set
    int formLengthInches = 0;  // set by ESC C NUL n
    CodePage::Id codePage = CodePage::Pc850;
    bool codePageSelected = false;
    int pitchSwitches = 0;     // ESC P, ESC M, ESC g, SI and DC2 commands read
    QList<DecodedPage> pages;
};

class ERP_MATRIX_EXPORT EscpDecodeError : public error::Error {
public:
    explicit EscpDecodeError(const QString& message) : error::Error(message, error::Kind::InvalidValue) {}
};

// Reads ESC/P streams back into pages of positioned text. It knows the commands EscpEncoder
// writes (ESC @, ESC ( t, ESC t, ESC 0, ESC 2, ESC C, ESC P, ESC M, SI, DC2, ESC $, CR, LF, FF)
// and ESC g (15 cpi), ESC SI (condensed) and NUL. A page ends at FF; text after the last FF makes
// one more page. Throws EscpDecodeError on any other command or a stream cut inside a command.
class ERP_MATRIX_EXPORT EscpDecoder {
public:
    static DecodedJob decode(const QByteArray& stream);
};

} // namespace matrix
