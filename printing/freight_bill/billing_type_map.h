#pragma once

#include "printing/freight_bill/billing_type_query.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The billing types of the freight invoices of one print job, read before the first page. The
// invoices' keys are read in runs of near keys, one statement per run (a run's range holds at most
// a few keys the job does not need), so a long job asks a handful of statements instead of one
// per bill, and a job of one bill asks one, as before.
class BillingTypeMap {
public:
    // Two keys further apart than this start a new run.
    static constexpr double kMaxGap = 64;

    // Reads the types of these invoices (any order, repeats allowed), replacing what was read.
    void load(QList<double> notasFrete);
    // "AV" when the invoice has no receivables; with several types the first row returned decides.
    // An invoice that was not loaded is asked for on its own.
    QString of(double sequencialNotaFrete);

    int statementsRun() const { return statements_; }

private:
    void loadRun(double primeira, double ultima);

    QHash<double, QString> tipos_;
    QSet<double> carregadas_;      // the invoices asked for, with or without receivables
    BillingTypeQuery avulsa_;        // for an invoice that was not loaded
    int statements_ = 0;
};
