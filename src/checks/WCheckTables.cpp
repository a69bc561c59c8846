/*
 * Finds the points cell a check window marks and splits a point table into two column pairs. Rows
 * keep table order, so a marked index is also the row's index.
 */
#include "checks/WCheckTables.h"

namespace checks::wtables {

int markedIndex(const QStringList& captions, int points) {
    const QString text = QString::number(points);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captions[i] == text) return int(i);
    }
    return -1;
}

std::vector<PairedRow> pairedRows(std::span<const PointRow> rows, int leftRows) {
    std::vector<PairedRow> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i);
        const int pair = r < leftRows ? 0 : 1;
        out.push_back({QString::fromUtf8(rows[i].text), QString::number(rows[i].points), pair,
                       r - pair * leftRows});
    }
    return out;
}

std::vector<PairedRow> yearsRows() { return pairedRows(kYears, kYearsLeftRows); }

}  // namespace checks::wtables
