#include "platform/EntryFields.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <limits>

#include "platform/AmountCell.h"
#include "platform/MessageBox.h"
#include "platform/TextFit.h"

namespace platform {

namespace {

bool allowed(KeyFilter filter, const QString& codes, QChar ch) {
    switch (filter) {
        case KeyFilter::Any:
            return true;
        case KeyFilter::Digits:
            // A digit box may accept only some digits, typed as typed.
            if (!codes.isEmpty() && !codes.contains(ch)) return false;
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        case KeyFilter::Count:
        case KeyFilter::Amount:
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        case KeyFilter::LegalForm:
            return ch == QLatin1Char('1') || ch == QLatin1Char('2');
        case KeyFilter::Code:
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && codes.contains(ch);
    }
    return false;
}

bool numberFilter(KeyFilter filter) {
    return filter == KeyFilter::Count || filter == KeyFilter::Amount || filter == KeyFilter::Code;
}

// Text from outside goes where a typed key would: a code replaces the code.
PasteInto pasteInto(KeyFilter filter) {
    return filter == KeyFilter::Code ? PasteInto::Whole : PasteInto::Cursor;
}

// The largest value a box of the filter may hold; 0: no limit beyond the
// pattern.
qint64 largest(KeyFilter filter) {
    switch (filter) {
        case KeyFilter::Count:
            return EntryFields::kMaxCount;
        case KeyFilter::Amount:
            return std::numeric_limits<qint32>::max();
        default:
            return 0;
    }
}

// A text box's limit in characters: the maxLength it was made with, raised
// while it shows a longer stored value (setWholeText). The box itself counts
// UTF-16 units, two for a character outside the Basic Multilingual Plane
// (𠮷), so it is given room for every character to take two, and its
// validator holds the count.
constexpr char kTypedLimit[] = "dorvaneTypedLimit";
constexpr char kCharacterLimit[] = "dorvaneCharacterLimit";
// QLineEdit's own default: no limit.
constexpr int kNoLimit = 32767;

int typedLimit(QLineEdit* box) {
    QVariant limit = box->property(kTypedLimit);
    if (!limit.isValid()) {
        limit = box->maxLength();
        box->setProperty(kTypedLimit, limit);
    }
    return limit.toInt();
}

void limitCharacters(QLineEdit* box, int characters) {
    box->setProperty(kCharacterLimit, characters);
    box->setMaxLength(std::min(2 * characters, kNoLimit));
}

// Past the limit, the characters just put in before the caret are dropped,
// as the box's maxLength drops what does not fit; false when that is not
// enough.
bool dropPastLimit(const QLineEdit* box, QString& input, int& pos) {
    const QVariant limit = box->property(kCharacterLimit);
    if (!limit.isValid()) return true;
    qsizetype excess = characterCount(input) - limit.toInt();
    while (excess > 0 && pos > 0) {
        const int width =
            pos >= 2 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate()
                ? 2
                : 1;
        input.remove(pos - width, width);
        pos -= width;
        --excess;
    }
    return excess <= 0;
}

// Text put into a box by any route (the clipboard, a drop, the input
// method) loses its line breaks before the pattern is checked, so that it
// ends up as typing it would have: Enter never reaches a box. An empty
// pattern takes any text. Count and amount boxes also refuse a value the
// stored column cannot hold; those and code boxes beep when they refuse
// what the user put into the focused box.
class OneLineValidator : public QRegularExpressionValidator {
  public:
    OneLineValidator(const QString& pattern, QLineEdit* box, qint64 largest, bool beeps)
        : QRegularExpressionValidator(QRegularExpression(pattern), box),
          box_(box),
          largest_(largest),
          beeps_(beeps) {}

    State validate(QString& input, int& pos) const override {
        // The program's own text (a number shown with separators) stands;
        // were it refused, Qt would let the user's next refused edit stand
        // too. An undo back to it leaves the box unmodified as well.
        if (!box_->isModified()) return Acceptable;
        const State state = check(input, pos);
        // The box checks its text also when it loses the focus; only an
        // edit in the focused box is the user's.
        if (state == Invalid && beeps_ && box_->hasFocus()) beep();
        return state;
    }

    // What the box makes of `input` as the user's edit, without a word.
    State check(QString& input, int& pos) const {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input.at(i) != QLatin1Char('\r') && input.at(i) != QLatin1Char('\n')) continue;
            input.remove(i, 1);
            if (i < pos) --pos;
        }
        if (!dropPastLimit(box_, input, pos)) return Invalid;
        State state = QRegularExpressionValidator::validate(input, pos);
        if (state == Acceptable && largest_ > 0 && !input.isEmpty()) {
            bool ok = false;
            const qint64 value = input.toLongLong(&ok);
            if (!ok || value > largest_) state = Invalid;
        }
        return state;
    }

  private:
    QLineEdit* box_;
    qint64 largest_;
    bool beeps_;
};

QString pattern(KeyFilter filter, const QString& codes) {
    switch (filter) {
        case KeyFilter::Any:
            break;
        case KeyFilter::Digits:
            if (!codes.isEmpty())
                return QStringLiteral("[%1]*").arg(QRegularExpression::escape(codes));
            [[fallthrough]];
        case KeyFilter::Count:
            return QStringLiteral("[0-9]*");
        case KeyFilter::Amount:
            return QStringLiteral("[0-9]{0,%1}").arg(EntryFields::kAmountDigits);
        case KeyFilter::LegalForm:
            return QStringLiteral("[12]?");
        case KeyFilter::Code:
            return QStringLiteral("[%1]?").arg(QRegularExpression::escape(codes));
    }
    return QString();
}

// Whether text dropped at `at` would go into the box, worked out on a copy
// of its text the way drop() puts it in, without a beep: a drag over the
// box is answered before the drop. A program that moves text by drag and
// drop may take an answer given while the text hovers for the end of the
// move and delete its text.
bool takesDrop(QLineEdit* box, KeyFilter filter, const QString& text, QPoint at) {
    const QString before = box->text();
    QString whole = before;
    const int cursor = box->cursorPositionAt(at);
    int caret = cursor;
    if (filter != KeyFilter::Any) {
        const QString cleaned = pastedNumber(text);
        if (cleaned.isEmpty()) return false;
        const PasteInto into = pasteInto(filter);
        whole = withPastedNumber(before, cleaned, into, cursor);
        caret = int(cleaned.size()) + (into == PasteInto::Whole ? 0 : cursor);
        if (whole.size() > box->maxLength()) return false;
    } else {
        // The box puts in what fits its length.
        const QString fits = text.left(std::max(0, box->maxLength() - int(before.size())));
        whole.insert(cursor, fits);
        caret += int(fits.size());
    }
    if (const auto* gate = dynamic_cast<const OneLineValidator*>(box->validator())) {
        if (gate->check(whole, caret) == QValidator::Invalid) return false;
    }
    return whole != before;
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

QString gridCellName(const QString& column, int line) {
    return column + QLatin1Char('_') + QString::number(line);
}

std::vector<NavigationRow> gridNavigation(std::span<const QString> columns, int lines) {
    std::vector<NavigationRow> rows;
    const int n = int(columns.size());
    if (n == 0 || lines <= 0) return rows;
    rows.reserve(size_t(n) * size_t(lines));
    for (int line = 0; line < lines; ++line) {
        const int nextLine = (line + 1) % lines;
        const int previousLine = (line + lines - 1) % lines;
        for (int c = 0; c < n; ++c) {
            const QString& column = columns[size_t(c)];
            const QString right = gridCellName(columns[size_t((c + 1) % n)], line);
            rows.push_back({
                .field = gridCellName(column, line),
                .next = c + 1 < n ? right : gridCellName(columns[0], nextLine),
                .previous = gridCellName(column, previousLine),
                .down = gridCellName(column, nextLine),
                .ctrlRight = right,
                .ctrlLeft = gridCellName(columns[size_t((c + n - 1) % n)], line),
            });
        }
    }
    return rows;
}

const QColor& EntryFields::focusColour() {
    static const QColor yellow(0xFF, 0xFF, 0xC0);  // &HC0FFFF
    return yellow;
}

EntryFields::EntryFields(QWidget* window, std::span<const NavigationRow> order)
    : QObject(window), window_(window) {
    // The first row of a box counts, as when the order was walked.
    for (const NavigationRow& row : order) order_.emplace(row.field, row);
}

void EntryFields::add(QLineEdit* box, KeyFilter filter, bool inputMethod) {
    boxes_[box] = Box{filter, QString()};
    box->installEventFilter(this);
    paint(box, Qt::white);
    if (!inputMethod || numberFilter(filter)) {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setInputMethodHints(filter == KeyFilter::Any ? Qt::ImhPreferLatin : Qt::ImhDigitsOnly);
    }
    box->setValidator(new OneLineValidator(pattern(filter, QString()), box, largest(filter),
                                           numberFilter(filter)));
    // Digits are one unit each; any other text is counted in characters.
    if (filter == KeyFilter::Any && !box->property(kCharacterLimit).isValid()) {
        const int limit = typedLimit(box);
        if (limit < kNoLimit) limitCharacters(box, limit);
    }
    // Whatever a number box holds is shown whole.
    if (filter != KeyFilter::Any) fitNumber(box);
}

void EntryFields::addCode(QLineEdit* box, const QString& codes) {
    addWithDigits(box, KeyFilter::Code, codes);
}

void EntryFields::addDigits(QLineEdit* box, const QString& digits) {
    addWithDigits(box, KeyFilter::Digits, digits);
}

void EntryFields::addWithDigits(QLineEdit* box, KeyFilter filter, const QString& digits) {
    add(box, filter, false);
    boxes_[box].codes = digits;
    box->setValidator(new OneLineValidator(pattern(filter, digits), box, 0, true));
}

QLineEdit* EntryFields::find(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    return window_->findChild<QLineEdit*>(name);
}

QLineEdit* EntryFields::target(QLineEdit* box, QString NavigationRow::*key) const {
    const auto it = order_.find(box->objectName());
    return it == order_.end() ? nullptr : find(it->second.*key);
}

QLineEdit* EntryFields::next(QLineEdit* box) const { return target(box, &NavigationRow::next); }

QLineEdit* EntryFields::previous(QLineEdit* box) const {
    return target(box, &NavigationRow::previous);
}

bool EntryFields::filterKey(QLineEdit* box, const Box& cell, QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QLineEdit* to = nullptr;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            to = next(box);
            break;
        case Qt::Key_Down:
            to = target(box, &NavigationRow::down);
            if (!to) to = next(box);
            break;
        case Qt::Key_Up:
            to = previous(box);
            break;
        case Qt::Key_Right:
            if (ctrl) to = target(box, &NavigationRow::ctrlRight);
            break;
        case Qt::Key_Left:
            if (ctrl) to = target(box, &NavigationRow::ctrlLeft);
            break;
        default:
            break;
    }
    if (to) {
        to->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return true;
    if (cell.filter == KeyFilter::Any) return false;
    // A number box takes pasted text as an amount box does.
    if (event->matches(QKeySequence::Paste)) {
        insertPastedNumber(box, QGuiApplication::clipboard()->text(), pasteInto(cell.filter));
        return true;
    }
    // Alt+9 is a command, not a 9: nothing goes in, and nothing beeps.
    if (isCommandChord(event)) return true;
    const QString text = event->text();
    // Keys without a character (arrows, Delete), control characters
    // (Backspace, Tab) and Ctrl shortcuts (the clipboard) pass.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
    for (QChar ch : text) {
        if (!allowed(cell.filter, cell.codes, ch)) {
            beep();
            return true;
        }
    }
    // A code box holds one code: the digit typed replaces whatever it held.
    if (cell.filter == KeyFilter::Code) {
        box->setText(text.right(1));
        return true;
    }
    return false;
}

bool EntryFields::drop(QLineEdit* box, KeyFilter filter, QDropEvent* drop) {
    // The window takes a box's value when the box is left. In the active
    // window a drop gives the box the focus first, as the click before
    // typing does, and the box is left later as after typing. Text dragged
    // from another program falls on a window that is not active, and the
    // focus it gets back is the one it had (a child window even gives it
    // again, as a box entered, which would put the box's value back over
    // what was dropped): the box is entered and left around the drop.
    //
    // The box that keeps the focus of a window that is not active may hold
    // typing not yet taken, and the window redraws its boxes from what it
    // has taken when the dropped-on box is left: that box is left first, as
    // the click on another box would leave it, and entered again after the
    // drop, since it gets the focus back on the window's activation.
    const bool active = box->isActiveWindow();
    QLineEdit* typing = nullptr;
    if (!active && current_ && current_->window()->focusWidget() == current_) typing = current_;
    if (active) {
        box->setFocus(Qt::MouseFocusReason);
    } else {
        if (typing && typing != box) emit left(typing);
        if (typing != box) emit entered(box);
    }
    const QString text = drop->mimeData()->text();
    box->deselect();
    box->setCursorPosition(box->cursorPositionAt(drop->position().toPoint()));
    bool taken = false;
    if (filter != KeyFilter::Any) {
        taken = insertPastedNumber(box, text, pasteInto(filter));
    } else {
        const QString before = box->text();
        box->insert(text);
        taken = box->text() != before;
    }
    if (!active && window_->isVisible()) {
        emit left(box);
        if (typing) emit entered(typing);
    }
    return taken;
}

bool EntryFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.find(box) : boxes_.end();
    if (it == boxes_.end()) return QObject::eventFilter(watched, event);
    const bool number = it->second.filter != KeyFilter::Any;
    switch (event->type()) {
        case QEvent::KeyPress:
            return filterKey(box, it->second, static_cast<QKeyEvent*>(event));
        // Every other way text comes from outside into a number box goes
        // through the paste rule of the amount boxes.
        case QEvent::ContextMenu:
            if (!number) break;
            showNumberMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos(),
                           pasteInto(it->second.filter));
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!number || mouse->button() != Qt::MiddleButton) break;
            if (QGuiApplication::clipboard()->supportsSelection()) {
                box->deselect();
                insertPastedNumber(box, QGuiApplication::clipboard()->text(QClipboard::Selection),
                                   pasteInto(it->second.filter));
            }
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Refused already while it hovers: what the drop will not take
            // is never answered as taken.
            auto* hover = static_cast<QDragMoveEvent*>(event);
            if (box->isReadOnly() || !hover->mimeData() || !hover->mimeData()->hasText()) break;
            if (takesDrop(box, it->second.filter, hover->mimeData()->text(),
                          hover->position().toPoint()))
                break;
            refuseDrop(hover);
            return true;
        }
        case QEvent::Drop: {
            auto* dropped = static_cast<QDropEvent*>(event);
            if (box->isReadOnly() || !dropped->mimeData() || !dropped->mimeData()->hasText()) break;
            if (drop(box, it->second.filter, dropped)) {
                dropped->acceptProposedAction();
            } else {
                refuseDrop(dropped);
            }
            return true;
        }
        case QEvent::FocusIn:
            paint(box, focusColour());
            current_ = box;
            if (withinWindow(static_cast<QFocusEvent*>(event)->reason())) emit entered(box);
            break;
        case QEvent::FocusOut:
            paint(box, Qt::white);
            if (withinWindow(static_cast<QFocusEvent*>(event)->reason())) {
                current_ = nullptr;
                if (window_->isVisible()) emit left(box);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void setWholeText(QLineEdit* box, const QString& text) {
    // The limit the box was made with, before any value raised it.
    const int limit = typedLimit(box);
    const int length = characterCount(text);
    if (box->property(kCharacterLimit).isValid())
        limitCharacters(box, std::max(limit, length));
    else
        box->setMaxLength(std::max(limit, int(text.size())));
    box->setText(text);
    // Past the box's own limit it runs past the box too: read from its start.
    if (length > limit) box->setCursorPosition(0);
}

int characterLimit(const QLineEdit* box) {
    const QVariant limit = box->property(kCharacterLimit);
    return limit.isValid() ? limit.toInt() : box->maxLength();
}

int characterCount(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return int(count);
}

}  // namespace platform
