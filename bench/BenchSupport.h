#pragma once

// What the benchmarks share: the median of repeated runs and a company with
// several periods built the way the program builds them.

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "TestAppFolder.h"
#include "app/state/GlobalState.h"
#include "company/PeriodOps.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"

namespace bench {

template <class F>
double medianMs(int rounds, F&& f) {
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A company with periods 1 to `periods` (data version 5), the company record
// naming client `code` and the newest period as the current one.
inline void buildCompany(TestAppFolder& app, int periods, int code = 1, int legalForm = 1) {
    app.createCompany(legalForm, 1);
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 事業所名, 法人個人識別, 処理決算期) "
                         "VALUES (?, '青葉建設', ?, ?);"),
          {code, legalForm, periods});
    for (int k = 2; k <= periods; ++k) CreateFiscalPeriod(c, k, k - 1, 1, 5);
}

// Benches run without a display unless one is chosen; call before the
// application object exists.
inline void headless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What a benchmark sets up once its QApplication stands: the templates of
// the build (unless DORVANE_TEMPLATES names others), the print fonts and
// the data-file password.
inline void prepareRun(const char* templateDir) {
    if (qEnvironmentVariableIsEmpty("DORVANE_TEMPLATES")) qputenv("DORVANE_TEMPLATES", templateDir);
    platform::installFontSubstitutions();
    db::setPassword(QString::fromLatin1(db::kDbPassword));
}

// buildCompany with the newest period current and selected for the score
// runs, under the company name the reports print.
inline void buildCurrentCompany(TestAppFolder& app, int periods) {
    buildCompany(app, periods);
    GLB.GLB_Kessanki = static_cast<int16_t>(periods);
    GLB.GLB_KiSelect = 1;
    GLB.GLB_JigyoMei = QStringLiteral("青葉建設");
}

}  // namespace bench
