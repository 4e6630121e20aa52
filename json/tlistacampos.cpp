#include "json/tlistacampos.h"

TListaCampos::~TListaCampos() { Clear(); }

int TListaCampos::Add(const QString& Chave, std::unique_ptr<TDeDadosParaJSON> Entrada)
{
    FItens.push_back({Chave, Entrada.release()});
    return Count() - 1;
}

int TListaCampos::IndexOf(const QString& Chave) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItens[i].Chave == Chave)
            return i;
    }
    return -1;
}

TDeDadosParaJSON* TListaCampos::Busca(const QString& Chave) const
{
    const int Index = IndexOf(Chave);
    return Index < 0 ? nullptr : Objects(Index);
}

void TListaCampos::Clear()
{
    // Take the items out first: whatever a liberador does, no entry is freed twice.
    std::vector<Item> Itens;
    Itens.swap(FItens);
    for (const Item& Item : Itens) {
        try {
            if (FLiberador)
                FLiberador(Item.Entrada);
            else
                delete Item.Entrada;
        } catch (...) {
            // Unloading goes on: the other entries must still be freed.
        }
    }
}
