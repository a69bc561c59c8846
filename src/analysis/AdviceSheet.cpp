/*
 * Turns the stored values of one period into twelve verdict sentences. loadAdviceSheet reads the
 * values and hands them to AdviceSheet::compose, which calls adviceSentence for each indicator and
 * returns a finished sheet. Apart from that, one file-wide pointer lets the print reach the sheet
 * of the open screen without loading it again.
 */
#include "analysis/AdviceSheet.h"

#include "analysis/YRatioRows.h"

namespace analysis {

namespace {

const AdviceSheet* gOpenSheet = nullptr;

// Where a description stops saying what the indicator is and starts
// comparing it with the company's figure.
constexpr std::string_view kWhatItIsEnd = "指標です。";

}  // namespace

QString adviceSentence(int i, std::optional<float> value) {
    if (i < 0 || i >= kAdviceIndicatorCount) return QString();
    const AdviceIndicator& ind = kAdviceIndicators[static_cast<std::size_t>(i)];
    if (!value) {
        // The search counts UTF-8 bytes, so the marker's own size is added to keep it whole; a
        // description without the marker is used entire.
        const auto end = ind.description.find(kWhatItIsEnd);
        const std::string_view whatItIs =
            end == std::string_view::npos ? ind.description
                                          : ind.description.substr(0, end + kWhatItIsEnd.size());
        return qText(whatItIs) + qText(kAdviceNoData);
    }
    // Compared as singles: 1.87 stored reads as the standard 1.870.
    const bool upper = ind.higherIsBetter ? *value >= ind.standard : *value <= ind.standard;
    return qText(ind.description) + qText(upper ? kAdviceUpper : kAdviceLower);
}

QString AdviceText::screenCaption() const { return qText(head) + qText(screenBreak) + qText(tail); }

QString AdviceText::plain() const { return qText(head) + qText(tail); }

AdviceSheet AdviceSheet::compose(int period,
                                 const std::array<std::optional<float>, kAdviceIndicatorCount>& v) {
    AdviceSheet s;
    s.period = period;
    s.values = v;
    for (int i = 0; i < kAdviceIndicatorCount; ++i) {
        s.sentences[static_cast<std::size_t>(i)] =
            adviceSentence(i, v[static_cast<std::size_t>(i)]);
    }
    return s;
}

AdviceSheet loadAdviceSheet(db::Connection& c, int period) {
    const db::RowSet rows(c,
                          QStringLiteral("SELECT 要素CD, 現状 FROM XW_Yoso WHERE 決算期=? AND "
                                         "要素CD BETWEEN ? AND ?;"),
                          {period, kAdviceIndicators.front().code, kAdviceIndicators.back().code},
                          QStringLiteral("要素CD"));
    std::array<std::optional<float>, kAdviceIndicatorCount> values{};
    for (int i = 0; i < kAdviceIndicatorCount; ++i) {
        const db::Value v =
            rows.value(kAdviceIndicators[static_cast<std::size_t>(i)].code, QStringLiteral("現状"));
        if (v.isValid() && !v.isNull()) {
            // Narrowing to float is what lets a stored 1.87 equal the standard 1.870f; compared as
            // double, an exact match could fall on the wrong side.
            values[static_cast<std::size_t>(i)] = static_cast<float>(db::toNumber(v));
        }
    }
    return AdviceSheet::compose(period, values);
}

const AdviceSheet* openAdviceSheet() { return gOpenSheet; }

// Only the address is kept, so the caller's sheet must outlive it, and nullptr has to be set
// before the sheet goes.
void setOpenAdviceSheet(const AdviceSheet* sheet) { gOpenSheet = sheet; }

}  // namespace analysis
