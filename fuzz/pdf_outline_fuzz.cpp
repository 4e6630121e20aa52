// Fuzz target: the bookmarks and the description appended to a mutated PDF file, as a finished
// report's file gets them. The reader takes the file's tail, cross-reference, catalog and page
// tree apart; a ReportError is a fine answer, a crash, a sanitizer report or a run past its time
// is a finding. When the update is written, a second one is chained on it, so what the first
// appended is read too.
#include "platform/error/error.h"
#include "platform/report/device.h"
#include "platform/report/document_info.h"
#include "platform/report/pdf_outline.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace {

const std::vector<report::OutlineEntry>& entries()
{
    static const std::vector<report::OutlineEntry> list = {
        {0, QStringLiteral("Romaneio 1 · ABC1234 · JOSÉ"), 0},
        {1, QStringLiteral("NFE 1001"), 0},
        {0, QStringLiteral("Romaneio 2"), 1},
        {1, QStringLiteral("NFE (1002) \\ é"), 7},
    };
    return list;
}

// Appends the update to `file`; false when the reader refused it.
bool appendTo(QByteArray& file)
{
    QBuffer written(&file);
    written.open(QIODevice::ReadOnly);
    QByteArray appended = file;
    QBuffer out(&appended);
    out.open(QIODevice::ReadWrite);
    out.seek(appended.size());
    try {
        report::PdfOutline::append(written, out, entries(),
                                   {QStringLiteral("Mapa de Entregas"), QStringLiteral("erp"), QStringLiteral("Empresa 1")});
    } catch (const error::Error&) {
        return false;
    }
    out.close();
    written.close();
    file = appended;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    if (appendTo(file))
        appendTo(file);
    return 0;
}
