#pragma once

// Where the ink of a preview picture begins and ends, in pixels to a
// fraction: a pixel that the drawing covers only in part (the smoothed edge
// of a glyph) moves the edge by what it leaves uncovered. Edges so found
// follow a drawing placed a quarter of a pixel further, which whole pixels
// above a grey level would not.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <vector>

namespace pageink {

struct Edges {
    double left = -1;
    double top = -1;
    double right = -1;
    double bottom = -1;
    bool found() const { return left >= 0; }
};

// How much of the pixel the ink covers, 0 (white) to 1 (black).
inline double cover(const QImage& page, int x, int y) {
    return page.valid(x, y) ? (255 - qGray(page.pixel(x, y))) / 255.0 : 0.0;
}

// The ink within `area`. With `skipRules`, a column inked from the area's
// top to its bottom (a rule crossing it) and a row inked from side to side
// (a rule along it) are not counted.
inline Edges inkEdges(const QImage& page, QRect area, bool skipRules = false) {
    area = area.intersected(page.rect());
    const auto dark = [&](int x, int y) { return cover(page, x, y) > 0.2; };
    std::vector<bool> ruleRow(size_t(std::max(0, area.height())), false);
    if (skipRules) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            bool rule = true;
            for (int x = area.left(); x <= area.right() && rule; ++x) rule = dark(x, y);
            ruleRow[size_t(y - area.top())] = rule;
        }
    }
    Edges e;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (skipRules) {
            bool rule = true;
            for (int y = area.top(); y <= area.bottom() && rule; ++y) rule = dark(x, y);
            if (rule) continue;
        }
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (ruleRow[size_t(y - area.top())]) continue;
            const double c = cover(page, x, y);
            if (c == 0) continue;
            e.left = e.found() ? std::min(e.left, x + 1 - c) : x + 1 - c;
            e.right = std::max(e.right, x + c);
            e.top = e.top < 0 ? y + 1 - c : std::min(e.top, y + 1 - c);
            e.bottom = std::max(e.bottom, y + c);
        }
    }
    return e;
}

}  // namespace pageink
