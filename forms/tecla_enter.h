#pragma once

#include <QChar>

class QWidget;

namespace ui {
class Form;
}

// The Enter rule of the library's forms, run on the key before the focused control sees it.
// Only character 13 is handled:
// - in a data grid (a QTableView over data::QueryModel) the current column moves one to the
//   right, wrapping from the last to the first, and the key goes on to the grid;
// - in a multi-line text box nothing happens (it takes the line break);
// - anywhere else the key is consumed (set to 0) and the focus moves to the next control in
//   tab order.
void TeclaEnter(ui::Form* Form, QChar& Key);

// The character a key press stands for in the rule above: 13 for Enter (also on the keypad,
// also with Shift), otherwise the text typed (0 when none).
QChar CaractereDaTecla(int Tecla, Qt::KeyboardModifiers Modificadores, const QString& Texto);

// Moves the focus from the active control of `Form` to the next control in tab order.
void ProximoControle(ui::Form* Form);
