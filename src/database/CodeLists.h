#pragma once

// Fixed codes of the company data file: account codes (建設科目CD), account
// classes (科目分類識別), work-type positions (工種CD), element codes (要素CD),
// screen numbers (QNo), report numbers and data marks. Every subsystem
// addresses the tables through these numbers, so they live in one place.
//
// Header only: everything here is constexpr data or a constexpr lookup.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace codes {

// ============================================================ versions, forms

// Rule version of a period (W_Yoso element 210); a period without the element
// is judged under the 2008 rules.
inline constexpr int kRule2008 = 1;
inline constexpr int kRule2011 = 2;
inline constexpr int kRule2012 = 3;
inline constexpr int kRule2015 = 4;

// Legal form (法人個人識別): 1 corporation; every other value is treated as an
// individual business.
inline constexpr int kCorporation = 1;
inline constexpr int kIndividual = 2;

// Region code whose statements follow the regional layouts.
inline constexpr std::string_view kRegionHokkaido = "01";

// Data version of a period: the statement layout its Ks_Zaihyo rows follow
// (the 並び順 of line 99, or a substitute when that line is missing).
inline constexpr int kDataVersionEmptyMark = 0;          // line 99 present, value empty
inline constexpr int kDataVersionPre2008 = 1;            // national
inline constexpr int kDataVersionPre2008Region = 2;      // region "01"
inline constexpr int kDataVersion2008 = 3;               // national
inline constexpr int kDataVersion2008Region = 4;         // region "01"
inline constexpr int kDataVersion2010 = 5;               // national, given to all new data
inline constexpr int kDataVersion2010Region = 6;         // region "01", given to new data there
inline constexpr int kDataVersionNoLine = 51;            // no line 99, national
inline constexpr int kDataVersionNoLineRegion = 52;      // no line 99, region "01"
inline constexpr int kDataVersionNationalInRegion = 53;  // pre-2008 national data, region install
// Older data than this cannot be opened or chosen.
inline constexpr int kOldestUsableDataVersion = 3;

// The data version that new periods and new data sets get.
constexpr int newDataVersion(bool regionHokkaido) {
    return regionHokkaido ? kDataVersion2010Region : kDataVersion2010;
}

// Layouts of region "01" (the others are national layouts).
constexpr bool isRegionLayout(int dataVersion) {
    return dataVersion == 2 || dataVersion == 4 || dataVersion == 6 || dataVersion == 52;
}

// The layouts of the generation before 2008 that carry a version line: 1 and
// 2, and 53, the national one as a region "01" installation reads it (as 1).
constexpr bool isLayoutBefore2008(int dataVersion) {
    return dataVersion == kDataVersionPre2008 || dataVersion == kDataVersionPre2008Region ||
           dataVersion == kDataVersionNationalInRegion;
}

// ================================================================ data marks

// sys_info rows (Info_No): one mark and three logged schema patches.
inline constexpr int kSysInfo2008Layout = 11;
inline constexpr int kSysInfoSumFlag161 = 14;
inline constexpr int kSysInfoClass232 = 15;
inline constexpr int kSysInfoEngineer6 = 21;

// ============================================================= account codes

struct CodeRange {
    int from;
    int to;
    constexpr bool contains(int code) const { return code >= from && code <= to; }
};

// Fixed lines outside the sheets.
inline constexpr int kVersionLine = 99;  // 並び順 holds the data version; no amount
inline constexpr CodeRange kPrevPeriodLines{820, 838};     // amounts of the previous period
inline constexpr CodeRange kTwoBackPeriodLines{800, 808};  // amounts of two periods back
inline constexpr int kPrevAllowanceCurrentLine = 824;      // see kCarryOverLines
inline constexpr int kPrevAllowanceInvestmentsLine = 825;
inline constexpr int kPrevCapitalTotalLine = 830;
inline constexpr int kTotalChangeInEquityLine = 901;  // 当期変動額合計

// Lines with a fixed meaning in every layout.
inline constexpr int kNotesReceivableLine = 101;     // with 103: trade receivables
inline constexpr int kAccountsReceivableLine = 102;  // 売掛金, region "01" layouts only
inline constexpr int kCompletedWorkReceivableLine = 103;
inline constexpr int kWorkInProgressLine = 106;  // with 107: inventories
inline constexpr int kMaterialsLine = 107;
inline constexpr int kCurrentAssetsTotalLine = 129;
inline constexpr int kTangibleFixedAssetsTotalLine = 149;
inline constexpr int kIntangibleFixedAssetsTotalLine = 159;
inline constexpr int kSumFlagPatchLine = 161;         // 集計識別 no from the 2010 layouts on
inline constexpr int kInvestmentAllowanceLine = 177;  // allowance among the investments
inline constexpr int kInvestmentsTotalLine = 178;
inline constexpr int kFixedAssetsTotalLine = 179;
inline constexpr int kDeferredAssetsTotalLine = 189;
inline constexpr int kAssetsTotalLine = 199;
inline constexpr int kNotesPayableLine = 200;  // with 201: trade payables
inline constexpr int kCompletedWorkPayableLine = 201;
inline constexpr int kAccountsPayableLine = 202;  // 買掛金, region "01" layouts only
inline constexpr int kShortTermLoansLine = 203;
inline constexpr int kCurrentLiabilitiesTotalLine = 229;
inline constexpr int kBondsLine = 230;
inline constexpr int kLongTermLoansLine = 231;
inline constexpr int kLeaseObligationsFixedLine = 232;  // class Ktf from the 2010 layouts on
inline constexpr int kIndividualEditableNameLine = 234;
inline constexpr int kFixedLiabilitiesTotalLine = 248;
inline constexpr int kLiabilitiesTotalLine = 249;
inline constexpr int kIndividualCapitalLine = 250;  // individual: 250 + 251 - 273
inline constexpr int kIndividualCapitalAddLine = 251;
inline constexpr int kIndividualCapitalDeductLine = 273;
inline constexpr int kLine260 = 260;  // 269 = 260 + 268
inline constexpr int kLine268 = 268;
inline constexpr int kLine269 = 269;
inline constexpr int kRetainedEarningsCarriedLine = 281;  // 繰越利益剰余金
inline constexpr int kRetainedEarningsTotalLine = 289;    // 利益剰余金
inline constexpr int kShareholdersEquityLine = 298;       // 株主資本
inline constexpr int kOldLiabilitiesAndEquityLine = 299;  // total in versions 51 and 52
inline constexpr int kValuationDifferencesLine = 303;     // 評価・換算差額等 (class Hks)
inline constexpr int kNetAssetsLine = 319;                // 純資産 (equity)
inline constexpr int kLiabilitiesAndNetAssetsLine = 399;  // total capital
inline constexpr int kSalesNationalLine = 402;            // 400 + 401
inline constexpr int kCompletedWorkCostNationalLine = 403;
inline constexpr int kSideBusinessCostNationalLine = 413;
inline constexpr int kCostOfSalesNationalLine = 414;
inline constexpr int kCompletedWorkProfitNationalLine = 417;
inline constexpr int kSideBusinessProfitLine = 418;
inline constexpr int kGrossProfitLine = 419;
inline constexpr int kCompletedWorkCostRegionLine = 401;
inline constexpr int kCompletedWorkProfitRegionLine = 409;
inline constexpr int kSideBusinessCostRegionLine = 411;
inline constexpr int kDepreciationInExpensesLine = 436;
inline constexpr int kExpensesTotalLine = 468;
inline constexpr int kOperatingProfitLine = 469;
inline constexpr int kInterestDividendsReceivedLine = 470;
inline constexpr int kNonOperatingIncomeTotalLine = 479;
inline constexpr int kInterestPaidLine = 480;
inline constexpr int kNonOperatingExpensesTotalLine = 488;
inline constexpr int kOrdinaryProfitLine = 489;
inline constexpr int kExtraordinaryIncomeTotalLine = 499;
inline constexpr int kExtraordinaryLossesTotalLine = 509;
inline constexpr int kProfitBeforeTaxLine = 510;
inline constexpr int kCorporateTaxesLine = 511;
inline constexpr int kDeferredTaxAdjustmentLine = 512;  // 法人税等調整額
inline constexpr int kNetIncomeLine = 519;
inline constexpr int kIndividualProfitLine = 529;   // individuals: = 489
inline constexpr int kMaterialCostLine = 530;       // completed-works cost report
inline constexpr int kLabourSubcontractLine = 532;  // うち労務外注費, a part of 労務費 531
inline constexpr int kSubcontractCostLine = 533;
inline constexpr int kCompletedWorkCostReportTotalRegionLine = 534;
inline constexpr int kCompletedWorkCostLine = 539;
inline constexpr int kCompletedWorkCostReportEndRegionLine = 579;
inline constexpr int kSideBusinessCostTotalLine = 702;
inline constexpr int kSideBusinessKugGLine = 703;
inline constexpr int kSideBusinessKugLine = 705;
inline constexpr int kSideBusinessDepreciationLine = 724;
inline constexpr int kSideBusinessSguHLine = 726;
inline constexpr int kSideBusinessCostEndLine = 728;
inline constexpr int kSideBusinessDepreciation2Line = 729;  // absent in versions 51 and 52

// Lines that move with the statement layout (by data version). Versions 2, 4,
// 6 and 52 are the region "01" layouts; 0, 1, 3, 5, 51 and 53 national.

// Allowance for doubtful accounts among the current assets.
constexpr int allowanceLine(int dataVersion) {
    return (dataVersion == 2 || dataVersion == 4 || dataVersion == 6) ? 115 : 114;
}

// Depreciation in the completed-works cost report.
constexpr int costReportDepreciationLine(int dataVersion) {
    return isRegionLayout(dataVersion) ? 552 : 536;
}

// Advances received on construction (未成工事受入金).
constexpr int advancesReceivedLine(int dataVersion) {
    switch (dataVersion) {
        case 2:
        case 3:
        case 4:
        case 5:
            return 209;
        case 6:
            return 210;
        default:
            return 208;
    }
}

// Sales: the national layouts keep their total in 402; the regional ones have
// no total line, sales are 400 + 410.
inline constexpr std::array<int, 1> kSalesLinesNational{402};
inline constexpr std::array<int, 2> kSalesLinesRegion{400, 410};
constexpr std::span<const int> salesLines(int dataVersion) {
    if (isRegionLayout(dataVersion)) return kSalesLinesRegion;
    return kSalesLinesNational;
}

constexpr bool hasVersionLine(int dataVersion) { return dataVersion != 51 && dataVersion != 52; }

// Equity total (自己資本).
constexpr int equityTotalLine(int dataVersion) {
    return hasVersionLine(dataVersion) ? kNetAssetsLine : kShareholdersEquityLine;
}

// Total of liabilities and equity (総資本).
constexpr int capitalTotalLine(int dataVersion) {
    return hasVersionLine(dataVersion) ? kLiabilitiesAndNetAssetsLine
                                       : kOldLiabilitiesAndEquityLine;
}

// Second depreciation line of the side-business cost report.
constexpr bool hasLine729(int dataVersion) { return hasVersionLine(dataVersion); }

// ========================================================== statement sheets

enum class Sheet : int {
    CurrentAssets = 0,
    TangibleFixedAssets,
    IntangibleAssets,
    Liabilities,
    Capital,
    Sales,
    Expenses,
    NonOperating,
    Extraordinary,
    CompletedWorksCost,
    SideBusinessCost,
    ProfitAppropriation,
};

struct StatementSheet {
    Sheet sheet;
    CodeRange entry;                   // range of the entry sheet
    int entryQNo;                      // screen number of the entry sheet
    CodeRange improvement;             // range of the financial-improvement sheet
    int improvementQNo;                // screen number of the improvement sheet
    std::string_view title;            // corporations
    std::string_view individualTitle;  // individual businesses
};

inline constexpr std::array<StatementSheet, 12> kStatementSheets{{
    {Sheet::CurrentAssets,
     {100, 129},
     41,
     {100, 129},
     60,
     "貸借対照表－流動資産",
     "貸借対照表－流動資産"},
    {Sheet::TangibleFixedAssets,
     {130, 149},
     42,
     {130, 149},
     61,
     "貸借対照表－有形固定資産、減価償却累計額",
     "貸借対照表－有形固定資産、減価償却累計額"},
    {Sheet::IntangibleAssets,
     {150, 199},
     43,
     {150, 199},
     62,
     "貸借対照表－無形固定資産、投資等、繰延資産",
     "貸借対照表－無形固定資産、投資等"},
    {Sheet::Liabilities,
     {200, 249},
     44,
     {200, 249},
     63,
     "貸借対照表－流動負債、固定負債",
     "貸借対照表－流動負債、固定負債"},
    {Sheet::Capital,
     {250, 399},
     45,
     {250, 399},
     64,
     "貸借対照表－資本金、法定準備金、剰余金",
     "貸借対照表－期首資本金、事業主勘定"},
    {Sheet::Sales, {400, 419}, 46, {400, 419}, 65, "損益計算書－売上高", "損益計算書－売上高"},
    {Sheet::Expenses,
     {420, 469},
     47,
     {420, 469},
     66,
     "損益計算書－販売費・一般管理費",
     "損益計算書－販売費・一般管理費"},
    {Sheet::NonOperating,
     {470, 489},
     48,
     {470, 489},
     67,
     "損益計算書－営業外損益",
     "損益計算書－営業外損益"},
    {Sheet::Extraordinary,
     {490, 529},
     49,
     {490, 529},
     68,
     "損益計算書－特別損益、損益処分",
     "損益計算書－特別損益、損益処分"},
    {Sheet::CompletedWorksCost,
     {530, 579},
     50,
     {530, 579},
     69,
     "損益計算書－完成工事原価報告書",
     "損益計算書－完成工事原価報告書"},
    {Sheet::SideBusinessCost,
     {700, 729},
     51,
     {700, 728},
     70,
     "損益計算書－兼業事業売上原価報告書",
     "損益計算書－兼業事業売上原価報告書"},
    {Sheet::ProfitAppropriation, {600, 639}, 52, {600, 639}, 71, "利益処分", "利益処分"},
}};

// Capital sheet of a corporation whose data version is 1 or 2.
inline constexpr std::string_view kCapitalTitleDataVersion1And2 =
    "貸借対照表－資本金、利益剰余金、評価・換算差額等";
// Capital sheet of a corporation on the financial-improvement screen.
inline constexpr std::string_view kCapitalImprovementTitle = "貸借対照表－資本金、剰余金";

constexpr const StatementSheet& statementSheet(Sheet sheet) {
    return kStatementSheets[static_cast<int>(sheet)];
}

// Title that the entry sheet shows (GLB_GamenTitle of the command panel).
constexpr std::string_view entrySheetTitle(Sheet sheet, int legalForm, int dataVersion) {
    const StatementSheet& s = statementSheet(sheet);
    if (legalForm != kCorporation) return s.individualTitle;
    if (sheet == Sheet::Capital && (dataVersion == 1 || dataVersion == 2)) {
        return kCapitalTitleDataVersion1And2;
    }
    return s.title;
}

// Title that the financial-improvement screen shows for a sheet.
constexpr std::string_view improvementSheetTitle(Sheet sheet, int legalForm) {
    const StatementSheet& s = statementSheet(sheet);
    if (legalForm != kCorporation) return s.individualTitle;
    if (sheet == Sheet::Capital) return kCapitalImprovementTitle;
    return s.title;
}

// Section 0 to 11 of the statements print: the sheets in table order; the
// side-business section reaches 729 only for the layouts before 2008 (the
// data version the period is read by, 1, 2 or 53). Another section number
// gives an empty range.
constexpr CodeRange printSectionRange(int section, int dataVersion) {
    if (section < 0 || section >= static_cast<int>(kStatementSheets.size())) return {0, -1};
    const StatementSheet& s = kStatementSheets[section];
    return isLayoutBefore2008(dataVersion) ? s.entry : s.improvement;
}

// ================================================= carry-over of amounts

// Where a carried line takes its amount in the earlier period.
enum class CarrySource {
    Fixed,                   // CarryOverLine::fixedSource in every layout
    Allowance,               // allowanceLine()
    AdvancesReceived,        // advancesReceivedLine()
    EquityTotal,             // equityTotalLine()
    CapitalTotal,            // capitalTotalLine()
    CostReportDepreciation,  // costReportDepreciationLine()
    SideDepreciation729,     // 729, or nothing (0) where the layout lacks it
};

struct CarryOverLine {
    int prevPeriodLine;  // 820-838: receives the amount of period k - 1
    int twoBackLine;     // 800-808: receives the amount of period k - 2; 0 = none
    CarrySource source;
    int fixedSource;        // source line when source == Fixed
    std::string_view role;  // what the engine uses it as
};

inline constexpr std::array<CarryOverLine, 19> kCarryOverLines{{
    {820, 800, CarrySource::Fixed, 101, "売掛債権"},
    {821, 801, CarrySource::Fixed, 103, "売掛債権"},
    {822, 802, CarrySource::Fixed, 106, "棚卸資産"},
    {823, 803, CarrySource::Fixed, 107, "棚卸資産"},
    {824, 804, CarrySource::Allowance, 0, "貸倒引当金"},
    {825, 805, CarrySource::Fixed, 177, "貸倒引当金"},
    {826, 806, CarrySource::Fixed, 200, "仕入債務"},
    {827, 807, CarrySource::Fixed, 201, "仕入債務"},
    {828, 808, CarrySource::AdvancesReceived, 0, "受入金"},
    {829, 0, CarrySource::EquityTotal, 0, "自己資本"},
    {830, 0, CarrySource::CapitalTotal, 0, "総資本"},
    {831, 0, CarrySource::Fixed, 436, "減価償却実施額"},
    {832, 0, CarrySource::Fixed, 469, "営業利益"},
    {833, 0, CarrySource::Fixed, 489, "経常利益"},
    {834, 0, CarrySource::Fixed, 511, "法人税等"},
    {835, 0, CarrySource::CostReportDepreciation, 0, "減価償却実施額"},
    {836, 0, CarrySource::Fixed, 724, "減価償却実施額"},
    {837, 0, CarrySource::SideDepreciation729, 0, "減価償却実施額"},
    {838, 0, CarrySource::Fixed, 281, "前期繰越利益剰余金"},
}};

// Individuals enter 820 to 837 without 834 on the previous-period screen.
inline constexpr int kCorporateTaxesPrevLine = 834;

// Source line of a carried line in a source period of the given data version;
// 0 means the layout has no such line and the carried amount is 0.
// A version-6 source is read from the same lines as the other regional
// layouts (115 and 552), the lines its own readers take, so that the previous
// period's allowance and depreciation are the figures the period itself shows.
constexpr int carryOverSourceLine(const CarryOverLine& line, int sourceDataVersion) {
    switch (line.source) {
        case CarrySource::Fixed:
            return line.fixedSource;
        case CarrySource::Allowance:
            return allowanceLine(sourceDataVersion);
        case CarrySource::AdvancesReceived:
            return advancesReceivedLine(sourceDataVersion);
        case CarrySource::EquityTotal:
            return equityTotalLine(sourceDataVersion);
        case CarrySource::CapitalTotal:
            return capitalTotalLine(sourceDataVersion);
        case CarrySource::CostReportDepreciation:
            return costReportDepreciationLine(sourceDataVersion);
        case CarrySource::SideDepreciation729:
            return hasLine729(sourceDataVersion) ? kSideBusinessDepreciation2Line : 0;
    }
    return 0;
}

// ============================================================ account classes

// 科目分類識別: the lines of one class are summed (集計識別 yes, 非表示識別 no,
// negated when 内部処理正負 is 1) and the sum is written into the class's total
// lines; the other totals are formulas over these sums (statement totals).
struct AccountClass {
    std::string_view id;
    int totalLine;        // line that holds the class sum alone; 0 = used in formulas only
    int secondTotalLine;  // a second line holding the same sum; 0 = none
};

inline constexpr std::array<AccountClass, 28> kAccountClasses{{
    {"Rds", 129, 0},  // current assets
    {"Yks", 149, 0},  // tangible fixed assets
    {"Mks", 159, 0},  // intangible fixed assets
    {"Tst", 178, 0},  // investments and other assets; 179 = 149 + 159 + 178
    {"Kns", 189, 0},  // deferred assets (corporations); 199 = 129 + 179 (+ 189)
    {"Rdf", 229, 0},  // current liabilities
    {"Ktf", 248, 0},  // fixed liabilities; 249 = 229 + 248
    {"Hjk", 0, 0},    // equity lines of a corporation: 281 = 199 - 249 - the five sums,
    {"Rjk", 0, 0},    //   289 = Rjk + 281, 298 = Hjk + Rjk + 281 + Jsg,
    {"Jsg", 0, 0},    //   319 = 298 + Hks + Skabu
    {"Hks", 303, 0},   {"Skabu", 0, 0}, {"Kku_u", 0, 0},  // national: 417 = Kku_u - Kkg
    {"Kku", 0, 0},                                        // region "01": 409 = Kku - Kkg
    {"Kkg", 539, 0},   // also 403 (national) or 401 (region "01")
    {"KugG", 703, 0},  // 413 (national) / 411 (region) = KugG + KugT; 705 = KugG + KugT
    {"KugT", 0, 0},    {"Knu_u", 0, 0},  // national: 418 = Knu_u - 413
    {"Knu", 0, 0},                       // region "01": 418 = Knu - 411
    {"Kgu", 534, 579},                   // completed-works cost report, region "01"
    {"Ipk", 468, 0},                     // selling and general expenses; 469 = 419 - 468
    {"Egs", 479, 0},                     // non-operating income
    {"Egh", 488, 0},                     // non-operating expenses; 489 = 469 + 479 - 488
    {"Tbr", 499, 0},                     // extraordinary income; 510 = 489 + 499 - 509
    {"Tbs", 509, 0},                     // extraordinary losses
    {"SesT", 0, 0},                      // corporate taxes; 519 = 510 - SesT
    {"SguH", 726, 0},                    // side-business cost report; 702 and 728 = SguH + SguT
    {"SguT", 0, 0},
}};

// A corporation's line 281 is 199 - 249 less the sums of these five classes.
inline constexpr std::array<std::string_view, 5> kEquityClasses{"Hjk", "Rjk", "Jsg", "Hks",
                                                                "Skabu"};

// Class that line 232 (lease obligations) must carry from the 2010 layouts on.
inline constexpr std::string_view kFixedLiabilitiesClass = "Ktf";

// ================================================================ work types

// 工種CD is the row position 0 to 33 of a period's Kandaka_Gj rows; readers
// take the rows ordered by 工種CD and index them by position, never by search.
struct WorkType {
    int position;
    std::string_view printedCode;  // three digits on reports; empty = none
    std::string_view name;
    std::string_view shortName;  // 工種略
    bool subType;                // left out of every column total
};

inline constexpr int kWorkTypeCount = 34;

inline constexpr std::array<WorkType, kWorkTypeCount> kWorkTypes{{
    {0, "010", "土木一式", "土木一式", false},
    {1, "011", "ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ", "ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ", true},
    {2, "020", "建築一式", "建築一式", false},
    {3, "030", "大工", "大工", false},
    {4, "040", "左官", "左官", false},
    {5, "050", "とび･土工･ｺﾝｸﾘｰﾄ", "とび･土工･ｺﾝｸﾘｰﾄ", false},
    {6, "051", "法面処理", "法面処理", true},
    {7, "060", "石", "石", false},
    {8, "070", "屋根", "屋根", false},
    {9, "080", "電気", "電気", false},
    {10, "090", "管", "管", false},
    {11, "100", "ﾀｲﾙ･れんが･ﾌﾞﾛｯｸ", "ﾀｲﾙ･れんが･ﾌﾞﾛｯｸ", false},
    {12, "110", "鋼構造物", "鋼構造物", false},
    {13, "111", "鋼橋上部", "鋼橋上部", true},
    {14, "120", "鉄筋", "鉄筋", false},
    {15, "130", "ほ装", "ほ装", false},
    {16, "140", "しゅんせつ", "しゅんせつ", false},
    {17, "150", "板金", "板金", false},
    {18, "160", "ガラス", "ガラス", false},
    {19, "170", "塗装", "塗装", false},
    {20, "180", "防水", "防水", false},
    {21, "190", "内装仕上", "内装仕上", false},
    {22, "200", "機械器具設置", "機械器具設置", false},
    {23, "210", "熱絶縁", "熱絶縁", false},
    {24, "220", "電気通信", "電気通信", false},
    {25, "230", "造園", "造園", false},
    {26, "240", "さく井", "さく井", false},
    {27, "250", "建具", "建具", false},
    {28, "260", "水道施設", "水道施設", false},
    {29, "270", "消防施設", "消防施設", false},
    {30, "280", "清掃施設", "清掃施設", false},
    {31, "290", "解体", "解体", false},
    {32, "", "とび･土工･ｺﾝｸﾘ･解体", "と・解", false},
    {33, "", "その他", "その他", false},
}};

inline constexpr int kWorkTypeDemolition = 31;      // 解体
inline constexpr int kWorkTypeTobiDemolition = 32;  // と・解 (printed as "その他")
inline constexpr int kWorkTypeOther = 33;           // その他
// The older 32-row layout kept その他 at this position and had no 解体 rows.
inline constexpr int kLegacyOtherPosition = 31;
inline constexpr int kLegacyWorkTypeCount = 32;

constexpr bool isSubType(int position) { return position == 1 || position == 6 || position == 13; }

// ============================================================ element codes

// 要素CD of W_Yoso. Values live in 現状 and the improvement columns unless the
// element is a setting of the period (現状 only).
inline constexpr int kEquityBasis = 1;  // setting: 1 the base period, 2 the two-year average

// Codes from here up form the position layout of the rule version.
inline constexpr int kLayoutFirstCode = 100;

inline constexpr int kW1Score = 100;
// Welfare items 101 to 106: rules 1-2 use 101-105, rules 3-4 101-106, and
// the meaning of 102 to 105 moves with the rules (welfareLabel below).
inline constexpr int kWelfareFirst = 101;
inline constexpr int kEmploymentInsurance = 101;
inline constexpr int kHealthInsurance = 102;
inline constexpr int kPensionInsurance = 103;      // rules 3-4
inline constexpr int kRetirementMutualAid = 104;   // rules 3-4 (103 under rules 1-2)
inline constexpr int kRetirementPension = 105;     // rules 3-4 (104 under rules 1-2)
inline constexpr int kAccidentCompensation = 106;  // rules 3-4 (105 under rules 1-2)
inline constexpr int kWelfareLast2011 = 105;
inline constexpr int kWelfareLast2012 = 106;
inline constexpr int kW2Score = 110;
inline constexpr int kYearsInBusiness = 111;
inline constexpr int kW3Score = 120;
inline constexpr int kDisasterAgreement = 121;
inline constexpr int kW4Score = 130;
inline constexpr int kLawCompliance = 131;
inline constexpr int kW5Score = 140;
inline constexpr int kAudit = 141;
inline constexpr int kAccountantsGrade1 = 142;
inline constexpr int kAccountantsGrade2 = 143;
inline constexpr int kW6Score = 150;
inline constexpr int kResearchCostPrev = 151;
inline constexpr int kResearchCostCurrent = 152;
inline constexpr int kWTotal = 200;
inline constexpr int kAverageBasis = 201;  // setting: 2 or 3 years; Null or 0 means 2
inline constexpr int kAverage2YearTotal = 202;
inline constexpr int kAverage3YearTotal = 203;
inline constexpr int kRuleVersion = 210;  // setting: 1 to 4; missing means 1
inline constexpr int kCivilRehabilitation = 211;
inline constexpr int kConstructionMachines = 212;
inline constexpr int kW7Score = 213;
inline constexpr int kIso9001 = 214;
inline constexpr int kIso14001 = 215;
inline constexpr int kW8Score = 216;
inline constexpr int kAllTechnicalStaff = 221;
inline constexpr int kYoungContinuing = 222;
inline constexpr int kYoungContinuingRatio = 223;
inline constexpr int kYoungContinuingPoints = 224;
inline constexpr int kYoungNew = 225;
inline constexpr int kYoungNewRatio = 226;
inline constexpr int kYoungNewPoints = 227;
inline constexpr int kCpdUnits = 228;
inline constexpr int kCpdTechnicians = 229;
inline constexpr int kLevelUpWorkers = 230;
inline constexpr int kSkilledWorkers = 231;
inline constexpr int kDeductedWorkers = 232;
inline constexpr int kSkillImprovementPoints = 233;
inline constexpr int kWomenAdvancement = 235;
inline constexpr int kNextGeneration = 236;
inline constexpr int kYouthYell = 237;
inline constexpr int kWorkHistory = 238;
inline constexpr int kEcoAction = 239;
inline constexpr int kWlbPoints = 240;
inline constexpr int kWorkHistoryPoints = 241;
// Holds element 103 while a period of the 2012 rules is switched back to 2011.
inline constexpr int kParkedPension = 999;

// Names of the element rows that the system adds itself.
struct ElementName {
    int code;
    std::string_view name;
};

inline constexpr std::string_view kPensionElementName = "厚生年金加入";  // 103, rules 3-4

inline constexpr std::array<ElementName, 7> kYoungStaffElements{{
    {221, "技術職員数all"},
    {222, "若年数_継続"},
    {223, "若年数_継続_割合"},
    {224, "若年数_継続_点数"},
    {225, "若年数_新規"},
    {226, "若年数_新規_割合"},
    {227, "若年数_新規_点数"},
}};

inline constexpr std::array<ElementName, 6> kSkillImprovementElements{{
    {228, "CPD単位取得数"},
    {229, "技術者数"},
    {230, "レベル向上者数"},
    {231, "技能者数"},
    {232, "控除対象者数"},
    {233, "技術向上_点数"},
}};

inline constexpr std::array<ElementName, 7> kWorkLifeElements{{
    {235, "女性活躍推進"},
    {236, "次世代法"},
    {237, "ユースエール"},
    {238, "履歴蓄積"},
    {239, "エコアクション"},
    {240, "WLB_点数"},
    {241, "履歴蓄積_点数"},
}};

// Texts of the element values, one spelling for the screens and the
// reports that show them.
struct ElementOption {
    int value;
    std::string_view text;
};

inline constexpr std::array<ElementOption, 2> kNoYesOptions{{{0, "無"}, {1, "有"}}};
// The insurance items that an employer may be exempt from.
inline constexpr std::array<ElementOption, 3> kInsuranceOptions{{
    {0, "無"},
    {1, "有"},
    {2, "適用外"},
}};
inline constexpr std::array<ElementOption, 3> kLawComplianceOptions{{
    {0, "無"},
    {1, "指示を受けた場合"},
    {2, "営業の全部もしくは一部の停止を命ぜられた場合"},
}};
inline constexpr std::array<ElementOption, 4> kAuditOptions{{
    {0, "無"},
    {1, "経理処理の適正を確認した旨の書類の提出"},
    {2, "会計参与の設置"},
    {3, "会計監査人の設置"},
}};
// The certifications start at 1; the element holds no text for "none".
inline constexpr std::array<ElementOption, 4> kWomenAdvancementOptions{{
    {1, "ﾌﾟﾗﾁﾅえるぼし"},
    {2, "えるぼし第3"},
    {3, "第2"},
    {4, "第1"},
}};
inline constexpr std::array<ElementOption, 3> kNextGenerationOptions{{
    {1, "ﾌﾟﾗﾁﾅくるみん"},
    {2, "くるみん"},
    {3, "トライくるみん"},
}};
inline constexpr std::array<ElementOption, 1> kYouthYellOptions{{{1, "認定"}}};
inline constexpr std::array<ElementOption, 2> kWorkHistoryOptions{{
    {1, "全ての建設工事で実施"},
    {2, "全ての公共工事で実施"},
}};

// Rules 3 and 4 split the health and pension insurance into two items, which
// moves the later welfare items up by one code.
constexpr bool hasSplitWelfareItems(int ruleVersion) {
    return ruleVersion == kRule2012 || ruleVersion == kRule2015;
}

// The value texts of an element under a rule version; empty for an element
// whose values are counts, amounts or points.
constexpr std::span<const ElementOption> elementOptions(int ruleVersion, int code) {
    switch (code) {
        case kEmploymentInsurance:
        case kHealthInsurance:
            return kInsuranceOptions;
        case kPensionInsurance:
            if (hasSplitWelfareItems(ruleVersion)) return kInsuranceOptions;
            return kNoYesOptions;
        case kRetirementPension:
        case kRetirementMutualAid:
        case kAccidentCompensation:
        case kDisasterAgreement:
        case kCivilRehabilitation:
        case kIso9001:
        case kIso14001:
        case kEcoAction:
            return kNoYesOptions;
        case kLawCompliance:
            return kLawComplianceOptions;
        case kAudit:
            return kAuditOptions;
        case kWomenAdvancement:
            return kWomenAdvancementOptions;
        case kNextGeneration:
            return kNextGenerationOptions;
        case kYouthYell:
            return kYouthYellOptions;
        case kWorkHistory:
            return kWorkHistoryOptions;
        default:
            return {};
    }
}

// The text of one value; empty when the element has no such value.
constexpr std::string_view elementOptionText(int ruleVersion, int code, int value) {
    for (const ElementOption& o : elementOptions(ruleVersion, code)) {
        if (o.value == value) return o.text;
    }
    return {};
}

// What a welfare item asks, by the rules of the period.
struct WelfareLabel {
    int code;
    std::string_view rules2008;  // rules 1 and 2
    std::string_view rules2012;  // rules 3 and 4
};

inline constexpr std::array<WelfareLabel, 6> kWelfareLabels{{
    {101, "雇用保険加入の有無", "雇用保険加入の有無"},
    {102, "健保及び厚生年金加入の有無", "健康保険加入の有無"},
    {103, "建設業退職金共済制度加入の有無", "厚生年金保険加入の有無"},
    {104, "退職一時金もしくは企業年金制度導入の有無", "建設業退職金共済制度加入の有無"},
    {105, "法定外労働災害補償制度加入の有無", "退職一時金もしくは企業年金制度導入の有無"},
    {106, "", "法定外労働災害補償制度加入の有無"},
}};

// The label of welfare item 101 to 106; empty where the rules lack the item.
constexpr std::string_view welfareLabel(int ruleVersion, int code) {
    for (const WelfareLabel& l : kWelfareLabels) {
        if (l.code == code) return hasSplitWelfareItems(ruleVersion) ? l.rules2012 : l.rules2008;
    }
    return {};
}

// Where the 2008 and 2011 rules keep the welfare item that the split order
// files under `code`: 健康保険 and 厚生年金保険 both under their one flag
// 102, the last three one code lower; every other code stays.
constexpr int olderWelfareCode(int code) {
    return code >= kPensionInsurance && code <= kAccidentCompensation ? code - 1 : code;
}

// Position layouts: the W_Yoso rows of a period with 要素CD >= 100, in code
// order. The X2/W savers write these rows by position, so a missing or an
// extra row shifts every later value.
inline constexpr std::array<int, 20> kElementLayoutRule1{
    100, 101, 102, 103, 104, 105, 110, 111, 120, 121,
    130, 131, 140, 141, 142, 143, 150, 151, 152, 200,
};

inline constexpr std::array<int, 30> kElementLayoutRule2{
    100, 101, 102, 103, 104, 105, 110, 111, 120, 121, 130, 131, 140, 141, 142,
    143, 150, 151, 152, 200, 201, 202, 203, 210, 211, 212, 213, 214, 215, 216,
};

inline constexpr std::array<int, 38> kElementLayoutRule3{
    100, 101, 102, 103, 104, 105, 106, 110, 111, 120, 121, 130, 131, 140, 141, 142, 143, 150, 151,
    152, 200, 201, 202, 203, 210, 211, 212, 213, 214, 215, 216, 235, 236, 237, 238, 239, 240, 241,
};

inline constexpr std::array<int, 51> kElementLayoutRule4{
    100, 101, 102, 103, 104, 105, 106, 110, 111, 120, 121, 130, 131, 140, 141, 142, 143,
    150, 151, 152, 200, 201, 202, 203, 210, 211, 212, 213, 214, 215, 216, 221, 222, 223,
    224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 235, 236, 237, 238, 239, 240, 241,
};

// Layout of a rule version; values other than 2, 3 and 4 are read as the
// 2008 rules, as a period without element 210 is.
constexpr std::span<const int> elementLayout(int ruleVersion) {
    switch (ruleVersion) {
        case kRule2011:
            return kElementLayoutRule2;
        case kRule2012:
            return kElementLayoutRule3;
        case kRule2015:
            return kElementLayoutRule4;
        default:
            return kElementLayoutRule1;
    }
}

// Position of an element in the layout of a rule version; -1 when absent.
constexpr int elementPosition(int ruleVersion, int code) {
    const std::span<const int> layout = elementLayout(ruleVersion);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i] == code) return static_cast<int>(i);
    }
    return -1;
}

// Codes copied with their current value into a new period; every other
// element starts empty there.
inline constexpr std::array<int, 13> kElementsCarriedToNewPeriod{
    101, 102, 103, 104, 105, 111, 121, 131, 141, 142, 143, 151, 152,
};

// Template rows that a new period takes when its source period has no rule
// version element (an older layout than 2011).
inline constexpr CodeRange kRuleTemplateCodes{210, 219};

// ========================================================= analysis values

// XW_Yoso rows: the twelve former indicators X1 to X12 (advice screen) and
// the eight ratios of the other-company comparison (x1 to x8 of Y).
inline constexpr CodeRange kFormerIndicatorCodes{21, 32};
inline constexpr CodeRange kOtherCompanyRatioCodes{33, 40};

inline constexpr std::array<std::string_view, 12> kFormerIndicatorNames{
    "売上高営業利益率",       "総資本経常利益率",   "キャッシュフロー対売上高比率",
    "必要運転資金月商倍率",   "立替工事高比率",     "受取勘定月商倍率",
    "自己資本比率",           "有利子負債月商倍率", "純支払利息比率",
    "自己資本対固定資産比率", "長期固定適合比率",   "付加価値対固定資産比率",
};

inline constexpr std::array<std::string_view, 8> kYRatioNames{
    "純支払利息比率",         "負債回転期間", "総資本売上総利益率",   "売上高経常利益率",
    "自己資本対固定資産比率", "自己資本比率", "営業キャッシュフロー", "利益剰余金",
};

// ============================================================ screen numbers

// GLB_QNo, also the key QNo of a screen's QandA row.
inline constexpr int kQNoPrevPeriodAmounts = 40;
inline constexpr int kQNoEntrySheetFirst = 41;  // 41-51 in the order of kStatementSheets
inline constexpr int kQNoEntrySheetLast = 51;
inline constexpr int kQNoProfitAppropriation = 52;
inline constexpr int kQNoCurrentY = 53;
inline constexpr int kQNoCurrentX2W = 54;
inline constexpr int kQNoCurrentKanko = 55;
inline constexpr int kQNoTransitional = 56;
inline constexpr int kQNoYChart = 57;
inline constexpr int kQNoImprovementSheetFirst = 60;  // 60-71 in the order of kStatementSheets
inline constexpr int kQNoImprovementSheetLast = 71;
inline constexpr int kQNoImprovementY = 72;
inline constexpr int kQNoImprovementX2W = 73;
inline constexpr int kQNoImprovementKanko = 74;
inline constexpr int kQNoYChartFromComparison = 75;

// Every screen number, in ascending order; a period has one QandA row each.
inline constexpr std::array<int, 34> kScreenNumbers{
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    57, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75,
};

// ============================================================ report numbers

inline constexpr int kPaperA4 = 9;
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
// A4 at 56.7 twips per millimetre: 297 mm and 210 mm.
inline constexpr int kA4LongTwips = 16840;
inline constexpr int kA4ShortTwips = 11907;

// Report_Info key (レポートNo) of each report form and the orientation the
// printer gets; twins share one number.
struct ReportForm {
    int number;
    int orientation;
    std::string_view window;  // the first window of that number
};

inline constexpr int kReportGrading = 1;
inline constexpr int kReportStatements = 3;
inline constexpr int kReportPComparison = 10;
inline constexpr int kReportYSheet = 11;
inline constexpr int kReportYComparison = 12;
inline constexpr int kReportTransitional = 14;
inline constexpr int kReportYChart = 15;
inline constexpr int kReportYChartComparison = 16;
inline constexpr int kReportResult2008 = 17;
inline constexpr int kReportAdvice = 19;
inline constexpr int kReportFormerComparison = 20;
inline constexpr int kReportAllValuesComparison = 34;
inline constexpr int kReportResult2011 = 35;

inline constexpr std::array<ReportForm, 13> kReportForms{{
    {kReportGrading, kPortrait, "Rpt_Kakudu"},
    {kReportStatements, kPortrait, "Rpt_KsZai"},
    {kReportPComparison, kLandscape, "Rpt_KankoHK"},
    {kReportYSheet, kLandscape, "Rpt_Keiei"},
    {kReportYComparison, kLandscape, "Rpt_KeieiHK"},
    {kReportTransitional, kLandscape, "Rpt_Gekihen"},
    {kReportYChart, kPortrait, "Rpt_Ychart"},
    {kReportYChartComparison, kPortrait, "Rpt_YchartHK"},
    {kReportResult2008, kLandscape, "Rpt_Kekka"},
    {kReportAdvice, kPortrait, "Rpt_Advice"},
    {kReportFormerComparison, kPortrait, "Rpt_BsekiHK"},
    {kReportAllValuesComparison, kPortrait, "Rpt_KaizenHK"},
    {kReportResult2011, kLandscape, "Rpt_Kekka_2011"},
}};

}  // namespace codes
