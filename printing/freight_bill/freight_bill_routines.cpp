/*
 * Reopens the window's bill list with the filters now set on the window, and prepares remark texts
 * for printing. Small helpers turn the check boxes, the company look-up and the date edits into
 * parameter values; the text functions work on copies and leave the caller's string alone.
 */
#include "printing/freight_bill/freight_bill_routines.h"

#include "hostapi/tf_fretes_ctrc.h"

#include <QDateTime>

#include <stdexcept>

namespace {

QString statusOf(const QCheckBox* box, const char* status)
{
    return box->isChecked() ? QString::fromLatin1(status) : QStringLiteral(" ");
}

double companyOf(const QComboBox& lookup)
{
    bool ok = false;
    const double company = lookup.currentData().toDouble(&ok);
    // A look-up with no current item has invalid data and is reported as Null; a text that is not
    // a number ends here too, under its own type name.
    if (!ok)
        throw std::runtime_error(QStringLiteral("Could not convert variant of type (%1) into type (Double)")
                                     .arg(lookup.currentData().isValid()
                                              ? QString::fromLatin1(lookup.currentData().typeName())
                                              : QStringLiteral("Null"))
                                     .toStdString());
    return company;
}

QDateTime startOfDay(const QDateEdit& edit)
{
    return QDateTime(edit.date(), QTime(0, 0));
}

bool isBlankOrControl(QChar c)
{
    // Covers the blank, tabs, line breaks and the other control characters up to 0x20, but not the
    // no-break space, which QString::trimmed would remove.
    return c.unicode() <= 0x20;
}

} // namespace

void AtualizaListaFretes(TF_Fretes_CTRC& janela)
{
    data::Query& fretes = *janela.Q_Fretes;
    fretes.close();
    fretes.paramByName(QStringLiteral("Pendentes")).setAsString(statusOf(janela.cbPendentes, "P"));
    fretes.paramByName(QStringLiteral("Impressos")).setAsString(statusOf(janela.cbImpressos, "I"));
    fretes.paramByName(QStringLiteral("Cancelados")).setAsString(statusOf(janela.cbCancelados, "C"));
    fretes.paramByName(QStringLiteral("Empresa")).setAsFloat(companyOf(*janela.DBLookupComboBox1));
    fretes.paramByName(QStringLiteral("Data_Inicial")).setAsDateTime(startOfDay(*janela.ZiriroDateTimeEdit1));
    fretes.paramByName(QStringLiteral("Data_Final")).setAsDateTime(startOfDay(*janela.ZiriroDateTimeEdit2));
    fretes.open();
}

QString RemoveQuebrasLinha(TF_Fretes_CTRC* /*janela*/, const QString& texto)
{
    // Characters are replaced one for one, so the length stays the same and a "\r\n" pair leaves
    // two blanks.
    QString resultado = texto;
    for (QChar& c : resultado)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return resultado;
}

QString TrimTexto(const QString& texto)
{
    qsizetype first = 0;
    qsizetype last = texto.size();
    // For two blanks, "ab" and one blank, first stops at 2 and last at 4, which leaves "ab". In a
    // text of blanks only, first reaches last and the result is empty.
    while (first < last && isBlankOrControl(texto.at(first)))
        ++first;
    while (last > first && isBlankOrControl(texto.at(last - 1)))
        --last;
    return texto.mid(first, last - first);
}
