#pragma once

// What the tests of the two halves of the work-type grid share: the stored
// rows and a started program on period 2 with both halves registered.

#include <QString>
#include <QVariant>

#include "CompanyFixture.h"
#include "analysis/screens/Frm_Kanko.h"
#include "analysis/screens/Frm_Kanko2.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

namespace kankotest {

// A column of a Kandaka_Gj row of period 2, found by its code.
inline QVariant stored(int position, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                        .arg(QString::fromUtf8(column)),
                    {position});
}

// Period 2 of a company under `ruleVersion`, started as the program starts,
// with both halves registered as the shell registers them; `sql` runs on
// the working file first.
struct Started : StartedProgram {
    explicit Started(int ruleVersion = 4, const QString& sql = QString()) {
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=210;"),
                  {ruleVersion});
            if (!sql.isEmpty()) c.exec(sql);
        }
        start([] {
            platform::screens::registerFactory(QStringLiteral("Frm_Kanko"),
                                               [] { return new analysis::Frm_Kanko; });
            platform::screens::registerFactory(QStringLiteral("Frm_Kanko2"),
                                               [] { return new analysis::Frm_Kanko2; });
        });
        GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    }

    // As the panel opens a half: current state, beside the panel.
    template <class Screen>
    Screen* open(const QString& name) {
        GLB.GLB_GenjoKaizen = 1;
        GLB.GLB_QNo = 55;
        GLB.GLB_GamenTitle = QStringLiteral("現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）");
        platform::screens::show(name, 0, 3150, platform::screens::Modality::Modeless);
        auto* s = qobject_cast<Screen*>(platform::screens::find(name));
        if (!s) qFatal("no %s", qPrintable(name));
        boxes.clear();
        log.clear();
        return s;
    }
    bool shown(const QString& name, platform::screens::Modality m) const {
        return log.shown(name, m);
    }
};

}  // namespace kankotest
