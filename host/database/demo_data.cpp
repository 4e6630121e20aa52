/*
 * Fills a new database with hand-written companies, customers, sales, freight bills and accounting
 * entries, then with generated blocks of sales and freight bills. DemoData::write runs the parts
 * in order, because later ones name keys written by earlier ones: sales use the customers, freight
 * bills use invoices made with the sales. SalesWriter turns one Sale into rows of seven tables and
 * hands out their running keys. FreightWriter lays the fields of a bill over a default bill. The
 * generated blocks use both writers with key ranges of their own.
 */
#include "host/database/demo_data.h"

#include "platform/ui/progress.h"

#include "host/database/sql_runner.h"
#include "host/database/table_writer.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hostdb {

namespace {

// The long lists are adjacent string literals that C++ joins into one, so each piece but the last
// needs its closing comma, or two names run together. Nothing is trimmed: a blank after a comma
// would become part of the name.
QStringList columns(const char* list) { return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts); }

// Local time. Hour and minute default to midnight, so at(2024, 3, 5) is 5 March 2024 at 00:00.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Rounds money to two decimals, halves away from zero; round3 does the same to three decimals for
// weights. Binary fractions need it: 1.2 * 3 comes out just below 3.6, and round3 brings it back.
double round2(double v) { return std::round(v * 100.0) / 100.0; }
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Nulls for optional foreign keys given as 0.
QVariant key(qint64 id) { return id ? QVariant(id) : QVariant(); }

// A null pointer becomes a database null, while an empty string stays an empty string. The
// literals carry accents, hence the UTF-8 decoding.
QVariant text(const char* value) { return value ? QVariant(QString::fromUtf8(value)) : QVariant(); }

// ------------------------------------------------------------------ sales: orders to receivables

struct Lot {
    // The piece that was loaded, which for a kit differs from the product of the item it belongs
    // to.
    int product;
    double quantity;
    double weight;
};

struct Item {
    int product;
    double quantity;
    double weight;
    // Price per unit of weight, not per piece: SalesWriter::write multiplies it by weight. An item
    // of 10 pieces weighing 12.0 at 59.90 is worth 718.80, and the 10 plays no part.
    double unitValue;
    QList<Lot> lots; // loaded pieces of a kit; empty: the product itself was loaded
};

// One sale as SalesWriter::write takes it: an order, its invoice and its receivables. Callers fill
// it by position, so a field added or moved in the middle shifts the values after it. The last
// four fields have defaults and can be left off.
struct Sale {
    qint64 order;
    int company;
    int customer;
    qint64 manifest; // 0: none
    int loadOrder;
    // Key into CONDICAO_PAGAMENTO, stored with the order. Neither the number of receivables nor
    // their due dates are taken from it.
    int paymentTerms;
    int billingKind;
    int deliveryPlace; // 0: the customer's own address
    qint64 invoice;
    // Separate from the key in invoice. It also starts the document numbers of the receivables, as
    // in 1001/1.
    int invoiceNumber;
    QDateTime issued;
    QList<Item> items;
    int receivables = 0; // instalments of the billing kind
    // Goes together with cancelled, and neither is derived from the other: a cancelled sale passes
    // "C" and a time, while the rest keep "N" and an invalid date, which is stored as null.
    QString status = QStringLiteral("N");
    QDateTime cancelled = {};
    QString operation = QStringLiteral("5101");
};

// Writes orders with their items and loaded lots, their invoices with items, and receivables
// linked to invoices; keeps the running keys of the tables it fills.
class SalesWriter {
public:
    // The column lists fix the order of the values in the add calls of write and receivable. A
    // column inserted here needs its value at the same place there.
    explicit SalesWriter(data::Connection& c)
        : orders_(c, QStringLiteral("ORVEL_VEN.PEDIDO"),
                  columns("SEQUENCIAL_PEDIDO,CODIGO_EMPRESA,CODIGO_CLIENTE,DATA_PEDIDO,SEQUENCIAL_ROMANEIO,"
                          "ORDEM_CARREGAMENTO,SEQUENCIAL_CONDICAO_PAGAMENTO,ID_ESPECIE_COBRANCA,"
                          "SEQUENCIAL_LOCAL_ENTREGA,VALOR_TOTAL,STATUS"))
        , orderItems_(c, QStringLiteral("ORVEL_VEN.ITEM_PEDIDO"),
                      columns("SEQUENCIAL_ITEM_PEDIDO,SEQUENCIAL_PEDIDO,CODIGO_PRODUTO,QUANTIDADE,PESO,VALOR_UNITARIO"))
        , lots_(c, QStringLiteral("ORVEL_VEN.ITEM_PEDIDO_LOTE"),
                columns("SEQUENCIAL_ITEM_PEDIDO_LOTE,SEQUENCIAL_ITEM_PEDIDO,SEQUENCIAL_PEDIDO,CODIGO_PRODUTO,LOTE,"
                        "QUANTIDADE,PESO"))
        , invoices_(c, QStringLiteral("ORVEL_MAT.NOTA_SAIDA"),
                    columns("SEQUENCIAL_NOTA_SAIDA,CODIGO_EMPRESA,ESPECIE,SERIE,NUMERO_NOTA,CODIGO_NATUREZA_OPERACAO,"
                            "DATA_EMISSAO,DATA_SAIDA,DATA_CANCELAMENTO,STATUS,CODIGO_CLIENTE,SEQUENCIAL_PEDIDO,"
                            "SEQUENCIAL_ROMANEIO,VALOR_PRODUTOS,VALOR_TOTAL,PESO_BRUTO,PESO_LIQUIDO"))
        , invoiceItems_(c, QStringLiteral("ORVEL_VEN.ITEM_SAIDA_PRODUTO"),
                        columns("SEQUENCIAL_ITEM_SAIDA,SEQUENCIAL_NOTA_SAIDA,SEQUENCIAL_ITEM_PEDIDO,CODIGO_PRODUTO,"
                                "QUANTIDADE,PESO,VALOR_UNITARIO,VALOR_TOTAL"))
        , receivables_(c, QStringLiteral("ORVEL_FIN.TITULO_RECEBER"),
                       columns("SEQUENCIAL_TITULO_RECEBER,CODIGO_EMPRESA,CODIGO_CLIENTE,ID_ESPECIE_COBRANCA,"
                               "NUMERO_DOCUMENTO,PARCELA,DATA_EMISSAO,DATA_VENCIMENTO,VALOR,VALOR_PAGO,STATUS"))
        , links_(c, QStringLiteral("ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                 columns("ID_RELACIONAMENTO,SEQUENCIAL_TITULO_RECEBER,SEQUENCIAL_NOTA_SAIDA,SEQUENCIAL_PEDIDO"))
    {
        // Keys continue after the rows written before (the scaled blocks come after the demo).
        SqlRunner runner(c);
        // Gives the highest key in use, or floor when the table is empty or its keys are lower.
        // MAX over no rows is null, which counts as 0.
        auto last = [&](const char* column, const char* table, qint64 floor) {
            const QVariant v = runner.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                 .arg(QLatin1String(column), QLatin1String(table)));
            return std::max(floor, v.isNull() ? qint64(0) : v.toLongLong());
        };
        // Read once, here; afterwards the object counts on its own. Two SalesWriter objects
        // filling the tables side by side would hand out the same keys, so one has to be finished
        // before the next is made.
        orderItemKey_ = last("SEQUENCIAL_ITEM_PEDIDO", "ORVEL_VEN.ITEM_PEDIDO", 0);
        lotKey_ = last("SEQUENCIAL_ITEM_PEDIDO_LOTE", "ORVEL_VEN.ITEM_PEDIDO_LOTE", 0);
        invoiceItemKey_ = last("SEQUENCIAL_ITEM_SAIDA", "ORVEL_VEN.ITEM_SAIDA_PRODUTO", 0);
        // With the floor of 60000 the first receivable of an empty table is 60001. The history
        // text in writeAccounting names that number.
        receivableKey_ = last("SEQUENCIAL_TITULO_RECEBER", "ORVEL_FIN.TITULO_RECEBER", 60000);
        linkKey_ = last("ID_RELACIONAMENTO", "ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER", 0);
    }

    // Writes one sale from the top down: order, invoice, then for each item the order item, its
    // lots and the invoice item, and last the receivables. Order and invoice keys come from the
    // caller and must be unique; the keys below them come from the counters.
    void write(const Sale& sale)
    {
        // The totals come first because the order and invoice rows carry them. Each line is
        // rounded before it is added, so the total equals the sum of the invoice items: sale 50002
        // gives 189.00 + 220.00 = 409.00, the amount that accounting entry 2 repeats.
        double value = 0, weight = 0;
        for (const Item& item : sale.items) {
            value += round2(item.unitValue * item.weight);
            weight += item.weight;
        }
        // Adding doubles can leave a tiny binary error even when each term is rounded, so the sum
        // is rounded too.
        value = round2(value);
        // The order is dated 24 hours before the invoice: an invoice of 5 March 07:00 has an order
        // of 4 March 07:00.
        orders_.add({sale.order, sale.company, sale.customer, sale.issued.addSecs(-86400), key(sale.manifest),
                     sale.loadOrder, sale.paymentTerms, sale.billingKind, key(sale.deliveryPlace), value,
                     QStringLiteral("F")});
        // Issue and departure share one time, and product value and total are the same amount.
        // Gross weight is net weight plus 4 percent: 20.0 net gives 20.8 gross.
        invoices_.add({sale.invoice, sale.company, QStringLiteral("NFE"), QStringLiteral("1"), sale.invoiceNumber,
                       sale.operation, sale.issued, sale.issued, sale.cancelled.isValid() ? QVariant(sale.cancelled) : QVariant(),
                       sale.status, sale.customer, sale.order, key(sale.manifest), value, value,
                       round3(weight * 1.04), round3(weight)});
        for (const Item& item : sale.items) {
            const qint64 orderItem = ++orderItemKey_;
            orderItems_.add({orderItem, sale.order, item.product, item.quantity, item.weight, item.unitValue});
            // An item without lots was loaded as itself and gets one lot repeating its product,
            // quantity and weight. A kit gets a lot for each piece under the same order item,
            // while its invoice item still names the kit. Lots are named after the issue date: 5
            // March 2024 gives L240305.
            const QList<Lot> loaded = item.lots.isEmpty() ? QList<Lot>{{item.product, item.quantity, item.weight}} : item.lots;
            for (const Lot& lot : loaded)
                lots_.add({++lotKey_, orderItem, sale.order, lot.product,
                           QStringLiteral("L%1").arg(sale.issued.date().toString(QStringLiteral("yyMMdd"))),
                           lot.quantity, lot.weight});
            invoiceItems_.add({++invoiceItemKey_, sale.invoice, orderItem, item.product, item.quantity, item.weight,
                               item.unitValue, round2(item.unitValue * item.weight)});
        }
        // A count of 0 skips the loop, so the divisions by it are not reached.
        for (int parcel = 1; parcel <= sale.receivables; ++parcel) {
            // The last instalment takes what the rounded ones leave, so the parts add up to the
            // invoice: 100.00 in three gives 33.33, 33.33 and 100.00 - 66.66 = 33.34.
            const double share = parcel < sale.receivables ? round2(value / sale.receivables)
                                                           : round2(value - round2(value / sale.receivables) * (sale.receivables - 1));
            receivable(sale.company, sale.customer, sale.billingKind, sale.invoice, sale.order, sale.issued,
                       QStringLiteral("%1/%2").arg(sale.invoiceNumber).arg(parcel), parcel, share);
        }
    }

    // Writes one receivable and the link that ties it to its invoice and order. write calls it for
    // sales; writeSales also calls it directly for freight invoices, which have no order and pass
    // 0, stored as null. Sharing one object keeps a single run of keys.
    void receivable(int company, int customer, int kind, qint64 invoice, qint64 order, const QDateTime& issued,
                    const QString& document, int parcel, double value)
    {
        const qint64 id = ++receivableKey_;
        // Due 28 days after issue, and 7 days later for each further instalment: parcel 3 of an
        // invoice of 5 March falls due on 16 April.
        receivables_.add({id, company, customer, kind, document, parcel, issued, issued.addDays(28 + 7 * (parcel - 1)),
                          value, 0.0, QStringLiteral("A")});
        links_.add({++linkKey_, id, key(invoice), key(order)});
    }

private:
    TableWriter orders_, orderItems_, lots_, invoices_, invoiceItems_, receivables_, links_;
    // The last key handed out in each table, not the next free one; hence the ++ before use.
    qint64 orderItemKey_, lotKey_, invoiceItemKey_, receivableKey_, linkKey_;
};

// The kit "KIT CHURRASCO FAMÍLIA" (201) is made of two intermediate kits (202, 203) whose
// pieces (101, 102 / 103, 104) are what is actually loaded.
QList<Lot> familyKitPieces(double kits)
{
    // The weights per kit repeat PESO_MEDIO of the pieces in writeReferenceData, so both must
    // change together. Two kits give 2.4 + 3.0 + 4.0 + 2.0 = 11.4, the weight of the kit item in
    // sale 50001.
    return {{101, kits, round3(1.2 * kits)}, {102, kits, round3(1.5 * kits)},
            {103, kits, round3(2.0 * kits)}, {104, kits, round3(1.0 * kits)}};
}

// The gift box (204, listed by its pieces on manifests) holds picanha (101) and contrafilé (105).
QList<Lot> giftBoxPieces(double boxes)
{
    // Three boxes give 3.6 + 5.4 = 9.0, the weight of the box item in sale 50005.
    return {{101, boxes, round3(1.2 * boxes)}, {105, boxes, round3(1.8 * boxes)}};
}

// ------------------------------------------------------------------------------- freight bills

const QStringList& freightColumns()
{
    // Both the TableWriter and the loop in FreightWriter::write use this one list, which keeps
    // columns and values in step. It is built once, on first use.
    static const QStringList list = columns(
        "SEQUENCIAL_CTRC,CODIGO_EMPRESA,STATUS,NUMERO_CTRC,CODIGO_NATUREZA_OPERACAO,DATA_EMISSAO,"
        "NOME_REMETENTE,END_REMETENTE,CID_REMETENTE,UF_REMETENTE,CPF_CNPJ_REMETENTE,RG_INSC_REMETENTE,"
        "PROPRIEDADE_RURAL_REMETENTE,ID_PROPRIEDADE_REMETENTE,"
        "NOME_DESTINATARIO,END_DESTIN,CID_DESTIN,UF_DESTIN,ENDERECO_DESTINATARIO,CIDADE_DESTINATARIO,UF_DESTINATARIO,"
        "CPF_CNPJ_DESTINATARIO,RG_INSC_DESTINATARIO,PROPRIEDADE_RURAL_DESTINATARIO,ID_PROPRIEDADE_DESTINATARIO,"
        "NOME_CONSIGNATARIO,ENDERECO_CONSIGNATARIO,CIDADE_CONSIGNATARIO,UF_CONSIGNATARIO,"
        "QUEMPAGA,SEQUENCIAL_NOTA_SAIDA_FRETE,PESO_FRETE,VALOR_SUBTOTAL,VALOR_SEC_CAT,VALOR_PEDAGIO,VALOR_DESPESAS,"
        "VALOR_OUTROS,VALOR_TOTAL,BASE_CALCULO,ALIQUOTA,VALOR_ICMS,DESCRICAO_NATUREZA,QTDE_VOLUMES,ESPECIE,"
        "PESO_FATURA,M3_LITROS,TOTAL_FATURA,NOTA_SAIDA_TRANSPORTADA,OBSERVACAO,"
        "RAZAO_SOCIAL_TRANSPORTADORA,ENDERECO_TRANSPORTADORA,CIDADE_TRANSPORTADORA,CGC_TRANSPORTADORA,"
        "TELEFONE_TRANSPORTADORA,NOME_MOTORISTA,CNH_MOTORISTA,RG_MOTORISTA,CPF_MOTORISTA,FONE_MOTORISTA,"
        "PLACA,PLACA_CARRETA,CIDADE_PLACA");
    return list;
}

// Registered parties a bill copies in.
struct Party {
    const char* name;
    const char* address;
    const char* city;
    const char* state;
    // Written with punctuation, while the company, customer and property tables hold the same kind
    // of number as bare digits.
    const char* document;
    const char* registration;
};

// Sender of an ordinary bill, with the data of company 1. These parties are copies, not lookups: a
// change to the registered rows has to be repeated here.
constexpr Party corvelo{"CORVELO ALIMENTOS LTDA", "RODOVIA PR-317 KM 5", "MARINGÁ", "PR", "04.512.398/0001-75", "90123456-78"};
constexpr Party boaCompra{"SUPERMERCADO BOA COMPRA LTDA", "AVENIDA BRASIL 1500", "MARINGÁ", "PR", "12.345.678/0001-95", "90876543-21"};
constexpr Party atacadao{"ATACADÃO PAULISTA COMÉRCIO DE ALIMENTOS S/A", "AVENIDA PAULISTA 1000", "SÃO PAULO", "SP", "34.567.890/0001-23", "110.042.490.114"};
constexpr Party gaucha{"CHURRASCARIA GAÚCHA LTDA", "RUA DOS ANDRADAS 300", "PORTO ALEGRE", "RS", "45.678.901/0001-45", "096/0012345"};
constexpr Party jose{"JOSÉ CARLOS DA SILVA", "RUA XV DE NOVEMBRO 45", "CURITIBA", "PR", "123.456.789-09", "12.345.678-9"};
constexpr Party sitio{"ANTÔNIO CARLOS BERTOLDI", "ESTRADA BOA ESPERANÇA LOTE 12", "JUSSARA", "PR", "529.982.247-25", "45.896.321-7"};
constexpr Party fazenda{"AGROPECUÁRIA SANTA RITA LTDA", "RODOVIA PR-323 KM 12", "CIANORTE", "PR", "98.765.432/0001-98", "90345678-12"};

// Completes bills from partial data: callers put the fields that matter into a hash, with the
// static set functions as helpers, and write adds the rest.
class FreightWriter {
public:
    explicit FreightWriter(data::Connection& c) : bills_(c, QStringLiteral("ORVEL_FRO.CONHECIMENTO_FRETE"), freightColumns()) {}

    // One bill: the fields given override an ordinary bill of company 1 carried by Rodosul.
    void write(const QVariantHash& fields)
    {
        // Built once and shared by the bills that follow, so nothing specific to one bill belongs
        // in ordinaryBill.
        static const QVariantHash defaults = ordinaryBill();
        // A field present in the hash wins even when its value is null, so a caller can blank a
        // default. A column found in neither hash becomes null. A key that is not in
        // freightColumns is silently dropped, so a misspelt name shows up as a default or null in
        // the row.
        QVariantList row;
        row.reserve(freightColumns().size());
        for (const QString& column : freightColumns())
            row << (fields.contains(column) ? fields.value(column) : defaults.value(column));
        bills_.add(row);
    }

    static void setSender(QVariantHash& bill, const Party& p) { setParty(bill, p, "REMETENTE"); }
    // These columns do not follow the pattern setParty relies on: the registered address goes to
    // END_DESTIN, CID_DESTIN and UF_DESTIN, while ENDERECO_DESTINATARIO and its neighbours hold
    // the typed address of setDelivery.
    static void setAddressee(QVariantHash& bill, const Party& p)
    {
        bill[QStringLiteral("NOME_DESTINATARIO")] = text(p.name);
        bill[QStringLiteral("END_DESTIN")] = text(p.address);
        bill[QStringLiteral("CID_DESTIN")] = text(p.city);
        bill[QStringLiteral("UF_DESTIN")] = text(p.state);
        bill[QStringLiteral("CPF_CNPJ_DESTINATARIO")] = text(p.document);
        bill[QStringLiteral("RG_INSC_DESTINATARIO")] = text(p.registration);
    }
    // The typed delivery address, kept apart from the registered one. A null pointer leaves its
    // column null, so a bill can carry a city alone; without a call all three columns are null.
    static void setDelivery(QVariantHash& bill, const char* address, const char* city, const char* state)
    {
        bill[QStringLiteral("ENDERECO_DESTINATARIO")] = text(address);
        bill[QStringLiteral("CIDADE_DESTINATARIO")] = text(city);
        bill[QStringLiteral("UF_DESTINATARIO")] = text(state);
    }

private:
    // Builds the column names from a prefix and the role. A role whose columns are not named this
    // way in freightColumns would lose its fields in write.
    static void setParty(QVariantHash& bill, const Party& p, const char* role)
    {
        const QString r = QString::fromLatin1(role);
        bill[QStringLiteral("NOME_") + r] = text(p.name);
        bill[QStringLiteral("END_") + r] = text(p.address);
        bill[QStringLiteral("CID_") + r] = text(p.city);
        bill[QStringLiteral("UF_") + r] = text(p.state);
        bill[QStringLiteral("CPF_CNPJ_") + r] = text(p.document);
        bill[QStringLiteral("RG_INSC_") + r] = text(p.registration);
    }

    // Key, number and issue date have no default here, so a bill that does not give them stores
    // nulls.
    static QVariantHash ordinaryBill()
    {
        QVariantHash b;
        b[QStringLiteral("CODIGO_EMPRESA")] = 1;
        b[QStringLiteral("STATUS")] = QStringLiteral("P");
        b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("5353");
        setSender(b, corvelo);
        setAddressee(b, boaCompra);
        b[QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")] = 0;
        b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 0;
        b[QStringLiteral("QUEMPAGA")] = 0;
        // These start at 0 rather than null, so a bill without setAmounts or setCargo still has
        // numbers in its amount columns.
        for (const char* zero : {"PESO_FRETE", "VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_PEDAGIO", "VALOR_DESPESAS",
                                 "VALOR_OUTROS", "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS",
                                 "QTDE_VOLUMES", "PESO_FATURA", "TOTAL_FATURA", "NOTA_SAIDA_TRANSPORTADA"})
            b[QString::fromLatin1(zero)] = 0;
        b[QStringLiteral("DESCRICAO_NATUREZA")] = QStringLiteral("CARNES RESFRIADAS");
        b[QStringLiteral("ESPECIE")] = QStringLiteral("CAIXAS");
        // Carrier, driver and vehicle repeat carrier 1, employee 301 and vehicle 501 of
        // writeParties as plain text. The bill holds no key to them, so a change there does not
        // reach this copy.
        b[QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")] = QStringLiteral("TRANSPORTES RODOSUL LTDA");
        b[QStringLiteral("ENDERECO_TRANSPORTADORA")] = QStringLiteral("AVENIDA BRASIL 3200");
        b[QStringLiteral("CIDADE_TRANSPORTADORA")] = QStringLiteral("MARINGÁ - PR");
        b[QStringLiteral("CGC_TRANSPORTADORA")] = QStringLiteral("67.890.123/0001-89");
        b[QStringLiteral("TELEFONE_TRANSPORTADORA")] = QStringLiteral("(44) 3225-9000");
        b[QStringLiteral("NOME_MOTORISTA")] = QStringLiteral("ANTÔNIO PEREIRA LIMA");
        b[QStringLiteral("CNH_MOTORISTA")] = QStringLiteral("01234567890");
        b[QStringLiteral("RG_MOTORISTA")] = QStringLiteral("45.896.321-7");
        b[QStringLiteral("CPF_MOTORISTA")] = QStringLiteral("529.982.247-25");
        b[QStringLiteral("FONE_MOTORISTA")] = QStringLiteral("(44) 99901-1234");
        b[QStringLiteral("PLACA")] = QStringLiteral("AAY1B23");
        b[QStringLiteral("CIDADE_PLACA")] = QStringLiteral("MARINGÁ");
        return b;
    }

    TableWriter bills_;
};

// Freight amounts whose total, ICMS base and tax agree.
void setAmounts(QVariantHash& b, double freight, double secCat, double toll, double expenses, double others, double rate)
{
    // Total and ICMS base are the same sum, and the tax is taken from the rounded total. Bill
    // 1242: 5400.00 + 75.00 + 210.40 + 300.00 = 5985.40, of which 7 percent is 418.978, stored as
    // 418.98.
    const double total = round2(freight + secCat + toll + expenses + others);
    // The freight charge fills both PESO_FRETE and VALOR_SUBTOTAL. The weight of the cargo is
    // PESO_FATURA, set by setCargo.
    b[QStringLiteral("PESO_FRETE")] = freight;
    b[QStringLiteral("VALOR_SUBTOTAL")] = round2(freight);
    b[QStringLiteral("VALOR_SEC_CAT")] = secCat;
    b[QStringLiteral("VALOR_PEDAGIO")] = toll;
    b[QStringLiteral("VALOR_DESPESAS")] = expenses;
    b[QStringLiteral("VALOR_OUTROS")] = others;
    b[QStringLiteral("VALOR_TOTAL")] = total;
    b[QStringLiteral("BASE_CALCULO")] = total;
    b[QStringLiteral("ALIQUOTA")] = rate;
    b[QStringLiteral("VALOR_ICMS")] = round2(total * rate / 100.0);
}

// The figures are stored as given: weight and value are not compared with the invoice whose number
// is passed. m3 is a QVariant so that a bill can leave the volume null.
void setCargo(QVariantHash& b, const char* nature, int volumes, const char* kind, double weight, QVariant m3,
              double value, int invoiceNumber)
{
    b[QStringLiteral("DESCRICAO_NATUREZA")] = text(nature);
    b[QStringLiteral("QTDE_VOLUMES")] = volumes;
    b[QStringLiteral("ESPECIE")] = text(kind);
    b[QStringLiteral("PESO_FATURA")] = weight;
    b[QStringLiteral("M3_LITROS")] = m3;
    b[QStringLiteral("TOTAL_FATURA")] = value;
    b[QStringLiteral("NOTA_SAIDA_TRANSPORTADA")] = invoiceNumber;
}

// ---------------------------------------------------------------------------------------- logo

void drawLogo(QImage& image)
{
    // A QImage made from a size starts with undefined pixels, so the whole area is painted first.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8b, 0x10, 0x10));
    // The white disc of half the width drawn over this one leaves a ring centred on (24, 24).
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 14, 20, 20));
    p.setBrush(QColor(0x1f, 0x3a, 0x6e));
    // Each bar starts 6 higher and is 6 taller than the one before, so they share a base line at y
    // = 44. The last one spans x from 102 to 114 and y from 12 to 44, inside the 120 x 48 image.
    for (int bar = 0; bar < 4; ++bar)
        p.drawRect(QRectF(54 + bar * 16, 30 - bar * 6, 12, 14 + bar * 6));
}

} // namespace

// Returns the logo as the bytes of a BMP file, drawn anew on each call. The painter lives inside
// drawLogo, so it has finished with the image before the image is saved.
QByteArray DemoData::logoBitmap()
{
    QImage image(120, 48, QImage::Format_RGB32);
    drawLogo(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file suffix to take it from.
    image.save(&buffer, "BMP");
    return bytes;
}

// A scale of 1 writes the hand-written set alone; 3 adds blocks 1 and 2. Each unit of scale
// reports one step, which with the schema's own step makes the total of CreateOptions::steps(). A
// cancel leaves through step() as an exception, so undoing the rows written so far is up to the
// caller's transaction.
void DemoData::write(int scale, ui::Progress* progress)
{
    writeReferenceData();
    writeParties();
    writeSales();
    writeFreightBills();
    writeAccounting();
    if (progress)
        progress->step();
    // Block numbers start at 1 because keys begin at block * 100000: a block 0 would land among
    // the hand-written keys.
    for (int block = 1; block < scale; ++block) {
        writeScaledBlock(block);
        if (progress)
            progress->step();
    }
}

// Other functions repeat these keys as bare numbers (products 101 to 105 and 201 to 204, payment
// terms 1 to 4, billing kinds 1 to 5), so renumbering a row here means changing its uses there.
void DemoData::writeReferenceData()
{
    // The key is the IBGE code itself, held once as a number and once as text. Postal codes and
    // companies below refer to it.
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.CIDADE"), columns("ID_CIDADE,NOME,UF,CODIGO_IBGE"))
        .addAll({{4115200, "MARINGÁ", "PR", "4115200"},
                 {4113700, "LONDRINA", "PR", "4113700"},
                 {4106902, "CURITIBA", "PR", "4106902"},
                 {4112801, "JUSSARA", "PR", "4112801"},
                 {4105508, "CIANORTE", "PR", "4105508"},
                 {3550308, "SÃO PAULO", "SP", "3550308"},
                 {4204202, "CHAPECÓ", "SC", "4204202"},
                 {4314902, "PORTO ALEGRE", "RS", "4314902"},
                 {5002704, "CAMPO GRANDE", "MS", "5002704"}});
    // The codes are text, which keeps the leading zero of 01310100. The last two rows cover rural
    // zones and have no street.
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.CEP"), columns("CEP,LOGRADOURO,BAIRRO,CODIGO_CIDADE,UF"))
        .addAll({{"87013000", "AVENIDA BRASIL", "ZONA 01", 4115200, "PR"},
                 {"87065000", "RODOVIA PR-317", "PARQUE INDUSTRIAL", 4115200, "PR"},
                 {"87020025", "RUA PIONEIRO ALCIDES ARAÚJO VAZ", "ZONA 07", 4115200, "PR"},
                 {"86010000", "RUA SERGIPE", "CENTRO", 4113700, "PR"},
                 {"80010000", "RUA XV DE NOVEMBRO", "CENTRO", 4106902, "PR"},
                 {"01310100", "AVENIDA PAULISTA", "BELA VISTA", 3550308, "SP"},
                 {"89801000", "AVENIDA GETÚLIO VARGAS", "CENTRO", 4204202, "SC"},
                 {"90010000", "RUA DOS ANDRADAS", "CENTRO HISTÓRICO", 4314902, "RS"},
                 {"79002000", "RUA 14 DE JULHO", "CENTRO", 5002704, "MS"},
                 {"87230000", QVariant(), "ZONA RURAL", 4112801, "PR"},
                 {"87200000", QVariant(), "ZONA RURAL", 4105508, "PR"}});

    // Company 2 has its names in lower case and companies 2 and 3 have no logo, so reports on the
    // demo data meet both cases.
    TableWriter(connection_, QStringLiteral("ORVEL_FIS.EMPRESA"),
                columns("CODIGO_EMPRESA,RAZAO_SOCIAL,NOME_FANTASIA,CNPJ,INSCRICAO_ESTADUAL,ENDERECO,NUMERO,BAIRRO,CEP,"
                        "CODIGO_CIDADE,UF,TELEFONE,LOGOTIPO"))
        .addAll({{1, "CORVELO ALIMENTOS LTDA", "CORVELO", "04512398000175", "9012345678", "RODOVIA PR-317", "KM 5",
                  "PARQUE INDUSTRIAL", "87065000", 4115200, "PR", "(44) 3031-5000", logoBitmap()},
                 {2, QString::fromUtf8("frigorífico são joão ltda"), QString::fromUtf8("são joão"), "07654321000140",
                  "254987612", "AVENIDA GETÚLIO VARGAS", "2100", "CENTRO", "89801000", 4204202, "SC",
                  "(49) 3322-8800", QVariant()},
                 {3, "TAMIRAL TRANSPORTES LTDA", "TAMIRAL", "11222333000181", "0960054321", "RUA DOS ANDRADAS", "1550",
                  "CENTRO HISTÓRICO", "90010000", 4314902, "RS", "(51) 3211-4400", QVariant()}});

    // ORVEL sees every company, EXPEDICAO companies 1 and 2, FRETE 1 and 3; ESTAGIARIO is
    // inactive and sees none although company 1 is granted.
    TableWriter(connection_, QStringLiteral("ORVEL.USUARIO"), columns("USUARIO,NOME,EMAIL,ATIVO"))
        .addAll({{"ORVEL", "ADMINISTRADOR DO SISTEMA", "ti@corvelo.com.br", 1},
                 {"EXPEDICAO", "MARIA APARECIDA LOPES", "expedicao@corvelo.com.br", 1},
                 {"FRETE", "PAULO HENRIQUE DIAS", "frete@corvelo.com.br", 1},
                 {"ESTAGIARIO", "LUCAS MARTINS", QVariant(), 0}});
    TableWriter(connection_, QStringLiteral("ORVEL.USUARIO_EMPRESA"), columns("USUARIO,CODIGO_EMPRESA"))
        .addAll({{"ORVEL", 1}, {"ORVEL", 2}, {"ORVEL", 3}, {"EXPEDICAO", 1}, {"EXPEDICAO", 2},
                 {"FRETE", 1}, {"FRETE", 3}, {"ESTAGIARIO", 1}});

    // EXIBE_PROD_PAI_COMPOSICAO is on for company 1 and off for the others. Both companies 1 and 2
    // sell kit 201 (sales 50001 and 50010), so either setting has a sale to show.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.PARAMETROS"),
                columns("CODIGO_EMPRESA,EXIBE_PROD_PAI_COMPOSICAO,DIAS_VALIDADE_PEDIDO"))
        .addAll({{1, 1, 30}, {2, 0, 30}, {3, 0, 15}});
    // PRAZO_MEDIO is the mean of the days in the description: (28 + 35 + 42) / 3 = 35 and (30 +
    // 60) / 2 = 45.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.CONDICAO_PAGAMENTO"),
                columns("SEQUENCIAL_CONDICAO_PAGAMENTO,DESCRICAO,NUMERO_PARCELAS,PRAZO_MEDIO"))
        .addAll({{1, "À VISTA", 1, 0}, {2, "28 DIAS", 1, 28}, {3, "28/35/42 DIAS", 3, 35}, {4, "30/60 DIAS", 2, 45}});
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.ESPECIE_COBRANCA"), columns("ID_ESPECIE_COBRANCA,TIPO,DESCRICAO"))
        .addAll({{1, "CO", "BOLETO"}, {2, "CA", "CARTEIRA"}, {3, "CH", "CHEQUE-PRÉ"}, {4, "AV", "À VISTA"},
                 {5, "CT", "CARTÃO"}});
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.LINHA"), columns("SEQUENCIAL_LINHA,CODIGO_LINHA,DESCRICAO"))
        .addAll({{1, "01", "BOVINOS"}, {2, "02", "SUÍNOS"}, {3, "03", "EMBUTIDOS"}, {4, "04", "KITS E CESTAS"}});
    // A kit weighs the sum of its parts: 202 is 1.2 + 1.5 = 2.7, 203 is 2.0 + 1.0 = 3.0, and 201
    // is 2.7 + 3.0 = 5.7. ROMANEIO_COMPOSICAO is set for the gift box 204 alone.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.PRODUTO"),
                columns("CODIGO_PRODUTO,DESCRICAO,SEQUENCIAL_LINHA,UNIDADE,PESO_MEDIO,ROMANEIO_COMPOSICAO"))
        .addAll({{101, "PICANHA BOVINA RESFRIADA", 1, "KG", 1.2, 0},
                 {102, "ALCATRA BOVINA RESFRIADA", 1, "KG", 1.5, 0},
                 {103, "COSTELA SUÍNA CONGELADA", 2, "KG", 2.0, 0},
                 {104, "LINGUIÇA TOSCANA", 3, "KG", 1.0, 0},
                 {105, "CONTRAFILÉ BOVINO RESFRIADO", 1, "KG", 1.8, 0},
                 {201, "KIT CHURRASCO FAMÍLIA", 4, "UN", 5.7, 0},
                 {202, "KIT BOVINO PICANHA E ALCATRA", 1, "UN", 2.7, 0},
                 {203, "KIT SUÍNO COSTELA E LINGUIÇA", 2, "UN", 3.0, 0},
                 {204, "CAIXA PRESENTE CARNES NOBRES", 4, "UN", 3.0, 1}});
    // Two levels deep: 201 holds 202 and 203, which hold the pieces. SalesWriter does not expand
    // this table; familyKitPieces and giftBoxPieces repeat the pieces by hand and have to follow a
    // change made here.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.COMPOSICAO"),
                columns("SEQUENCIAL_COMPOSICAO,CODIGO_PRODUTO,CODIGO_PRODUTO_COMPONENTE,QUANTIDADE"))
        .addAll({{1, 201, 202, 1}, {2, 201, 203, 1}, {3, 202, 101, 1}, {4, 202, 102, 1},
                 {5, 203, 103, 1}, {6, 203, 104, 1}, {7, 204, 101, 1}, {8, 204, 105, 1}});
}

void DemoData::writeParties()
{
    // Names and document numbers appear here and again in CLIENTE, tied by ID_ENTIDADE (5001 with
    // 1001 and so on), so keep the two alike. Entity 5006 has no phone, mobile or e-mail.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.ENTIDADE"),
                columns("ID_ENTIDADE,NOME,TIPO_ENTIDADE,CPF_CNPJ,RG_INSCRICAO,TELEFONE,CELULAR,EMAIL"))
        .addAll({{5001, "SUPERMERCADO BOA COMPRA LTDA", "J", "12345678000195", "9087654321", "(44) 3222-1010",
                  QVariant(), "compras@boacompra.com.br"},
                 {5002, "MERCEARIA SÃO PEDRO LTDA", "J", "23456789000110", "ISENTO", "(43) 3321-4455",
                  "(43) 99876-5432", QVariant()},
                 {5003, "JOSÉ CARLOS DA SILVA", "F", "12345678909", "123456789", "(41) 3333-2211", QVariant(), QVariant()},
                 {5004, "ATACADÃO PAULISTA COMÉRCIO DE ALIMENTOS S/A", "J", "34567890000123", "110042490114",
                  "(11) 3030-4040", QVariant(), QVariant()},
                 {5005, "CHURRASCARIA GAÚCHA LTDA", "J", "45678901000145", "0960012345", "(51) 3224-5566",
                  QVariant(), QVariant()},
                 {5006, "DISTRIBUIDORA OESTE CATARINENSE LTDA", "J", "56789012000167", "254123456", QVariant(),
                  QVariant(), QVariant()}});
    // Phone kinds listed on the delivery map are PR and CO only.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.TELEFONE_ENTIDADE"),
                columns("ID_TELEFONE,ID_ENTIDADE,TIPO_TELEFONE,TELEFONE,CONTATO"))
        .addAll({{1, 5001, "PR", "(44) 3222-1010", "RECEPÇÃO"},
                 {2, 5001, "CO", "(44) 3222-1011", "SR. ROBERTO - COMPRAS"},
                 {3, 5001, "FA", "(44) 3222-1019", QVariant()},
                 {4, 5004, "CO", "(11) 3030-4040", "DEPTO. COMPRAS"},
                 {5, 5004, "CE", "(11) 98888-7777", "GERENTE"},
                 {6, 5005, "PR", "(51) 3224-5566", QVariant()}});
    // The generated blocks cycle through customers 1001 to 1006, so dropping one of these rows
    // also means changing writeScaledBlock.
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.CLIENTE"),
                columns("CODIGO_CLIENTE,ID_ENTIDADE,RAZAO_SOCIAL,NOME_FANTASIA,CNPJ,INSCRICAO_ESTADUAL,ENDERECO,NUMERO,"
                        "BAIRRO,CEP,ESTADO"))
        .addAll({{1001, 5001, "SUPERMERCADO BOA COMPRA LTDA", "BOA COMPRA", "12345678000195", "9087654321",
                  "AVENIDA BRASIL", "1500", "ZONA 01", "87013000", "PR"},
                 {1002, 5002, "MERCEARIA SÃO PEDRO LTDA", "SÃO PEDRO", "23456789000110", "ISENTO", "RUA SERGIPE", "820",
                  "CENTRO", "86010000", "PR"},
                 {1003, 5003, "JOSÉ CARLOS DA SILVA", "AÇOUGUE DO ZÉ", "12345678909", "123456789",
                  "RUA XV DE NOVEMBRO", "45", "CENTRO", "80010000", "PR"},
                 {1004, 5004, "ATACADÃO PAULISTA COMÉRCIO DE ALIMENTOS S/A", "ATACADÃO PAULISTA", "34567890000123",
                  "110042490114", "AVENIDA PAULISTA", "1000", "BELA VISTA", "01310100", "SP"},
                 {1005, 5005, "CHURRASCARIA GAÚCHA LTDA", "GAÚCHA", "45678901000145", "0960012345",
                  "RUA DOS ANDRADAS", "300", "CENTRO HISTÓRICO", "90010000", "RS"},
                 {1006, 5006, "DISTRIBUIDORA OESTE CATARINENSE LTDA", "OESTE", "56789012000167", "254123456",
                  "AVENIDA GETÚLIO VARGAS", "77", "CENTRO", "89801000", "SC"}});
    // Each place belongs to one customer, and SalesWriter::write does not check the pair: 7001
    // goes with sales to 1001, and 7002 with sales to 1003.
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.LOCAL_ENTREGA"),
                columns("SEQUENCIAL_LOCAL_ENTREGA,CODIGO_CLIENTE,DESCRICAO,ENDERECO,NUMERO,BAIRRO,CEP"))
        .addAll({{7001, 1001, "CENTRO DE DISTRIBUIÇÃO", "RUA PIONEIRO ALCIDES ARAÚJO VAZ", "250", "ZONA 07", "87020025"},
                 {7002, 1003, "AÇOUGUE - FILIAL", "RUA XV DE NOVEMBRO", "1200", "CENTRO", "80010000"}});
    // Freight bill 1241 stands for a property that is not registered and names 899, so that number
    // has to stay unused here.
    TableWriter(connection_, QStringLiteral("ORVEL_FIN.PROPRIEDADE_RURAL"),
                columns("ID_PROPRIEDADE,PROPRIEDADE,PROPRIETARIO,CEP,CIDADE,UF,CPF,INSCRICAO"))
        .addAll({{801, "SÍTIO BOA ESPERANÇA", "ANTÔNIO CARLOS BERTOLDI", "87230000", "JUSSARA", "PR", "52998224725",
                  "9034567812"},
                 {802, "FAZENDA SANTA RITA", "AGROPECUÁRIA SANTA RITA LTDA", "87200000", "CIANORTE", "PR",
                  "98765432000198", "9045678123"},
                 {803, "CHÁCARA RECANTO VERDE", "MARIA HELENA ZANCHET", "89801000", "CHAPECÓ", "SC", "11144477735",
                  "254778899"}});

    // Carrier 3 is company 3, with the same name and tax number.
    TableWriter(connection_, QStringLiteral("ORVEL_VEN.TRANSPORTADORA"),
                columns("SEQUENCIAL_TRANSPORTADORA,RAZAO_SOCIAL,NOME_FANTASIA,CNPJ,INSCRICAO_ESTADUAL,ENDERECO,NUMERO,"
                        "BAIRRO,CEP,TELEFONE"))
        .addAll({{1, "TRANSPORTES RODOSUL LTDA", "RODOSUL", "67890123000189", "9045612378", "AVENIDA BRASIL", "3200",
                  "ZONA 01", "87013000", "(44) 3225-9000"},
                 {2, "EXPRESSO NORTE PARANÁ LTDA", "EXPRESSO NORTE", "78901234000102", "9078945612", "RUA SERGIPE",
                  "1500", "CENTRO", "86010000", "(43) 3344-1200"},
                 {3, "TAMIRAL TRANSPORTES LTDA", "TAMIRAL", "11222333000181", "0960054321", "RUA DOS ANDRADAS", "1550",
                  "CENTRO HISTÓRICO", "90010000", "(51) 3211-4400"}});
    // Generated manifests alternate between drivers 301 and 302 of company 1, so those two rows
    // have to stay.
    TableWriter(connection_, QStringLiteral("ORVEL_RH.FUNCIONARIO"),
                columns("CODIGO_FUNCIONARIO,CODIGO_EMPRESA,NOME,APELIDO,FUNCAO,CPF,RG,CNH,TELEFONE"))
        .addAll({{301, 1, "ANTÔNIO PEREIRA LIMA", "TONHÃO", "MOTORISTA", "52998224725", "458963217", "01234567890",
                  "(44) 99901-1234"},
                 {302, 1, "MARCOS ROBERTO ALVES", "MARCÃO", "MOTORISTA", "11144477735", "325874196", "02345678901",
                  "(44) 99902-2345"},
                 {303, 2, "JOÃO BATISTA SOUZA", QVariant(), "MOTORISTA", "39053344705", "741852963", "03456789012",
                  "(49) 99903-3456"},
                 {304, 1, "CARLA FERNANDES", "CARLA", "CONFERENTE", "86288366757", "159753468", QVariant(),
                  "(44) 99904-4567"}});
    // Manifests and freight bills repeat the plates as text, so a plate changed here has to be
    // changed in writeSales, writeScaledBlock and the bills as well. Vehicle 503 is the one with a
    // trailer plate.
    TableWriter(connection_, QStringLiteral("ORVEL_FRO.EQUIPAMENTO"),
                columns("CODIGO_EQUIPAMENTO,DESCRICAO,MARCA,MODELO,ANO_FABRICACAO,PLACA,PLACA_CARRETA,CIDADE_PLACA,"
                        "UF_PLACA,CAPACIDADE_KG"))
        .addAll({{501, "CAMINHÃO BAÚ REFRIGERADO", "VOLVO", "VM 270", 2019, "AAY1B23", QVariant(), "MARINGÁ", "PR", 14000},
                 {502, "CAMINHÃO TRUCK", "MERCEDES-BENZ", "ATEGO 2426", 2021, "BCD2E34", QVariant(), "LONDRINA", "PR",
                  16000},
                 {503, "CAVALO MECÂNICO", "SCANIA", "R 450", 2022, "CDE3F45", "DEF4G56", "CHAPECÓ", "SC", 30000},
                 {504, "UTILITÁRIO", QVariant(), QVariant(), 2015, "EFG5H67", QVariant(), "MARINGÁ", "PR", 1500}});
}

void DemoData::writeSales()
{
    TableWriter manifests(connection_, QStringLiteral("ORVEL_VEN.ROMANEIO"),
                          columns("SEQUENCIAL_ROMANEIO,CODIGO_EMPRESA,DATA,DATA_SAIDA,SEQUENCIAL_TRANSPORTADORA,"
                                  "CODIGO_MOTORISTA,CODIGO_VEICULO,PLACA_VEICULO,OBSERVACOES"));
    // Manifests 123 and 124 have no departure time, and 124 also has no sales. Manifest 320 has a
    // vehicle but no driver.
    manifests.addAll({
        {120, 1, at(2024, 3, 5, 7, 30), at(2024, 3, 5, 9, 0), 1, 301, 501, "AAY1B23",
         "ENTREGAS REGIÃO NORTE - PRIORIDADE SUPERMERCADOS"},
        {121, 1, at(2024, 3, 5, 15, 0), at(2024, 3, 6, 6, 0), 2, 302, 502, "BCD2E34", "ROTA SÃO PAULO / PORTO ALEGRE"},
        {122, 1, at(2024, 3, 7, 8, 0), at(2024, 3, 7, 10, 0), 1, QVariant(), QVariant(), QVariant(),
         "RETIRADA COM VEÍCULO DO CLIENTE"},
        {123, 1, at(2024, 3, 7, 9, 0), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         "AGUARDANDO DEFINIÇÃO DA TRANSPORTADORA"},
        {124, 1, at(2024, 3, 8, 8, 0), QVariant(), 1, 301, 501, "AAY1B23", "ROMANEIO EM MONTAGEM"},
        {220, 2, at(2024, 3, 5, 6, 0), at(2024, 3, 5, 7, 0), 2, 303, 503, "CDE3F45", "CARGA FRIGORIFICADA OESTE"},
        {320, 3, at(2024, 3, 6, 10, 0), at(2024, 3, 6, 11, 0), 3, QVariant(), 503, "CDE3F45", QVariant()},
    });

    // One object serves the whole function, including the freight receivables at the end, so the
    // running keys do not restart.
    SalesWriter sales(connection_);
    // Manifest 120: three delivered invoices and one cancelled after departure.
    sales.write({50001, 1, 1001, 120, 3, 2, 1, 7001, 90001, 1001, at(2024, 3, 5, 7, 0),
                 {{101, 10, 12.0, 59.90, {}}, {102, 8, 12.0, 42.50, {}}, {201, 2, 11.4, 35.00, familyKitPieces(2)}},
                 2});
    sales.write({50002, 1, 1002, 120, 2, 1, 2, 0, 90002, 1002, at(2024, 3, 5, 7, 5),
                 {{103, 5, 10.0, 18.90, {}}, {104, 10, 10.0, 22.00, {}}}, 1});
    sales.write({50003, 1, 1003, 120, 1, 1, 1, 7002, 90003, 1003, at(2024, 3, 5, 7, 10),
                 {{105, 4, 7.2, 54.90, {}}}, 1});
    // Cancelled on 6 March at 10:00, while manifest 120 left on 5 March at 09:00. The 0
    // receivables are written out because the status and the cancellation time come after them.
    sales.write({50004, 1, 1001, 120, 4, 2, 2, 0, 90004, 1004, at(2024, 3, 5, 7, 15), {{101, 2, 2.4, 59.90, {}}}, 0,
                 QStringLiteral("C"), at(2024, 3, 6, 10, 0)});
    // Manifest 121: out-of-state customers; one invoice cancelled before departure.
    sales.write({50005, 1, 1004, 121, 1, 3, 3, 0, 90005, 1005, at(2024, 3, 5, 14, 0),
                 {{101, 20, 24.0, 58.50, {}}, {105, 10, 18.0, 52.00, {}}, {204, 3, 9.0, 75.00, giftBoxPieces(3)}}, 3,
                 QStringLiteral("N"), {}, QStringLiteral("6101")});
    // The empty braces give an invalid date, so the sale stays uncancelled while the call reaches
    // the last field, where 6101 replaces the default 5101.
    sales.write({50006, 1, 1005, 121, 2, 1, 4, 0, 90006, 1006, at(2024, 3, 5, 14, 10), {{103, 15, 30.0, 17.50, {}}}, 0,
                 QStringLiteral("N"), {}, QStringLiteral("6101")});
    // Cancelled on 5 March at 20:00, ten hours before manifest 121 leaves.
    sales.write({50007, 1, 1002, 121, 3, 1, 2, 0, 90007, 1007, at(2024, 3, 5, 14, 20), {{104, 5, 5.0, 22.00, {}}}, 0,
                 QStringLiteral("C"), at(2024, 3, 5, 20, 0)});
    // Manifest 122: no driver, no vehicle; a family kit paid by card.
    sales.write({50008, 1, 1001, 122, 1, 4, 5, 7001, 90008, 1008, at(2024, 3, 7, 7, 30),
                 {{201, 1, 5.7, 36.00, familyKitPieces(1)}}, 1});
    // Manifest 123 has no carrier.
    sales.write({50009, 1, 1003, 123, 1, 1, 4, 0, 90009, 1009, at(2024, 3, 7, 8, 30), {{104, 3, 3.0, 22.00, {}}}, 0});
    // Company 2 (kits listed as invoiced) and company 3.
    sales.write({50010, 2, 1006, 220, 1, 2, 1, 0, 90010, 501, at(2024, 3, 5, 5, 30),
                 {{103, 40, 80.0, 16.00, {}}, {201, 1, 5.7, 36.00, familyKitPieces(1)}}, 1});
    sales.write({50011, 2, 1002, 220, 2, 1, 4, 0, 90011, 502, at(2024, 3, 5, 5, 40), {{104, 20, 20.0, 21.00, {}}}, 0,
                 QStringLiteral("N"), {}, QStringLiteral("6101")});
    sales.write({50012, 3, 1005, 320, 1, 1, 2, 0, 90012, 301, at(2024, 3, 6, 9, 0), {{105, 2, 3.6, 55.00, {}}}, 1,
                 QStringLiteral("N"), {}, QStringLiteral("6101")});

    // Invoices issued for freight bills of company 1, with their receivables.
    TableWriter freightInvoices(connection_, QStringLiteral("ORVEL_MAT.NOTA_SAIDA"),
                                columns("SEQUENCIAL_NOTA_SAIDA,CODIGO_EMPRESA,ESPECIE,SERIE,NUMERO_NOTA,"
                                        "CODIGO_NATUREZA_OPERACAO,DATA_EMISSAO,DATA_SAIDA,STATUS,CODIGO_CLIENTE,"
                                        "VALOR_PRODUTOS,VALOR_TOTAL"));
    struct FreightInvoice {
        qint64 id;
        int number;
        int customer;
        QDateTime issued;
        double value;
        QList<int> kinds; // one receivable per entry, of that billing kind
    };
    // Each value equals the total that setAmounts reaches for the hand-written bill naming the
    // invoice: bill 1235 gives 1700.00 + 50.00 + 100.00 = 1850.00, the value of 90102. Change the
    // two together.
    const QList<FreightInvoice> invoices = {
        {90101, 2001, 1001, at(2024, 3, 5, 10, 0), 10287.50, {1}},
        {90102, 2002, 1004, at(2024, 3, 5, 10, 5), 1850.00, {}},
        {90103, 2003, 1005, at(2024, 3, 5, 10, 10), 2400.00, {2}},
        {90105, 2005, 1003, at(2024, 3, 5, 10, 20), 3200.00, {1, 1}},
        {90106, 2006, 1001, at(2024, 3, 6, 9, 0), 980.00, {}},
        {90107, 2007, 1002, at(2024, 3, 6, 9, 5), 760.00, {4}},
        {90108, 2008, 1001, at(2024, 3, 6, 9, 10), 1320.00, {3}},
    };
    for (const FreightInvoice& f : invoices) {
        freightInvoices.add({f.id, 1, QStringLiteral("CTE"), QStringLiteral("1"), f.number, QStringLiteral("5353"),
                             f.issued, f.issued, QStringLiteral("N"), f.customer, f.value, f.value});
        // An empty kinds list skips the loop, so the division by its size does not meet 0. Unlike
        // SalesWriter::write, the last part takes no remainder, so a value has to split to the
        // cent: 90105 gives 3200.00 / 2 = 1600.00 twice.
        for (int i = 0; i < f.kinds.size(); ++i)
            sales.receivable(1, f.customer, f.kinds.at(i), f.id, 0, f.issued,
                             QStringLiteral("%1/%2").arg(f.number).arg(i + 1), i + 1, round2(f.value / f.kinds.size()));
    }
}

// Each bill is a different mix of parties, payer, typed address and linked invoice. The keys put
// into SEQUENCIAL_NOTA_SAIDA_FRETE are those of the freight invoices in writeSales.
void DemoData::writeFreightBills()
{
    FreightWriter writer(connection_);
    // Gives a fresh hash holding just the bill's identity, so nothing set for one bill carries
    // over to the next although they share the variable b.
    auto bill = [](int id, int number, const QDateTime& issued) {
        QVariantHash b;
        b[QStringLiteral("SEQUENCIAL_CTRC")] = id;
        b[QStringLiteral("NUMERO_CTRC")] = number;
        b[QStringLiteral("DATA_EMISSAO")] = issued;
        return b;
    };

    // 1234: ordinary parties, typed delivery address, paid by the sender, receivable by bank slip.
    QVariantHash b = bill(1, 1234, at(2024, 3, 5));
    FreightWriter::setDelivery(b, "RUA PIONEIRO ALCIDES ARAÚJO VAZ 250", "MARINGÁ", "PR");
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90101;
    // 9800.00 + 150.00 + 7.50 + 230.00 + 100.00 = 10287.50, the value of invoice 90101; the tax is
    // 12 percent of it, 1234.50.
    setAmounts(b, 9800.00, 150.00, 7.50, 230.00, 100.00, 12.0);
    setCargo(b, "CARNES RESFRIADAS", 120, "CAIXAS", 2400.00, 12.5, 48750.00, 1001);
    b[QStringLiteral("NOME_CONSIGNATARIO")] = QStringLiteral("SUPERMERCADO BOA COMPRA LTDA");
    b[QStringLiteral("ENDERECO_CONSIGNATARIO")] = QStringLiteral("AVENIDA BRASIL 1500");
    b[QStringLiteral("CIDADE_CONSIGNATARIO")] = QStringLiteral("MARINGÁ");
    b[QStringLiteral("UF_CONSIGNATARIO")] = QStringLiteral("PR");
    b[QStringLiteral("OBSERVACAO")] = QStringLiteral("Entregar no período da manhã.\r\nMercadoria refrigerada: manter a 4 graus.");
    writer.write(b);

    // 1235: no delivery address typed (registered one is used), to be paid, freight invoice without receivables.
    b = bill(2, 1235, at(2024, 3, 5));
    FreightWriter::setAddressee(b, atacadao);
    b[QStringLiteral("QUEMPAGA")] = 1;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90102;
    b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("6353");
    setAmounts(b, 1700.00, 0, 50.00, 100.00, 0, 7.0);
    setCargo(b, "CARNES CONGELADAS", 60, "CAIXAS", 1200.00, QVariant(), 21000.00, 1005);
    writer.write(b);

    // 1236: rural sender; addressee with a typed city but no typed address; paid by others, in-house receivable.
    b = bill(3, 1236, at(2024, 3, 5));
    FreightWriter::setSender(b, sitio);
    b[QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")] = 1;
    b[QStringLiteral("ID_PROPRIEDADE_REMETENTE")] = 801;
    FreightWriter::setAddressee(b, gaucha);
    // The null pointers keep address and state null, so the typed part is a city that differs from
    // the registered one.
    FreightWriter::setDelivery(b, nullptr, "CANOAS", nullptr);
    b[QStringLiteral("QUEMPAGA")] = 3;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90103;
    b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("6352.1");
    setAmounts(b, 2200.00, 0, 45.00, 100.00, 55.00, 12.0);
    setCargo(b, "BOVINOS VIVOS", 18, "CABEÇAS", 8100.00, QVariant(), 54000.00, 0);
    b[QStringLiteral("OBSERVACAO")] = QStringLiteral("GTA 123456 - transporte de animais vivos");
    writer.write(b);

    // 1237: rural addressee with a typed city only, paid by the sender, no freight invoice.
    b = bill(4, 1237, at(2024, 3, 5));
    FreightWriter::setAddressee(b, fazenda);
    b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 1;
    b[QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")] = 802;
    FreightWriter::setDelivery(b, nullptr, "TAPEJARA", nullptr);
    setAmounts(b, 850.00, 0, 0, 0, 0, 12.0);
    setCargo(b, "RAÇÃO ANIMAL", 200, "SACOS", 8000.00, QVariant(), 16400.00, 1010);
    writer.write(b);

    // 1238: rural sender and rural addressee, nothing typed; to be paid, two bank-slip receivables.
    b = bill(5, 1238, at(2024, 3, 5));
    FreightWriter::setSender(b, sitio);
    b[QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")] = 1;
    b[QStringLiteral("ID_PROPRIEDADE_REMETENTE")] = 801;
    FreightWriter::setAddressee(b, jose);
    b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 1;
    // The owner of property 803 is not the addressee set above, so output shows which of the two
    // sources it used.
    b[QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")] = 803;
    b[QStringLiteral("QUEMPAGA")] = 1;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90105;
    b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("6352");
    setAmounts(b, 3000.00, 0, 80.00, 120.00, 0, 12.0);
    setCargo(b, "SUÍNOS VIVOS", 95, "CABEÇAS", 10450.00, QVariant(), 61750.00, 0);
    writer.write(b);

    // 1239: rural flag 2 is not rural (ordinary branch although a property is named); already printed.
    b = bill(6, 1239, at(2024, 3, 6));
    b[QStringLiteral("STATUS")] = QStringLiteral("I");
    FreightWriter::setAddressee(b, jose);
    b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 2;
    b[QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")] = 803;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90106;
    setAmounts(b, 900.00, 0, 0, 80.00, 0, 12.0);
    setCargo(b, "EMBUTIDOS", 40, "CAIXAS", 520.00, 1.8, 11440.00, 1003);
    writer.write(b);

    // 1240: cancelled; paid by others; receivable in cash.
    b = bill(7, 1240, at(2024, 3, 6));
    b[QStringLiteral("STATUS")] = QStringLiteral("C");
    b[QStringLiteral("QUEMPAGA")] = 3;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90107;
    setAmounts(b, 700.00, 0, 0, 60.00, 0, 12.0);
    setCargo(b, "CARNES RESFRIADAS", 25, "CAIXAS", 480.00, QVariant(), 9600.00, 1002);
    b[QStringLiteral("OBSERVACAO")] = QStringLiteral("Cancelado a pedido do cliente.");
    writer.write(b);

    // 1241: rural addressee whose property is not registered; receivable by cheque.
    b = bill(8, 1241, at(2024, 3, 6));
    FreightWriter::setAddressee(b, gaucha);
    b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 1;
    b[QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")] = 899;
    b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = 90108;
    b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("6353");
    setAmounts(b, 1200.00, 0, 0, 120.00, 0, 12.0);
    setCargo(b, "CARNES CONGELADAS", 30, "CAIXAS", 600.00, QVariant(), 12600.00, 1006);
    writer.write(b);

    // 1242: the freight vehicle with a trailer, a seven-digit carried invoice and a long remark.
    b = bill(9, 1242, at(2024, 3, 7));
    FreightWriter::setAddressee(b, atacadao);
    FreightWriter::setDelivery(b, "AVENIDA DO ESTADO 5533", "SÃO PAULO", "SP");
    b[QStringLiteral("QUEMPAGA")] = 1;
    b[QStringLiteral("CODIGO_NATUREZA_OPERACAO")] = QStringLiteral("6353");
    b[QStringLiteral("NOME_MOTORISTA")] = QStringLiteral("MARCOS ROBERTO ALVES");
    b[QStringLiteral("PLACA")] = QStringLiteral("CDE3F45");
    b[QStringLiteral("PLACA_CARRETA")] = QStringLiteral("DEF4G56");
    b[QStringLiteral("CIDADE_PLACA")] = QStringLiteral("CHAPECÓ");
    setAmounts(b, 5400.00, 75.00, 210.40, 300.00, 0, 7.0);
    setCargo(b, "CARNES RESFRIADAS", 800, "CAIXAS", 16000.00, 64.0, 285000.00, 1234567);
    // The remark has blanks at both ends, a lone line feed and a carriage return with line feed;
    // it is handed to the writer untrimmed.
    b[QStringLiteral("OBSERVACAO")] = QStringLiteral("  Agendamento 7781 no CD.\nDescarga paletizada.\r\n  ");
    writer.write(b);

    // Company 2 numbers its bills on its own: 1234 exists there too.
    b = bill(10, 1234, at(2024, 3, 5));
    b[QStringLiteral("CODIGO_EMPRESA")] = 2;
    // There is no setCargo here, so the cargo keeps the zeros and the goods of ordinaryBill.
    setAmounts(b, 640.00, 0, 0, 0, 0, 12.0);
    writer.write(b);
}

void DemoData::writeAccounting()
{
    // Well over 300 characters long, with accents. It names receivable 60001 and invoice 1001,
    // which come from the first sale in writeSales; reordering the sales there would make this
    // text wrong.
    const QString longHistory = QString::fromUtf8(
        "Baixa por compensação do título 60001/1 do cliente SUPERMERCADO BOA COMPRA LTDA, referente à nota fiscal "
        "1001 de 05/03/2024, com desconto concedido pela gerência comercial conforme negociação registrada no "
        "atendimento 4471; valor líquido não informado no arquivo de retorno do banco, aguardando conferência do "
        "departamento financeiro antes da contabilização definitiva do lançamento.");
    // Entries 2 and 6 have no credit account, 3 has no debit account, 4 debits and credits the
    // same account, and 5 has a value of 0. The procedure call below has to stay after these rows,
    // since it works on what is stored by then.
    TableWriter(connection_, QStringLiteral("ORVEL_FIS.LANCAMENTO_CONTABIL"),
                columns("SEQUENCIAL_LANCAMENTO,CODIGO_EMPRESA,DATA,CHAVE,ESPECIE,DOCUMENTO,CONTA_DEBITO,CONTA_CREDITO,"
                        "VALOR,HISTORICO,STATUS"))
        .addAll({{1, 1, at(2024, 3, 5), 1001, "NF SAÍDA", "1001", "1.1.2.01.001", "3.1.1.01.001", 1624.20,
                  "Venda cf. NF 1001 - SUPERMERCADO BOA COMPRA LTDA", "C"},
                 {2, 1, at(2024, 3, 5), 1002, "NF SAÍDA", "1002", "1.1.2.01.001", QVariant(), 409.00,
                  "Venda cf. NF 1002 - MERCEARIA SÃO PEDRO LTDA", "P"},
                 {3, 1, at(2024, 3, 5), 1003, "NF SAÍDA", "1003", QVariant(), "3.1.1.01.001", 395.28,
                  "Venda cf. NF 1003 - JOSÉ CARLOS DA SILVA", "P"},
                 {4, 1, at(2024, 3, 6), 2001, "CONHECIMENTO FRETE", "1234", "1.1.2.01.002", "1.1.2.01.002", 10287.50,
                  "Frete cf. CTRC 1234", "P"},
                 {5, 1, at(2024, 3, 6), 2002, "TÍTULO RECEBER", "60001/1", "1.1.1.02.001", "1.1.2.01.001", 0.0,
                  longHistory, "P"},
                 {6, 2, at(2024, 3, 5), 501, "NF SAÍDA", "501", "1.1.2.01.001", QVariant(), 1316.00,
                  "Venda cf. NF 501 - DISTRIBUIDORA OESTE CATARINENSE LTDA", "P"},
                 {7, 1, at(2024, 3, 7), 1008, "NF SAÍDA", "1008", "1.1.2.01.001", "3.1.1.01.001", 205.20,
                  "Venda cf. NF 1008 - SUPERMERCADO BOA COMPRA LTDA", "P"},
                 {8, 3, at(2024, 3, 6), 301, "NF SAÍDA", "301", "1.1.2.01.001", "3.1.1.01.001", 198.00,
                  "Venda cf. NF 301 - CHURRASCARIA GAÚCHA LTDA", "C"}});
    // The database records what it finds wrong, as the on-line accounting would.
    SqlRunner(connection_).run(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
}

// Adds manifests, sales and freight bills for company 1. The values are remainders of running
// numbers, not random ones, so a block comes out the same on each run. Customers, products,
// drivers and vehicles are the hand-written ones.
void DemoData::writeScaledBlock(int block)
{
    // Keys far above the hand-written ones; dates from April 2024 on, ten manifests a day.
    const qint64 base = qint64(block) * 100000;
    // Block 1 has manifests from 100000, orders from 110000 and invoices from 120000, above the
    // hand-written orders (up to 50012) and invoices (up to 90108). A block has room for 100000
    // keys in each table, so the counts per block must not exceed that.
    TableWriter manifests(connection_, QStringLiteral("ORVEL_VEN.ROMANEIO"),
                          columns("SEQUENCIAL_ROMANEIO,CODIGO_EMPRESA,DATA,DATA_SAIDA,SEQUENCIAL_TRANSPORTADORA,"
                                  "CODIGO_MOTORISTA,CODIGO_VEICULO,PLACA_VEICULO,OBSERVACOES"));
    // Made anew for each block, so its constructor picks up the item, lot, receivable and link
    // keys where the previous block stopped.
    SalesWriter sales(connection_);
    static const int customers[] = {1001, 1002, 1003, 1004, 1005, 1006};
    static const int simpleProducts[] = {101, 102, 103, 104, 105};
    for (int m = 0; m < manifestsPerBlock; ++m) {
        // Counts on across blocks, so the dates of a block continue after those of the block
        // before.
        const int sequence = (block - 1) * manifestsPerBlock + m;
        // Manifests of a day are half an hour apart, from 07:00: sequence 23 is 2 days and 3 *
        // 1800 seconds on, which is 3 April at 08:30.
        const QDateTime day = at(2024, 4, 1, 7, 0).addDays(sequence / 10).addSecs(1800 * (sequence % 10));
        const qint64 manifest = base + m;
        // m % 2 picks carrier, driver, vehicle and plate together so that they fit: an even m
        // gives 1, 301, 501 and the plate of 501.
        manifests.add({manifest, 1, day, day.addSecs(3600), 1 + m % 2, 301 + m % 2, 501 + m % 2,
                       m % 2 ? "BCD2E34" : "AAY1B23", QVariant()});
        for (int i = 0; i < invoicesPerManifest; ++i) {
            // Running number of the invoice within the block. Keys, customer, terms, billing kind
            // and items all follow from it.
            const int n = m * invoicesPerManifest + i;
            QList<Item> items;
            for (int k = 0; k < 3; ++k) {
                // Three consecutive numbers modulo 5 give three different products. With n = 8
                // they are 104, 105 and 101, with quantities 3, 4 and 5, weights 4.5, 6.0 and 7.5,
                // and prices 28, 29 and 30.
                const int product = simpleProducts[(n + k) % 5];
                const double quantity = 2 + (n + k) % 7;
                items << Item{product, quantity, round3(quantity * 1.5), 20.0 + (n + k) % 40, {}};
            }
            // One invoice in four also carries a family kit, with lots for its four pieces.
            if (n % 4 == 0)
                items << Item{201, 1, 5.7, 36.00, familyKitPieces(1)};
            const int kind = 1 + n % 5;
            // The load order counts down to 1 within a manifest, and the invoice is issued half an
            // hour before the manifest's time. Billing kind 4 gets no receivables; the others get
            // one for an even n and two for an odd n. The invoice number base + n has to fit an
            // int.
            sales.write({base + 10000 + n, 1, customers[n % 6], manifest, invoicesPerManifest - i, 1 + n % 4, kind, 0,
                         base + 20000 + n, int(base + n), day.addSecs(-1800), items, kind == 4 ? 0 : 1 + n % 2});
        }
    }
    FreightWriter writer(connection_);
    // The order is tied to the i % 5 == 4 test below: the fifth entry is the party that owns
    // property 802.
    static const Party addressees[] = {boaCompra, atacadao, gaucha, jose, fazenda};
    for (int i = 0; i < freightBillsPerBlock; ++i) {
        const int sequence = (block - 1) * freightBillsPerBlock + i;
        QVariantHash b;
        b[QStringLiteral("SEQUENCIAL_CTRC")] = base + i;
        // The sequence runs across blocks, so numbers do not repeat within company 1, whose
        // hand-written bills have 1234 to 1242.
        b[QStringLiteral("NUMERO_CTRC")] = 100000 + sequence;
        // A hundred bills a day: sequence 250 falls on 3 April.
        b[QStringLiteral("DATA_EMISSAO")] = at(2024, 4, 1).addDays(sequence / 100);
        FreightWriter::setAddressee(b, addressees[i % 5]);
        // One bill in seven has a rural sender; the others keep the sender of ordinaryBill.
        if (i % 7 == 0) {
            FreightWriter::setSender(b, sitio);
            b[QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")] = 1;
            b[QStringLiteral("ID_PROPRIEDADE_REMETENTE")] = 801;
        }
        // Selects the same bills that got the fifth addressee above, so the rural flag and the
        // party stay together.
        if (i % 5 == 4) {
            b[QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")] = 1;
            b[QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")] = 802;
        }
        // i % 3 also picks the payer below, so the bills with a typed address are those with
        // QUEMPAGA 0.
        if (i % 3 == 0)
            FreightWriter::setDelivery(b, "RUA DAS INDÚSTRIAS 100", "SARANDI", "PR");
        b[QStringLiteral("QUEMPAGA")] = QVariantList{0, 1, 3}.at(i % 3);
        // Points to two hand-written freight invoices instead of making new ones: odd bills name
        // 90101, which has a receivable, and even ones 90102, which has none. Many bills therefore
        // share an invoice.
        b[QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")] = i % 2 ? QVariant(90101) : QVariant(90102);
        // % and * bind before +, so the freight is 500 plus 20 times i % 50. Bill i = 7 has 640.00
        // freight, 3 * 7.5 = 22.50 toll and 40.00 expenses: 702.50 in total, with 84.30 tax.
        setAmounts(b, 500.0 + i % 50 * 20, 0, i % 4 * 7.5, 40.0, 0, 12.0);
        // The carried invoice number falls within those given to the first manifest of the block,
        // so it belongs to a sale made above.
        setCargo(b, "CARNES RESFRIADAS", 10 + i % 90, "CAIXAS", 200.0 + i % 40 * 25, QVariant(), 5000.0 + i * 10,
                 int(base + i % invoicesPerManifest));
        // One bill in ten has a remark of two lines; the others store a null.
        b[QStringLiteral("OBSERVACAO")] = i % 10 == 0 ? QVariant(QStringLiteral("Entrega agendada.\r\nLigar antes.")) : QVariant();
        writer.write(b);
    }
}

} // namespace hostdb
