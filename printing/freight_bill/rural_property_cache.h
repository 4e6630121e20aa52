#pragma once

#include "printing/freight_bill/party_texts.h"

#include <QHash>

namespace data {
class Query;
}

// The rural properties a print job has read, by key. A job prints many bills of the same farms:
// the host's property query is opened once for each property, not once for each bill that names
// it. The job's reads share one snapshot of the database, so a property read once stays right
// for the rest of the job.
class RuralPropertyCache {
public:
    // The property's texts (rural set); opens the host's query (close, PROPRIEDADE, open) the
    // first time a key is asked for. A key that finds no row gives empty texts.
    PartyTexts of(data::Query& propriedades, double chave);

private:
    QHash<double, PartyTexts> lidas_;
};
