#pragma once

// What the tests of the two halves of the work-type grid share: the stored
// rows and a started program on period 2 with both halves registered.

#include <QString>
#include <QVariant>
#include <optional>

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

// Period 2 of a company under `ruleVersion`, started as the program starts
// with the windows the shell registers; `sql` runs on the working file
// first.
struct Started : StartedProgram {
    explicit Started(int ruleVersion = 4, const QString& sql = QString()) {
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=210;"),
                  {ruleVersion});
            if (!sql.isEmpty()) c.exec(sql);
        }
        start();
        GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    }

    // As a panel opens a work-type view beside it: in analysis mode `mode`
    // with `title`, and the Q&A picture `qNo` when the view has one.
    template <class Screen>
    Screen* openAs(const QString& name, int mode, std::optional<int> qNo, const QString& title) {
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        if (qNo) GLB.GLB_QNo = static_cast<uint8_t>(*qNo);
        GLB.GLB_GamenTitle = title;
        platform::screens::show(name, 0, 3150, platform::screens::Modality::Modeless);
        auto* s = qobject_cast<Screen*>(platform::screens::find(name));
        if (!s) qFatal("no %s", qPrintable(name));
        boxes.clear();
        log.clear();
        return s;
    }

    // As the panel opens a half: current state.
    template <class Screen>
    Screen* open(const QString& name) {
        return openAs<Screen>(name, 1, 55,
                              QStringLiteral("現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"));
    }
    bool shown(const QString& name, platform::screens::Modality m) const {
        return log.shown(name, m);
    }
};

}  // namespace kankotest
