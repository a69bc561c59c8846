#pragma once

// A company of two periods for the Y reports, whose three runs differ:
// period 2 金額, period 2 改善後残高 and period 1 金額. Fixed assets (code 179,
// the first amount of a run) are 10,000, 20,000 and 30,000 thousand yen;
// with equity 50,000 that puts x5 at its bound (rate 100) in the first run
// only.

#include <QAbstractButton>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include "CompanyFixture.h"
#include "PrintedPages.h"
#include "ReportFixture.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

namespace yreports {

inline constexpr int kCurrent = 2;

inline void buildCompany(TestAppFolder& app) {
    fixture::buildPeriods(app, 1, kCurrent);
    GLB.GLB_JigyoMei = QStringLiteral("ドルヴァン建設");
    GLB.GLB_KiSelect = 1;
    db::Connection c = db::OpenMainDatabase();
    reportfixture::setLine(c, kCurrent, 179, 10000000, 20000000);
    reportfixture::setLine(c, kCurrent, 319, 50000000, 50000000);
    reportfixture::setLine(c, kCurrent, 399, 80000000, 80000000);
    reportfixture::setLine(c, kCurrent, 402, 120000000, 120000000);
    reportfixture::setLine(c, 1, 179, 30000000, 0);
    reportfixture::setLine(c, 1, 319, 50000000, 0);
    reportfixture::setLine(c, 1, 399, 70000000, 0);
    reportfixture::setLine(c, 1, 402, 100000000, 0);
}

// The rates of x5 of the three runs as the reports print them.
inline const QString kRate5Current = QStringLiteral("100.0%");  // 500 % held at 350
inline const QString kRate5Improved = QStringLiteral("76.6%");  // 250 %
inline const QString kRate5Previous = QStringLiteral("57.0%");  // 166.7 %

// What a test of a Y report runs on: the company above in a fresh folder,
// and print jobs kept as PDF files.
struct Fixture {
    TestAppFolder app;
    printed::PrintJobs jobs;

    Fixture() { buildCompany(app); }
};

inline void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

// Spaces between characters do not matter to pdftotext's reading.
inline QRegularExpression spaced(const QString& s) {
    QString pattern;
    for (QChar ch : s) {
        if (ch == QLatin1Char(' ')) continue;
        pattern += QRegularExpression::escape(QString(ch)) + QStringLiteral("\\s*");
    }
    return QRegularExpression(pattern);
}

}  // namespace yreports
