#pragma once

// What the benchmarks share beyond their timing: a company with several
// periods built the way the program builds them, and the opening of a
// screen.

#include <QApplication>
#include <QLineEdit>
#include <utility>

#include "BenchTiming.h"
#include "TestAppFolder.h"
#include "company/PeriodOps.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace bench {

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

// A registered screen's opening alone (the median of 11), and its opening
// with its closing (whatever the screen saves as it unloads).
inline std::pair<double, double> timeOpening(const QString& name) {
    namespace screens = platform::screens;
    std::vector<double> opens;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        screens::get(name);
        opens.push_back(t.nsecsElapsed() / 1e6);
        screens::unload(name);
    }
    const double openClose = medianMs(11, [&name] {
        screens::get(name);
        screens::unload(name);
    });
    return {median(std::move(opens)), openClose};
}

// Typing into a cell of a shown screen and leaving it (the screen's
// recompute and redraw): the cell takes the focus as a click gives it, then
// the median of 101 rounds of `text(i)` committed. -1 when the cell never
// gets the focus, so nothing would be timed.
template <class Screen, class Text>
double timeCellEdits(Screen* w, QLineEdit* cell, Text&& text) {
    w->show();
    QApplication::setActiveWindow(w);
    for (int i = 0; i < 100 && QApplication::focusWidget() != cell; ++i) {
        cell->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    if (QApplication::focusWidget() != cell) return -1;
    int round = 0;
    return medianMs(101, [&] {
        cell->setText(text(round++));
        w->commitPendingEdit();
    });
}

}  // namespace bench
