/*
 * Gives entry screens common handling of their cells: colouring, showing the bare number, sorting
 * cell events and working out where a key moves. A screen's event filter passes events to
 * dispatchCellEvent(), whose key callback can ask gridMove() for the target. Nothing here keeps
 * state or sets the focus; the screen acts on the returned GridMove itself.
 */
#include "statements/screens/EntryCells.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "company/screens/WindowHelpers.h"
#include "statements/SheetModel.h"

namespace statements {

namespace {

// The Ctrl rules name their starting column, so from Debit or Credit only the four plain keys
// move. Return and Enter are separate keys in Qt, the second being the keypad's.
const NavigationRule kNavigation[] = {
    {Qt::Key_Return, Qt::NoModifier, std::nullopt, std::nullopt, +1},
    {Qt::Key_Enter, Qt::NoModifier, std::nullopt, std::nullopt, +1},
    {Qt::Key_Down, Qt::NoModifier, std::nullopt, std::nullopt, +1},
    {Qt::Key_Up, Qt::NoModifier, std::nullopt, std::nullopt, -1},
    {Qt::Key_Right, Qt::ControlModifier, GridColumn::Name, GridColumn::Amount, 0},
    {Qt::Key_Left, Qt::ControlModifier, GridColumn::Name, GridColumn::Amount, -1},
    {Qt::Key_Left, Qt::ControlModifier, GridColumn::Amount, GridColumn::Name, 0},
    // The row above, not the one below.
    {Qt::Key_Right, Qt::ControlModifier, GridColumn::Amount, GridColumn::Name, -1},
};

bool withinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

void paintCell(QLineEdit* cell, unsigned bgr) {
    QPalette p = cell->palette();
    p.setColor(QPalette::Base, company::vbColor(bgr));
    cell->setPalette(p);
}

bool dispatchCellEvent(QEvent* event, const std::function<bool(const QKeyEvent*)>& key,
                       const std::function<void()>& entered, const std::function<void()>& left) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Only a key press can be reported as taken. Focus events go on to the cell, which
            // needs them for its cursor and selection.
            return key && key(static_cast<const QKeyEvent*>(event));
        case QEvent::FocusIn:
            // Not filtered by reason, unlike leaving: coming back from another window calls
            // `entered` again without a `left` in between, so the callback must bear repetition.
            if (entered) entered();
            break;
        case QEvent::FocusOut:
            if (left && withinWindow(static_cast<const QFocusEvent*>(event)->reason())) left();
            break;
        default:
            break;
    }
    return false;
}

void showBareNumber(QLineEdit* cell) {
    if (const std::optional<double> v = amountOf(cell->text().toStdString())) {
        cell->setText(QString::fromStdString(plainText(*v)));
    }
}

// The label belongs to `parent`, which deletes it.
QLabel* makeColumnHead(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& r) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    return l;
}

std::optional<GridMove> gridMove(const QKeyEvent* event, GridColumn from, int row, int lastRow) {
    return gridMove(event, from, row, lastRow, kNavigation);
}

std::optional<GridMove> gridMove(const QKeyEvent* event, GridColumn from, int row, int lastRow,
                                 std::span<const NavigationRule> rules) {
    // Keypad keys carry an extra modifier that would defeat the exact comparison below. Other
    // modifiers still count: Shift+Enter matches no rule of the default table.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    for (const NavigationRule& rule : rules) {
        // The first matching rule wins, so the order of a table matters where rules overlap.
        if (rule.key != event->key() || rule.modifiers != mods) continue;
        if (rule.from && *rule.from != from) continue;
        int to = row + rule.rows;
        // With `lastRow` 9, down from row 9 gives 10 and becomes 0; up from row 0 gives -1 and
        // becomes 9. A larger overshoot also lands on the edge row, not a remainder. `lastRow`
        // must be at least 0 for the result to be a row.
        if (to > lastRow) to = 0;
        if (to < 0) to = lastRow;
        return GridMove{rule.to.value_or(from), to};
    }
    return std::nullopt;
}

}  // namespace statements
