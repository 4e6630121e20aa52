#pragma once

#include <QString>

// What a layout prints of the sender or of the addressee besides the name, already resolved
// between the bill's own fields, the texts typed on the bill and the rural property.
struct PartyTexts {
    bool rural = false;
    QString endereco;
    QString cidade;
    QString uf;
    QString cpf;       // CPF/CNPJ
    QString inscricao; // RG or state registration
};
