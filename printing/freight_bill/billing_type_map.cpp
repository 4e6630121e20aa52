/*
 * Reads the billing types of a batch of invoices in few statements, then answers for one invoice
 * at a time. Loading sorts the keys, cuts them into runs of near keys and reads each run as one
 * range; a later question is answered from that store, or by the single-invoice query when its key
 * was not in the last load. The set of loaded keys tells an invoice without receivables from one
 * that was not asked for.
 */
#include "printing/freight_bill/billing_type_map.h"

#include "platform/data/field.h"
#include "platform/data/query.h"

#include <algorithm>

namespace {

// The distinct types of the receivables of every invoice in a key range, as the invoice's own
// look-up selects them.
QStringList rangeSql()
{
    return {
        QStringLiteral("SELECT DISTINCT SEQUENCIAL_NOTA_SAIDA, TIPO"),
        QStringLiteral("  FROM (SELECT RC.SEQUENCIAL_NOTA_SAIDA, EC.TIPO"),
        QStringLiteral("          FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RC,"),
        QStringLiteral("               ORVEL_FIN.ESPECIE_COBRANCA EC,"),
        QStringLiteral("               ORVEL_FIN.TITULO_RECEBER TR"),
        QStringLiteral("         WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA"),
        QStringLiteral("           AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("           AND RC.SEQUENCIAL_NOTA_SAIDA BETWEEN :PRIMEIRA AND :ULTIMA)"),
    };
}

} // namespace

void BillingTypeMap::load(QList<double> notasFrete)
{
    tipos_.clear();
    carregadas_.clear();
    std::sort(notasFrete.begin(), notasFrete.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first; the run search
    // below relies on ascending keys too.
    notasFrete.erase(std::unique(notasFrete.begin(), notasFrete.end()), notasFrete.end());
    for (qsizetype inicio = 0; inicio < notasFrete.size();) {
        qsizetype fim = inicio;
        // Keys 100, 150, 214 and 300 have gaps of 50, 64 and 86: a gap of exactly 64 stays in the
        // run, so 100 to 214 is one range and 300 is read alone.
        while (fim + 1 < notasFrete.size() && notasFrete[fim + 1] - notasFrete[fim] <= kMaxGap)
            ++fim;
        loadRun(notasFrete[inicio], notasFrete[fim]);
        // Only requested keys are marked. Other invoices the range brought in stay in tipos_, but
        // of() still asks for them singly.
        for (qsizetype k = inicio; k <= fim; ++k)
            carregadas_.insert(notasFrete[k]);
        inicio = fim + 1;
    }
}

void BillingTypeMap::loadRun(double primeira, double ultima)
{
    data::Query consulta;
    consulta.setDatabaseName(QStringLiteral("Data_Base"));
    consulta.setSql(rangeSql());
    consulta.paramByName(QStringLiteral("PRIMEIRA")).setAsFloat(primeira);
    consulta.paramByName(QStringLiteral("ULTIMA")).setAsFloat(ultima);
    consulta.open();
    ++statements_;
    data::Field& nota = consulta.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    data::Field& tipo = consulta.fieldByName(QStringLiteral("TIPO"));
    // The first row of an invoice is kept; a second type for the same key is passed over.
    for (consulta.first(); !consulta.eof(); consulta.next())
        if (!tipos_.contains(nota.asFloat()))
            tipos_.insert(nota.asFloat(), tipo.displayText());
}

QString BillingTypeMap::of(double sequencialNotaFrete)
{
    if (!carregadas_.contains(sequencialNotaFrete)) {
        ++statements_;
        return avulsa_.of(sequencialNotaFrete);
    }
    return tipos_.value(sequencialNotaFrete, QStringLiteral("AV"));
}
