#include "analysis/KankoModel.h"

#include "database/ElementWriter.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/Utf8Text.h"
#include "engine/PScore.h"
#include "engine/RuleVersion.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using db::qText;

template <class T>
bool anySet(const T& values) {
    for (const auto& v : values) {
        if (v.has_value()) return true;
    }
    return false;
}

bool onLine(int position) { return position >= 0 && position < kKankoLines; }

// A value of a group in use: a blank beside an entry is written as 0.
db::Value groupValue(bool inUse, qlonglong v) { return inUse ? db::Value(v) : db::Value(); }

}  // namespace

bool KankoLine::completedInUse() const { return anySet(completed); }

bool KankoLine::staffPrimeInUse() const { return anySet(staff) || anySet(prime); }

KankoModel::KankoModel(int period, const scores::WorkTypeRowInputs& rows,
                       const KankoSettings& settings)
    : period_(period), settings_(settings), basis_(scores::adoptedBasis(settings.storedBasis)) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        KankoLine& l = lines_[i];
        l.completed = rows[i].completed;
        l.prime = rows[i].prime;
        l.staff = rows[i].staff;
        l.stored = rows[i].stored;
    }
    recompute();
}

KankoModel KankoModel::load(db::Connection& c) {
    const int period = GLB.GLB_Kessanki;
    KankoSettings s;
    s.ruleVersion = GLB.GLB_RuleVersion;
    const QString column = QStringLiteral("現状");
    s.w = scores::ReadWItemInputs(c, period, column, s.ruleVersion);
    s.storedBasis = s.w.averageBasis;
    if (engine::usesRules2011(s.ruleVersion)) {
        s.periodEnd = GLB.GLB_KijunDate;
        ReadPeriodEnd(c, s.periodEnd);
    }
    CalcYScore(c, 1);
    s.y = GLB.GLB_YScore;
    CalcX2Score(c, 1, 0);
    s.x2 = GLB.GLB_X2Score;
    return KankoModel(period, scores::ReadWorkTypeRows(c, QStringLiteral("Kandaka_Gj"), period), s);
}

KankoModel KankoModel::load() {
    db::Connection c = db::OpenMainDatabase();
    return load(c);
}

const KankoLine& KankoModel::line(int position) const {
    static const KankoLine kEmpty;
    if (position < 0 || position >= kKankoPositions) return kEmpty;
    return lines_[static_cast<std::size_t>(position)];
}

void KankoModel::setCompleted(int position, AmountColumn column, std::optional<engine::Amount> v) {
    if (onLine(position)) lines_[static_cast<std::size_t>(position)].completed[column] = v;
}

void KankoModel::setPrime(int position, AmountColumn column, std::optional<engine::Amount> v) {
    if (onLine(position)) lines_[static_cast<std::size_t>(position)].prime[column] = v;
}

void KankoModel::setStaff(int position, int staffClass, std::optional<int> v) {
    if (!onLine(position) || staffClass < 0 || staffClass >= 6) return;
    lines_[static_cast<std::size_t>(position)].staff[static_cast<std::size_t>(staffClass)] = v;
}

void KankoModel::setBasis(int basis) { basis_ = basis == 3 ? 3 : 2; }

void KankoModel::recompute() {
    const bool later = engine::usesRules2011(settings_.ruleVersion);
    completedTotals_ = {};
    primeTotals_ = {};
    twoYearTotal_ = 0;
    threeYearTotal_ = 0;

    for (int i = 0; i < kKankoPositions; ++i) {
        KankoLine& l = lines_[static_cast<std::size_t>(i)];
        const auto amount = [](const std::optional<engine::Amount>& v) { return v.value_or(0); };

        l.completedAverage = engine::computeKandakaAverages(
            basis_, amount(l.completed[0]), amount(l.completed[1]), amount(l.completed[2]));
        l.x1 = (later ? engine::CalcX1Score2011(l.completedAverage.average)
                      : engine::CalcX1Score2008(l.completedAverage.average))
                   .points;

        l.primeAverage = engine::computeKandakaAverages(basis_, amount(l.prime[0]),
                                                        amount(l.prime[1]), amount(l.prime[2]));
        l.z2 = (later ? engine::CalcZ2Score2011(l.primeAverage.average)
                      : engine::CalcZ2Score2008(l.primeAverage.average))
                   .points;

        engine::StaffCounts counts{};
        for (std::size_t k = 0; k < counts.size(); ++k) counts[k] = l.staff[k].value_or(0);
        l.z1 = engine::CalcZ1Score(counts);
        l.z = engine::CalcZScore(l.z1.z1.points, l.z2).z;

        if (codes::isSubType(i)) continue;
        completedTotals_.zenzenki += amount(l.completed[0]);
        completedTotals_.zenki += amount(l.completed[1]);
        completedTotals_.maeHeikin += l.completedAverage.prevPart;
        completedTotals_.kijun += amount(l.completed[2]);
        twoYearTotal_ += l.completedAverage.twoYear;
        threeYearTotal_ += l.completedAverage.threeYear;
        if (onLine(i)) {
            primeTotals_.zenzenki += amount(l.prime[0]);
            primeTotals_.zenki += amount(l.prime[1]);
            primeTotals_.maeHeikin += l.primeAverage.prevPart;
            primeTotals_.kijun += amount(l.prime[2]);
            primeTotals_.heikin += l.primeAverage.average;
        }
    }
    completedTotals_.heikin = basis_ == 2 ? twoYearTotal_ : threeYearTotal_;

    wTotal_ = scores::ComputeWTotal(settings_.w, settings_.ruleVersion, completedTotals_.heikin,
                                    settings_.periodEnd);

    // A line without completed amounts has no X1 of its own: P takes 0.
    for (KankoLine& l : lines_) {
        const int x1 = l.completedInUse() ? l.x1 : 0;
        l.p = engine::CalcPScore(x1, settings_.x2, settings_.y, l.z, wTotal_.w).p;
    }
}

void KankoModel::save(db::Connection& c, Half half) {
    recompute();
    db::Transaction t(c);
    db::Statement insert = c.prepare(
        QStringLiteral("INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) VALUES (?, ?, ?);"));
    db::Statement update = c.prepare(QStringLiteral(
        "UPDATE Kandaka_Gj SET 完工高前々期=?, 完工高前期=?, 完工高前平均=?, 完工高基準=?, "
        "完工高平均=?, 評点x1=?, 技術者1=?, 技術者2=?, 技術者3=?, 技術者4=?, 技術者5=?, "
        "技術者6=?, 元請完工高前々期=?, 元請完工高前期=?, 元請完工高前平均=?, 元請完工高基準=?, "
        "元請完工高平均=?, 評点z1=?, 評点z2=?, 評点z=?, 総合評点p=? "
        "WHERE 決算期=? AND 工種CD=?;"));

    for (int i = 0; i < kKankoLines; ++i) {
        KankoLine& l = lines_[static_cast<std::size_t>(i)];
        const bool completed = l.completedInUse();
        const bool staffPrime = l.staffPrimeInUse();
        const bool scores = completed || staffPrime;
        if (!l.stored) {
            // Nothing to keep on a row the file lacks: leave it missing.
            if (!scores) continue;
            insert.reset();
            insert.bindAll(period_, i,
                           qText(codes::kWorkTypes[static_cast<std::size_t>(i)].shortName));
            insert.run();
        }
        const auto amount = [](const std::optional<engine::Amount>& v) {
            return static_cast<qlonglong>(v.value_or(0));
        };
        update.reset();
        update.bindList({
            groupValue(completed, amount(l.completed[0])),
            groupValue(completed, amount(l.completed[1])),
            groupValue(completed, l.completedAverage.prevPart),
            groupValue(completed, amount(l.completed[2])),
            groupValue(completed, l.completedAverage.average),
            groupValue(completed, l.x1),
            groupValue(staffPrime, l.staff[0].value_or(0)),
            groupValue(staffPrime, l.staff[1].value_or(0)),
            groupValue(staffPrime, l.staff[2].value_or(0)),
            groupValue(staffPrime, l.staff[3].value_or(0)),
            groupValue(staffPrime, l.staff[4].value_or(0)),
            groupValue(staffPrime, l.staff[5].value_or(0)),
            groupValue(staffPrime, amount(l.prime[0])),
            groupValue(staffPrime, amount(l.prime[1])),
            groupValue(staffPrime, l.primeAverage.prevPart),
            groupValue(staffPrime, amount(l.prime[2])),
            groupValue(staffPrime, l.primeAverage.average),
            groupValue(scores, l.z1.z1.points),
            groupValue(scores, l.z2),
            groupValue(scores, l.z),
            groupValue(scores, l.p),
            period_,
            i,
        });
        update.run();
    }

    if (half == Half::Completed) {
        db::ElementWriter elements(c, period_);
        elements.write(codes::kAverageBasis, basis_);
        elements.write(codes::kAverage2YearTotal, twoYearTotal_);
        elements.write(codes::kAverage3YearTotal, threeYearTotal_);
        elements.write(codes::kW5Score, wTotal_.w5.points);
        elements.write(codes::kWTotal, wTotal_.w);
    }
    t.commit();

    for (int i = 0; i < kKankoLines; ++i) {
        KankoLine& l = lines_[static_cast<std::size_t>(i)];
        if (l.completedInUse() || l.staffPrimeInUse()) l.stored = true;
    }
}

void KankoModel::save(Half half) {
    db::Connection c = db::OpenMainDatabase();
    save(c, half);
}

}  // namespace analysis
