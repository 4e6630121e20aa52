/*
 * Translates Qt key codes into virtual key numbers, by arithmetic where the codes run in sequence
 * and through a table for the rest.
 */
#include "forms/tecla_virtual.h"

#include <QKeyEvent>

namespace {

// One table entry; the underscore is there because virtual is a C++ keyword.
struct Par {
    int qt;
    int virtual_;
};

// Keys whose code does not follow from their place in a range.
constexpr Par kTeclas[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},   {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

} // namespace

int TeclaVirtual(int QtKey)
{
    // Both numberings run without gaps here, so the offset carries over: F5 is 112 + 4 = 116.
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return 112 + (QtKey - Qt::Key_F1);
    // Qt's letter and digit keys are already their capital's code.
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return QtKey;
    // Several Qt keys may share a number, as Return and Enter do with 13, so the table cannot be
    // reversed.
    for (const Par& par : kTeclas)
        if (par.qt == QtKey)
            return par.virtual_;
    return 0;
}

int TeclaVirtual(const QKeyEvent& Evento)
{
    return TeclaVirtual(Evento.key());
}
