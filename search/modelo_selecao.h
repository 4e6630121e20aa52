#pragma once

#include <QSortFilterProxyModel>

// The multi-select dialog's grid over its query: the selection flag column as a tick box
// (the only editable cell), inactive rows in red when the active filter is offered, and
// sorting by the grid itself on the raw values.
class ModeloSelecao : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ModeloSelecao(QObject* parent = nullptr);

    // Column of the query holding SEL, -1 when the ticks are off.
    void setColunaSelecao(int coluna);
    int colunaSelecao() const { return colunaSelecao_; }
    // Column of the query holding the active flag, -1 when inactive rows are not marked.
    void setColunaAtivo(int coluna);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int colunaSelecao_ = -1;
    int colunaAtivo_ = -1;
};
