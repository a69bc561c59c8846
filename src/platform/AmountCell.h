#pragma once

#include <QClipboard>
#include <QLineEdit>

class QDropEvent;
class QKeyEvent;

namespace platform {

class AmountGate;

// The rules every number box of the program shares (AmountCell, and the
// number boxes of EntryFields).
//
// Text from outside (a paste, a drop, an input method's commit) loses the
// blanks and line breaks around it and its thousands separators, as an
// amount is written down elsewhere: a spreadsheet cell comes as "4,567"
// with a line break behind it. Anything else stays for the box to judge.
QString pastedNumber(const QString& text);
// Where text from outside goes: in at the cursor, over the selection, as
// typed digits go, or in place of all the box holds, as a typed code
// replaces the code of a code box.
enum class PasteInto { Cursor, Whole };
// The text of a box that holds `before` once `cleaned` (a pastedNumber())
// is put in at `at`, in place of the `replaced` characters there, or in
// place of all it holds.
QString withPastedNumber(const QString& before, const QString& cleaned, PasteInto into, int at,
                         int replaced = 0);
// Puts pastedNumber(text) into the box, for the box's validator to judge as
// it judges typing; false when the text was empty or refused, or the box is
// read-only. A text that would make the box longer than its maxLength is
// refused whole with a beep, never cut to fit.
bool insertPastedNumber(QLineEdit* box, const QString& text, PasteInto into = PasteInto::Cursor);
// The box's edit menu at `globalPos`, its paste going through
// insertPastedNumber and without the menu of control characters, which
// would insert past every filter.
void showNumberMenu(QLineEdit* box, const QPoint& globalPos, PasteInto into = PasteInto::Cursor);
// Answers a drop the box did not take as refused: the program the text
// came from is told that nothing was taken, so that one that moves text
// keeps it. (An event that is only ignored still carries the action the
// drag proposed, a move, back to its source.)
void refuseDrop(QDropEvent* event);
// A key pressed with Alt or Meta held that carries a character. Such a
// chord is a command and types nothing into a number box (Alt+9 is not a
// 9); Qt already types nothing for Ctrl chords.
bool isCommandChord(const QKeyEvent* event);

// A text box for an amount in yen. Whatever the user puts in, by typing, by
// pasting, dropping, through an input method or by undoing, must leave a
// whole number (a chord with Alt or Meta types nothing): an optional leading "-" (where
// negatives are allowed) followed by the digits "0" to "9", at most 11
// characters unless the box is given another length. One gate, the box's
// validator, sees every change the user makes and takes back, with a beep,
// whatever breaks the form; nothing is cut to fit. Text that comes from
// outside (a paste, a drop, an input method) loses its thousands separators
// and the blanks and line breaks around it first, since those are how an
// amount is written down; any other character (a letter, a decimal point,
// a full-width digit) refuses the text whole. Enter is left to the window,
// without a beep. The box takes no input method.
//
// The program may set any text (a stored amount shown with separators may
// be longer than 11 characters); the user may take characters out of it,
// and the limit binds only what the user adds. A box that takes no "-" adds
// digits only: a stored negative amount keeps its minus, its digits may
// still be edited, and the length counts digits.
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

    // True when the user may leave `text` in the box, measured against the
    // text the program last put in.
    bool acceptable(const QString& text) const;

    // Pastes the clipboard's text through the filter.
    void pasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class AmountGate;

    // Puts text from outside in at the cursor, over the selection, as a
    // paste does; false when the box refused it.
    bool insertFiltered(const QString& text);

    // What the length limit counts of a text.
    int lengthOf(const QString& text) const;
    void noInputMethod();

    bool negativeAllowed_;
    int maxLength_;
    // The text the program last put in; the user's edits are measured
    // against it.
    QString programText_;
};

}  // namespace platform
