#include "platform/ui/date_edit.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // After the release the cursor stands where the click put it, in the part clicked.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText())
        QTimer::singleShot(0, this, [this] { setSelectedSection(currentSection()); });
    return QDateEdit::eventFilter(watched, event);
}

} // namespace ui
