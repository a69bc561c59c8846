/*
 * Carries one period's W_Yoso items from load through recompute to save. load() fills the stored
 * rows, the equity basis and the W5 average but leaves the item values empty, so the caller has to
 * set them with setValue() before a recompute gives meaningful points. recompute() settles X2
 * first, then the points, while recomputeItems() and recomputePoints() leave X2 as it was. save()
 * stores the points of the last recompute, so a value changed after it would be written beside
 * points that do not yet reflect it.
 */
#include "analysis/WItemModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/CalculationCases.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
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

// Saturates instead of wrapping: as a Byte, 300 becomes 255 and -5 becomes 0.
std::int64_t withinWidth(std::int64_t v, WItemWidth width) {
    switch (width) {
        case WItemWidth::Byte:
            return std::clamp<std::int64_t>(v, 0, 255);
        case WItemWidth::Int16:
            return std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
        // Leaves the switch for the Int32 clamp below, which also catches a width outside the
        // enum.
        case WItemWidth::Int32:
            break;
    }
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

QString WItemBefore::text(int code, bool comma) const {
    const auto it = stored.find(code);
    if (it == stored.end()) return QString();
    return comma ? FormatComma(QVariant(qlonglong(it->second))) : QString::number(it->second);
}

QString WItemModel::storedText(int code, bool comma) const {
    const auto it = stored_.find(code);
    if (it == stored_.end()) return QString();
    return comma ? FormatComma(QVariant(qlonglong(it->second))) : QString::number(it->second);
}

namespace {

// `absent` stands in for a missing row only. A Null row was loaded as 0 and comes back as 0, so a
// Null rule version reads 0 and not 1.
std::int64_t storedOr(const std::map<int, std::int64_t>& stored, int code, std::int64_t absent) {
    const auto it = stored.find(code);
    return it == stored.end() ? absent : it->second;
}

}  // namespace

int WItemBefore::ruleVersion() const { return int(storedOr(stored, codes::kRuleVersion, 1)); }

std::int64_t WItemBefore::youngPoints() const {
    return storedOr(stored, codes::kYoungContinuingPoints, 0) +
           storedOr(stored, codes::kYoungNewPoints, 0);
}

int WItemModel::storedRuleVersion() const { return int(storedOr(stored_, codes::kRuleVersion, 1)); }

std::int64_t WItemModel::storedYoungPoints() const {
    return storedOr(stored_, codes::kYoungContinuingPoints, 0) +
           storedOr(stored_, codes::kYoungNewPoints, 0);
}

QString WItemBefore::averageText() const {
    const auto years = stored.find(codes::kAverageBasis);
    if (years == stored.end() || years->second == 0) return QString();
    // A basis of 3, or any other value except 0 and 2, takes the three-year total. The text is
    // still empty when the chosen total has no row of its own.
    return text(years->second == 2 ? codes::kAverage2YearTotal : codes::kAverage3YearTotal, true);
}

namespace {

WItemX2 x2Figures(const engine::X2Result& r) {
    WItemX2 x;
    x.equity = r.calcWork[0];
    x.equityPrevious = r.calcWork[1];
    x.profit = r.profitCurrent;
    x.profitPrevious = r.profitPrevious;
    x.x21 = r.x21.points;
    x.x22 = r.x22.points;
    x.x2 = r.x2;
    return x;
}

}  // namespace

// `recomputed` is not named here and so keeps its default of true.
WItemModel WItemModel::load(db::Connection& c) {
    return load(c, WItemSide{GLB.GLB_Kessanki, cases::kCurrentCase, true}, std::nullopt);
}

WItemModel WItemModel::load(db::Connection& c, const WItemSide& side,
                            const std::optional<WItemSide>& before) {
    WItemModel m;
    m.side_ = side;
    m.period_ = side.period;
    // The points follow the global rule version, also when `side` names another period. The
    // version stored with the period is left to storedRuleVersion().
    m.ruleVersion_ = GLB.GLB_RuleVersion;
    // A placeholder can bind a value but not a column name, so the column is put into the SQL text
    // and only the period is bound.
    const QString column = cases::elementColumn(side.caseCode);
    {
        db::Statement s = c.prepare(QStringLiteral("SELECT 要素CD, %1 FROM W_Yoso WHERE 決算期=? "
                                                   "ORDER BY 要素CD;")
                                        .arg(column));
        s.bindAll(m.period_);
        while (s.next()) {
            const int code = s.value(0).toInt();
            const db::Value v = s.value(1);
            // A Null row still gets an entry, so hasRows() counts it and storedText() shows it as
            // 0, unlike a missing row.
            m.stored_[code] = present(v) ? whole(v) : 0;
            // A blank basis is as empty as a Null one, as the X2 run reads it.
            if (code == codes::kEquityBasis && present(v) && !v.toString().trimmed().isEmpty())
                m.storedBasis_ = whole(v);
        }
    }
    // The clamp makes the narrowing to int keep its meaning: 4294967297 would wrap to 1 and pass
    // for a stored basis of 1, whereas here it becomes 9.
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

    // Under other rules periodEnd_ stays empty. The date passes through the global and is copied,
    // so a later change of GLB_KijunDate does not reach this model.
    if (engine::usesRules2011(wItemRules(m.ruleVersion_))) {
        ReadPeriodEnd(c, GLB.GLB_KijunDate);
        m.periodEnd_ = GLB.GLB_KijunDate;
    }

    if (before) {
        WItemBefore b;
        b.period = before->period;
        b.caseCode = before->caseCode;
        std::optional<int> storedBasis;
        db::Statement s = c.prepare(QStringLiteral("SELECT 要素CD, %1 FROM W_Yoso WHERE 決算期=? "
                                                   "ORDER BY 要素CD;")
                                        .arg(cases::elementColumn(before->caseCode)));
        s.bindAll(b.period);
        while (s.next()) {
            const int code = s.value(0).toInt();
            const db::Value v = s.value(1);
            b.stored[code] = present(v) ? whole(v) : 0;
            if (code == codes::kEquityBasis && present(v) && !v.toString().trimmed().isEmpty())
                storedBasis = int(std::clamp<std::int64_t>(whole(v), -9, 9));
        }
        // The column shows the basis its X2 was computed with.
        b.basis = scores::effectiveEquityBasis(storedBasis);
        // X2 is read with the basis of the before period itself, not with basis_, so changing the
        // basis on the edited side leaves this column as it was.
        b.x2 = x2Figures(ReadX2Score(c, b.period, uint8_t(b.caseCode), uint8_t(b.basis)));
        m.before_ = std::move(b);
    }
    return m;
}

std::int64_t WItemModel::storedItem(int code, WItemWidth width, bool rule4Only) const {
    // The version is compared after wItemRules(), so a version above 4 also counts as rule 4 and
    // keeps its stored value.
    if (rule4Only && wItemRules(ruleVersion_) != codes::kRule2015) return 0;
    const auto it = stored_.find(code);
    std::int64_t v = it == stored_.end() ? 0 : it->second;
    return withinWidth(v, width);
}

// Only the member changes here. The stored row and the X2 figures follow at the next recompute()
// or, for the row alone, at save().
void WItemModel::setBasis(int basis) { basis_ = basis == 2 ? 2 : 1; }

void WItemModel::recompute(db::Connection& c) {
    readX2(c);
    recomputeItems();
}

void WItemModel::recomputeItems() {
    // This already computes W5 for the scores. The CalcW5Score call after it is made only for the
    // parts it leaves in the shared state, and its result is not used.
    recomputePoints();
    // The W5 check window shows the parts of the last W5 run.
    CalcW5Score(
        static_cast<uint8_t>(std::clamp<std::int64_t>(value(codes::kAudit), 0, 255)),
        averageCompleted_,
        static_cast<int16_t>(withinWidth(value(codes::kAccountantsGrade1), WItemWidth::Int16)),
        static_cast<int16_t>(withinWidth(value(codes::kAccountantsGrade2), WItemWidth::Int16)));
}

void WItemModel::readX2(db::Connection& c) {
    if (!side_.edited) {
        // Shown only: the basis the X2 run reads, nothing written.
        x2_ = x2Figures(ReadX2Score(c, period_, uint8_t(side_.caseCode), uint8_t(basis_)));
        return;
    }
    // An empty storedBasis_ differs from every basis, so a missing, Null or blank row is written
    // as well. A stored 3 is shown as basis 2 and is therefore rewritten as 2.
    if (storedBasis_ != basis_) {
        db::ElementWriter(c, period_, cases::elementColumn(side_.caseCode))
            .write(codes::kEquityBasis, basis_);
        storedBasis_ = basis_;
        stored_[codes::kEquityBasis] = basis_;
    }
    // The call names the case but no basis, so row 1 must hold the basis before it. The results
    // are copied out of the shared fields straight away, since the next X2 run overwrites them.
    CalcX2Score(c, uint8_t(side_.caseCode), 0);
    x2_.equity = GLB.GLB_CalcWork[0];
    x2_.equityPrevious = GLB.GLB_CalcWork[1];
    x2_.profit = GLB.GLB_CalcWork[21];
    x2_.profitPrevious = GLB.GLB_CalcWork[22];
    x2_.x21 = GLB.GLB_X21Score;
    x2_.x22 = GLB.GLB_X22Score;
    x2_.x2 = GLB.GLB_X2Score;
}

void WItemModel::recompute() {
    db::Connection c = db::OpenMainDatabase();
    recompute(c);
}

void WItemModel::recomputePoints() {
    scores_ = recomputeWItems(values_, ruleVersion_, averageCompleted_, periodEnd_);
}

// The order of the tests matters: a code that names a point is answered from scores_ even if
// setValue() gave it a value. Before the first recompute such a code yields the default score, 0.
std::int64_t WItemModel::saveValue(int code) const {
    if (code == codes::kEquityBasis) return basis_;
    if (const auto point = scores_.storedPoint(code)) return *point;
    return value(code);
}

void WItemModel::save(db::Connection& c, std::span<const int> owned) {
    if (!side_.edited) return;
    db::Transaction t(c);
    db::ElementWriter writer(c, period_, cases::elementColumn(side_.caseCode));
    writer.write(codes::kEquityBasis, basis_);
    for (int code : owned) writer.write(code, saveValue(code));
    // The current state keeps the analysis mode's rewrite; the working case
    // has its own P rewritten whatever the mode.
    if (side_.caseCode == cases::kCurrentCase)
        RecalcPAllKoshu(c);
    else
        RecalcPAllKoshu(c, side_.caseCode);
    t.commit();
    // The stored copies change only after the commit. A failed save throws before this point and
    // leaves them as they were.
    storedBasis_ = basis_;
    for (int code : owned) stored_[code] = saveValue(code);
    stored_[codes::kEquityBasis] = basis_;
}

void WItemModel::save(std::span<const int> owned) {
    db::Connection c = db::OpenMainDatabase();
    save(c, owned);
}

}  // namespace analysis
