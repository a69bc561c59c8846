#pragma once

// Stored figures for the report tests: work-type rows, W items and
// statement lines of a period, in the current-state and the improvement
// columns.

#include <QTest>
#include <QVariant>
#include <array>
#include <memory>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "database/Database.h"
#include "platform/MessageBox.h"
#include "reports/ComparisonReport.h"
#include "state/GlobalState.h"

namespace reportfixture {

// A fresh application folder whose company holds periods first to last,
// the last the current one, under the name the sheets print; the score
// runs read the current period.
inline std::unique_ptr<TestAppFolder> company(int first, int last) {
    auto app = std::make_unique<TestAppFolder>();
    fixture::buildPeriods(*app, first, last);
    GLB.GLB_JigyoMei = QStringLiteral("ドルヴァン建設");
    GLB.GLB_KiSelect = 1;
    return app;
}

// One work-type row: P, X1, the six amounts (完工高前平均, 基準, 平均, then
// the prime-contract ones), staff 1 to 6, Z.
struct Row {
    int p = 0;
    int x1 = 0;
    std::array<int, 6> amounts{};
    std::array<int, 6> staff{};
    int z = 0;
};

inline void setRow(db::Connection& c, int period, int position, const Row& r,
                   const QString& prefix = QString()) {
    c.run(QStringLiteral("INSERT INTO Kandaka_Gj (決算期, 工種CD) SELECT ?, ? WHERE NOT EXISTS "
                         "(SELECT 1 FROM Kandaka_Gj WHERE 決算期=? AND 工種CD=?);"),
          {period, position, period, position});
    c.run(QStringLiteral(
              "UPDATE Kandaka_Gj SET %1総合評点P=?, %1評点X1=?, %1完工高前平均=?, %1完工高基準=?, "
              "%1完工高平均=?, %1元請完工高前平均=?, %1元請完工高基準=?, %1元請完工高平均=?, "
              "%1技術者1=?, %1技術者2=?, %1技術者3=?, %1技術者4=?, %1技術者5=?, %1技術者6=?, "
              "%1評点Z=? WHERE 決算期=? AND 工種CD=?;")
              .arg(prefix),
          {r.p, r.x1, r.amounts[0], r.amounts[1], r.amounts[2], r.amounts[3], r.amounts[4],
           r.amounts[5], r.staff[0], r.staff[1], r.staff[2], r.staff[3], r.staff[4], r.staff[5],
           r.z, period, position});
}

// A W_Yoso item in 現状 and 改善後0 (an invalid value stores Null).
inline void setItem(db::Connection& c, int period, int code, const QVariant& current,
                    const QVariant& improved = QVariant()) {
    c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"), {period, code});
    c.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 現状, 改善後0) VALUES (?, ?, ?, ?);"),
          {period, code, current, improved});
}

// A W_Yoso item in one case column, the others left as they are (an
// invalid value stores Null).
inline void setCaseItem(db::Connection& c, int period, int code, const char* column,
                        const QVariant& v) {
    c.run(QStringLiteral("INSERT OR IGNORE INTO W_Yoso (決算期, 要素CD) VALUES (?, ?);"),
          {period, code});
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=? WHERE 決算期=? AND 要素CD=?;")
              .arg(QString::fromUtf8(column)),
          {v, period, code});
}

// A statement line's 金額 and 改善後残高 (yen).
inline void setLine(db::Connection& c, int period, int code, double amount, double improved) {
    c.run(QStringLiteral("INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (?, ?);"),
          {period, code});
    c.run(QStringLiteral(
              "UPDATE Ks_Zaihyo SET 金額=?, 改善後残高=? WHERE 決算期=? AND 建設科目CD=?;"),
          {amount, improved, period, code});
}

// Hand-made figures of a comparison column: work type 0 with X1 and Z
// stored, a W total, rule 4, a period that holds the 2011 rules' items;
// P as given and 自己資本額 `equity`.
inline reports::ComparisonColumn handColumn(int p, int equity = 0) {
    reports::ComparisonColumn col;
    col.ruleVersion = 4;
    col.holdsRow211 = true;
    col.stored.workTypes.assign(32, reports::WorkTypeLine{});
    reports::WorkTypeLine& w = col.stored.workTypes[0];
    w.completed = {0, 0, 123456};
    w.x1 = 789;
    w.x1Stored = true;
    w.staff = {11, 12, 13, 14, 15, 16};
    w.z = 700;
    w.zStored = true;
    col.stored.items = {{200, 950}};
    col.stored.storedItems = {200};
    col.y.y = 812;
    col.x2.x2 = 650;
    col.x2.x21Base = equity;
    col.bases = {1, 2};
    col.p[0] = p;
    return col;
}

// A comparison sheet's data of `period` listing 土木一式 alone, with
// `columns` hand-made columns of P 901, 902, ...
inline reports::ComparisonReportData handData(int period, int columns, int equity = 0) {
    reports::ComparisonReportData d;
    d.header.jigyoMei = QStringLiteral("ドルヴァン建設");
    d.header.kessanki = period;
    d.header.printDate = QStringLiteral("2025/01/31");
    d.listed = {{0, QStringLiteral("土木一式")}};
    d.columnCount = columns;
    for (int k = 1; k <= columns; ++k) d.columns.push_back(handColumn(900 + k, equity));
    return d;
}

// Opens the comparison report of `settings` on a file it cannot read, with
// GLB_KiSelect left at 2 by another window: the failure is said once under
// 印刷エラー, no page is shown, and GLB_KiSelect is back at 1.
inline void checkFailedOpening(const reports::ComparisonReportSettings& settings) {
    std::vector<platform::MessageRecord> boxes;
    platform::setMessageHook([&](const platform::MessageRecord& m) {
        boxes.push_back(m);
        return platform::Answer::Ok;
    });
    GLB.GLB_KiSelect = 2;
    reports::ComparisonReport r(settings);
    r.openReport();
    platform::setMessageHook(nullptr);
    QVERIFY(r.loadFailed());
    QVERIFY(r.previewOps().empty());
    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].title, QStringLiteral("印刷エラー"));
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("エラー:")));
    QCOMPARE(GLB.GLB_KiSelect, uint8_t(1));
}

}  // namespace reportfixture
