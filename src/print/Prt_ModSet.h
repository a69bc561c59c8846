#pragma once

#include <QString>
#include <cstdint>

#include "print/PrintTarget.h"

// The drawing routines of every report. Positions and lengths are
// millimetres of the A4 layout; a point lands on the target at
// (mm + margin) × 56.7 twips, with the margins and the printer flag taken
// from the target's print state. A preview at another zoom scales the page
// drawn so (PreviewTarget). Font sizes are points, pen widths device
// pixels, colours &HBBGGRR. Each routine leaves the font or pen it set on
// the target.

// The text with the top-left corner of its cell at (x, y).
void Prt_Text(const QString& text, print::PrintTarget& target, float x, float y,
              const QString& fontName, uint8_t fontSize);
// The text centred on x, top at y.
void Prt_TextCenter(const QString& text, print::PrintTarget& target, float x, float y,
                    const QString& fontName, uint8_t fontSize);
// The text ending at x, top at y.
void Prt_TextRight(const QString& text, print::PrintTarget& target, float x, float y,
                   const QString& fontName, uint8_t fontSize);
// The characters one by one, the first starting at x1 and the last at x2;
// a single character starts half-way between them.
void Prt_TextSpread(const QString& text, print::PrintTarget& target, float x1, float x2, float y,
                    const QString& fontName, uint8_t fontSize);

namespace print {
// The printed figures follow the fit rule of the screens (platform/TextFit)
// with a smaller floor: paper is read closer than a screen.
inline constexpr float kSmallestPrintedPoints = 6.0f;
enum class TextAlign : uint8_t { Left, Right, Center };
struct FittedFont {
    float points = 0;
    int stretch = 100;
    float widthMm = 0;  // the text's width in that font
};
}  // namespace print

// The font a text takes to fit `roomMm`: its design size when it fits;
// else the largest step of half a point below it, down to 6 pt, at which it
// fits; else 6 pt with the least narrowing of the glyphs (in steps of 5 %
// down to 75 %) that holds it, or the narrowest.
print::FittedFont Prt_FitFont(const QString& text, print::PrintTarget& target,
                              const QString& fontName, uint8_t fontSize, float roomMm);
// The text placed as Prt_Text, Prt_TextRight or Prt_TextCenter place it
// (by `align`), in the font Prt_FitFont gives it: a figure stays in its
// cell, never over its neighbour. Returns its width in mm.
float Prt_TextFitted(const QString& text, print::PrintTarget& target, print::TextAlign align,
                     float x, float y, const QString& fontName, uint8_t fontSize, float roomMm);

// The room (mm) on the row of a text `heightMm` high with its top at y:
// from x back to the nearest ink already drawn there (a text, a vertical
// rule or the side of a box), or on from x to it; what lies before or after
// is not known on a target that keeps no calls, and the room then reaches
// the page's edge.
float Prt_RoomBefore(print::PrintTarget& target, float x, float y, float heightMm);
float Prt_RoomAfter(print::PrintTarget& target, float x, float y, float heightMm);

// A figure placed as Prt_TextFitted places it, in the room its row leaves
// it: up to the ink already drawn beside it (its caption, a rule, the
// figure before it), half a millimetre clear. Returns its width.
float Prt_Figure(const QString& text, print::PrintTarget& target, print::TextAlign align, float x,
                 float y, const QString& fontName, uint8_t fontSize);

// The same, right-aligned at x.
inline float Prt_FigureRight(const QString& text, print::PrintTarget& target, float x, float y,
                             const QString& fontName, uint8_t fontSize) {
    return Prt_Figure(text, target, print::TextAlign::Right, x, y, fontName, fontSize);
}

// Lines and boxes: on the preview a width other than 1 is halved (Int),
// on the printer every width is used as given.
void Prt_Line(print::PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
              uint8_t style);
void Prt_LineColor(print::PrintTarget& target, float x1, float y1, float x2, float y2,
                   uint8_t width, uint8_t style, quint32 color);
void Prt_Box(print::PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
             uint8_t style);
// Filled with the colour and outlined in it.
void Prt_BoxFill(print::PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
                 uint8_t style, quint32 color);
// The outline of a circle, with the pen the last line or box left.
void Prt_Circle(print::PrintTarget& target, float x, float y, float radius, quint32 color);
