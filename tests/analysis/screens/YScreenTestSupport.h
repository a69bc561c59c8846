#pragma once

// What the tests of the Y screens share: a started program on period 2 of a
// two-period company with the Y screens and their sheets registered, and
// the panel's hand-over for each screen.

#include <QLineEdit>
#include <QString>

#include "BoundStatements.h"
#include "CompanyFixture.h"
#include "analysis/screens/Frm_Advice.h"
#include "analysis/screens/Frm_Gekihen.h"
#include "analysis/screens/Frm_Keiei.h"
#include "analysis/screens/Frm_KeieiKz.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "reports/Rpt_Advice.h"
#include "reports/Rpt_BsekiHK.h"
#include "state/GlobalState.h"

namespace ytest {

inline void registerYScreens() {
    using platform::screens::registerFactory;
    registerFactory(QStringLiteral("Frm_Keiei"), [] { return new analysis::Frm_Keiei; });
    registerFactory(QStringLiteral("Frm_KeieiKz"), [] { return new analysis::Frm_KeieiKz; });
    registerFactory(QStringLiteral("Frm_Gekihen"), [] { return new analysis::Frm_Gekihen; });
    registerFactory(QStringLiteral("Frm_Advice"), [] { return new analysis::Frm_Advice; });
    registerFactory(QStringLiteral("Rpt_Advice"), [] { return new reports::Rpt_Advice; });
    registerFactory(QStringLiteral("Rpt_BsekiHK"), [] { return new reports::Rpt_BsekiHK; });
}

// Periods 1 and 2, the program started on period 2; `prepare` runs on the
// working file first.
struct Started : StartedProgram {
    explicit Started(const std::function<void(db::Connection&)>& prepare = {}, int legalForm = 1) {
        fixture::buildPeriods(app, 1, 2, legalForm);
        if (prepare) {
            db::Connection c = db::OpenMainDatabase();
            prepare(c);
        }
        start(&registerYScreens);
    }

    // Shows `name` as its opener does and returns it; nullptr when the
    // screen did not stay (a load failure unloads it).
    template <class Screen>
    Screen* open(const QString& name, int mode, int qno, const QString& title, int top = 0,
                 int left = 3150) {
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        GLB.GLB_QNo = static_cast<uint8_t>(qno);
        GLB.GLB_GamenTitle = title;
        platform::screens::show(name, top, left, platform::screens::Modality::Modeless);
        QCoreApplication::processEvents();
        return qobject_cast<Screen*>(platform::screens::find(name));
    }
};

inline QString text(QWidget* w, const QString& name) {
    auto* box = w->findChild<QLineEdit*>(name);
    if (!box) qFatal("no cell %s", qPrintable(name));
    return box->text();
}

// The company file as text, to show that a screen wrote nothing.
inline QString dump() { return fixture::dumpMain(); }

}  // namespace ytest
