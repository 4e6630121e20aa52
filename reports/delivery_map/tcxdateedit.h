#pragma once

#include <QLineEdit>

// A date edit: masked input dd/mm/yyyy, date only (a time given to it is cut off). Its value
// is the platform's floating-point date-time; an empty edit reads 0. Leaving it with text that
// is not a date is refused by its exit processing, as the user typed it.
class TcxDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TcxDateEdit(QWidget* parent = nullptr);

    // Days since 1899-12-30 without the time of day; 0 when empty (or not a date).
    double Date() const;
    // 0 or less empties the edit.
    void setDate(double value);
    bool isEmpty() const;

    // Raises the validation error when the text is neither empty nor a date.
    void ValidateEdit() const;
};
