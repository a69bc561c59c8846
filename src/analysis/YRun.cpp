/*
 * Runs the Y calculation for a chosen period and statement column and hands the result back as a
 * value. The period, and for the comparison reports the case, reach the calculation through shared
 * GLB_ fields, so each loader sets them just before its run and a guard object resets them when
 * the scope ends. A comparison is two such runs, one after the other, with captions picked by the
 * mode.
 */
#include "analysis/YRun.h"

#include "database/CalculationCases.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

// GLB_KiSelect rests at 1: whatever a run sets, it is 1 again afterwards,
// also when the run throws.
class CurrentPeriodAfterwards {
  public:
    CurrentPeriodAfterwards() = default;
    // Writes the fixed value 1, not the value found on entry. Guards may therefore nest, as they
    // do when one loader calls another.
    ~CurrentPeriodAfterwards() { GLB.GLB_KiSelect = 1; }
    CurrentPeriodAfterwards(const CurrentPeriodAfterwards&) = delete;
    CurrentPeriodAfterwards& operator=(const CurrentPeriodAfterwards&) = delete;
};

}  // namespace

YRun YRun::fromResult(const engine::YResult& r) {
    YRun run;
    run.inputs = r.calcWork;
    run.ratios = r.ratioValues();
    run.rates = r.chart;
    run.a = r.valueA.a;
    run.y = r.score.y;
    return run;
}

YRun loadYRun(db::Connection& c, YPeriod period, YColumn column) {
    // Declared before the field is set, so the reset also happens when the run throws.
    const CurrentPeriodAfterwards reset;
    GLB.GLB_KiSelect = period == YPeriod::Previous ? 2 : 1;
    return YRun::fromResult(CalcYScoreResult(c, column == YColumn::Entered ? 1 : 2));
}

YRun loadYRun(YPeriod period, YColumn column) {
    const CurrentPeriodAfterwards reset;  // also when the file does not open
    db::Connection c = db::OpenMainDatabase();
    return loadYRun(c, period, column);
}

RunStateAtRest::~RunStateAtRest() {
    GLB.GLB_KiSelect = 1;
    GLB.GLB_YKaizenFlag = 0;
}

YRun loadYRunOfCase(db::Connection& c, YPeriod period, int caseCode) {
    // The comparison reports' runs name their case through GLB_YKaizenFlag;
    // no other run may find it set.
    const RunStateAtRest rest;
    // Called for its check alone, as the returned columns are not used. It stands before the cast
    // to uint8_t, where a case of 257 would turn into 1.
    cases::caseColumns(caseCode);  // a case outside 1 to 5 runs nothing
    GLB.GLB_KiSelect = period == YPeriod::Previous ? 2 : 1;
    GLB.GLB_YKaizenFlag = static_cast<uint8_t>(caseCode);
    return YRun::fromResult(CalcYScoreResult(c, static_cast<uint8_t>(caseCode)));
}

YComparison yComparisonCaptions(int mode) {
    YComparison cmp;
    cmp.mode = mode;
    if (mode == 2) {
        cmp.caption1 = QStringLiteral("改善前");
        cmp.caption2 = QStringLiteral("改善後");
        cmp.heading = QStringLiteral("改善後比較");
    } else {
        cmp.caption1 = QStringLiteral("前期");
        cmp.caption2 = QStringLiteral("当期");
        cmp.heading = QStringLiteral("前期比較");
    }
    return cmp;
}

YComparison loadYComparison(db::Connection& c, int mode) {
    YComparison cmp = yComparisonCaptions(mode);
    if (mode == 2) {
        cmp.side1 = loadYRun(c, YPeriod::Current, YColumn::Entered);
        cmp.side2 = loadYRun(c, YPeriod::Current, YColumn::Improved);
    } else {
        // Mode 0 and any other mode but 2 come here, in step with the captions chosen above.
        cmp.side1 = loadYRun(c, YPeriod::Previous, YColumn::Entered);
        cmp.side2 = loadYRun(c, YPeriod::Current, YColumn::Entered);
    }
    return cmp;
}

YComparison loadYComparison(int mode) {
    // The inner loads have guards of their own. This one covers a failure to open the file, before
    // any of them exists.
    const CurrentPeriodAfterwards reset;
    db::Connection c = db::OpenMainDatabase();
    return loadYComparison(c, mode);
}

}  // namespace analysis
