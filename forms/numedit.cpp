/*
 * Implements a line edit for decimal numbers whose text is the sole store of the value: reads
 * parse the text and writes format it again. A key press becomes one character, which passes by
 * reference through a chain of filters; each may change it, act on the text itself or clear it to
 * null, and what survives is applied to the edit. Focus events separate real entries and exits
 * from mere window switches, since entering reformats and selects while leaving checks the range
 * before the exit handler runs. Without the focus, painting bypasses QLineEdit and draws a
 * formatted copy.
 */
#include "forms/numedit.h"

#include "platform/text/number_format.h"
#include "platform/text/regional_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/exit_processing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

QChar decimalSeparator() { return text::RegionalSettings::current().decimalSeparator; }

constexpr QChar kNoKey = QChar(0);
constexpr ushort kCopy = 3, kBackspace = 8, kPaste = 22, kCut = 24;

bool isEditingCommand(QChar key)
{
    const ushort c = key.unicode();
    return c == kCopy || c == kBackspace || c == kPaste || c == kCut;
}

// The character a key press types, as the platform's key-press event sees it: control
// characters for Ctrl+C, Ctrl+V, Ctrl+X and Backspace.
QChar typedCharacter(const QKeyEvent* event)
{
    // Standard sequences are matched rather than fixed keys, so a platform's other bindings, such
    // as Shift+Insert for paste on Windows, arrive as the same control character.
    if (event->matches(QKeySequence::Copy))
        return QChar(kCopy);
    if (event->matches(QKeySequence::Paste))
        return QChar(kPaste);
    if (event->matches(QKeySequence::Cut))
        return QChar(kCut);
    if (event->key() == Qt::Key_Backspace)
        return QChar(kBackspace);
    const QString t = event->text();
    if (t.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return t[0];
    return kNoKey;
}

} // namespace

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner)
{
    // The base is set directly because TNumEdit::setAlignment would return early: FAlignment
    // already holds this value.
    QLineEdit::setAlignment(FAlignment);
}

TNumEdit::~TNumEdit() = default;

long double TNumEdit::TextToValue(const QString& value)
{
    const QChar sep = decimalSeparator();
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : value) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == sep && !hasSeparator) {
            digits += QLatin1Char('.');
            hasSeparator = true;
        }
    }
    long double v = digits.toDouble();
    // A lone "-" leaves digits at "0" and so gives plain 0, not negative zero.
    if (digits != QLatin1String("0") && value.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

long double TNumEdit::Value() const
{
    // A text equal to the object name counts as no number. Without this test "NumEdit1" would be
    // read as 1, from its digit.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return TextToValue(text());
}

void TNumEdit::setValue(long double value)
{
    setText(text::formatFixed(double(value), FDecimals));
    if (hasFocus())
        selectAll();
    update();
}

// The value lives in the text alone, so lowering the count drops digits for good: raising it again
// brings back zeros, not the old decimals.
void TNumEdit::setDecimals(int decimals)
{
    const long double v = Value();
    FDecimals = std::clamp(decimals, 0, 18);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == FShowSeparator)
        return;
    FShowSeparator = on;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    // FAlignment is kept besides the base's own alignment because paintEvent places the unfocused
    // text by it.
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::paintedText() const
{
    if (!objectName().isEmpty() && text() == objectName())
        return objectName();
    return FShowSeparator ? text::formatNumber(double(Value()), FDecimals)
                          : text::formatFixed(double(Value()), FDecimals);
}

// False for an empty text, which has no selection.
bool TNumEdit::allSelected() const
{
    return hasSelectedText() && selectedText().size() == text().size();
}

// The null key is the signal that stops the chain: KeyPress skips its remaining steps and
// keyPressEvent applies nothing.
void TNumEdit::refuse(QChar& key)
{
    QApplication::beep();
    key = kNoKey;
}

// ---- keys ------------------------------------------------------------------------------------

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        // The handler gets a copy of the key. Setting it to 0 swallows the press; any other change
        // has no effect, because the code below reads the event again.
        int key = event->key();
        ui::dispatch([&] { OnKeyDown(this, key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QChar key = typedCharacter(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event); // navigation and other keys that type nothing
        return;
    }
    KeyPress(key);
    if (!key.isNull())
        applyKey(key);
    event->accept();
}

// The order matters. The handler comes first, so what it substitutes is still filtered; FilterKey
// then turns a comma or point into the regional separator, which HandleDecimalSeparator compares
// with; LimitDecimals comes last and sees the text as the earlier steps left it.
void TNumEdit::KeyPress(QChar& key)
{
    if (OnKeyPress)
        ui::dispatch([&] { OnKeyPress(this, key); });
    if (!key.isNull())
        FilterKey(key);
    if (key == QLatin1Char('-'))
        ToggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        HandleDecimalSeparator(key);
    if (!key.isNull())
        LimitDecimals(key);
}

void TNumEdit::applyKey(QChar key)
{
    switch (key.unicode()) {
    case kCopy: copy(); break;
    case kBackspace: backspace(); break;
    case kPaste: paste(); break;
    case kCut: cut(); break;
    default: insert(QString(key)); break;
    }
}

void TNumEdit::FilterKey(QChar& key)
{
    const QChar sep = decimalSeparator();
    // Either key types the regional separator, so the keypad's point works where the comma is the
    // separator.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = sep;
    const bool allowed = isEditingCommand(key) || key == QLatin1Char('-') || key == QLatin1Char(',')
                         || key == QLatin1Char('.') || key == sep
                         || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!allowed) {
        refuse(key);
        return;
    }
    // Nothing may go in front of the minus sign.
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        refuse(key);
        return;
    }
    if (key == sep && FDecimals == 0)
        refuse(key);
}

// Works on the whole number wherever the cursor stands, and consumes the key. At value 0 the text
// stays as it is.
void TNumEdit::ToggleSign(QChar& key)
{
    if (allSelected())
        return; // the sign replaces the text
    const int position = cursorPosition();
    const int length = int(text().size());
    const long double v = Value();
    QString t = text();
    // A negative value implies that the text starts with "-", since TextToValue negates in no
    // other case, so removing the first character removes the sign.
    if (v < 0)
        t.remove(0, 1);
    else if (v > 0)
        t.prepend(QLatin1Char('-'));
    setText(t);
    // setText moves the cursor to the end, so it is put back, shifted by the change in length:
    // position 1 in "12" becomes 2 in "-12". The lower bound covers a cursor in front of a removed
    // sign.
    setCursorPosition(std::max(0, position + int(t.size()) - length));
    key = kNoKey;
}

void TNumEdit::HandleDecimalSeparator(QChar& key)
{
    const QChar sep = decimalSeparator();
    const QString t = text();
    const int position = cursorPosition();
    // A second separator is not inserted; the cursor jumps behind the existing one, ready for the
    // decimals.
    if (t.contains(sep) && !allSelected()) {
        setCursorPosition(int(t.indexOf(sep)) + 1);
        key = kNoKey;
    } else if (!allSelected() && t.size() - position > FDecimals) {
        // The digits after the cursor are about to become decimals, so the surplus is cut. With 2
        // decimals, "12345" and the cursor at 1, the text becomes "123" and the separator then
        // makes it "1,23".
        setText(t.left(position + FDecimals));
        setCursorPosition(position);
    }
}

// Editing commands are left alone: inside a full decimal part a backspace would otherwise
// drop the last digit as well as the one it deletes, and copy, paste and cut at the end of the
// text would be refused.
void TNumEdit::LimitDecimals(QChar& key)
{
    if (isEditingCommand(key))
        return;
    const QString t = text();
    const qsizetype p = t.indexOf(decimalSeparator()) + 1; // one-based, 0 when absent
    const qsizetype n = t.size();
    const int position = cursorPosition();
    // No limit applies before the separator, over a selection that the key will replace, or while
    // there is room for another decimal.
    if (p == 0 || position < p || hasSelectedText() || n - p < FDecimals)
        return;
    // Typing inside a full decimal part pushes the last digit out: with 2 decimals, "1,23" and the
    // cursor after the comma, a 9 gives "1,92". At the end of the text nothing can give way, so
    // the key is refused.
    if (position < n) {
        setText(t.left(n - 1));
        setCursorPosition(position);
    } else {
        refuse(key);
    }
}

// ---- focus -----------------------------------------------------------------------------------

namespace {
bool isWindowChange(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}
} // namespace

// The window losing and regaining activation, or a popup, takes the focus away and gives it
// back: that is no exit and no entry. The first activation of a shown window is an entry.
void TNumEdit::focusInEvent(QFocusEvent* event)
{
    if (isWindowChange(event) && focusParked_) {
        focusParked_ = false;
        QLineEdit::focusInEvent(event);
        return;
    }
    focusParked_ = false;
    enteredByMouse_ = event->reason() == Qt::MouseFocusReason;
    // Rewriting the text comes before OnEnter, and selectAll after it, so a value set by the
    // handler ends up selected too.
    setText(text::formatFixed(double(Value()), FDecimals));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        ui::dispatch([this] { OnEnter(this); });
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    if (isWindowChange(event) && isVisible()) {
        focusParked_ = true;
        QLineEdit::focusOutEvent(event);
        return;
    }
    // A value out of range ends the exit here: OnExit does not run, and CheckRange has already
    // arranged for the focus to return.
    if (!CheckRange()) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    update();
    QLineEdit::focusOutEvent(event);
    ui::runExit(this, [this] {
        if (OnExit)
            OnExit(this);
    });
}

void TNumEdit::hideEvent(QHideEvent* event)
{
    focusParked_ = false; // shown again, the focus comes back as an entry
    QLineEdit::hideEvent(event);
}

// Both limits at 0 mean no range; otherwise the limits themselves are allowed. A handler for
// OnOutOfRange replaces the beep.
bool TNumEdit::CheckRange()
{
    if (MaxValue == 0 && MinValue == 0)
        return true;
    const long double v = Value();
    if (MinValue <= v && v <= MaxValue)
        return true;
    if (OnOutOfRange)
        ui::dispatch([this] { OnOutOfRange(this); });
    else
        QApplication::beep();
    selectAll();
    // The focus is on its way elsewhere: bring it back once it has arrived.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The focus arrives before the press: a press that brought it selects everything.
    const bool entering = enteredByMouse_;
    // Cleared at once, so the next click places the cursor as usual.
    enteredByMouse_ = false;
    QLineEdit::mousePressEvent(event);
    if (entering)
        selectAll();
}

// ---- painting --------------------------------------------------------------------------------

QMargins TNumEdit::CalcTextMargins() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins extra = textMargins();
    constexpr int kHorizontalMargin = 2; // QLineEdit's own inner margin
    return QMargins(contents.left() + extra.left() + kHorizontalMargin, contents.top() + extra.top(), 0, 0);
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QString value = paintedText();
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::Text)
                               : palette().color(QPalette::Disabled, QPalette::Text));
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins m = CalcTextMargins();
    const int width = painter.fontMetrics().horizontalAdvance(value);
    int x = m.left();
    // The left inset is mirrored on the right. With contents from 2 to 97, an inset of 2 and a
    // text 30 wide, x is 65.
    if (FAlignment & Qt::AlignRight)
        x = contents.right() - width - (m.left() - contents.left()) - 1 + 1;
    else if (FAlignment & Qt::AlignHCenter)
        x = (contents.left() + contents.right() - width) / 2;
    const int y = contents.top() + (contents.height() - painter.fontMetrics().height()) / 2;
    // A number wider than the box is cut at the contents instead of running over the frame.
    painter.setClipRect(contents);
    painter.drawText(QRect(x, y, width + 1, painter.fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter, value);
}
