#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include "platform/data/data_source.h"

// A look-up combo box over a list query: each row of the list source's query is an item
// showing ListField, whose key is KeyField. Its value is the key value given or chosen, which
// stays as given also when no row has it (then nothing is shown). Choosing an item, or giving
// a key that a row has, moves the list query to that row.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(data::DataSource* source);
    data::DataSource* ListSource() const { return source_; }
    void setKeyField(const QString& field) { keyField_ = field; }
    const QString& KeyField() const { return keyField_; }
    void setListField(const QString& field) { listField_ = field; }
    const QString& ListField() const { return listField_; }

    QVariant KeyValue() const { return keyValue_; }
    void setKeyValue(const QVariant& value);

private:
    void reload();
    void chosen(int index);
    void locate(int index);

    QPointer<data::DataSource> source_;
    QString keyField_;
    QString listField_;
    QVariant keyValue_;
};
