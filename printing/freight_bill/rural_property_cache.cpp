/*
 * Answers a property's texts from memory when its key was read before, and otherwise reads them
 * through the host's query and keeps them.
 */
#include "printing/freight_bill/rural_property_cache.h"

#include "platform/data/field.h"
#include "platform/data/query.h"

PartyTexts RuralPropertyCache::of(data::Query& propriedades, double chave)
{
    const auto lida = lidas_.constFind(chave);
    if (lida != lidas_.cend())
        return *lida;
    propriedades.close();
    propriedades.paramByName(QStringLiteral("PROPRIEDADE")).setAsFloat(chave);
    propriedades.open();
    auto valor = [&](const char* nome) { return propriedades.fieldByName(QLatin1String(nome)).displayText(); };
    const PartyTexts textos{true, valor("PROPRIEDADE"), valor("CIDADE"), valor("UF"), valor("CPF"), valor("INSCRICAO")};
    // Stored only after all the texts were read: a failure above leaves the key unknown, and the
    // next request queries again.
    lidas_.insert(chave, textos);
    return textos;
}
