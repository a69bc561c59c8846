/*
 * Works out the scores of each work type for the check windows in three steps: read the inputs,
 * build the check data from them alone, then copy it into GLB. The path decides what is computed
 * and what is taken as stored: XP computes X1 and Z2 but takes Z1 from the row, while Z computes
 * Z1 and Z2 and takes X1. On XP the order is fixed: the rows give the summed averages, these go
 * into the W total, and P needs that total, so it is filled in a second pass over the rows.
 */
#include "checks/XzpCheckData.h"

#include <cmath>

#include "checks/CheckDataCommon.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/Utf8Text.h"
#include "engine/RuleVersion.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

QString pointsText(int v) { return FormatComma(QVariant(v)); }

engine::PointLookup x1Lookup(int ruleVersion, engine::Amount average) {
    return engine::usesRules2011(ruleVersion) ? engine::CalcX1Score2011(average)
                                              : engine::CalcX1Score2008(average);
}

engine::PointLookup z2Lookup(int ruleVersion, engine::Amount average) {
    return engine::usesRules2011(ruleVersion) ? engine::CalcZ2Score2011(average)
                                              : engine::CalcZ2Score2008(average);
}

// Follows a band variable through the rows up to the pressed one: a lookup
// that matched moves it, one that did not (a negative amount) leaves it.
void followBand(std::optional<int>& band, const engine::PointLookup& lookup, int r, int pressed) {
    // Rows arrive in ascending order, so the band ends as that of the last matching row up to the
    // pressed one. If row 3 is pressed and does not match, the band of row 2 stays. A negative
    // pressed index lets no row through.
    if (r <= pressed && lookup.matched()) band = lookup.band;
}

// Fills an XP row except for P and the texts, which wait for the W total, and adds the row's
// averages to the totals in d.
void buildXpRow(const XzpInputs& in, int basis, int r, XzpRow& row, XzpCheckData& d) {
    const XzpRowInput& src = in.rows[static_cast<std::size_t>(r)];
    for (std::size_t i = 0; i < 3; ++i) {
        // A missing amount counts as 0 in the averages, but the flag keeps it apart from a stored
        // 0, which is still shown as text.
        row.amountSet[i] = src.completed[i].has_value();
        row.amounts[i] = src.completed[i].value_or(0);
        row.primeAmounts[i] = src.prime[i].value_or(0);
    }
    row.average =
        engine::computeKandakaAverages(basis, row.amounts[0], row.amounts[1], row.amounts[2]);
    row.x1Lookup = x1Lookup(in.ruleVersion, row.average.average);
    row.x1 = row.x1Lookup.points;
    // Sub-types get averages and scores of their own but stay out of the totals. Both totals are
    // summed here, and buildWTotal picks one by the basis.
    if (!codes::isSubType(r)) {
        d.heikin2Total += row.average.twoYear;
        d.heikin3Total += row.average.threeYear;
    }
    row.primeAverage = engine::computeKandakaAverages(basis, row.primeAmounts[0],
                                                      row.primeAmounts[1], row.primeAmounts[2]);
    row.z2 = z2Lookup(in.ruleVersion, row.primeAverage.average);
    // Z1 is not computed on this path: the stored points are combined with the Z2 just looked up.
    row.z1 = src.storedZ1;
    row.z = engine::CalcZScore(row.z1, row.z2.points);
    followBand(d.x1Band, row.x1Lookup, r, in.koshuIndex);
    followBand(d.z2Band, row.z2, r, in.koshuIndex);
}

// Here amounts, amountSet and average hold the prime figures, not the completed ones as on the XP
// path, so that formatAmounts can serve both.
void buildZRow(const XzpInputs& in, int basis, int r, XzpRow& row, XzpCheckData& d) {
    const XzpRowInput& src = in.rows[static_cast<std::size_t>(r)];
    for (std::size_t k = 0; k < row.staff.size(); ++k) {
        row.staffSet[k] = src.staff[k].has_value();
        row.staff[k] = src.staff[k].value_or(0);
    }
    row.z1Result = engine::CalcZ1Score(row.staff);
    row.z1 = row.z1Result.z1.points;
    for (std::size_t i = 0; i < 3; ++i) {
        row.amountSet[i] = src.prime[i].has_value();
        row.amounts[i] = src.prime[i].value_or(0);
    }
    row.average =
        engine::computeKandakaAverages(basis, row.amounts[0], row.amounts[1], row.amounts[2]);
    row.z2 = z2Lookup(in.ruleVersion, row.average.average);
    row.z = engine::CalcZScore(row.z1, row.z2.points);
    // X1 plays no part in this row's Z. It is carried along for GLB and for formatZTexts, where a
    // value other than 0 makes Z visible.
    row.x1 = src.storedX1;
    followBand(d.z1Band, row.z1Result.z1, r, in.koshuIndex);
    followBand(d.z2Band, row.z2, r, in.koshuIndex);
}

// The amount texts both paths share: each amount when stored; 前平均 and the
// average when the row holds at least one amount.
bool formatAmounts(const XzpRow& row, XzpRowTexts& t) {
    // The cells stand in the same order as row.amounts, so the index of an amount also finds its
    // text.
    QString* const cells[3] = {&t.zenzenki, &t.zenki, &t.kijun};
    bool any = false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (row.amountSet[i]) {
            *cells[i] = amountText(row.amounts[i]);
            any = true;
        }
    }
    // One stored amount is enough: with only the third one set, both averages are shown, reckoned
    // with 0 for the other two.
    if (any) {
        t.maeHeikin = amountText(row.average.prevPart);
        t.heikin = amountText(row.average.average);
    }
    return any;
}

void formatXpTexts(XzpRow& row) {
    XzpRowTexts& t = row.texts;
    // A row without completed amounts shows nothing, although its X1, Z and
    // P are computed from zeros.
    if (!formatAmounts(row, t)) return;
    t.x1 = pointsText(row.x1);
    t.z = pointsText(row.z.z);
    t.p = pointsText(row.p.p);
}

// Each score has its own condition, unlike on the XP path, where a row without amounts shows
// nothing at all.
void formatZTexts(XzpRow& row) {
    XzpRowTexts& t = row.texts;
    bool anyStaff = false;
    for (std::size_t k = 0; k < row.staff.size(); ++k) {
        if (row.staffSet[k]) {
            t.staff[k] = pointsText(row.staff[k]);
            anyStaff = true;
        }
    }
    formatAmounts(row, t);
    if (anyStaff) t.z1 = pointsText(row.z1);
    // Z2 appears together with the averages, so a row with staff but no prime amounts shows Z1 and
    // Z but leaves Z2 empty.
    if (!t.heikin.isEmpty() || !t.maeHeikin.isEmpty()) t.z2 = pointsText(row.z2.points);
    // A row with a stored X1 shows its Z even without staff or prime amounts.
    if (!t.z1.isEmpty() || !t.z2.isEmpty() || row.x1 != 0) t.z = pointsText(row.z.z);
}

void buildWTotal(const XzpInputs& in, XzpCheckData& d) {
    // Needs the totals of all rows, so it must run after the row loop. Basis 2 takes the two-year
    // total, any other basis the three-year one.
    const engine::Amount total = d.avgBasis == 2 ? d.heikin2Total : d.heikin3Total;
    const scores::WTotalResult t = scores::ComputeWTotal(d.w, in.ruleVersion, total, in.periodEnd);
    d.w5 = t.w5;
    d.w2 = t.w2;
    d.wTotal2008 = t.total2008;
    d.wTotal8Items = t.total8Items;
    d.wTotal = t.w;
}

// A plain cast of true would store 1, which does not equal kTrue (-1) where screens compare.
app::Flag flag(bool b) { return b ? app::kTrue : app::kFalse; }

}  // namespace

const XzpRow& XzpCheckData::row(int r) const {
    // The shared empty row gives an index out of range something to refer to that outlives the
    // call, so callers need no check of their own.
    static const XzpRow kEmpty;
    if (r < 0 || r >= kKoshuRows) return kEmpty;
    return rows[static_cast<std::size_t>(r)];
}

XzpCheckData BuildXzpCheckData(const XzpInputs& in) {
    XzpCheckData d;
    d.path = in.path;
    // The basis is settled once here, so that the row averages and the choice of the W total
    // cannot differ.
    d.avgBasis = adoptedBasis(in.storedBasis);
    d.ruleVersion = in.ruleVersion;
    d.koshuIndex = in.koshuIndex;

    if (in.path == XzpPath::XP) {
        d.w = in.w;
        d.checkY = in.checkY;
        d.checkX2 = in.checkX2;
        d.periodEnd = in.periodEnd;
        for (int r = 0; r < kKoshuRows; ++r) {
            buildXpRow(in, d.avgBasis, r, d.rows[static_cast<std::size_t>(r)], d);
        }
        buildWTotal(in, d);
        // X2, Y and W are the same for every row, so only X1 and Z make P differ. The texts come
        // after P because they include it.
        for (XzpRow& row : d.rows) {
            row.p = engine::CalcPScore(row.x1, d.checkX2, d.checkY, row.z.z, d.wTotal);
            formatXpTexts(row);
        }
    } else {
        for (int r = 0; r < kKoshuRows; ++r) {
            buildZRow(in, d.avgBasis, r, d.rows[static_cast<std::size_t>(r)], d);
        }
        for (XzpRow& row : d.rows) formatZTexts(row);
    }
    return d;
}

// The period, rule version, pressed row and analysis mode come from GLB, so they must be set
// before the call.
XzpInputs ReadXzpInputs(db::Connection& c, XzpPath path) {
    XzpInputs in;
    in.path = path;
    in.ruleVersion = GLB.GLB_RuleVersion;
    in.koshuIndex = GLB.GLB_KoshuIndex;
    const int period = GLB.GLB_Kessanki;

    // Outside the current-state analysis the X/P path reads the older
    // layout's copy of the rows; the Z path always reads the current rows.
    const bool currentRows = path == XzpPath::Z || GLB.GLB_GenjoKaizen == 1;
    // In mode 2, for example, XP reads Kandaka_Kz while Z reads Kandaka_Gj; in mode 1 both read
    // Kandaka_Gj.
    const QString table = currentRows ? QStringLiteral("Kandaka_Gj") : QStringLiteral("Kandaka_Kz");
    in.rows = scores::ReadWorkTypeRows(c, table, period);

    if (path == XzpPath::XP) {
        const QString column = GLB.GLB_YosoColumn;
        in.w = scores::ReadWItemInputs(c, period, column, in.ruleVersion);
        in.storedBasis = in.w.averageBasis.value_or(0);
        if (engine::usesRules2011(in.ruleVersion)) {
            // ReadPeriodEnd is given the copy in the inputs. The shared date is assigned in
            // StoreXzpCheckData.
            in.periodEnd = GLB.GLB_KijunDate;
            ReadPeriodEnd(c, in.periodEnd);
        }
        // Y and X2 are taken as they stand in GLB and not recomputed here, so they must be current
        // before an XP read.
        in.checkY = GLB.GLB_CheckYScore;
        in.checkX2 = GLB.GLB_CheckX2Score;
    } else {
        // Modes 1 and 3 read 現状, mode 2 the column 改善後, which the current
        // files do not have; any other mode reads nothing. Empty means 2.
        QString column;
        if (GLB.GLB_GenjoKaizen == 1 || GLB.GLB_GenjoKaizen == 3) {
            column = QStringLiteral("現状");
        } else if (GLB.GLB_GenjoKaizen == 2) {
            column = QStringLiteral("改善後");
        }
        if (!column.isEmpty()) in.storedBasis = scores::ReadAverageBasis(c, period, column);
    }
    return in;
}

// Members of the other path are not cleared and keep their earlier values. The amount and average
// members written for both paths hold completed amounts after an XP run and prime amounts after a
// Z run, so a reader must know which path ran last.
void StoreXzpCheckData(const XzpCheckData& d) {
    GLB.GLB_AvgBasis = to16(d.avgBasis);
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        const XzpRow& row = d.rows[r];
        GLB.GLB_ZenzenkiByKoshu[r] = row.amounts[0];
        GLB.GLB_ZenkiByKoshu[r] = row.amounts[1];
        GLB.GLB_KijunByKoshu[r] = row.amounts[2];
        GLB.GLB_ZenzenkiSet[r] = flag(row.amountSet[0]);
        GLB.GLB_ZenkiSet[r] = flag(row.amountSet[1]);
        GLB.GLB_KijunSet[r] = flag(row.amountSet[2]);
        GLB.GLB_MaeHeikinByKoshu[r] = row.average.prevPart;
        GLB.GLB_HeikinByKoshu[r] = row.average.average;
        // Scores are clamped to 16 bits, so 40000 would be stored as 32767; the amounts are copied
        // unclamped.
        GLB.GLB_X1ByKoshu[r] = to16(row.x1);
        GLB.GLB_Z1ByKoshu[r] = to16(row.z1);
        GLB.GLB_Z2ByKoshu[r] = to16(row.z2.points);
        GLB.GLB_ZByKoshu[r] = to16(row.z.z);
        GLB.GLB_ZenzenkiText[r] = row.texts.zenzenki;
        GLB.GLB_ZenkiText[r] = row.texts.zenki;
        GLB.GLB_KijunText[r] = row.texts.kijun;
        GLB.GLB_MaeHeikinText[r] = row.texts.maeHeikin;
        GLB.GLB_HeikinText[r] = row.texts.heikin;
        GLB.GLB_ZText[r] = row.texts.z;
        if (d.path == XzpPath::XP) {
            GLB.GLB_Heikin2ByKoshu[r] = row.average.twoYear;
            GLB.GLB_Heikin3ByKoshu[r] = row.average.threeYear;
            GLB.GLB_GenukeZenzenkiByKoshu[r] = row.primeAmounts[0];
            GLB.GLB_GenukeZenkiByKoshu[r] = row.primeAmounts[1];
            GLB.GLB_GenukeKijunByKoshu[r] = row.primeAmounts[2];
            GLB.GLB_GenukeHeikinByKoshu[r] = row.primeAverage.average;
            GLB.GLB_PByKoshu[r] = to16(row.p.p);
            GLB.GLB_X1Text[r] = row.texts.x1;
            GLB.GLB_PText[r] = row.texts.p;
        } else {
            for (std::size_t k = 0; k < row.staff.size(); ++k) {
                // The staff members are indexed by kind first and row second, the reverse of the
                // check data.
                GLB.GLB_GijutsushaByKoshu[k][r] = to16(row.staff[k]);
                GLB.GLB_GijutsushaSet[k][r] = flag(row.staffSet[k]);
                GLB.GLB_GijutsushaText[k][r] = row.texts.staff[k];
            }
            GLB.GLB_Z1Text[r] = row.texts.z1;
            GLB.GLB_Z2Text[r] = row.texts.z2;
        }
    }
    // CalcZScore leaves its minimum behind.
    GLB.GLB_ZMin = to16(engine::ZResult{}.minimum);
    // A band without any match is not written, so GLB keeps the one from an earlier run. X1 bands
    // arise only on XP and Z1 bands only on Z.
    if (d.x1Band) GLB.GLB_X1Band = to16(*d.x1Band);
    if (d.z1Band) GLB.GLB_Z1Band = to16(*d.z1Band);
    if (d.z2Band) GLB.GLB_Z2Band = to16(*d.z2Band);
    // The totals and W items are filled on XP only; going on for Z would overwrite them with start
    // values.
    if (d.path != XzpPath::XP) return;

    GLB.GLB_Heikin2Total = d.heikin2Total;
    GLB.GLB_Heikin3Total = d.heikin3Total;
    // StoreX2WCheckData writes many of these W members too, so they hold the values of whichever
    // store ran last.
    GLB.GLB_W1Score = to16(d.w.w1);
    GLB.GLB_W2Score = to16(d.w2.points);
    GLB.GLB_W3Score = to16(d.w.w3);
    GLB.GLB_W4Score = to16(d.w.w4);
    GLB.GLB_KansaCode = to16(d.w.auditCode);
    GLB.GLB_KeiriCounts = {to16(d.w.count142), to16(d.w.count143)};
    GLB.GLB_W6Score = to16(d.w.w6);
    GLB.GLB_W5Score = to16(d.w5.points);
    GLB.GLB_W5Value = d.w5.value;
    GLB.GLB_W5KaikeiPoints = d.w5.kaikeiPoints;
    GLB.GLB_W5KansaPoints = d.w5.kansaPoints;
    GLB.GLB_WScore = to16(d.wTotal);
    // The optional totals show which form of the W total was computed. The floor and the date are
    // written only with their own form, otherwise the old values stay.
    if (d.wTotal2008) GLB.GLB_ScoreFloor[1] = to16(d.wTotal2008->floor);
    if (d.wTotal8Items) GLB.GLB_KijunDate = d.periodEnd;
}

const std::array<QString, kKoshuRows>& KoshuNames() {
    // Built on the first call and then shared. Names are placed by position, not list order, so a
    // position without a work type stays empty, and each position must be below kKoshuRows.
    static const std::array<QString, kKoshuRows> names = [] {
        std::array<QString, kKoshuRows> n;
        for (const codes::WorkType& t : codes::kWorkTypes) {
            n[static_cast<std::size_t>(t.position)] = db::qText(t.name);
        }
        return n;
    }();
    return names;
}

void BuildKoshuNames() { GLB.GLB_KoshuName = KoshuNames(); }

XzpCheckData RunXzpCheckData(XzpPath path) {
    XzpCheckData d;
    {
        // The connection lives only in this block and is gone before GLB is written. An exception
        // while reading or building skips the store.
        db::Connection c = db::OpenMainDatabase();
        d = BuildXzpCheckData(ReadXzpInputs(c, path));
    }
    StoreXzpCheckData(d);
    return d;
}

}  // namespace checks
