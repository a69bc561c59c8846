/*
 * Turns eight values per series into polygon corners, for the chart screen in twips and for paper
 * in millimetres, and draws the printed chart. Both routes first scale each value to an offset,
 * with a smaller factor on the diagonals, and share radarVertices to place the offsets round a
 * centre. The screen route then rounds to whole twips, while the paper route keeps the fractions.
 * The rates of the own and the other company come from a query on XW_Yoso and arrive in the same
 * axis order.
 */
#include "reports/RadarChart.h"

#include <cmath>

#include "database/Database.h"
#include "print/Prt_ModSet.h"
#include "reports/ReportKit.h"

namespace reports {

namespace {

// Unit steps of each axis, x1 up and clockwise.
struct Direction {
    int dx;
    int dy;
};
// diagonal() takes the odd entries for the diagonals, so this order, the axis order and that test
// have to change together.
constexpr std::array<Direction, kRadarAxes> kDirections{{
    {0, -1},
    {1, -1},
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
}};

bool diagonal(int k) { return k % 2 == 1; }

constexpr quint32 kOuterRing = 0x404040;
constexpr quint32 kGrey = 0x808080;

// The four axes through the centre, end to end.
struct Axis {
    float x1, y1, x2, y2;
};
constexpr std::array<Axis, 4> kPrintAxes{{
    {55, 103, 151, 103},
    {103, 55, 103, 151},
    {137.186f, 68.814f, 68.814f, 137.186f},
    {137.186f, 137.186f, 68.814f, 68.814f},
}};

}  // namespace

std::array<QPointF, kRadarAxes> radarVertices(QPointF centre, const RadarValues& offsets) {
    const float cx = static_cast<float>(centre.x());
    const float cy = static_cast<float>(centre.y());
    std::array<QPointF, kRadarAxes> v;
    for (int k = 0; k < kRadarAxes; ++k) {
        const Direction d = kDirections[size_t(k)];
        const float o = offsets[size_t(k)];
        v[size_t(k)] =
            QPointF(cx + static_cast<float>(d.dx) * o, cy + static_cast<float>(d.dy) * o);
    }
    return v;
}

float screenRadarValue(float chartValue) {
    // Int(c × 10) / 1000 in single precision: cut, never rounded.
    const float tenths = std::floor(chartValue * 10.0f);
    // One division undoes the factor of 10 and turns the percentage into a fraction, so 100
    // becomes 1000 and then 1, the full axis.
    return tenths / 1000.0f;
}

RadarValues screenRadarValues(const RadarValues& chartValues) {
    RadarValues s{};
    for (int k = 0; k < kRadarAxes; ++k) s[size_t(k)] = screenRadarValue(chartValues[size_t(k)]);
    return s;
}

std::array<QPoint, kRadarAxes> screenRadarVertices(const RadarValues& series) {
    RadarValues offsets{};
    for (int k = 0; k < kRadarAxes; ++k) {
        offsets[size_t(k)] =
            (diagonal(k) ? kScreenDiagonalTwips : kScreenAxisTwips) * series[size_t(k)];
    }
    const auto exact = radarVertices(QPointF(kScreenCentreX, kScreenCentreY), offsets);
    std::array<QPoint, kRadarAxes> v;
    for (int k = 0; k < kRadarAxes; ++k) {
        // A line's ends are whole twips; halves go to the even neighbour.
        const QPointF p = exact[size_t(k)];
        // In the default rounding mode, x1 at 0.5 lies at 4800 - 1747.5 = 3052.5 and becomes 3052.
        v[size_t(k)] = QPoint(static_cast<int>(std::nearbyint(static_cast<float>(p.x()))),
                              static_cast<int>(std::nearbyint(static_cast<float>(p.y()))));
    }
    return v;
}

std::array<QPointF, kRadarAxes> printedRadarVertices(const RadarValues& rates) {
    RadarValues offsets{};
    for (int k = 0; k < kRadarAxes; ++k) {
        const float r = rates[size_t(k)];
        // A rate of 50 gives 24 mm on a straight axis, which is on the middle grey ring, and
        // 17.093 mm per coordinate on a diagonal.
        offsets[size_t(k)] = diagonal(k) ? r * kPrintDiagonal / 100.0f : r * kPrintAxis / 100.0f;
    }
    return radarVertices(QPointF(kPrintCentre, kPrintCentre), offsets);
}

void drawRadarGrid(print::PrintTarget& t) {
    Prt_Circle(t, kPrintCentre, kPrintCentre, 48, kOuterRing);
    for (const float r : {36.0f, 24.0f, 12.0f}) Prt_Circle(t, kPrintCentre, kPrintCentre, r, kGrey);
    for (const Axis& a : kPrintAxes) Prt_LineColor(t, a.x1, a.y1, a.x2, a.y2, 1, 0, kGrey);
}

void drawRadarPolygon(const RadarValues& rates, quint32 colour, print::PrintTarget& t) {
    const auto v = printedRadarVertices(rates);
    for (int k = 0; k < kRadarAxes; ++k) {
        const QPointF a = v[size_t(k)];
        // The modulo joins the last vertex to the first and so closes the polygon.
        const QPointF b = v[size_t((k + 1) % kRadarAxes)];
        Prt_LineColor(t, static_cast<float>(a.x()), static_cast<float>(a.y()),
                      static_cast<float>(b.x()), static_cast<float>(b.y()), 6, 0, colour);
    }
}

void drawRadarAxisLabels(print::PrintTarget& t) { drawTexts(kRadarAxisLabels, t); }

OtherCompanyRates loadOtherCompanyRates(db::Connection& c, int period) {
    OtherCompanyRates r;
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT 要素CD, 現状, 入力値 FROM XW_Yoso WHERE 決算期=? AND 要素CD BETWEEN 33 AND 40;"));
    s.bindAll(period);
    while (s.next()) {
        const int k = static_cast<int>(db::toNumber(s.value(0))) - 33;
        // Code 33 maps to index 0 and 40 to 7; the test keeps the array index in range whatever
        // the conversion returns. If a code occurs twice, the row read last stays.
        if (k < 0 || k >= kRadarAxes) continue;
        r.own[size_t(k)] = static_cast<float>(db::toNumber(s.value(1)));
        r.other[size_t(k)] = static_cast<float>(db::toNumber(s.value(2)));
    }
    return r;
}

}  // namespace reports
