#pragma once

#include "json/tdedadosparajson.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A keyed list of field-map entries: unsorted, duplicate keys allowed, insertion order kept.
// The list owns its entries.
class TListaCampos {
public:
    // How an entry is freed. Failures it raises are ignored, so one bad entry never keeps the
    // others alive; the default deletes the entry.
    using Liberador = std::function<void(TDeDadosParaJSON*)>;

    TListaCampos() = default;
    ~TListaCampos();
    TListaCampos(const TListaCampos&) = delete;
    TListaCampos& operator=(const TListaCampos&) = delete;

    // Appends the entry under the key and returns its index.
    int Add(const QString& Chave, std::unique_ptr<TDeDadosParaJSON> Entrada);
    int Count() const { return static_cast<int>(FItens.size()); }
    const QString& Strings(int Index) const { return FItens.at(Index).Chave; }
    TDeDadosParaJSON* Objects(int Index) const { return FItens.at(Index).Entrada; }
    // Index of the first entry with exactly this key (the empty key included); -1 when none.
    int IndexOf(const QString& Chave) const;
    // The first entry with this key, or null.
    TDeDadosParaJSON* Busca(const QString& Chave) const;

    void SetLiberador(Liberador Value) { FLiberador = std::move(Value); }
    // Frees every entry from the first to the last, ignoring failures, and empties the list.
    void Clear();

private:
    struct Item {
        QString Chave;
        TDeDadosParaJSON* Entrada;
    };
    std::vector<Item> FItens;
    Liberador FLiberador;
};
