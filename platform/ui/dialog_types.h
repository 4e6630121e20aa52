#pragma once

#include <QFlags>
#include <QString>

namespace ui {

// Result of a modal run or a message box. The numbering follows the platform's modal results,
// so a value read from old data or a host keeps its meaning.
enum class Result {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
    Close = 11,
    Help = 12,
};

// Buttons of a message box; each answers with the Result of the same name.
enum class Button {
    OK = 1 << 0,
    Cancel = 1 << 1,
    Abort = 1 << 2,
    Retry = 1 << 3,
    Ignore = 1 << 4,
    Yes = 1 << 5,
    No = 1 << 6,
    All = 1 << 7,
    NoToAll = 1 << 8,
    YesToAll = 1 << 9,
    Close = 1 << 10,
    Help = 1 << 11,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// The icon (and default caption) of a message box.
enum class MessageKind { None, Information, Warning, Error, Question, Confirmation };

// The screen cursor: one value for the whole program, as the user sees it.
enum class Cursor { Default, Hourglass, SqlWait };

Result resultOf(Button button);
// The button of a result; Button::OK for Result::None.
Button buttonOf(Result result);
// The buttons of a set in their display order (OK, Cancel, Abort, ... Help).
QList<Button> buttonList(Buttons buttons);

// Plain names for logs, records and error texts: "OK", "Cancel", "Yes", ...; "Warning", ...
QString resultName(Result result);
QString kindName(MessageKind kind);
QString cursorName(Cursor cursor);

} // namespace ui
