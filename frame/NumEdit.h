#pragma once

#include "frame/KeyDispatcher.h"

#include <QLineEdit>

#include <functional>

// The edit in which operators type numbers. It takes only what can form a number, keeps at
// most Decimals digits after the decimal separator, toggles the sign with the minus key
// wherever the caret is, shows thousand separators while it does not have the focus, and
// refuses to lose the focus while its value lies outside the range (MinValue and MaxValue
// not both 0). Separators are the module's current number format. Screens read and write it
// through Value.
class TNumEdit : public QLineEdit, public ExitValidator {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);

    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);

    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool on);

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment a);

    double MinValue = 0;
    double MaxValue = 0;
    // Called when the focus would leave with the value outside the range (else a beep).
    std::function<void()> OnOutOfRange;

    // The text painted while the control does not have the focus.
    QString DisplayText() const;
    // The value in fixed notation with Decimals digits and no thousand separators.
    QString FixedText(double value) const;

    void ValidateExit() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The key-press rules on one typed character; false when the character is refused.
    void typeChar(QChar c);
    void refuse();

    int decimals_ = 2;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
};
