/*
 * Converts between masked text and a date number through one fixed format; the text is the only
 * state, read again at each call.
 */
#include "reports/delivery_map/tcxdateedit.h"

#include "platform/text/date_time_value.h"
#include "platform/ui/exit_processing.h"

#include <QDate>

#include <stdexcept>

namespace {
const QString kFormato = QStringLiteral("dd/MM/yyyy");

QDate dataDe(const QString& text) { return QDate::fromString(text, kFormato); }
} // namespace

TcxDateEdit::TcxDateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    ui::onExit(this, [this] { ValidateEdit(); });
}

bool TcxDateEdit::isEmpty() const
{
    // The mask's slashes remain in text() when nothing is typed, so only a digit counts as
    // content.
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

double TcxDateEdit::Date() const
{
    const QDate date = dataDe(text());
    if (isEmpty() || !date.isValid())
        return 0;
    return text::toDateTimeValue(date.startOfDay());
}

void TcxDateEdit::setDate(double value)
{
    if (value <= 0) {
        clear();
        return;
    }
    // The fraction is dropped here: 45000.75 shows as 15/03/2023.
    setText(text::fromDateTimeValue(value).date().toString(kFormato));
}

void TcxDateEdit::ValidateEdit() const
{
    if (!isEmpty() && !dataDe(text()).isValid())
        throw std::runtime_error(QStringLiteral("'%1' não é uma data válida").arg(text()).toStdString());
}
