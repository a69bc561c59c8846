#include "analysis/WItemModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/CodeLists.h"
#include "database/ElementWriter.h"
#include "database/Openers.h"
#include "database/ScoreGlobals.h"
#include "database/ScoreReaders.h"
#include "database/WorkTypeInputs.h"
#include "engine/RuleVersion.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

bool present(const db::Value& v) { return v.isValid() && !v.isNull(); }

std::int64_t whole(const db::Value& v) {
    const double d = std::nearbyint(db::toNumber(v));
    return static_cast<std::int64_t>(std::clamp(d, -9.0e18, 9.0e18));
}

}  // namespace

std::int64_t withinWidth(std::int64_t v, WItemWidth width) {
    switch (width) {
        case WItemWidth::Byte:
            return std::clamp<std::int64_t>(v, 0, 255);
        case WItemWidth::Int16:
            return std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
        case WItemWidth::Int32:
            break;
    }
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

WItemModel WItemModel::load(db::Connection& c) {
    WItemModel m;
    m.period_ = GLB.GLB_Kessanki;
    m.ruleVersion_ = GLB.GLB_RuleVersion;
    {
        db::Statement s = c.prepare(
            QStringLiteral("SELECT 要素CD, 現状 FROM W_Yoso WHERE 決算期=? ORDER BY 要素CD;"));
        s.bindAll(m.period_);
        while (s.next()) {
            const int code = s.value(0).toInt();
            const db::Value v = s.value(1);
            m.stored_[code] = present(v) ? whole(v) : 0;
            // A blank basis is as empty as a Null one, as the X2 run reads it.
            if (code == codes::kEquityBasis && present(v) && !v.toString().trimmed().isEmpty())
                m.storedBasis_ = whole(v);
        }
    }
    m.basis_ = scores::effectiveEquityBasis(
        m.storedBasis_ ? std::optional<int>(int(std::clamp<std::int64_t>(*m.storedBasis_, -9, 9)))
                       : std::nullopt);

    const auto stored = [&m](int code) {
        const auto it = m.stored_.find(code);
        return it == m.stored_.end() ? std::int64_t{0} : it->second;
    };
    const std::int64_t years = stored(codes::kAverageBasis);
    if (years != 0)
        m.averageCompleted_ =
            stored(years == 2 ? codes::kAverage2YearTotal : codes::kAverage3YearTotal);

    if (engine::usesRules2011(wItemRules(m.ruleVersion_))) {
        ReadPeriodEnd(c, GLB.GLB_KijunDate);
        m.periodEnd_ = GLB.GLB_KijunDate;
    }
    return m;
}

std::int64_t WItemModel::storedItem(int code, WItemWidth width, std::optional<int> clampAbove,
                                    bool rule4Only) const {
    if (rule4Only && wItemRules(ruleVersion_) != codes::kRule2015) return 0;
    const auto it = stored_.find(code);
    std::int64_t v = it == stored_.end() ? 0 : it->second;
    if (clampAbove && v > *clampAbove) v = 0;
    return withinWidth(v, width);
}

void WItemModel::setBasis(int basis) { basis_ = basis == 2 ? 2 : 1; }

void WItemModel::recompute(db::Connection& c) {
    if (storedBasis_ != basis_) {
        db::ElementWriter(c, period_).write(codes::kEquityBasis, basis_);
        storedBasis_ = basis_;
        stored_[codes::kEquityBasis] = basis_;
    }
    CalcX2Score(c, 1, 0);
    x2_.equity = GLB.GLB_CalcWork[0];
    x2_.equityPrevious = GLB.GLB_CalcWork[1];
    x2_.profit = GLB.GLB_CalcWork[21];
    x2_.profitPrevious = GLB.GLB_CalcWork[22];
    x2_.x21 = GLB.GLB_X21Score;
    x2_.x22 = GLB.GLB_X22Score;
    x2_.x2 = GLB.GLB_X2Score;
    recomputePoints();
    // The W5 check window shows the parts of the last W5 run.
    CalcW5Score(
        static_cast<uint8_t>(std::clamp<std::int64_t>(value(codes::kAudit), 0, 255)),
        averageCompleted_,
        static_cast<int16_t>(withinWidth(value(codes::kAccountantsGrade1), WItemWidth::Int16)),
        static_cast<int16_t>(withinWidth(value(codes::kAccountantsGrade2), WItemWidth::Int16)));
}

void WItemModel::recompute() {
    db::Connection c = db::OpenMainDatabase();
    recompute(c);
}

void WItemModel::recomputePoints() {
    scores_ = recomputeWItems(values_, ruleVersion_, averageCompleted_, periodEnd_);
}

std::int64_t WItemModel::saveValue(int code) const {
    if (code == codes::kEquityBasis) return basis_;
    if (const auto point = scores_.storedPoint(code)) return *point;
    return value(code);
}

void WItemModel::save(db::Connection& c, std::span<const int> owned) {
    db::Transaction t(c);
    db::ElementWriter writer(c, period_);
    writer.write(codes::kEquityBasis, basis_);
    for (int code : owned) writer.write(code, saveValue(code));
    RecalcPAllKoshu(c);
    t.commit();
    storedBasis_ = basis_;
    for (int code : owned) stored_[code] = saveValue(code);
    stored_[codes::kEquityBasis] = basis_;
}

void WItemModel::save(std::span<const int> owned) {
    db::Connection c = db::OpenMainDatabase();
    save(c, owned);
}

}  // namespace analysis
