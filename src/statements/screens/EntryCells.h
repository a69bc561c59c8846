#pragma once

// What the entry screens of the statements share about their cells: the
// focus colour, what an amount cell shows while it is edited, when a cell
// counts as entered or left, the column headings over a grid, and the moves
// of the keys through a grid of name and amount cells.

#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <span>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace statements {

// An unlocked cell with the focus (&HBBGGRR).
inline constexpr unsigned kEntryFocusColour = 0xC0FFFF;

// Paints the ground of a cell (&HBBGGRR).
void paintCell(QLineEdit* cell, unsigned bgr);

// The user edits the bare number: an amount cell that holds one shows it
// without separators; any other text stays as it is.
void showBareNumber(QLineEdit* cell);

// The event filter of an entry cell: a key press goes to `key` (true: the
// key is taken), the focus coming in to `entered`, the focus going elsewhere
// within the window to `left` (not away from the window and back: a message
// box, another window, a popup menu leave the cell as it is). Returns
// whether the event is taken.
bool dispatchCellEvent(QEvent* event, const std::function<bool(const QKeyEvent*)>& key,
                       const std::function<void()>& entered, const std::function<void()>& left);

// A heading over a grid column: its caption centred in a box.
QLabel* makeColumnHead(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& r);

// Enter, Up, Down and the Ctrl+arrows move the focus through a grid of rows
// 0 to `lastRow`, a name and an amount cell each; a move past the last row
// goes round to row 0 and back. Ctrl+Right from an amount and Ctrl+Left
// from a name go to the row above.
enum class GridColumn { Name, Amount, Debit, Credit };
struct GridMove {
    GridColumn column;
    int row;
};
// One move: a key with its modifiers, from either column (nullopt) or the
// one named, to the same column (nullopt) or the one named, `rows` rows on.
struct NavigationRule {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<GridColumn> from;
    std::optional<GridColumn> to;
    int rows;
};
// Where the key moves from the cell; nullopt for a key that is no move.
std::optional<GridMove> gridMove(const QKeyEvent* event, GridColumn from, int row, int lastRow);
// The same by a table of moves of the screen's own.
std::optional<GridMove> gridMove(const QKeyEvent* event, GridColumn from, int row, int lastRow,
                                 std::span<const NavigationRule> rules);

}  // namespace statements
