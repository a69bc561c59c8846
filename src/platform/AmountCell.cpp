#include "platform/AmountCell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/TextFit.h"

namespace platform {

namespace {

// A pasted amount as a spreadsheet or a statement gives it: "1,234,567"
// with a line break behind it.
QString cleanedPaste(const QString& clipboard) {
    QString text = clipboard.trimmed();
    text.remove(QLatin1Char(','));
    return text;
}

// The paste entry of QLineEdit's own menu: named in newer Qt versions, else
// known by its (translated) caption.
bool isPasteAction(const QAction* a) {
    if (a->objectName() == QLatin1String("edit-paste")) return true;
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    return !caption.isEmpty() && a->text().startsWith(caption);
}

bool isDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

bool isDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

}  // namespace

AmountCell::AmountCell(QWidget* parent, bool negativeAllowed, int maxLength)
    : QLineEdit(parent), negativeAllowed_(negativeAllowed), maxLength_(maxLength) {
    setAcceptDrops(false);
    noInputMethod();
    // Its figure is shown whole however long it is (TextFit).
    fitNumber(this);
}

void AmountCell::noInputMethod() {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(negativeAllowed_ ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
}

bool AmountCell::acceptable(const QString& text) const {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) continue;
        if (ch == QLatin1Char('-') && i == 0 && negativeAllowed_) continue;
        return false;
    }
    return true;
}

QString AmountCell::textAfterInsert(const QString& insertion) const {
    QString t = text();
    if (hasSelectedText()) {
        const int start = selectionStart();
        return t.replace(start, selectedText().size(), insertion);
    }
    return t.insert(cursorPosition(), insertion);
}

int AmountCell::lengthOf(const QString& text) const {
    if (negativeAllowed_) return int(text.size());
    return int(std::count_if(text.begin(), text.end(), isDigit));
}

bool AmountCell::insertChecked(const QString& insertion) {
    const QString after = textAfterInsert(insertion);
    // A longer stored amount may still be shortened, never lengthened.
    const int length = lengthOf(after);
    const bool tooLong = length > maxLength_ && length > lengthOf(text());
    bool fits = acceptable(after);
    if (!fits && !negativeAllowed_) {
        // Digits only go in; a minus the box already held stays in front.
        fits = isDigits(insertion) && after.startsWith(QLatin1Char('-')) && isDigits(after.mid(1));
    }
    if (!fits || tooLong) {
        beep();
        return false;
    }
    insert(insertion);
    return true;
}

void AmountCell::pasteFiltered(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const QString pasted = cleanedPaste(QGuiApplication::clipboard()->text(mode));
    if (pasted.isEmpty()) return;
    insertChecked(pasted);
}

void AmountCell::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys without a character (arrows, Delete, Home) and control characters
    // (Backspace) edit as usual.
    if (typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!isReadOnly()) insertChecked(typed);
    event->accept();
}

void AmountCell::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        // The menu of control characters would insert past the filter.
        if (a->menu()) {
            menu->removeAction(a);
            continue;
        }
        if (isPasteAction(a)) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { pasteFiltered(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void AmountCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            pasteFiltered(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void AmountCell::inputMethodEvent(QInputMethodEvent* event) {
    // The input method is off; whatever reaches the box anyway is dropped.
    event->accept();
}

void AmountCell::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // QLineEdit switches the input method back on when it becomes editable.
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange) {
        noInputMethod();
    }
}

}  // namespace platform
