#pragma once

// The eight-axis radar chart of the management-state ratios, one piece for
// the chart screen and the two chart reports: the axis directions, the
// vertices of a polygon on the screen (twips) and on paper (millimetres),
// the printed grid, polygons and axis labels, and the other-company rates of
// XW_Yoso.
//
// Axis k (0 to 7) belongs to ratio x(k + 1): x1 points up and the others
// follow clockwise every 45 degrees; y grows downwards.

#include <QPoint>
#include <QPointF>
#include <array>
#include <cstdint>

#include "print/PrintTarget.h"

namespace db {
class Connection;
}

namespace reports {

inline constexpr int kRadarAxes = 8;
using RadarValues = std::array<float, kRadarAxes>;

// The vertices around `centre`: vertex k lies offsets[k] from the centre,
// straight along the axes x1, x3, x5, x7 and by offsets[k] on each
// coordinate along the diagonals. Worked out in single precision.
std::array<QPointF, kRadarAxes> radarVertices(QPointF centre, const RadarValues& offsets);

// ------------------------------------------------------------ on the screen

// The chart screen in twips: centre (5100, 4800); an axis is 3495 twips
// long and a diagonal vertex moves 2414 twips on each coordinate per unit.
inline constexpr int kScreenCentreX = 5100;
inline constexpr int kScreenCentreY = 4800;
inline constexpr float kScreenAxisTwips = 3495;
inline constexpr float kScreenDiagonalTwips = 2414;

// The value the screen plots for a chart value of 0 to 100: cut down to one
// decimal, then a fraction of the axis (55.55 gives 0.555).
float screenRadarValue(float chartValue);
RadarValues screenRadarValues(const RadarValues& chartValues);

// Vertices of series values (fractions of the axis), each coordinate
// rounded to a whole twip, halves to the even neighbour.
std::array<QPoint, kRadarAxes> screenRadarVertices(const RadarValues& series);

// ------------------------------------------------------------------ on paper

// The printed chart in millimetres: centre (103, 103), axes 48 long,
// diagonal vertices 34.186 on each coordinate at a rate of 100.
inline constexpr float kPrintCentre = 103;
inline constexpr float kPrintAxis = 48;
inline constexpr float kPrintDiagonal = 34.186f;

inline constexpr quint32 kSeries1Colour = 0xFF0000;  // blue
inline constexpr quint32 kSeries2Colour = 0x0080FF;  // orange

// Vertices of achievement rates 0 to 100, used whole.
std::array<QPointF, kRadarAxes> printedRadarVertices(const RadarValues& rates);

// The rings (radius 48 dark grey, then 36, 24, 12 grey) with the pen the
// previous call left on the target, then the four axes, grey, width 1.
void drawRadarGrid(print::PrintTarget& t);
// One polygon of rates: eight lines of width 6 from x1 round to x1.
void drawRadarPolygon(const RadarValues& rates, quint32 colour, print::PrintTarget& t);
// The axis labels, ＭＳ 明朝 8 pt.
void drawRadarAxisLabels(print::PrintTarget& t);

// ------------------------------------------------------------ other company

// The chart values of the other-company comparison, rows 33 to 40 of
// XW_Yoso for `period`: the own company's from 現状, the other company's from
// 入力値. A missing row or an empty value reads 0.
struct OtherCompanyRates {
    RadarValues own{};
    RadarValues other{};
};
OtherCompanyRates loadOtherCompanyRates(db::Connection& c, int period);

}  // namespace reports
