#pragma once

#include "platform/ui/ui_export.h"

#include <QDateEdit>

namespace ui {

// The platform's date box, dd/mm/yyyy with a calendar to pick from. A click into the text
// selects the part clicked (day, month or year), so the digits typed next replace it and go on
// to the next part, as a date is typed; without that, a digit typed into the middle of a part
// made an invalid date and was dropped.
class ERP_UI_EXPORT DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
