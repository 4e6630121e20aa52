/*
 * Reads the bill at the current row of the window's list and writes texts at line and column
 * positions of the window's print component. No field value is kept between calls: each read goes
 * back to Q_Fretes by name, so the same object follows the list when its current row moves. The
 * texts of a party come from the bill's registered fields or from a rural property looked up by
 * key, and for the addressee a place typed on the bill is laid over either.
 */
#include "printing/freight_bill/bill_page.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "platform/data/field.h"
#include "platform/text/number_format.h"
#include "printing/freight_bill/freight_bill_routines.h"
#include "printing/freight_bill/rural_property_cache.h"

data::Field& BillPage::campo(const QString& nome) const
{
    return janela_.Q_Fretes->fieldByName(nome);
}

QString BillPage::texto(const QString& nome) const
{
    return campo(nome).displayText();
}

QString BillPage::numero(const QString& nome, const QString& mascara) const
{
    return text::formatFloat(mascara, campo(nome).asFloat()).trimmed();
}

bool BillPage::nulo(const QString& nome) const
{
    return campo(nome).isNull();
}

QString BillPage::digitadoOu(const QString& nome, const QString& alternativa) const
{
    return nulo(nome) ? alternativa : texto(nome);
}

QString BillPage::observacao() const
{
    // Trimming comes first, so breaks at either end vanish and only inner ones turn into blanks:
    // "A\r\nB\r\n" prints as "A", two blanks and "B".
    return RemoveQuebrasLinha(&janela_, TrimTexto(texto(QStringLiteral("OBSERVACAO"))));
}

bool BillPage::rural(const QString& flag) const
{
    return campo(flag).asFloat() == 1.0;
}

PartyTexts BillPage::propriedade(const QString& chave) const
{
    return propriedades_.of(*janela_.Q_PropriedadeRural, campo(chave).asFloat());
}

PartyTexts BillPage::remetente() const
{
    if (rural(QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")))
        return propriedade(QStringLiteral("ID_PROPRIEDADE_REMETENTE"));
    return {false,
            texto(QStringLiteral("END_REMETENTE")),
            texto(QStringLiteral("CID_REMETENTE")),
            texto(QStringLiteral("UF_REMETENTE")),
            texto(QStringLiteral("CPF_CNPJ_REMETENTE")),
            texto(QStringLiteral("RG_INSC_REMETENTE"))};
}

PartyTexts BillPage::destinatario() const
{
    PartyTexts parte = rural(QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO"))
                           ? propriedade(QStringLiteral("ID_PROPRIEDADE_DESTINATARIO"))
                           : PartyTexts{false,
                                        texto(QStringLiteral("END_DESTIN")),
                                        texto(QStringLiteral("CID_DESTIN")),
                                        texto(QStringLiteral("UF_DESTIN")),
                                        texto(QStringLiteral("CPF_CNPJ_DESTINATARIO")),
                                        texto(QStringLiteral("RG_INSC_DESTINATARIO"))};
    // The delivery place typed on the bill wins over the registered or rural one.
    parte.endereco = digitadoOu(QStringLiteral("ENDERECO_DESTINATARIO"), parte.endereco);
    // Each of the three is decided on its own: with only the city typed, the bill prints that city
    // beside the registered or rural address and state. The test is for null, not for an empty
    // text.
    parte.cidade = digitadoOu(QStringLiteral("CIDADE_DESTINATARIO"), parte.cidade);
    parte.uf = digitadoOu(QStringLiteral("UF_DESTINATARIO"), parte.uf);
    // The rural flag, cpf and inscricao stay as first resolved, even when the typed place has
    // replaced the property's.
    return parte;
}

void BillPage::esquerda(int linha, int coluna, const QString& texto, matrix::Fonte fonte) const
{
    janela_.RDprint1->ImpF(linha, coluna, texto, fonte, matrix::clNone);
}

void BillPage::direita(int linha, int coluna, const QString& texto, matrix::Fonte fonte) const
{
    janela_.RDprint1->ImpD(linha, coluna, texto, fonte, matrix::clNone);
}
