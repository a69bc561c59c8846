#include "database/ScoreReaders.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "database/CalculationCases.h"
#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/ScoreGlobals.h"
#include "engine/PScore.h"
#include "engine/WScore.h"
#include "engine/X2Score.h"
#include "engine/YScore.h"
#include "state/GlobalState.h"

namespace {

using cases::CaseColumns;
using cases::caseColumns;
using cases::kCurrentCase;
using cases::kImprovementCase;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The period GLB_KiSelect names. Carried in full width: a company past its
// 255th period keeps reading its own rows.
int scorePeriod() {
    switch (GLB.GLB_KiSelect) {
        case 1:
            return GLB.GLB_Kessanki;
        case 2:
            return GLB.GLB_Kessanki - 1;
        default:
            return 0;
    }
}

bool corporation() {
    return GLB.GLB_HoKoKbn.isValid() && !GLB.GLB_HoKoKbn.isNull() &&
           db::toNumber(GLB.GLB_HoKoKbn) == codes::kCorporation;
}

// A stored score or setting taken as a whole number; an empty cell is 0.
// Halves go to the even neighbour, as an assignment to a whole-number
// variable has always rounded them here.
int wholeNumber(const db::Value& v) { return static_cast<int>(std::nearbyint(db::toNumber(v))); }

// Every statement line of a period in one query, with the one amount column
// the run reads.
db::RowSet statementRows(db::Connection& c, int period, const QString& column) {
    return db::RowSet(c,
                      QStringLiteral("SELECT 建設科目CD, %1 FROM Ks_Zaihyo "
                                     "WHERE 決算期=? ORDER BY 建設科目CD;")
                          .arg(column),
                      {period}, QStringLiteral("建設科目CD"));
}

// One statement line in thousand yen: Fix(yen / 1000), line by line before
// any sum. A missing line or an empty amount is 0, and so is every line of
// a period without rows.
class Lines {
  public:
    Lines(const db::RowSet& rows, QString column) : rows_(rows), column_(std::move(column)) {}
    engine::Amount operator()(int code) const {
        return engine::toThousandYen(rows_.number(code, column_));
    }

  private:
    const db::RowSet& rows_;
    QString column_;
};

// `layout` is the data version whose layout the period is read by
// (layoutDataVersion): it places the lines that move with the layout.
engine::DepreciationLines currentDepreciation(const Lines& line, int layout) {
    engine::DepreciationLines d;
    d.sellingAndAdmin = line(436);
    d.completedWorksCost = line(codes::costReportDepreciationLine(layout));
    d.sideBusinessCost = line(724);
    if (codes::hasLine729(layout)) d.sideBusinessCostOther = line(729);
    return d;
}

engine::DepreciationLines previousDepreciation(const Lines& line) {
    engine::DepreciationLines d;
    d.sellingAndAdmin = line(831);
    d.completedWorksCost = line(835);
    d.sideBusinessCost = line(836);
    d.sideBusinessCostOther = line(837);
    return d;
}

// The nine working-capital lines of an earlier period, carried in the
// period's own lines from `first` (820 the period before, 800 the one
// before that) in the order receivables, inventories, allowance, payables,
// advances received.
engine::WorkingCapitalLines carriedWorkingCapital(const Lines& line, int first) {
    engine::WorkingCapitalLines w;
    w.receivableNotes = line(first + 0);
    w.receivableWorks = line(first + 1);
    w.inventoryWorks = line(first + 2);
    w.inventoryMaterials = line(first + 3);
    w.allowanceCurrent = line(first + 4);
    w.allowanceInvestments = line(first + 5);
    w.payableNotes = line(first + 6);
    w.payableWorks = line(first + 7);
    w.advancesReceived = line(first + 8);
    return w;
}

engine::YInputs yInputs(const Lines& line, int layout, bool corp) {
    engine::YInputs in;
    in.fixedAssets = line(179);
    in.currentLiabilities = line(229);
    in.fixedLiabilities = line(248);
    // The oldest layouts close the balance sheet with 298 and 299.
    const int equity = codes::equityTotalLine(layout);
    in.retainedEarnings = line(corp ? 289 : equity);
    in.equity = line(equity);
    in.totalCapital = line(codes::capitalTotalLine(layout));
    in.totalCapitalPrevious = line(830);
    // The regional layouts have no sales total: completed works plus side
    // business, each line converted on its own.
    for (int code : codes::salesLines(layout)) in.sales += line(code);
    in.grossProfit = line(419);
    in.interestDividendsReceived = line(470);
    in.interestPaid = line(480);
    in.ordinaryProfit = line(489);
    in.ordinaryProfitPrevious = line(833);
    in.incomeTaxes = line(511);
    in.incomeTaxesPrevious = line(834);
    in.depreciation = currentDepreciation(line, layout);
    in.depreciationPrevious = previousDepreciation(line);

    engine::WorkingCapitalLines& cur = in.current;
    cur.receivableNotes = line(101);
    cur.receivableWorks = line(103);
    cur.inventoryWorks = line(106);
    cur.inventoryMaterials = line(107);
    cur.allowanceCurrent = line(codes::allowanceLine(layout));
    cur.allowanceInvestments = line(177);
    cur.payableNotes = line(200);
    cur.payableWorks = line(201);
    cur.advancesReceived = line(codes::advancesReceivedLine(layout));
    in.previous = carriedWorkingCapital(line, 820);
    in.beforePrevious = carriedWorkingCapital(line, 800);
    return in;
}

engine::X2Inputs x2Inputs(const Lines& line, int layout, int equityBasis) {
    engine::X2Inputs in;
    in.equity = line(codes::equityTotalLine(layout));
    in.equityPrevious = line(829);
    in.operatingProfit = line(469);
    in.operatingProfitPrevious = line(832);
    in.depreciation = currentDepreciation(line, layout);
    in.depreciationPrevious = previousDepreciation(line);
    in.equityBasis = equityBasis;
    return in;
}

// The equity basis stored for the period in the case's column; an empty
// cell, or no element row at all, means the period alone.
int storedEquityBasis(db::Connection& c, int period, const CaseColumns& cc) {
    const db::Value v = c.scalar(
        QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;").arg(text(cc.element)),
        {period, codes::kEquityBasis});
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return 1;
    return wholeNumber(v);
}

std::optional<int> recordPart(const db::Value& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::trunc(d) || std::fabs(d) > 1e6) return std::nullopt;
    return static_cast<int>(d);
}

}  // namespace

void CalcYScore(db::Connection& c, uint8_t scenario) { CalcYScoreResult(c, scenario); }

engine::YResult CalcYScoreResult(db::Connection& c, uint8_t scenario) {
    QString column;
    if (GLB.GLB_YKaizenFlag == 0) {
        column = text(caseColumns(scenario == 1 ? kCurrentCase : kImprovementCase).statement);
        GLB.GLB_YScenario = 0;
    } else {
        column = text(caseColumns(scenario).statement);
        GLB.GLB_YScenario = scenario;
    }
    const int period = scorePeriod();
    const db::RowSet rows = statementRows(c, period, column);
    const Lines line(rows, column);
    engine::YResult r =
        engine::computeY(yInputs(line, layoutDataVersion(c, period), corporation()));
    storeYResult(r);
    return r;
}

void CalcYScore(uint8_t scenario) {
    db::Connection c = db::OpenMainDatabase();
    CalcYScore(c, scenario);
}

void CalcX2Score(db::Connection& c, uint8_t caseCode, uint8_t equityBasis) {
    CalcX2ScoreResult(c, caseCode, equityBasis);
}

engine::X2Result CalcX2ScoreResult(db::Connection& c, uint8_t caseCode, uint8_t equityBasis) {
    engine::X2Result r = ReadX2Score(c, scorePeriod(), caseCode, equityBasis);
    storeX2Result(r);
    return r;
}

engine::X2Result ReadX2Score(db::Connection& c, int period, uint8_t caseCode, uint8_t equityBasis) {
    const CaseColumns& cc = caseColumns(caseCode);
    const int basis = equityBasis != 0 ? equityBasis : storedEquityBasis(c, period, cc);
    const QString column = text(cc.statement);
    const db::RowSet rows = statementRows(c, period, column);
    const Lines line(rows, column);
    return engine::computeX2(x2Inputs(line, layoutDataVersion(c, period), basis));
}

engine::X2Result x2Of(db::Connection& c, int period, int caseCode) {
    return ReadX2Score(c, period, static_cast<uint8_t>(caseCode), 0);
}

void CalcX2Score(uint8_t caseCode, uint8_t equityBasis) {
    db::Connection c = db::OpenMainDatabase();
    CalcX2Score(c, caseCode, equityBasis);
}

int16_t StoredZ1(const db::Value& stored) {
    const double v = std::nearbyint(db::toNumber(stored));
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

void ReadPeriodEnd(db::Connection& c, std::optional<std::chrono::year_month_day>& periodEnd) {
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 決算期終了年, 決算期終了月, 決算期終了日 FROM jigyo_mas LIMIT 1;"));
    if (s.next()) {
        periodEnd = engine::periodEndFromCompanyRecord(
            recordPart(s.value(0)), recordPart(s.value(1)), recordPart(s.value(2)));
    }
}

int32_t CalcWScore8Items(db::Connection& c, const std::array<int16_t, 8>& items) {
    ReadPeriodEnd(c, GLB.GLB_KijunDate);
    std::array<int, 8> points{};
    for (std::size_t i = 0; i < items.size(); ++i) points[i] = items[i];
    return engine::computeWScore8Items(points, GLB.GLB_KijunDate).w;
}

int32_t CalcWScore8Items(const std::array<int16_t, 8>& items) {
    db::Connection c = db::OpenMainDatabase();
    return CalcWScore8Items(c, items);
}

void RecalcPAllKoshu(db::Connection& c) {
    RecalcPAllKoshu(c, GLB.GLB_GenjoKaizen == 1 ? kCurrentCase : kImprovementCase);
}

void RecalcPAllKoshu(db::Connection& c, int caseCode) {
    const CaseColumns& cc = caseColumns(caseCode);
    const int period = GLB.GLB_Kessanki;

    CalcYScore(c, static_cast<uint8_t>(caseCode));
    const int y = GLB.GLB_YScore;
    CalcX2Score(c, static_cast<uint8_t>(caseCode), 0);
    const int x2 = GLB.GLB_X2Score;

    const int w = wholeNumber(c.scalar(
        QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;").arg(text(cc.element)),
        {period, codes::kWTotal}));

    const QString prefix = text(cc.workType);
    const QString pColumn = prefix + QStringLiteral("総合評点P");
    const db::RowSet rows(c,
                          QStringLiteral("SELECT 工種CD, %1, %2評点X1, %2評点Z FROM Kandaka_Gj "
                                         "WHERE 決算期=? ORDER BY 工種CD;")
                              .arg(pColumn, prefix),
                          {period}, QStringLiteral("工種CD"));

    // と・解 and その他 hold no P of their own.
    constexpr std::size_t kRowsWithP = codes::kWorkTypeTobiDemolition;
    db::Transaction t(c);
    db::Statement update = c.prepare(
        QStringLiteral("UPDATE Kandaka_Gj SET %1=? WHERE 決算期=? AND 工種CD=?;").arg(pColumn));
    for (const std::vector<db::Value>& row : rows.rows()) {
        // By the row's own code: a period missing a row must not let と・解
        // or その他 slip into the first rows.
        if (row[0].toLongLong() >= static_cast<qlonglong>(kRowsWithP) || row[1].isNull()) continue;
        const int x1 = wholeNumber(row[2]);
        const int z = wholeNumber(row[3]);
        const int p = engine::CalcPScore(x1, x2, y, z, w).p;
        update.bindList({p, period, row[0]});
        update.run();
        update.reset();
    }
    t.commit();
}

void RecalcPAllKoshu() {
    db::Connection c = db::OpenMainDatabase();
    RecalcPAllKoshu(c);
}
