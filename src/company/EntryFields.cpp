/*
 * Gives a window's text boxes their shared keyboard, paste and colour behaviour through one event
 * filter. The window creates the object with its navigation table and registers each box with add;
 * from then on key presses go through filterKey, while focus changes repaint the box and may emit
 * entered or left. Typed characters are judged by allowed and other input by the validator built
 * from pattern, so the two must accept the same characters.
 */
#include "company/EntryFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/MessageBox.h"

namespace company {

namespace {

bool allowed(KeyFilter filter, QChar ch) {
    switch (filter) {
        case KeyFilter::Any:
            return true;
        case KeyFilter::Digits:
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        case KeyFilter::LegalForm:
            return ch == QLatin1Char('1') || ch == QLatin1Char('2');
    }
    return false;
}

// Text put into a box by any route (the clipboard, a drop, the input
// method) loses its line breaks before the pattern is checked, so that it
// ends up as typing it would have: Enter never reaches a box. An empty
// pattern takes any text.
class OneLineValidator : public QRegularExpressionValidator {
  public:
    using QRegularExpressionValidator::QRegularExpressionValidator;

    State validate(QString& input, int& pos) const override {
        // Runs backwards so that a removal does not shift characters still to be looked at, and
        // pulls the cursor back for each one removed before it. "12\r\n3" with the cursor at 5
        // becomes "123" with the cursor at 3.
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input.at(i) != QLatin1Char('\r') && input.at(i) != QLatin1Char('\n')) continue;
            input.remove(i, 1);
            if (i < pos) --pos;
        }
        return QRegularExpressionValidator::validate(input, pos);
    }
};

// Both patterns also match the empty text, so a box can be cleared.
QString pattern(KeyFilter filter) {
    switch (filter) {
        case KeyFilter::Any:
            break;
        case KeyFilter::Digits:
            return QStringLiteral("[0-9]*");
        case KeyFilter::LegalForm:
            return QStringLiteral("[12]?");
    }
    return QString();
}

// The focus moved between widgets of the window, not away from the window
// and back.
bool withinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void paint(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

}  // namespace

const QColor& EntryFields::focusColour() {
    static const QColor yellow(0xFF, 0xFF, 0xC0);  // &HC0FFFF
    return yellow;
}

// The window owns this object as its parent. The order is a view and not a copy, so the table must
// outlive the window.
EntryFields::EntryFields(QWidget* window, std::span<const NavigationRow> order)
    : QObject(window), window_(window), order_(order) {}

void EntryFields::add(QLineEdit* box, KeyFilter filter, bool inputMethod) {
    boxes_[box] = filter;
    box->installEventFilter(this);
    paint(box, Qt::white);
    if (!inputMethod) {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setInputMethodHints(filter == KeyFilter::Any ? Qt::ImhPreferLatin : Qt::ImhDigitsOnly);
    }
    // The box is the parent of its validator and deletes it.
    box->setValidator(new OneLineValidator(QRegularExpression(pattern(filter)), box));
}

QLineEdit* EntryFields::find(const char* name) const {
    return window_->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Searches by objectName; a box that is not listed, or a name the window has no box for, gives
// nullptr.
QLineEdit* EntryFields::next(QLineEdit* box) const {
    for (const NavigationRow& row : order_) {
        if (box->objectName() == QLatin1String(row.field)) return find(row.next);
    }
    return nullptr;
}

QLineEdit* EntryFields::previous(QLineEdit* box) const {
    for (const NavigationRow& row : order_) {
        if (box->objectName() == QLatin1String(row.field)) return find(row.previous);
    }
    return nullptr;
}

// True means the key is used up and the box never sees it. Navigation comes first, so it works
// under every filter.
bool EntryFields::filterKey(QLineEdit* box, KeyFilter filter, QKeyEvent* event) {
    QLineEdit* target = nullptr;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            target = next(box);
            break;
        case Qt::Key_Up:
            target = previous(box);
            break;
        default:
            break;
    }
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Without a target, Enter is still swallowed; passed on, it could reach the window, where a
    // QDialog presses its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return true;
    if (filter == KeyFilter::Any) return false;
    const QString text = event->text();
    // Keys without a character (arrows, Delete), control characters
    // (Backspace, Tab) and shortcuts (the clipboard) pass; pasted text meets
    // the validator instead.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
    // One key event can carry several characters; a single refused one drops them all.
    for (QChar ch : text) {
        if (!allowed(filter, ch)) {
            platform::beep();
            return true;
        }
    }
    return false;
}

// Focus events are handed on after the repaint, since the box needs them for its own cursor and
// selection.
bool EntryFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.find(box) : boxes_.end();
    if (it == boxes_.end()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            return filterKey(box, it->second, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            paint(box, focusColour());
            if (withinWindow(static_cast<QFocusEvent*>(event)->reason())) emit entered(box);
            break;
        case QEvent::FocusOut:
            paint(box, Qt::white);
            // Hiding a window also takes the focus from its box; the visibility check keeps that
            // from being reported as left.
            if (withinWindow(static_cast<QFocusEvent*>(event)->reason()) && window_->isVisible()) {
                emit left(box);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace company
