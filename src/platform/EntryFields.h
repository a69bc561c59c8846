#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <span>
#include <vector>

class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {

// Which characters a box lets through besides Backspace and control keys.
enum class KeyFilter {
    Any,
    Digits,
    LegalForm,  // "1" or "2"
    Count,      // digits, a value up to 32767
    Amount,     // digits, at most kAmountDigits of them, a value up to 2147483647
    Code,       // one of the box's code digits, which replaces the whole text
};

// One row of a window's key moves, by objectName. An empty target leaves
// the key to the box (Ctrl+Left and Ctrl+Right then move the caret).
struct NavigationRow {
    QString field;
    QString next;       // Enter, and Down unless `down` names another box
    QString previous;   // Up
    QString down = {};  // Down, where it does not go where Enter goes
    QString ctrlRight = {};
    QString ctrlLeft = {};
};

// The objectName of a grid cell: the column's name and the line index,
// "Zzki_0".
QString gridCellName(const QString& column, int line);

// The moves of a grid of `columns` × `lines` cells named by gridCellName.
// Enter and Ctrl+Right go to the next column of the line, Ctrl+Left to the
// previous one, wrapping inside the line, except that Enter in the last
// column goes on to the first column of the next line; Down and Up keep the
// column. Line indices wrap from the last line to line 0 and back.
std::vector<NavigationRow> gridNavigation(std::span<const QString> columns, int lines);

// The one event filter behind a window's text boxes: Enter and Down move to
// the next box of the order, Up to the previous one, Ctrl+Left/Right where
// the row says; the key filter drops other characters with a beep (Enter
// silently). Every box is one line: line breaks in pasted or dropped text
// are dropped as a typed Enter is, and a validator refuses the rest of such
// text when the key filter would not have let it through (count, amount and
// code boxes with a beep); the text the program sets stands. Number boxes
// (all but KeyFilter::Any) share the rules of AmountCell: text pasted or
// dropped loses its separators and the blanks around it first, a code
// pasted or dropped into a code box replaces its code as a typed one does,
// and a chord with Alt or Meta types nothing. A drop gives the box the
// focus before its text goes in, as the click before typing does, so that
// the window takes what was dropped when the box is left; over a window
// that is not active (text dragged from another program) the box is
// entered and left around the drop, the focus staying where it was, and
// the box that keeps the focus is left before the drop and entered again
// after it, so that what is typed there is taken first. A focused box is
// light yellow, else white. Number and code boxes get no input method, and
// show their figure whole (platform::fitNumber).
class EntryFields : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxCount = 32767;
    static constexpr int kAmountDigits = 10;

    EntryFields(QWidget* window, std::span<const NavigationRow> order);

    // `inputMethod` false switches the Japanese input method off for the box;
    // count, amount and code boxes never have it.
    void add(QLineEdit* box, KeyFilter filter, bool inputMethod);
    // A code box: a typed digit of `codes` replaces the whole text.
    void addCode(QLineEdit* box, const QString& codes);
    // A digit box that takes only the digits of `digits`, typed as typed
    // (the box's maxLength bounds the text); other keys beep.
    void addDigits(QLineEdit* box, const QString& digits);

    // The box that Enter or Up would move to; nullptr when not in the order.
    QLineEdit* next(QLineEdit* box) const;
    QLineEdit* previous(QLineEdit* box) const;

    static const QColor& focusColour();

  signals:
    // A box got the focus from another widget of its window. Getting it back
    // when the window is activated again (after a message box, another
    // window, a popup menu) is not entering it: the box was never left.
    void entered(QLineEdit* box);
    // A box lost the focus to another widget of its window (not to another
    // window, a message box or a closing window). Text dropped on a box of
    // a window that is not active comes between an entered and a left of
    // the box, without the focus; the box that has the focus is left before
    // them and entered after them (it is left and entered around the drop
    // when it is the box dropped on).
    void left(QLineEdit* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Box {
        KeyFilter filter;
        QString codes;
    };

    // A code or digit box limited to `digits`; refused text beeps.
    void addWithDigits(QLineEdit* box, KeyFilter filter, const QString& digits);
    // Puts dropped text into the box as typed text goes in, the window told
    // of it as of typing; false when nothing went in.
    bool drop(QLineEdit* box, KeyFilter filter, QDropEvent* drop);
    QLineEdit* find(const QString& name) const;
    QLineEdit* target(QLineEdit* box, QString NavigationRow::*key) const;
    bool filterKey(QLineEdit* box, const Box& cell, QKeyEvent* event);

    QWidget* window_;
    std::map<QString, NavigationRow> order_;
    std::map<QLineEdit*, Box> boxes_;
    // The box that has had the window's focus last and has not left it for
    // another widget of the window.
    QPointer<QLineEdit> current_;
};

// Puts a value the program holds (a stored column, a figure it computed)
// into `box` whole. The box's limit bounds what is typed, and setText
// would cut a longer value to it, to be written back cut: the limit is
// raised to the value's length while the box shows it, and goes back to the
// box's own when a value within it is shown.
void setWholeText(QLineEdit* box, const QString& text);

// The length of a text as the user counts it and a box's limit holds it:
// one for every character, 𠮷 (outside the Basic Multilingual Plane, two
// UTF-16 units) as any other.
int characterCount(QStringView text);

// The most characters the box takes (its maxLength counts UTF-16 units,
// and a text box of EntryFields is given room for each character to take
// two).
int characterLimit(const QLineEdit* box);

}  // namespace platform
