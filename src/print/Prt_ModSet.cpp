#include "print/Prt_ModSet.h"

using print::kTwipsPerMm;
using print::PrintTarget;

namespace {

// Single-precision layout arithmetic, then twips: the layout point is
// computed in single precision and multiplied by the double 56.7, and the
// target keeps the result in single precision.
float twipsX(const PrintTarget& t, float mm) {
    const float scaled = t.state().zoom * mm + t.state().offsetX;
    return static_cast<float>(static_cast<double>(scaled) * kTwipsPerMm);
}

float twipsY(const PrintTarget& t, float mm) {
    const float scaled = t.state().zoom * mm + t.state().offsetY;
    return static_cast<float>(static_cast<double>(scaled) * kTwipsPerMm);
}

QPointF twips(const PrintTarget& t, float x, float y) {
    return QPointF(twipsX(t, x), twipsY(t, y));
}

void setZoomedFont(PrintTarget& t, const QString& fontName, uint8_t fontSize) {
    t.setFont(fontName, static_cast<float>(fontSize) * t.state().zoom);
}

// Width for centring and right alignment: the sum of the single
// characters' widths in target twips, with the zoomed font. It is not
// divided by the zoom, so on a zoomed preview the text sits slightly off
// its mark; on the printer (zoom 1) it is exact.
float charWidthSum(PrintTarget& t, const QString& text) {
    float w = 0;
    for (const QChar c : text) w += t.textWidth(QString(c));
    return w;
}

int previewWidth(const PrintTarget& t, uint8_t width) {
    if (t.state().toPrinter || width == 1) return width;
    return width / 2;
}

void setLinePen(PrintTarget& t, uint8_t width, uint8_t style) {
    t.setPen(previewWidth(t, width), style);
}

}  // namespace

void Prt_Text(const QString& text, PrintTarget& target, float x, float y, const QString& fontName,
              uint8_t fontSize) {
    setZoomedFont(target, fontName, fontSize);
    target.text(twipsX(target, x), twipsY(target, y), text);
}

void Prt_TextCenter(const QString& text, PrintTarget& target, float x, float y,
                    const QString& fontName, uint8_t fontSize) {
    setZoomedFont(target, fontName, fontSize);
    const double width = charWidthSum(target, text);
    const float left = static_cast<float>(x - width / 2 / kTwipsPerMm);
    target.text(twipsX(target, left), twipsY(target, y), text);
}

void Prt_TextRight(const QString& text, PrintTarget& target, float x, float y,
                   const QString& fontName, uint8_t fontSize) {
    setZoomedFont(target, fontName, fontSize);
    const double width = charWidthSum(target, text);
    const float left = static_cast<float>(x - width / kTwipsPerMm);
    target.text(twipsX(target, left), twipsY(target, y), text);
}

void Prt_TextSpread(const QString& text, PrintTarget& target, float x1, float x2, float y,
                    const QString& fontName, uint8_t fontSize) {
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    setZoomedFont(target, fontName, fontSize);
    const float top = twipsY(target, y);
    if (n == 1) {
        target.text(twipsX(target, x1 + (x2 - x1) / 2), top, text);
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const float left = x1 + static_cast<float>(i - 1) * (x2 - x1) / static_cast<float>(n - 1);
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
    const float r =
        static_cast<float>(static_cast<double>(target.state().zoom * radius) * kTwipsPerMm);
    target.circle(twips(target, x, y), r, print::vbColor(color));
}
