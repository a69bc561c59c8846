#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <map>
#include <span>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace company {

// Which characters a box lets through besides Backspace and control keys.
enum class KeyFilter { Any, Digits, LegalForm };

// One row of a window's Enter/Up/Down order, by objectName.
struct NavigationRow {
    const char* field;
    const char* next;      // Enter and Down
    const char* previous;  // Up
};

// The one event filter behind a window's text boxes: Enter and Down move to
// the next box of the order, Up to the previous one; the key filter drops
// other characters with a beep (Enter silently). Every box is one line:
// line breaks in pasted or dropped text are dropped as a typed Enter is, and
// a validator refuses the rest of such text when the key filter would not
// have let it through. A focused box is light yellow, else white. Number
// and code boxes get no input method.
class EntryFields : public QObject {
    Q_OBJECT
  public:
    EntryFields(QWidget* window, std::span<const NavigationRow> order);

    // `inputMethod` false switches the Japanese input method off for the box.
    void add(QLineEdit* box, KeyFilter filter, bool inputMethod);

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
    // window, a message box or a closing window).
    void left(QLineEdit* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* find(const char* name) const;
    bool filterKey(QLineEdit* box, KeyFilter filter, QKeyEvent* event);

    QWidget* window_;
    std::span<const NavigationRow> order_;
    std::map<QLineEdit*, KeyFilter> boxes_;
};

}  // namespace company
