/*
 * Turns drawing requests in layout millimetres into font, pen, text and shape calls on a
 * PrintTarget. Plain routines convert and draw at once; centred and right-aligned text is measured
 * first and then shifted left. A figure takes a longer path: the free room on its row is found, a
 * font is chosen to fit that room, and the text is placed in that font. The room is read from the
 * calls the target has kept so far, so captions, rules and boxes must be drawn before the figure
 * that has to stay clear of them. Nothing is stored here between calls: font, pen and margins all
 * live on the target.
 */
#include "print/Prt_ModSet.h"

#include <algorithm>
#include <limits>

#include "platform/TextFit.h"

using print::kTwipsPerMm;
using print::PrintTarget;

namespace {

// Single-precision layout arithmetic, then twips: the layout point is
// computed in single precision and multiplied by the double 56.7, and the
// target keeps the result in single precision.
float twipsX(const PrintTarget& t, float mm) {
    // The margin is added in millimetres, before scaling: x = 10 with an offset of 10 gives 20 ×
    // 56.7 = 1134 twips.
    const float onPaper = mm + t.state().offsetX;
    return static_cast<float>(static_cast<double>(onPaper) * kTwipsPerMm);
}

float twipsY(const PrintTarget& t, float mm) {
    const float onPaper = mm + t.state().offsetY;
    return static_cast<float>(static_cast<double>(onPaper) * kTwipsPerMm);
}

QPointF twips(const PrintTarget& t, float x, float y) {
    return QPointF(twipsX(t, x), twipsY(t, y));
}

// A text whose left edge lies `width` mm before x (right), half of it
// (centre) or not at all.
void placeText(const QString& text, PrintTarget& t, float x, float y, const QString& fontName,
               float fontSize, int stretch, float before) {
    t.setFont(fontName, fontSize, stretch);
    t.text(twipsX(t, x - before), twipsY(t, y), text);
}

// Width for centring and right alignment in layout millimetres: the sum
// of the single characters' widths in the font.
float widthMm(PrintTarget& t, const QString& text, const QString& fontName, float points,
              int stretch) {
    // Measuring sets the font on the target and leaves it there, so a caller that draws afterwards
    // must set the font it wants.
    t.setFont(fontName, points, stretch);
    float w = 0;
    for (const QChar c : text) w += t.textWidth(QString(c));
    // A width is a length, not a position, so it is scaled back to millimetres without the margin
    // offset.
    return static_cast<float>(w / kTwipsPerMm);
}

int previewWidth(const PrintTarget& t, uint8_t width) {
    // Width 1 is kept because the integer halving below would turn it into 0; a width of 5 becomes
    // 2 on the preview.
    if (t.state().toPrinter || width == 1) return width;
    return width / 2;
}

void setLinePen(PrintTarget& t, uint8_t width, uint8_t style) {
    t.setPen(previewWidth(t, width), style);
}

}  // namespace

void Prt_Text(const QString& text, PrintTarget& target, float x, float y, const QString& fontName,
              uint8_t fontSize) {
    target.setFont(fontName, fontSize);
    target.text(twipsX(target, x), twipsY(target, y), text);
}

void Prt_TextCenter(const QString& text, PrintTarget& target, float x, float y,
                    const QString& fontName, uint8_t fontSize) {
    const float width = widthMm(target, text, fontName, fontSize, 100);
    // Half the width goes to each side of x: a 30 mm text centred on x = 100 starts at 85.
    placeText(text, target, x, y, fontName, fontSize, 100, width / 2);
}

void Prt_TextRight(const QString& text, PrintTarget& target, float x, float y,
                   const QString& fontName, uint8_t fontSize) {
    const float width = widthMm(target, text, fontName, fontSize, 100);
    placeText(text, target, x, y, fontName, fontSize, 100, width);
}

// Tries fonts in a fixed order, smaller sizes first and narrower glyphs only at the smallest size,
// and stops at the first that fits. If none fits, the narrowest is returned although it is wider
// than the room.
print::FittedFont Prt_FitFont(const QString& text, PrintTarget& target, const QString& fontName,
                              uint8_t fontSize, float roomMm) {
    print::FittedFont f{static_cast<float>(fontSize), 100};
    const auto width = [&](float points, int stretch) {
        // Each trial records its width in the result, so the returned widthMm belongs to the last
        // font tried, which is the one returned.
        f.widthMm = widthMm(target, text, fontName, points, stretch);
        return f.widthMm;
    };
    // The width is measured before the empty check, so widthMm is set on this way out too. An
    // empty text returns at its design size even when the room is negative.
    if (width(f.points, 100) <= roomMm || text.isEmpty()) return f;
    // A design size already below the floor becomes its own floor: a 5 pt text is never enlarged
    // to 6 pt, it is only narrowed.
    const float smallest = std::min<float>(f.points, print::kSmallestPrintedPoints);
    for (float p = f.points - float(platform::kPointStep); p >= smallest;
         p -= float(platform::kPointStep)) {
        f.points = p;
        if (width(p, 100) <= roomMm) return f;
    }
    f.points = smallest;
    for (int s = 100 - platform::kStretchStep; s >= platform::kNarrowestStretch;
         s -= platform::kStretchStep) {
        f.stretch = s;
        if (width(smallest, s) <= roomMm) return f;
    }
    return f;
}

float Prt_TextFitted(const QString& text, PrintTarget& target, print::TextAlign align, float x,
                     float y, const QString& fontName, uint8_t fontSize, float roomMm) {
    const print::FittedFont f = Prt_FitFont(text, target, fontName, fontSize, roomMm);
    // Left alignment keeps this 0, so the text starts at x itself.
    float before = 0;
    if (align == print::TextAlign::Right) before = f.widthMm;
    if (align == print::TextAlign::Center) before = f.widthMm / 2;
    placeText(text, target, x, y, fontName, f.points, f.stretch, before);
    return f.widthMm;
}

namespace {

// Ink drawn so far that stands on the row from y to y + height (layout mm),
// as horizontal spans in layout mm.
template <class Each>
void inkOnRow(const PrintTarget& t, float y, float height, Each&& each) {
    const std::vector<print::PrintOp>* ops = t.drawnSoFar();
    // A target that keeps no calls reports no ink, and the callers then keep their starting
    // bounds.
    if (!ops) return;
    const print::PrintState& s = t.state();
    const auto mmX = [&](double tw) { return tw / kTwipsPerMm - s.offsetX; };
    const auto mmY = [&](double tw) { return tw / kTwipsPerMm - s.offsetY; };
    // Rows touch where one's descent meets the next one's top: they share
    // a row only when they overlap by more than that.
    const double overlap = std::min<double>(0.5, height / 4);
    for (const print::PrintOp& op : *ops) {
        const QRectF r = print::inkBox(op);
        const double top = mmY(r.top());
        const double bottom = mmY(r.bottom());
        // Measures the shared height of the ink and the row. For a row from 10 to 13.5 and ink
        // from 8 to 10.3 it is 0.3 mm, below the 0.5 needed, so that ink is passed over.
        if (std::min<double>(bottom, y + height) - std::max<double>(top, y) < overlap) continue;
        switch (op.kind) {
            case print::PrintOp::Kind::Text:
                if (!op.text.trimmed().isEmpty()) each(mmX(r.left()), mmX(r.right()));
                break;
            case print::PrintOp::Kind::Line:
                // Only an exactly vertical line counts, as a span of no width; slanted and
                // horizontal lines limit nothing.
                if (op.p1.x() == op.p2.x()) each(mmX(r.left()), mmX(r.left()));
                break;
            case print::PrintOp::Kind::Box:
            case print::PrintOp::Kind::BoxFill:
                // The two sides are reported separately so that a text inside the box is bounded
                // by them. One span from 20 to 60 would straddle x = 58 and be ignored; as sides,
                // 20 bounds the room before x and 60 the room after it.
                each(mmX(r.left()), mmX(r.left()));
                each(mmX(r.right()), mmX(r.right()));
                break;
            case print::PrintOp::Kind::Circle:
                each(mmX(r.left()), mmX(r.right()));
                break;
        }
    }
}

}  // namespace

float Prt_RoomBefore(PrintTarget& target, float x, float y, float heightMm) {
    // The paper's left edge in layout millimetres, where mm + offsetX is 0; the room reaches it
    // when no ink lies nearer.
    double bound = -target.state().offsetX;
    inkOnRow(target, y, heightMm, [&](double left, double right) {
        // Ink that starts before x and ends before it.
        if (left < x - 0.05 && right <= x + 0.05) bound = std::max(bound, right);
    });
    return float(x - bound);
}

float Prt_RoomAfter(PrintTarget& target, float x, float y, float heightMm) {
    double bound = std::numeric_limits<double>::max();
    inkOnRow(target, y, heightMm, [&](double left, double right) {
        // The mirror of the test in Prt_RoomBefore. Ink that spans x is ignored by both, and so is
        // a vertical rule standing exactly at x; the 0.05 mm absorbs rounding from the conversion
        // to twips and back.
        if (right > x + 0.05 && left >= x - 0.05) bound = std::min(bound, left);
    });
    // With no ink after x the room is 1000 mm, longer than either side of an A4 page, so it does
    // not limit an ordinary figure.
    return bound == std::numeric_limits<double>::max() ? 1000.0f : float(bound - x);
}

float Prt_Figure(const QString& text, PrintTarget& target, print::TextAlign align, float x,
                 float y, const QString& fontName, uint8_t fontSize) {
    // Leaves before the target is touched, so an empty figure changes neither its font nor its
    // drawn calls.
    if (text.isEmpty()) return 0;
    constexpr float kGap = 0.5f;
    // Points to millimetres at 72 points to the inch: 10 pt gives about 3.53 mm.
    const float height = float(fontSize) * 25.4f / 72.0f;
    float room = 0;
    switch (align) {
        case print::TextAlign::Right:
            room = Prt_RoomBefore(target, x, y, height) - kGap;
            break;
        case print::TextAlign::Center:
            // A centred text grows equally to both sides, so the tighter side decides: 20 mm
            // before and 15 mm after give 2 × 15 - 1 = 29 mm.
            room = 2 * std::min(Prt_RoomBefore(target, x, y, height),
                                Prt_RoomAfter(target, x, y, height)) -
                   2 * kGap;
            break;
        case print::TextAlign::Left:
            room = Prt_RoomAfter(target, x, y, height) - kGap;
            break;
    }
    return Prt_TextFitted(text, target, align, x, y, fontName, fontSize, room);
}

void Prt_TextSpread(const QString& text, PrintTarget& target, float x1, float x2, float y,
                    const QString& fontName, uint8_t fontSize) {
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    // One character has no pitch: the division by n - 1 below would be by zero.
    if (n == 1) {
        target.setFont(fontName, fontSize);
        target.text(twipsX(target, x1 + (x2 - x1) / 2), twipsY(target, y), text);
        return;
    }
    // Characters spread closer than they are wide would run into each
    // other: the font steps down until the widest keeps to its place.
    const float pitch = (x2 - x1) / static_cast<float>(n - 1);
    QString widest;
    float widestMm = -1;
    for (const QChar c : text) {
        const float w = widthMm(target, QString(c), fontName, fontSize, 100);
        // Starting from -1, the first character is taken even if its width is 0; among equal
        // widths the earliest stays.
        if (w > widestMm) {
            widestMm = w;
            widest = QString(c);
        }
    }
    // One font is chosen for the whole text, from its widest character, so all characters keep the
    // same size.
    const print::FittedFont f = Prt_FitFont(widest, target, fontName, fontSize, pitch);
    target.setFont(fontName, f.points, f.stretch);
    const float top = twipsY(target, y);
    for (int i = 1; i <= n; ++i) {
        // The pitch separates left edges, not centres: five characters from 10 to 50 have a pitch
        // of 10, and the third starts at 30.
        const float left = x1 + static_cast<float>(i - 1) * pitch;
        target.text(twipsX(target, left), top, text.mid(i - 1, 1));
    }
}

void Prt_Line(PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
              uint8_t style) {
    setLinePen(target, width, style);
    target.line(twips(target, x1, y1), twips(target, x2, y2));
}

void Prt_LineColor(PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
                   uint8_t style, quint32 color) {
    setLinePen(target, width, style);
    target.line(twips(target, x1, y1), twips(target, x2, y2), print::vbColor(color));
}

void Prt_Box(PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
             uint8_t style) {
    setLinePen(target, width, style);
    target.box(twips(target, x1, y1), twips(target, x2, y2));
}

void Prt_BoxFill(PrintTarget& target, float x1, float y1, float x2, float y2, uint8_t width,
                 uint8_t style, quint32 color) {
    setLinePen(target, width, style);
    target.boxFill(twips(target, x1, y1), twips(target, x2, y2), print::vbColor(color));
}

void Prt_Circle(PrintTarget& target, float x, float y, float radius, quint32 color) {
    // The radius is a length, so it is scaled without the margins that the centre point receives.
    const float r = static_cast<float>(static_cast<double>(radius) * kTwipsPerMm);
    target.circle(twips(target, x, y), r, print::vbColor(color));
}
