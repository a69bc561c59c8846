#pragma once

// The small control makers the check windows and the point tables share:
// colours, the design font, fixed labels, boxed table cells, the marking of
// the row in use, and the open flag a window raises while it is loaded.

#include <QFont>
#include <QPointer>
#include <QString>
#include <Qt>
#include <vector>

#include "state/GlobalState.h"

class QLabel;
class QWidget;

namespace checks {

// Point tables: the heads and the row or column in use (&HBBGGRR).
inline constexpr unsigned kHeadColor = 0xE0E0E0;
inline constexpr unsigned kUsedColor = 0xC0C0FF;

// Fills the background with `back` (&HBBGGRR); `alsoBase` colours the base
// as well (edit boxes, and whatever stands on the check window's colour).
void paint(QWidget* w, unsigned back, bool alsoBase = false);
// For what stands on a check window's colour: paints with the base too.
inline void paintCheck(QWidget* w, unsigned back) { paint(w, back, true); }
// The text colour (&HBBGGRR).
void setTextColor(QWidget* w, unsigned color);
// The design font of the check windows at `pixels`. With `bold` given the
// weight is fixed; without, it follows the parent's font.
QFont checkFont(int pixels);
QFont checkFont(int pixels, bool bold);

// A label in `font` (or the design font at `pixels`) at a fixed place (twips).
QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height, const QFont& font);
QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height, int pixels = 12);
// A boxed, word-wrapped cell of a point table in `back`; `back` 0 leaves it
// transparent.
QLabel* tableCell(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, unsigned back, Qt::Alignment align = Qt::AlignCenter);
// Paints cell `marked` in kUsedColor and the others in `normal`.
void markCells(const std::vector<QLabel*>& cells, int marked, unsigned normal);

// One open flag (GLB_...Open) and the window whose load raised it. Only that
// window lowers it again when it goes, so a window destroyed late (after a
// new one opened) cannot clear the new one's flag.
class OpenFlag {
  public:
    explicit OpenFlag(app::Flag app::GlobalState::*flag) : flag_(flag) {}
    void raise(QWidget* owner);
    void release(const QWidget* owner);
    // The window that raised the flag and holds it still; null when none.
    QWidget* owner() const { return owner_.data(); }

  private:
    app::Flag app::GlobalState::*flag_;
    QPointer<QWidget> owner_;
};

}  // namespace checks
