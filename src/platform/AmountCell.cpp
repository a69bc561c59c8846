#include "platform/AmountCell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/TextFit.h"

namespace platform {

namespace {

// The paste entry of QLineEdit's own menu: named in newer Qt versions, else
// known by its (translated) caption.
bool isPasteAction(const QAction* a) {
    if (a->objectName() == QLatin1String("edit-paste")) return true;
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    return !caption.isEmpty() && a->text().startsWith(caption);
}

bool isDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

// `text` is `from` with characters taken out (none added).
bool takenFrom(const QString& text, const QString& from) {
    qsizetype j = 0;
    for (QChar ch : text) {
        while (j < from.size() && from.at(j) != ch) ++j;
        if (j == from.size()) return false;
        ++j;
    }
    return true;
}

}  // namespace

QString pastedNumber(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(','));
    return cleaned;
}

QString withPastedNumber(const QString& before, const QString& cleaned, PasteInto into, int at,
                         int replaced) {
    if (into == PasteInto::Whole) return cleaned;
    QString whole = before;
    return whole.replace(at, replaced, cleaned);
}

bool insertPastedNumber(QLineEdit* box, const QString& text, PasteInto into) {
    if (box->isReadOnly()) return false;
    const QString cleaned = pastedNumber(text);
    if (cleaned.isEmpty()) return false;
    const QString before = box->text();
    // QLineEdit cuts inserted text at the box's length and lets the rest
    // through: "4,567" in a box of three digits would leave 456, a number
    // nobody wrote. A value that does not fit is refused whole, as the
    // validator refuses one out of range.
    const QString whole =
        withPastedNumber(before, cleaned, into,
                         box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
                         box->selectionLength());
    if (whole.size() > box->maxLength()) {
        beep();
        return false;
    }
    const int cursor = box->cursorPosition();
    if (into == PasteInto::Whole) box->selectAll();
    box->insert(cleaned);
    // Refused, the box keeps its caret, not a selection the user never made.
    if (into == PasteInto::Whole && box->text() == before) box->setCursorPosition(cursor);
    return box->text() != before;
}

void showNumberMenu(QLineEdit* box, const QPoint& globalPos, PasteInto into) {
    QMenu* menu = box->createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            menu->removeAction(a);
            continue;
        }
        if (isPasteAction(a)) {
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, box, [box, into] {
                insertPastedNumber(box, QGuiApplication::clipboard()->text(), into);
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void refuseDrop(QDropEvent* event) {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

bool isCommandChord(const QKeyEvent* event) {
    if (!(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Every change of the box's text passes here, whichever way it came: Qt
// takes back a change refused (keys, chords, pastes, drops, input method).
// A change by the program (setText, which clears the undo history) and an
// undo back to it leave the box unmodified; that text is the program's own
// and always stands.
class AmountGate : public QValidator {
  public:
    explicit AmountGate(AmountCell* cell) : QValidator(cell), cell_(cell) {}

    State validate(QString& input, int&) const override {
        if (!cell_->isModified()) {
            cell_->programText_ = input;
            return Acceptable;
        }
        if (cell_->acceptable(input)) return Acceptable;
        beep();
        return Invalid;
    }

  private:
    AmountCell* cell_;
};

AmountCell::AmountCell(QWidget* parent, bool negativeAllowed, int maxLength)
    : QLineEdit(parent), negativeAllowed_(negativeAllowed), maxLength_(maxLength) {
    setAcceptDrops(false);
    noInputMethod();
    setValidator(new AmountGate(this));
    // Its figure is shown whole however long it is (TextFit).
    fitNumber(this);
}

void AmountCell::noInputMethod() {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(negativeAllowed_ ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
}

bool AmountCell::acceptable(const QString& text) const {
    // Taking characters out never adds a wrong one.
    if (takenFrom(text, programText_)) return true;
    // A box without negatives keeps the minus of a stored negative amount.
    const bool minus = negativeAllowed_ || programText_.startsWith(QLatin1Char('-'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (isDigit(ch)) continue;
        if (ch == QLatin1Char('-') && i == 0 && minus) continue;
        return false;
    }
    // A longer stored amount may still be edited, never lengthened.
    const int length = lengthOf(text);
    return length <= maxLength_ || length <= lengthOf(programText_);
}

int AmountCell::lengthOf(const QString& text) const {
    if (negativeAllowed_) return int(text.size());
    return int(std::count_if(text.begin(), text.end(), isDigit));
}

bool AmountCell::insertFiltered(const QString& text) { return insertPastedNumber(this, text); }

void AmountCell::pasteFiltered(QClipboard::Mode mode) {
    insertFiltered(QGuiApplication::clipboard()->text(mode));
}

void AmountCell::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }
    // Alt+9 is a command, not a 9: the window may have a use for it.
    if (isCommandChord(event)) {
        event->ignore();
        return;
    }
    // Typed characters meet the gate.
    QLineEdit::keyPressEvent(event);
}

void AmountCell::contextMenuEvent(QContextMenuEvent* event) {
    showNumberMenu(this, event->globalPos());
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
    // The input method is off; text one commits anyway goes in as pasted
    // text does, and what it is still composing is not shown.
    if (!event->commitString().isEmpty()) insertFiltered(event->commitString());
    event->accept();
}

void AmountCell::dropEvent(QDropEvent* event) {
    // The box takes no drops; one that arrives all the same goes in as a
    // paste where it was dropped.
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data || !data->hasText()) {
        refuseDrop(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (insertFiltered(data->text())) {
        event->acceptProposedAction();
    } else {
        refuseDrop(event);
    }
}

void AmountCell::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // QLineEdit switches the input method back on when it becomes editable.
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange) {
        noInputMethod();
    }
}

}  // namespace platform
