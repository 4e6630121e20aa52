#pragma once

#include <QLineEdit>

#include <functional>

// A single-line box for a number with a fixed number of decimals. Focused, it shows the plain
// number for editing and filters the typed keys (digits, one decimal separator, a sign that
// toggles, a limit on the decimal digits); unfocused, it paints the formatted number. Leaving
// it can enforce a range. The value is not stored: it is read from the text.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
    using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

    explicit TNumEdit(QWidget* owner = nullptr);
    ~TNumEdit() override;

    Qt::Alignment Alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment alignment);
    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);
    long double MaxValue = 0;
    long double MinValue = 0;
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);
    long double Value() const;
    void setValue(long double value);

    NotifyEvent OnOutOfRange;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

    // The number read from a text: its digits and the first decimal separator, negative when
    // the text starts with "-".
    static long double TextToValue(const QString& text);
    // What the control paints when it does not have the focus.
    QString paintedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void KeyPress(QChar& key);
    void FilterKey(QChar& key);
    void ToggleSign(QChar& key);
    void HandleDecimalSeparator(QChar& key);
    void LimitDecimals(QChar& key);
    bool CheckRange();
    QMargins CalcTextMargins() const;
    void applyKey(QChar key);
    bool allSelected() const;
    void refuse(QChar& key);

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    bool FShowSeparator = true;
    bool enteredByMouse_ = false;
    bool focusParked_ = false; // the focus left with the window's activation and will return
};
