#pragma once

#include "platform/matrix/print_component.h"
#include "printing/freight_bill/party_texts.h"

#include <QString>

class RuralPropertyCache;
class TF_Fretes_CTRC;
namespace data {
class Field;
}

// The page of the bill at Q_Fretes's current row, as a layout writes it: fields read by name as
// display text or through a number mask, items placed on the window's print component.
class BillPage {
public:
    BillPage(TF_Fretes_CTRC& janela, RuralPropertyCache& propriedades) : janela_(janela), propriedades_(propriedades) {}

    TF_Fretes_CTRC& janela() const { return janela_; }

    data::Field& campo(const QString& nome) const;
    QString texto(const QString& nome) const;             // display text; null gives ""
    QString numero(const QString& nome, const QString& mascara) const; // formatted and trimmed
    bool nulo(const QString& nome) const;
    // The typed field's text when it is not null, else the fallback.
    QString digitadoOu(const QString& nome, const QString& alternativa) const;
    // The remark trimmed and on one line.
    QString observacao() const;

    // Sender and addressee: a party is rural when its flag reads exactly 1; then the rural
    // property query is opened for its key (sender first, addressee second) and read at once,
    // unless the job has read that property already.
    PartyTexts remetente() const;
    PartyTexts destinatario() const;

    void esquerda(int linha, int coluna, const QString& texto, matrix::Fonte fonte = {}) const;
    void direita(int linha, int coluna, const QString& texto, matrix::Fonte fonte = {}) const;

private:
    bool rural(const QString& flag) const;
    PartyTexts propriedade(const QString& chave) const;

    TF_Fretes_CTRC& janela_;
    RuralPropertyCache& propriedades_;
};
