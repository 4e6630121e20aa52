#pragma once

#include "platform/data/query.h"

#include <QString>

// The billing type ("CO", "CA", "AV", ...) of the receivables of a freight invoice, read on the
// library's database. The statement is set up once and run again for each invoice with its
// number as the parameter, so a job asks for one type per bill without building it anew.
class BillingTypeQuery {
public:
    BillingTypeQuery();

    // "AV" when the invoice has no receivables; with several types the first row returned decides.
    QString of(double sequencialNotaFrete);

private:
    data::Query consulta_;
};
