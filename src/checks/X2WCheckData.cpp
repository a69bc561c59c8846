#include "checks/X2WCheckData.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "checks/CheckDataCommon.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "engine/RuleVersion.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

engine::Amount depreciationSum(const engine::X2Result& r, std::size_t first) {
    engine::Amount sum = 0;
    for (std::size_t i = first; i < first + 4; ++i) sum += r.calcWork[i];
    return sum;
}

// The values of the period's W_Yoso rows, read as the check windows take
// them: a code without a number is 0, a stored fraction the nearest whole
// number (halves to the even one, as every reader of the items does).
class Values {
  public:
    explicit Values(const std::map<int, double>& values) : values_(values) {}

    double raw(int code) const {
        const auto it = values_.find(code);
        return it == values_.end() ? 0.0 : it->second;
    }
    engine::Amount amount(int code) const {
        return static_cast<engine::Amount>(std::clamp(std::nearbyint(raw(code)), -9.0e18, 9.0e18));
    }
    int whole(int code) const {
        return static_cast<int>(std::clamp(std::nearbyint(raw(code)), -2147483648.0, 2147483647.0));
    }
    // A code with a range: a value above `highest` is taken as 0.
    int upTo(int code, int highest) const {
        const int v = whole(code);
        return v > highest ? 0 : v;
    }

  private:
    const std::map<int, double>& values_;
};

void buildX2Texts(const engine::X2Result& r, X2WCheckData& d) {
    d.x2 = r;
    d.equityBasis = r.equityBasis;
    d.x21Texts = {amountText(r.calcWork[1]), amountText(r.calcWork[0]), amountText(r.x21Base)};
    d.x21ScoreText = amountText(r.x21.points);
    d.x22Texts = {amountText(r.profitPrevious), amountText(r.profitCurrent), amountText(r.x22Base)};
    d.x22ScoreText = amountText(r.x22.points);
    d.x2ScoreText = QString::number(r.x2);
    d.eigyoRiekiTexts = {amountText(r.calcWork[7]), amountText(r.calcWork[2])};
    // 64-bit sums: four depreciation lines of a large contractor can pass
    // what a 32-bit sum holds.
    d.genkaShokyaku = {depreciationSum(r, 8), depreciationSum(r, 3)};
    d.genkaShokyakuTexts = {amountText(d.genkaShokyaku[0]), amountText(d.genkaShokyaku[1])};
}

void buildW1(const Values& v, X2WCheckData& d) {
    for (int i = 0; i < d.w1FlagCount; ++i) {
        // 0 無, 1 有, 2 適用外; anything else shows and counts as 無.
        const int f = v.whole(codes::kWelfareFirst + i);
        d.w1Flags[static_cast<std::size_t>(i)] = f < 0 || f > 2 ? 0 : f;
    }
    const engine::W1Result w1 = engine::computeW1(
        d.ruleVersion,
        std::span<const int>(d.w1Flags.data(), static_cast<std::size_t>(d.w1FlagCount)));
    d.w1JoinCount = w1.joined;
    d.w1NotJoinCount = w1.notJoined;
    d.w1Score = w1.points;
    d.w1StoredScore = v.whole(codes::kW1Score);
}

void buildW5W6(const Values& v, X2WCheckData& d) {
    // An unset average basis means the two-year average.
    d.avgBasis = v.whole(codes::kAverageBasis);
    d.avgTotalCode =
        d.avgBasis == 0 || d.avgBasis == 2 ? codes::kAverage2YearTotal : codes::kAverage3YearTotal;
    d.avgKandakaTotal = v.amount(d.avgTotalCode);
    d.avgKandakaTotalText = amountText(d.avgKandakaTotal);
    // The audit code is a byte in the stored layout: a negative one (which
    // the entry screens cannot produce) is taken as 0 無.
    d.kansaCode = std::max(0, v.whole(codes::kAudit));
    d.keiriCounts = {v.whole(codes::kAccountantsGrade1), v.whole(codes::kAccountantsGrade2)};
    d.w5Score = v.whole(codes::kW5Score);
    d.w5 = engine::CalcW5Score(d.kansaCode, d.avgKandakaTotal, d.keiriCounts[0], d.keiriCounts[1]);

    d.kenkyuHi = {v.amount(codes::kResearchCostPrev), v.amount(codes::kResearchCostCurrent)};
    d.kenkyuHiAverage = engine::CalcW6Level(d.kansaCode, d.kenkyuHi[0], d.kenkyuHi[1]).averageCost;
    d.kenkyuHiTexts = {amountText(d.kenkyuHi[0]), amountText(d.kenkyuHi[1]),
                       amountText(d.kenkyuHiAverage)};
    d.w6Score = v.whole(codes::kW6Score);
}

void buildLaterItems(const Values& v, X2WCheckData& d) {
    if (d.ruleVersion >= codes::kRule2011) {
        d.saiseiFlag = v.whole(codes::kCivilRehabilitation);
        d.kikaiCount = v.whole(codes::kConstructionMachines);
        d.w7Score = v.whole(codes::kW7Score);
        d.isoFlags = {v.whole(codes::kIso9001), v.whole(codes::kIso14001)};
        d.w8Score = v.whole(codes::kW8Score);
    }
    if (d.ruleVersion >= codes::kRule2015) {
        const int allStaff = v.whole(codes::kAllTechnicalStaff);
        d.jyakunenKeizoku = {v.whole(codes::kYoungContinuing), allStaff};
        d.jyakunenKeizokuRitu = v.whole(codes::kYoungContinuingRatio);
        d.jyakunenKeizokuTen = v.whole(codes::kYoungContinuingPoints);
        d.jyakunenShinki = {v.whole(codes::kYoungNew), allStaff};
        d.jyakunenShinkiRitu = v.whole(codes::kYoungNewRatio);
        d.jyakunenShinkiTen = v.whole(codes::kYoungNewPoints);
        d.cpdCounts = {v.whole(codes::kCpdUnits), v.whole(codes::kCpdTechnicians)};
        d.ginoCounts = {v.whole(codes::kLevelUpWorkers), v.whole(codes::kSkilledWorkers),
                        v.whole(codes::kDeductedWorkers)};
        d.w10Score = v.whole(codes::kSkillImprovementPoints);
    }
}

template <std::size_t N>
std::array<int16_t, N> to16(const std::array<int, N>& a) {
    std::array<int16_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = checks::to16(a[i]);
    return out;
}

// The column of the analysis mode; empty when the mode reads nothing.
QString modeColumn() {
    if (GLB.GLB_GenjoKaizen == 1) return QStringLiteral("現状");
    if (GLB.GLB_GenjoKaizen == 2) return QStringLiteral("改善後");
    return QString();
}

}  // namespace

X2WCheckData BuildX2WCheckData(const X2WInputs& in) {
    X2WCheckData d;
    d.ruleVersion = in.ruleVersion;
    d.hasWRows = in.hasWRows;
    d.w1FlagCount = engine::usesW1Rules2012(in.ruleVersion) ? 6 : 5;
    buildX2Texts(in.x2, d);
    d.avgKandakaTotalText = amountText(0);
    d.kenkyuHiTexts = {amountText(0), amountText(0), amountText(0)};
    // Without a single row every W value stays 0: no flags counted, no
    // years scored.
    if (!in.hasWRows) return d;

    const Values v(in.values);
    buildW1(v, d);
    d.eigyoNensu = v.upTo(codes::kYearsInBusiness, 200);
    d.w2Score = engine::CalcW2Score(d.eigyoNensu);
    d.w2StoredScore = v.whole(codes::kW2Score);
    d.bousaiFlag = v.upTo(codes::kDisasterAgreement, 1);
    d.w3Score = v.whole(codes::kW3Score);
    d.houreiCode = v.upTo(codes::kLawCompliance, 2);
    d.w4Score = v.whole(codes::kW4Score);
    buildW5W6(v, d);
    buildLaterItems(v, d);
    d.wScore = v.whole(codes::kWTotal);
    return d;
}

X2WInputs ReadX2WInputs(db::Connection& c) {
    X2WInputs in;
    in.ruleVersion = GLB.GLB_RuleVersion;
    // The X2 of the current state, equity basis as stored; the run leaves
    // its results behind as every run does.
    in.x2 = CalcX2ScoreResult(c, 1, 0);

    const db::RowSet rows(c, QStringLiteral("SELECT * FROM W_Yoso WHERE 決算期=? ORDER BY 要素CD;"),
                          {GLB.GLB_Kessanki}, QStringLiteral("要素CD"));
    in.hasWRows = rows.size() > 0;
    const QString column = modeColumn();
    // A mode without a column, or a column the file does not have (改善後),
    // leaves every value 0.
    const int index = column.isEmpty() ? -1 : rows.columnIndex(column);
    const int key = rows.columnIndex(QStringLiteral("要素CD"));
    if (index < 0 || key < 0) return in;
    for (const std::vector<db::Value>& row : rows.rows()) {
        const db::Value& code = row[static_cast<std::size_t>(key)];
        const db::Value& value = row[static_cast<std::size_t>(index)];
        if (code.isNull() || !value.isValid() || value.isNull()) continue;
        // The first row of a code wins, as a forward search finds it.
        in.values.emplace(static_cast<int>(code.toLongLong()), db::toNumber(value));
    }
    return in;
}

void StoreX2WCheckData(const X2WCheckData& d) {
    GLB.GLB_X21Texts = d.x21Texts;
    GLB.GLB_X21ScoreText = d.x21ScoreText;
    GLB.GLB_X22Texts = d.x22Texts;
    GLB.GLB_X22ScoreText = d.x22ScoreText;
    GLB.GLB_X2ScoreText = d.x2ScoreText;
    GLB.GLB_EigyoRiekiTexts = d.eigyoRiekiTexts;
    GLB.GLB_GenkaShokyakuTexts = d.genkaShokyakuTexts;

    for (std::size_t i = 0; i < d.w1Flags.size(); ++i) {
        GLB.GLB_W1Flags[i] = static_cast<uint8_t>(d.w1Flags[i]);
    }
    GLB.GLB_W1JoinCount = d.w1JoinCount;
    GLB.GLB_W1NotJoinCount = d.w1NotJoinCount;
    GLB.GLB_W1Score = to16(d.w1Score);
    GLB.GLB_EigyoNensu = to16(d.eigyoNensu);
    GLB.GLB_W2Score = to16(d.w2Score);
    GLB.GLB_W2StoredScore = to16(d.w2StoredScore);
    GLB.GLB_BousaiFlag = to16(d.bousaiFlag);
    GLB.GLB_W3Score = to16(d.w3Score);
    GLB.GLB_HoureiCode = to16(d.houreiCode);
    GLB.GLB_W4Score = to16(d.w4Score);
    GLB.GLB_AvgKandakaTotal = d.avgKandakaTotal;
    GLB.GLB_KansaCode = to16(d.kansaCode);
    GLB.GLB_KeiriCounts = to16(d.keiriCounts);
    GLB.GLB_W5Score = to16(d.w5Score);
    GLB.GLB_KenkyuHi = d.kenkyuHi;
    GLB.GLB_W6Score = to16(d.w6Score);
    GLB.GLB_SaiseiFlag = to16(d.saiseiFlag);
    GLB.GLB_KikaiCount = to16(d.kikaiCount);
    GLB.GLB_W7Score = to16(d.w7Score);
    GLB.GLB_IsoFlags = to16(d.isoFlags);
    GLB.GLB_W8Score = to16(d.w8Score);
    GLB.GLB_JyakunenKeizoku = to16(d.jyakunenKeizoku);
    GLB.GLB_JyakunenKeizokuRitu = to16(d.jyakunenKeizokuRitu);
    GLB.GLB_JyakunenKeizokuTen = to16(d.jyakunenKeizokuTen);
    GLB.GLB_JyakunenShinki = to16(d.jyakunenShinki);
    GLB.GLB_JyakunenShinkiRitu = to16(d.jyakunenShinkiRitu);
    GLB.GLB_JyakunenShinkiTen = to16(d.jyakunenShinkiTen);
    GLB.GLB_CpdCounts = to16(d.cpdCounts);
    GLB.GLB_GinoCounts = to16(d.ginoCounts);
    GLB.GLB_W10Score = to16(d.w10Score);
    GLB.GLB_WScore = to16(d.wScore);
}

X2WCheckData GetX2WCheckData() {
    X2WCheckData d;
    {
        db::Connection c = db::OpenMainDatabase();
        d = BuildX2WCheckData(ReadX2WInputs(c));
    }
    StoreX2WCheckData(d);
    return d;
}

}  // namespace checks
