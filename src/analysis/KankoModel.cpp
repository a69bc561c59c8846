/*
 * Holds the editable work-type grid of one calculation case, derives its scores and totals, and
 * stores them. A load gathers the rows and the case-wide Y, X2 and W items once; the constructor
 * copies the inputs into lines and recomputes. Setters change inputs only, so derived values are
 * stale until the next recompute, which save runs itself. Scores flow from line averages to column
 * totals, from the totals to W, and from W back into the P of every line. The before blocks are
 * kept apart and hold stored figures that recompute never touches.
 */
#include "analysis/KankoModel.h"

#include <QStringList>

#include "analysis/YRun.h"
#include "database/CalculationCases.h"
#include "database/CommonRoutines.h"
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

// Tests for presence, not for value: an entered 0 counts as set, and only blanks leave a group
// unused.
template <class T>
bool anySet(const T& values) {
    for (const auto& v : values) {
        if (v.has_value()) return true;
    }
    return false;
}

// Position 33 fails this test although it exists in lines_, which keeps it out of the setters and
// sends its prime-contract amounts to a separate total.
bool onLine(int position) { return position >= 0 && position < kKankoLines; }

// A value of a group in use: a blank beside an entry is written as 0.
db::Value groupValue(bool inUse, qlonglong v) { return inUse ? db::Value(v) : db::Value(); }

}  // namespace

bool KankoLine::completedInUse() const { return anySet(completed); }

bool KankoLine::staffPrimeInUse() const { return anySet(staff) || anySet(prime); }

// The stored basis is normalised into basis_ first because recompute() depends on it. The before
// block stays empty here; the loaders fill it afterwards.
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

KankoModel KankoModel::load(db::Connection& c, int caseCode) {
    const int period = GLB.GLB_Kessanki;
    const bool current = caseCode == cases::kCurrentCase;
    KankoSettings s;
    s.caseCode = caseCode;
    s.ruleVersion = GLB.GLB_RuleVersion;
    s.w = scores::ReadWItemInputs(c, period, cases::elementColumn(caseCode), s.ruleVersion);
    s.storedBasis = s.w.averageBasis;
    // For the current state the two bases are the same element, so the value already read is
    // reused; the improvement case needs a second read from the current state's column.
    s.currentBasis =
        current ? s.storedBasis
                : scores::ReadAverageBasis(c, period, cases::elementColumn(cases::kCurrentCase));
    if (engine::usesRules2011(s.ruleVersion)) {
        s.periodEnd = GLB.GLB_KijunDate;
        ReadPeriodEnd(c, s.periodEnd);
    }
    // Both routines leave their result in GLB, so each is copied into the settings at once. The
    // model then works from these copies, and later runs elsewhere do not alter its scores.
    if (current) {
        CalcYScore(c, 1);
        s.y = GLB.GLB_YScore;
        CalcX2Score(c, 1, 0);
        s.x2 = GLB.GLB_X2Score;
    } else {
        // The improved statements of this period, whatever period a report
        // left GLB_KiSelect at.
        s.y = loadYRun(c, YPeriod::Current, YColumn::Improved).y;
        s.x2 = ReadX2Score(c, period, static_cast<uint8_t>(caseCode), 0).x2;
    }
    const QString table = QStringLiteral("Kandaka_Gj");
    const scores::WorkTypeRowInputs rows =
        scores::ReadWorkTypeRows(c, table, period, cases::workTypePrefix(caseCode));
    KankoModel m(period, rows, s);
    // For the current state the before block is the same set of rows as loaded, so it keeps
    // showing the stored figures while the lines are edited.
    m.setBefore(current ? rows : scores::ReadWorkTypeRows(c, table, period));
    return m;
}

KankoModel KankoModel::loadComparison(db::Connection& c) {
    const int period = GLB.GLB_Kessanki;
    const QString current = cases::elementColumn(cases::kCurrentCase);
    KankoSettings s;
    s.caseCode = cases::kCurrentCase;
    s.ruleVersion = GLB.GLB_RuleVersion;
    s.w = scores::ReadWItemInputs(c, period, current, s.ruleVersion);
    s.storedBasis = s.w.averageBasis;
    // Here the basis comes from the period before, so currentBasis() of a comparison model
    // describes the before block and basis() the period itself.
    s.currentBasis = scores::ReadAverageBasis(c, period - 1, current);
    if (engine::usesRules2011(s.ruleVersion)) {
        s.periodEnd = GLB.GLB_KijunDate;
        ReadPeriodEnd(c, s.periodEnd);
    }
    s.y = loadYRun(c, YPeriod::Current, YColumn::Entered).y;
    s.x2 = ReadX2Score(c, period, static_cast<uint8_t>(cases::kCurrentCase), 0).x2;
    const QString table = QStringLiteral("Kandaka_Gj");
    KankoModel m(period, scores::ReadWorkTypeRows(c, table, period), s);
    m.setBefore(scores::ReadWorkTypeRows(c, table, period - 1));
    return m;
}

KankoModel KankoModel::load(int caseCode) {
    db::Connection c = db::OpenMainDatabase();
    return load(c, caseCode);
}

// Totals are cleared first so that a second call does not add to the first. They sum the averages
// as stored in the rows, without calculating them again under any basis.
void KankoModel::setBefore(const scores::WorkTypeRowInputs& rows) {
    before_ = rows;
    beforeCompleted_ = {};
    beforePrime_ = {};
    for (int i = 0; i < kKankoPositions; ++i) {
        if (codes::isSubType(i)) continue;
        const scores::WorkTypeRowInput& r = rows[static_cast<std::size_t>(i)];
        beforeCompleted_.maeHeikin += r.completedPrev.value_or(0);
        beforeCompleted_.heikin += r.completedAvg.value_or(0);
        beforePrime_.maeHeikin += r.primePrev.value_or(0);
        beforePrime_.heikin += r.primeAvg.value_or(0);
    }
}

// An outside position yields a shared static blank row, so the returned reference stays valid and
// callers need no range check of their own.
const scores::WorkTypeRowInput& KankoModel::before(int position) const {
    static const scores::WorkTypeRowInput kEmpty;
    if (position < 0 || position >= kKankoPositions) return kEmpty;
    return before_[static_cast<std::size_t>(position)];
}

int KankoModel::currentBasis() const { return scores::adoptedBasis(settings_.currentBasis); }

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

// Keeping basis_ to 2 or 3 lets recompute() pick the completed total with a single test against 2.
void KankoModel::setBasis(int basis) { basis_ = basis == 3 ? 3 : 2; }

// The order matters: W needs the completed total of all positions, and P needs W, so P is
// calculated in a second pass once the first has finished. Totals restart from zero, which makes
// repeated calls give the same result.
void KankoModel::recompute() {
    const bool later = engine::usesRules2011(settings_.ruleVersion);
    completedTotals_ = {};
    primeTotals_ = {};
    primeTotalsWithOther_ = {};
    twoYearTotal_ = 0;
    threeYearTotal_ = 0;

    for (int i = 0; i < kKankoPositions; ++i) {
        KankoLine& l = lines_[static_cast<std::size_t>(i)];
        const auto amount = [](const std::optional<engine::Amount>& v) { return v.value_or(0); };

        // The result carries both the two-year and the three-year average beside the one the basis
        // adopts. Both are summed below, so both totals can be stored whichever basis is chosen.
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

        // Sub-types have their scores by now and still get a P below; they are left out of the
        // totals only.
        if (codes::isSubType(i)) continue;
        completedTotals_.zenzenki += amount(l.completed[0]);
        completedTotals_.zenki += amount(l.completed[1]);
        completedTotals_.maeHeikin += l.completedAverage.prevPart;
        completedTotals_.kijun += amount(l.completed[2]);
        twoYearTotal_ += l.completedAverage.twoYear;
        threeYearTotal_ += l.completedAverage.threeYear;
        // If the lines add up to 500 and position 33 holds 40, primeTotals_ ends at 500 and the
        // other total at 540 after the additions below the loop.
        KankoTotals& prime = onLine(i) ? primeTotals_ : primeTotalsWithOther_;
        prime.zenzenki += amount(l.prime[0]);
        prime.zenki += amount(l.prime[1]);
        prime.maeHeikin += l.primeAverage.prevPart;
        prime.kijun += amount(l.prime[2]);
        prime.heikin += l.primeAverage.average;
    }
    // Position 33 was gathered alone; the lines' totals go on top of it.
    primeTotalsWithOther_.zenzenki += primeTotals_.zenzenki;
    primeTotalsWithOther_.zenki += primeTotals_.zenki;
    primeTotalsWithOther_.maeHeikin += primeTotals_.maeHeikin;
    primeTotalsWithOther_.kijun += primeTotals_.kijun;
    primeTotalsWithOther_.heikin += primeTotals_.heikin;
    // The completed average is not summed in the loop but taken from the two totals here, and it
    // must be set before W is calculated from it.
    completedTotals_.heikin = basis_ == 2 ? twoYearTotal_ : threeYearTotal_;

    wTotal_ = scores::ComputeWTotal(settings_.w, settings_.ruleVersion, completedTotals_.heikin,
                                    settings_.periodEnd);

    // A line without completed amounts has no X1 of its own: P takes 0.
    for (KankoLine& l : lines_) {
        // Only P uses the substitute: l.x1 keeps the score worked out from an average of 0. A line
        // with an entered 0 is in use, so its P takes that score.
        const int x1 = l.completedInUse() ? l.x1 : 0;
        l.p = engine::CalcPScore(x1, settings_.x2, settings_.y, l.z, wTotal_.w).p;
    }
}

// Recomputing first means edits made since the last recompute are stored with matching scores. The
// transaction opens before any write, so rows, elements and the P recalculation are committed
// together.
void KankoModel::save(db::Connection& c, Half half) {
    recompute();
    db::Transaction t(c);
    db::Statement insert = c.prepare(
        QStringLiteral("INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) VALUES (?, ?, ?);"));
    // The case's 21 columns in the order of the list, bound below in it.
    const cases::CaseColumns& cc = cases::caseColumns(settings_.caseCode);
    // The placeholders follow kWorkTypeCaseColumns, with the period and work-type code after them.
    // A change to the order of that list needs the same change in the values bound below, or
    // amounts land in the wrong columns.
    QStringList assignments;
    for (const char* column : cases::kWorkTypeCaseColumns) {
        assignments << cases::caseColumn(cc, column) + QStringLiteral("=?");
    }
    db::Statement update =
        c.prepare(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=? AND 工種CD=?;")
                      .arg(assignments.join(QStringLiteral(", "))));

    const bool listed = PeriodListed(c, period_);
    for (int i = 0; i < kKankoLines; ++i) {
        KankoLine& l = lines_[static_cast<std::size_t>(i)];
        // Each group is written whole or blank. With only one completed amount entered, the other
        // two are stored as 0; with none, all the completed columns become Null. Z1, Z2, Z and P
        // are written when either group is in use.
        const bool completed = l.completedInUse();
        const bool staffPrime = l.staffPrimeInUse();
        const bool scores = completed || staffPrime;
        if (!l.stored) {
            // Nothing to keep on a row the file lacks: leave it missing; a
            // period deleted since the screen opened gets no row back.
            if (!scores || !listed) continue;
            // The insert supplies only the key and the short name; the same pass then falls
            // through to the update, which fills the rest.
            insert.reset();
            insert.bindAll(period_, i,
                           qText(codes::kWorkTypes[static_cast<std::size_t>(i)].shortName));
            insert.run();
        }
        const auto amount = [](const std::optional<engine::Amount>& v) {
            return static_cast<qlonglong>(v.value_or(0));
        };
        update.reset();
        // A stored row is updated even when both groups are blank, so clearing a line on the
        // screen also clears its old figures in the file.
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
            groupValue(scores, l.z1.z1.points),
            groupValue(staffPrime, amount(l.prime[0])),
            groupValue(staffPrime, amount(l.prime[1])),
            groupValue(staffPrime, l.primeAverage.prevPart),
            groupValue(staffPrime, amount(l.prime[2])),
            groupValue(staffPrime, l.primeAverage.average),
            groupValue(scores, l.z2),
            groupValue(scores, l.z),
            groupValue(scores, l.p),
            period_,
            i,
        });
        update.run();
    }

    // Both averaging totals are written along with the basis, while W5 and W reflect only the
    // adopted one.
    if (half == Half::Completed) {
        db::ElementWriter elements(c, period_, cases::elementColumn(settings_.caseCode));
        elements.write(codes::kAverageBasis, basis_);
        elements.write(codes::kAverage2YearTotal, twoYearTotal_);
        elements.write(codes::kAverage3YearTotal, threeYearTotal_);
        elements.write(codes::kW5Score, wTotal_.w5.points);
        elements.write(codes::kWTotal, wTotal_.w);
    }
    // Runs after the rows are updated and before the commit, so it works on the figures just
    // written.
    if (half == Half::Staff) RecalcPAllKoshu(c, settings_.caseCode);
    // The stored flags change only after this succeeds. If an earlier step or the commit throws,
    // they keep their old state, and another save tries the insert again for rows the file lacks.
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
