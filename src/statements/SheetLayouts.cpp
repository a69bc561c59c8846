#include "statements/SheetLayouts.h"

#include <array>

#include "statements/SheetSummary.h"

namespace statements {

namespace {

constexpr int kCorp = 1;
constexpr int kIndiv = 2;
constexpr Versions kOther{0, 0};

// Row numbers are grid rows: the n-th visible line of the sheet in account
// code order. Each target names the line that stands on its row.

namespace corporation {

using namespace corp;

// clang-format off

// A. Current assets.
constexpr Step kCurrentAssetsRegional[] = {
    {Rds, {R(0, 14, "Rds")}, {15, 129}},
};
constexpr Step kCurrentAssets[] = {
    {Rds, {R(0, 12, "Rds")}, {13, 129}},
};

// B. Tangible fixed assets; the triplets run before these steps.
constexpr Step kTangible56[] = {
    {Yks, {R(0, 16, "Yks")}, {17, 149}},
};
constexpr Step kTangibleOld[] = {
    {Yks, {R(0, 13, "Yks")}, {14, 149}},
};

// C. Intangible assets, investments, deferred assets.
constexpr Step kIntangibleRegional6[] = {
    {Mks, {R(0, 4, "Mks")}, {5, 159}},
    {Tst, {R(6, 14, "Tst")}, {15, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {16, 179}},
    {KnsKei, {R(17, 21, "Kns")}, {22, 189}},
    {SSKei, {V(Rds), V(KtsKei), V(KnsKei)}, {23, 199}},
};
constexpr Step kIntangibleRegionalOld[] = {
    {Mks, {R(0, 3, "Mks")}, {4, 159}},
    {Tst, {R(5, 14, "Tst")}, {15, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {16, 179}},
    {KnsKei, {R(17, 21, "Kns")}, {22, 189}},
    {SSKei, {V(Rds), V(KtsKei), V(KnsKei)}, {23, 199}},
};
constexpr Step kIntangible5[] = {
    {Mks, {R(0, 4, "Mks")}, {5, 159}},
    {Tst, {R(6, 13, "Tst")}, {14, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {15, 179}},
    {KnsKei, {R(16, 20, "Kns")}, {21, 189}},
    {SSKei, {V(Rds), V(KtsKei), V(KnsKei)}, {22, 199}},
};
constexpr Step kIntangibleOld[] = {
    {Mks, {R(0, 3, "Mks")}, {4, 159}},
    {Tst, {R(5, 13, "Tst")}, {14, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {15, 179}},
    {KnsKei, {R(16, 20, "Kns")}, {21, 189}},
    {SSKei, {V(Rds), V(KtsKei), V(KnsKei)}, {22, 199}},
};

// D. Current and fixed liabilities: the only place 負債合計 changes.
constexpr Step kLiabilitiesRegional6[] = {
    {Rdf, {R(0, 17, "Rdf")}, {18, 229}},
    {Ktf, {R(19, 27, "Ktf")}, {28, 248}},
    {FSiKei, {V(Ktf), V(Rdf)}, {29, 249}},
};
constexpr Step kLiabilitiesRegionalOld[] = {
    {Rdf, {R(0, 16, "Rdf")}, {17, 229}},
    {Ktf, {R(18, 25, "Ktf")}, {26, 248}},
    {FSiKei, {V(Ktf), V(Rdf)}, {27, 249}},
};
constexpr Step kLiabilities5[] = {
    {Rdf, {R(0, 14, "Rdf")}, {15, 229}},
    {Ktf, {R(16, 24, "Ktf")}, {25, 248}},
    {FSiKei, {V(Ktf), V(Rdf)}, {26, 249}},
};
constexpr Step kLiabilitiesOld[] = {
    {Rdf, {R(0, 13, "Rdf")}, {14, 229}},
    {Ktf, {R(15, 22, "Ktf")}, {23, 248}},
    {FSiKei, {V(Ktf), V(Rdf)}, {24, 249}},
};

// E. Capital, lines 250 to 399: row 8 always receives the balancing figure.
constexpr Step kCapital[] = {
    {Shk, {R(0, 3, "Hjk")}},
    {kNoValue, {R(2, 3, "260+268")}, {4, 269}},
    {OtherRetained, {R(5, 7, "Rjk")}},
    {SignedTreasury, {R(10, 10, "-290")}},
    {TreasuryDeposit, {R(11, 11, "291")}},
    {Hyok, {R(13, 15, "Hks")}, {16, 303}},
    {Skb, {R(17, 17, "Skabu")}},
    {Krj, {V(SSKei), -V(FSiKei), -V(Shk), -V(OtherRetained), -V(TreasuryDeposit),
           -V(SignedTreasury), -V(Hyok), -V(Skb)}, {8, 281}},
    {Rjkei, {V(Krj), V(OtherRetained)}, {9, 289}},
    {KKbkei, {V(Rjkei), V(Shk), V(SignedTreasury), V(TreasuryDeposit)}, {12, 298}},
    {SHKei, {V(KKbkei), V(Hyok), V(Skb)}, {18, 319}},
    {FSSKei, {V(SHKei), V(FSiKei)}, {19, 399}},
};

// F. Sales: single cells, no row flags. The regional sheet runs completed
// works first and the side business after it; the standard one lists the
// sales, the costs, then the two gross profits.
constexpr Step kSalesRegional[] = {
    {Sales, {C(0)}},
    {Cost, {C(1)}},
    {Ksr, {V(Sales), -V(Cost)}, {2, 409}},
    {SideSales, {C(3)}},
    {SideCost, {C(4)}},
    {Kjr, {V(SideSales), -V(SideCost)}, {5, 418}},
    {Usr, {V(Kjr), V(Ksr)}, {6, 419}},
};
constexpr Step kSales[] = {
    {Sales, {C(0)}},
    {Cost, {C(3)}},
    {Ksr, {V(Sales), -V(Cost)}},
    {SideSales, {C(1)}},
    {SideCost, {C(4)}},
    {Kjr, {V(SideSales), -V(SideCost)}},
    {kNoValue, {V(Sales), V(SideSales)}, {2, 402}},
    {kNoValue, {V(Cost), V(SideCost)}, {5, 414}},
    {kNoValue, {V(Ksr)}, {6, 417}},
    {kNoValue, {V(Kjr)}, {7, 418}},
    {Usr, {V(Kjr), V(Ksr)}, {8, 419}},
};

// G. Selling, general and management expenses.
constexpr Step kExpensesRegional[] = {
    {Hkr, {R(0, 24, "Ipk")}, {25, 468}},
    {EgrKei, {V(Usr), -V(Hkr)}, {26, 469}},
};
constexpr Step kExpenses[] = {
    {Hkr, {R(0, 22, "Ipk")}, {23, 468}},
    {EgrKei, {V(Usr), -V(Hkr)}, {24, 469}},
};

// H. Non-operating income and expenses.
constexpr Step kNonOperating[] = {
    {Egs, {R(0, 2, "Egs")}, {3, 479}},
    {Egh, {R(4, 8, "Egh")}, {9, 488}},
    {KjrKei, {V(EgrKei), V(Egs), -V(Egh)}, {10, 489}},
};

// I. Extraordinary items and profit disposal.
constexpr Step kExtraordinaryRegional[] = {
    {TrKei, {R(0, 4, "Tbr")}, {5, 499}},
    {TsKei, {R(6, 9, "Tbs")}, {10, 509}},
    {ZtrKei, {V(KjrKei), V(TrKei), -V(TsKei)}, {11, 510}},
    {Tax1, {R(12, 12, "511")}},
    {Tax2, {R(13, 13, "512")}},
    {kNoValue, {V(Tax1), V(Tax2)}, {14, 518}},
    {TkrKei, {V(ZtrKei), -V(Tax1), -V(Tax2)}, {15, 519}},
};
constexpr Step kExtraordinary[] = {
    {TrKei, {R(0, 2, "Tbr")}, {3, 499}},
    {TsKei, {R(4, 6, "Tbs")}, {7, 509}},
    {ZtrKei, {V(KjrKei), V(TrKei), -V(TsKei)}, {8, 510}},
    {Tax1, {R(9, 9, "511")}},
    {Tax2, {R(10, 10, "512")}},
    {kNoValue, {V(Tax1), V(Tax2)}, {11, 518}},
    {TkrKei, {V(ZtrKei), -V(Tax1), -V(Tax2)}, {12, 519}},
};

// J. Completed-works cost report: in region "01" 経費 (row 4) is the total
// of its breakdown.
constexpr Step kCostReportRegional[] = {
    {kNoValue, {R(6, 24, "Kgu")}, {25, 579}, {4, 534}},
    {Cost, {R(0, 4, "Kkg")}, {5, 539}},
};
constexpr Step kCostReport[] = {
    {Cost, {R(0, 6, "Kkg")}, {7, 539}},
};

// K. Side-business cost report: 当期製品製造原価 (row 14) is carried up into
// row 2.
constexpr Step kSideCostReport[] = {
    {kNoValue, {R(6, 11, "SguH")}, {12, 726}},
    {kNoValue, {C(12), -C(13)}, {14, 728}, {2, 702}},
    {kNoValue, {R(0, 2, "KugG")}, {3, 703}},
    {SideCost, {C(3), -C(4)}, {5, 705}},
};

constexpr Layout kLayouts[] = {
    {kCorp, 100, Region::Regional, kOther, kCurrentAssetsRegional},
    {kCorp, 100, Region::Standard, kOther, kCurrentAssets},
    {kCorp, 130, Region::Any, {5, 6}, kTangible56},
    {kCorp, 130, Region::Any, kOther, kTangibleOld},
    {kCorp, 150, Region::Regional, {6, 0}, kIntangibleRegional6},
    {kCorp, 150, Region::Regional, kOther, kIntangibleRegionalOld},
    {kCorp, 150, Region::Standard, {5, 0}, kIntangible5},
    {kCorp, 150, Region::Standard, kOther, kIntangibleOld},
    {kCorp, 200, Region::Regional, {6, 0}, kLiabilitiesRegional6},
    {kCorp, 200, Region::Regional, kOther, kLiabilitiesRegionalOld},
    {kCorp, 200, Region::Standard, {5, 0}, kLiabilities5},
    {kCorp, 200, Region::Standard, kOther, kLiabilitiesOld},
    {kCorp, 250, Region::Any, kOther, kCapital},
    {kCorp, 400, Region::Regional, kOther, kSalesRegional},
    {kCorp, 400, Region::Standard, kOther, kSales},
    {kCorp, 420, Region::Regional, kOther, kExpensesRegional},
    {kCorp, 420, Region::Standard, kOther, kExpenses},
    {kCorp, 470, Region::Any, kOther, kNonOperating},
    {kCorp, 490, Region::Regional, kOther, kExtraordinaryRegional},
    {kCorp, 490, Region::Standard, kOther, kExtraordinary},
    {kCorp, 530, Region::Regional, kOther, kCostReportRegional},
    {kCorp, 530, Region::Standard, kOther, kCostReport},
    {kCorp, 700, Region::Any, kOther, kSideCostReport},
};

constexpr Triplet kCorpTriplets56[] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {10, 11, 12}, {14, 15, 16}};
constexpr Triplet kCorpTripletsOld[] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {11, 12, 13}};

constexpr TripletSet kTriplets[] = {
    {kCorp, {5, 6}, kCorpTriplets56},
    {kCorp, kOther, kCorpTripletsOld},
};

// clang-format on

}  // namespace corporation

namespace individual {

using namespace indiv;

// clang-format off

// Current assets: twelve lines and their total in every region.
constexpr Step kCurrentAssets[] = {
    {Rds, {R(0, 11, "Rds")}, {12, 129}},
};

// Tangible fixed assets; the triplets run before this step.
constexpr Step kTangible[] = {
    {Yks, {R(0, 15, "Yks")}, {16, 149}},
};

// Intangible assets and investments: no deferred assets for individuals.
constexpr Step kIntangibleRegional[] = {
    {Mks, {R(0, 2, "Mks")}, {3, 159}},
    {Tst, {R(4, 11, "Tst")}, {12, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {13, 179}},
    {SSKei, {V(Rds), V(KtsKei)}, {14, 199}},
};
constexpr Step kIntangible[] = {
    {Mks, {R(0, 2, "Mks")}, {3, 159}},
    {Tst, {R(4, 9, "Tst")}, {10, 178}},
    {KtsKei, {V(Yks), V(Mks), V(Tst)}, {11, 179}},
    {SSKei, {V(Rds), V(KtsKei)}, {12, 199}},
};

// Current and fixed liabilities; in region "01" whatever the data version.
constexpr Step kLiabilitiesRegional[] = {
    {Rdf, {R(0, 10, "Rdf")}, {11, 229}},
    {Ktf, {R(12, 13, "Ktf")}, {14, 248}},
    {FSiKei, {V(Rdf), V(Ktf)}, {15, 249}},
};
constexpr Step kLiabilities5[] = {
    {Rdf, {R(0, 9, "Rdf")}, {10, 229}},
    {Ktf, {R(11, 13, "Ktf")}, {14, 248}},
    {FSiKei, {V(Rdf), V(Ktf)}, {15, 249}},
};
constexpr Step kLiabilitiesOld[] = {
    {Rdf, {R(0, 11, "Rdf")}, {12, 229}},
    {Ktf, {R(13, 15, "Ktf")}, {16, 248}},
    {FSiKei, {V(Rdf), V(Ktf)}, {17, 249}},
};

// 期首資本金 and 事業主勘定: row 3 always receives the balancing figure.
constexpr Step kCapital[] = {
    {Shk, {R(0, 2, "250+251-273")}},
    {Msr, {V(SSKei), -V(FSiKei), -V(Shk)}, {3, 281}},
    {SHKei, {V(Shk), V(Msr)}, {4, 298}},
    {FSSKei, {V(SHKei), V(FSiKei)}, {5, 299}},
};

// Sales: single cells, no row flags, laid out as the corporation's.
constexpr Step kSalesRegional[] = {
    {Sales, {C(0)}},
    {Cost, {C(1)}},
    {Ksr, {V(Sales), -V(Cost)}, {2, 409}},
    {SideSales, {C(3)}},
    {SideCost, {C(4)}},
    {Kjr, {V(SideSales), -V(SideCost)}, {5, 418}},
    {Usr, {V(Ksr), V(Kjr)}, {6, 419}},
};
constexpr Step kSales[] = {
    {Sales, {C(0)}},
    {Cost, {C(3)}},
    {SideSales, {C(1)}},
    {SideCost, {C(4)}},
    {SalesTotal, {V(Sales), V(SideSales)}, {2, 402}},
    {CostTotal, {V(Cost), V(SideCost)}, {5, 414}},
    {Ksr, {V(Sales), -V(Cost)}, {6, 417}},
    {Kjr, {V(SideSales), -V(SideCost)}, {7, 418}},
    {Usr, {V(Ksr), V(Kjr)}, {8, 419}},
};

// Selling, general and management expenses: the same eighteen lines in
// every region.
constexpr Step kExpenses[] = {
    {Hkr, {R(0, 17, "Ipk")}, {18, 468}},
    {EgrKei, {V(Usr), -V(Hkr)}, {19, 469}},
};

// Non-operating income and expenses, ending in 事業主利益.
constexpr Step kNonOperating[] = {
    {Egs, {R(0, 2, "Egs")}, {3, 479}},
    {Egh, {R(4, 6, "Egh")}, {7, 488}},
    {KjrKei, {V(EgrKei), V(Egs), -V(Egh)}, {8, 489}},
};

// Completed-works cost report, as the corporation's.
constexpr Step kCostReportRegional[] = {
    {kNoValue, {R(6, 24, "Kgu")}, {25, 579}, {4, 534}},
    {Cost, {R(0, 4, "Kkg")}, {5, 539}},
};
constexpr Step kCostReport[] = {
    {Cost, {R(0, 6, "Kkg")}, {7, 539}},
};

// Side-business cost report, as the corporation's.
constexpr Step kSideCostReport[] = {
    {kNoValue, {R(6, 11, "SguH")}, {12, 726}},
    {kNoValue, {C(12), -C(13)}, {14, 728}, {2, 702}},
    {kNoValue, {R(0, 2, "KugG")}, {3, 703}},
    {SideCost, {C(3), -C(4)}, {5, 705}},
};

// No extraordinary items for individuals: sheet 490 is never offered.
constexpr Layout kLayouts[] = {
    {kIndiv, 100, Region::Any, kOther, kCurrentAssets},
    {kIndiv, 130, Region::Any, kOther, kTangible},
    {kIndiv, 150, Region::Regional, kOther, kIntangibleRegional},
    {kIndiv, 150, Region::Standard, kOther, kIntangible},
    {kIndiv, 200, Region::Regional, kOther, kLiabilitiesRegional},
    {kIndiv, 200, Region::Standard, {5, 0}, kLiabilities5},
    {kIndiv, 200, Region::Standard, kOther, kLiabilitiesOld},
    {kIndiv, 250, Region::Any, kOther, kCapital},
    {kIndiv, 400, Region::Regional, kOther, kSalesRegional},
    {kIndiv, 400, Region::Standard, kOther, kSales},
    {kIndiv, 420, Region::Any, kOther, kExpenses},
    {kIndiv, 470, Region::Any, kOther, kNonOperating},
    {kIndiv, 530, Region::Regional, kOther, kCostReportRegional},
    {kIndiv, 530, Region::Standard, kOther, kCostReport},
    {kIndiv, 700, Region::Any, kOther, kSideCostReport},
};

constexpr Triplet kIndivTriplets[] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {13, 14, 15}};

constexpr TripletSet kTriplets[] = {
    {kIndiv, kOther, kIndivTriplets},
};

// clang-format on

}  // namespace individual

template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> joined(const T (&a)[N], const T (&b)[M]) {
    std::array<T, N + M> out{};
    for (size_t i = 0; i < N; ++i) out[i] = a[i];
    for (size_t i = 0; i < M; ++i) out[N + i] = b[i];
    return out;
}

constexpr auto kLayouts = joined(corporation::kLayouts, individual::kLayouts);
constexpr auto kTriplets = joined(corporation::kTriplets, individual::kTriplets);

constexpr bool regionMatches(Region r, bool regional) {
    return r == Region::Any || (r == Region::Regional) == regional;
}

}  // namespace

std::span<const Layout> sheetLayouts() { return kLayouts; }
std::span<const TripletSet> tripletSets() { return kTriplets; }

const Layout* findLayout(int legalForm, int firstCode, bool regional, int dataVersion) {
    for (const Layout& l : kLayouts) {
        if (l.legalForm == legalForm && l.firstCode == firstCode &&
            regionMatches(l.region, regional) && versionMatches(l.versions, dataVersion)) {
            return &l;
        }
    }
    return nullptr;
}

std::span<const Triplet> findTriplets(int legalForm, int firstCode, int dataVersion) {
    if (firstCode != kTangibleAssetsSheet) return {};
    for (const TripletSet& t : kTriplets) {
        if (t.legalForm == legalForm && versionMatches(t.versions, dataVersion)) {
            return t.triplets;
        }
    }
    return {};
}

}  // namespace statements
