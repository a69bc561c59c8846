#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace platform {

// A text box for an amount in yen. Whatever the user puts in, by typing or
// by pasting, must leave a whole number: an optional leading "-" (where
// negatives are allowed) followed by digits, at most 11 characters unless
// the box is given another length. A paste loses its thousands separators
// and the blanks and line breaks around it first; anything else is refused
// whole, with a beep, as is every key that would break the form (Enter is
// left to the window, without a beep). The box takes no input method.
//
// The program may set any text (a stored amount shown with separators may
// be longer than 11 characters); the limit binds only what the user adds.
// A box that takes no "-" adds digits only: a stored negative amount keeps
// its minus, its digits may still be edited, and the length counts digits.
//
// Its figure is always shown whole (platform::fitNumber): the box trims its
// inner margins and steps its font down as far as a long amount needs.
class AmountCell : public QLineEdit {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 11;
    // The most digits a yen amount may have and still be held exactly.
    static constexpr int kMaxExactDigits = 15;

    explicit AmountCell(QWidget* parent = nullptr, bool negativeAllowed = true,
                        int maxLength = kMaxLength);

    bool negativeAllowed() const { return negativeAllowed_; }

    // True when `text` has the form a user may leave in the box.
    bool acceptable(const QString& text) const;

    // Pastes the clipboard's text through the filter.
    void pasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The text after `insertion` replaces the selection (or goes in at the
    // cursor); refused (with a beep) when it breaks the form.
    bool insertChecked(const QString& insertion);
    QString textAfterInsert(const QString& insertion) const;
    // What the length limit counts of a text.
    int lengthOf(const QString& text) const;
    void noInputMethod();

    bool negativeAllowed_;
    int maxLength_;
};

}  // namespace platform
