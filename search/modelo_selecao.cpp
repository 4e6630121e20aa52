/*
 * Sits between the query's model and the grid, sorting rows in memory and showing one column as
 * tick boxes. data turns the stored 1 or 0 into a check state, and setData writes a click back to
 * the source model, where the dialog reads it through the query.
 */
#include "search/modelo_selecao.h"

#include "platform/data/field.h"

#include <QColor>

ModeloSelecao::ModeloSelecao(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
    setDynamicSortFilter(false); // ticking a row must not move it
}

void ModeloSelecao::setColunaSelecao(int coluna)
{
    // The reset makes attached views read everything again, as this index affects data, titles and
    // flags; -1 means no tick column.
    beginResetModel();
    colunaSelecao_ = coluna;
    endResetModel();
}

void ModeloSelecao::setColunaAtivo(int coluna)
{
    beginResetModel();
    colunaAtivo_ = coluna;
    endResetModel();
}

QVariant ModeloSelecao::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool selecao = colunaSelecao_ >= 0 && index.column() == colunaSelecao_;
    if (selecao && role == Qt::CheckStateRole)
        return QSortFilterProxyModel::data(index, Qt::EditRole).toLongLong() == 1 ? Qt::Checked : Qt::Unchecked;
    // Keeps the stored 1 or 0 from being drawn as text beside the box.
    if (selecao && role == Qt::DisplayRole)
        return {};
    if (role == Qt::ForegroundRole) {
        if (colunaAtivo_ < 0)
            return QColor(Qt::black);
        // Every cell looks up the flag of its own row, so a row with flag 0 is red across all its
        // columns.
        const QModelIndex ativo = index.siblingAtColumn(colunaAtivo_);
        const QString texto = data::Field::displayTextOf(QSortFilterProxyModel::data(ativo, Qt::EditRole));
        return QColor(texto == QLatin1String("1") ? Qt::black : Qt::red);
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant ModeloSelecao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == colunaSelecao_ && role == Qt::DisplayRole)
        return QString();
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloSelecao::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colunaSelecao_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloSelecao::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != colunaSelecao_ || role != Qt::CheckStateRole)
        return false;
    const bool marcado = value.toInt() == Qt::Checked;
    // After sorting, the source row can differ from the view row, hence mapToSource.
    return sourceModel()->setData(mapToSource(index), qint64(marcado ? 1 : 0), Qt::EditRole);
}
