/*
 * Looks up the billing type of one invoice per call. The constructor fixes the database and the
 * statement, and each call only binds another key and opens again; no answer is remembered from
 * one call to the next.
 */
#include "printing/freight_bill/billing_type_query.h"

#include "platform/data/field.h"

BillingTypeQuery::BillingTypeQuery()
{
    consulta_.setDatabaseName(QStringLiteral("Data_Base"));
    consulta_.setSql({
        QStringLiteral("SELECT DISTINCT TIPO"),
        QStringLiteral("  FROM (SELECT EC.TIPO"),
        QStringLiteral("          FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RC,"),
        QStringLiteral("               ORVEL_FIN.ESPECIE_COBRANCA EC,"),
        QStringLiteral("               ORVEL_FIN.TITULO_RECEBER TR"),
        QStringLiteral("         WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA"),
        QStringLiteral("           AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("           AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE)"),
    });
}

QString BillingTypeQuery::of(double sequencialNotaFrete)
{
    consulta_.close();
    consulta_.paramByName(QStringLiteral("SEQUENCIAL_NOTA_FRETE")).setAsFloat(sequencialNotaFrete);
    consulta_.open();
    // Being at the end right after the open means that no row was found. The text is taken before
    // the close below, while the row can still be read.
    const QString tipo = consulta_.eof() ? QStringLiteral("AV") : consulta_.fieldByName(QStringLiteral("TIPO")).displayText();
    consulta_.close();
    return tipo;
}
