/*
 * Fills a combo box from a list query and keeps a key value apart from the items. A new source, or
 * the query opening or closing, rebuilds the items and applies the kept key again, so a key may be
 * given before the query is open. Choices by the user replace the key.
 */
#include "reports/delivery_map/tdblookupcombobox.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"

#include <QSignalBlocker>

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // A choice made in code (setCurrentIndex) counts as the user's; setKeyValue blocks it.
    connect(this, &QComboBox::currentIndexChanged, this, &TDBLookupComboBox::chosen);
}

void TDBLookupComboBox::setListSource(data::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &data::DataSource::activeChanged, this, [this] { reload(); });
    reload();
}

// The items follow the list query each time it opens or closes.
void TDBLookupComboBox::reload()
{
    // clear and addItem change the current index; unblocked, chosen would overwrite the kept key
    // before it can be applied again.
    const QSignalBlocker quiet(this);
    clear();
    data::Query* q = source_ ? source_->query() : nullptr;
    if (q && q->active()) {
        const int key = q->fieldByName(keyField_).index();
        const int list = q->fieldByName(listField_).index();
        for (int row = 0; row < q->recordCount(); ++row)
            addItem(q->valueAt(row, list).toString(), q->valueAt(row, key));
    }
    setKeyValue(keyValue_);
}

void TDBLookupComboBox::setKeyValue(const QVariant& value)
{
    keyValue_ = value;
    int index = -1;
    // Keys are also compared as numbers, so an integer 3 finds a row whose field reads 3.0. The
    // first match wins; a null key selects nothing.
    if (!value.isNull())
        for (int i = 0; i < count() && index < 0; ++i)
            if (itemData(i) == value || (itemData(i).canConvert<double>() && value.canConvert<double>()
                                         && itemData(i).toDouble() == value.toDouble()))
                index = i;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    locate(index);
}

void TDBLookupComboBox::chosen(int index)
{
    keyValue_ = index >= 0 ? itemData(index) : QVariant();
    locate(index);
}

void TDBLookupComboBox::locate(int index)
{
    data::Query* q = source_ ? source_->query() : nullptr;
    if (index >= 0 && q && q->active() && index < q->recordCount())
        q->setRecNo(index);
}
