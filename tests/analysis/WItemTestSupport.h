#pragma once

// What the tests of the X2/W item screens share: a company whose period 2
// runs under a chosen rule version, the stored elements, and a started
// program (every window registered by the shell's own list).

#include <QString>
#include <QVariant>

#include "CompanyFixture.h"
#include "analysis/screens/Frm_Syokuta.h"
#include "analysis/screens/Frm_Syokuta_2011.h"
#include "analysis/screens/Frm_Syokuta_2012.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

namespace witemtest {

// W_Yoso element `code` of period 2, column 現状.
inline QVariant element(int code) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;"), {code});
}

// The same element in the working improvement case (改善後0).
inline QVariant working(int code) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;"),
                    {code});
}

inline QString elementName(int code) {
    db::Connection c = db::OpenMainDatabase();
    return c
        .scalar(QStringLiteral("SELECT 要素名 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;"), {code})
        .toString();
}

// Periods 1 and 2, period 2 current under `ruleVersion`; `sql` runs on the
// working file afterwards.
inline void makeCompany(TestAppFolder& app, int ruleVersion, const QString& sql) {
    fixture::buildPeriods(app, 1, 2);
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=210;"), {ruleVersion});
    if (!sql.isEmpty()) c.exec(sql);
    GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    GLB.GLB_KiSelect = 1;
    GLB.GLB_GenjoKaizen = 1;
}

// The screen the command panel opens for a rule version.
inline QString screenFor(int ruleVersion) {
    if (ruleVersion == 1) return QStringLiteral("Frm_Syokuta");
    if (ruleVersion == 2) return QStringLiteral("Frm_Syokuta_2011");
    return QStringLiteral("Frm_Syokuta_2012");
}

struct Started : StartedProgram {
    explicit Started(int ruleVersion, const QString& sql = QString()) {
        makeCompany(app, ruleVersion, sql);
        start();
        GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    }

    // As the panel opens the screen of the rule version.
    analysis::WItemScreen* open() {
        GLB.GLB_QNo = 54;
        return showAs<analysis::WItemScreen>(
            screenFor(GLB.GLB_RuleVersion), 1,
            QStringLiteral("現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）"));
    }

    // As the panel's improvement entry opens the screen `name`: the
    // working case beside the current state.
    template <class Screen>
    Screen* openImprovement(const QString& name) {
        GLB.GLB_QNo = 73;
        return showAs<Screen>(
            name, 2,
            QStringLiteral("改善シミュレーション－自己資本額・平均利益額・その他（Ｘ２、Ｗ）"));
    }

    // Shows the screen `name` beside the panel in case mode `mode`
    // (GLB_GenjoKaizen) under `title`, the messages and screen log so far
    // cleared.
    template <class Screen>
    Screen* showAs(const QString& name, int mode, const QString& title) {
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        GLB.GLB_GamenTitle = title;
        platform::screens::show(name, 0, 3150, platform::screens::Modality::Modeless);
        auto* s = qobject_cast<Screen*>(platform::screens::find(name));
        if (!s) qFatal("no %s", qPrintable(name));
        boxes.clear();
        log.clear();
        return s;
    }
};

}  // namespace witemtest
