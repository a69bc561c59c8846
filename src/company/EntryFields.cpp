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
    if (filter == KeyFilter::Digits) {
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    } else if (filter == KeyFilter::LegalForm) {
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[12]?")), box));
    }
}

QLineEdit* EntryFields::find(const char* name) const {
    return window_->findChild<QLineEdit*>(QString::fromLatin1(name));
}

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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return true;
    if (filter == KeyFilter::Any) return false;
    const QString text = event->text();
    // Keys without a character (arrows, Delete), control characters
    // (Backspace, Tab) and shortcuts (the clipboard) pass; pasted text meets
    // the validator instead.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
    for (QChar ch : text) {
        if (!allowed(filter, ch)) {
            platform::beep();
            return true;
        }
    }
    return false;
}

bool EntryFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.find(box) : boxes_.end();
    if (it == boxes_.end()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            return filterKey(box, it->second, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            paint(box, focusColour());
            emit entered(box);
            break;
        case QEvent::FocusOut: {
            paint(box, Qt::white);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                window_->isVisible()) {
                emit left(box);
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace company
