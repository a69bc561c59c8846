#pragma once

// A work screen of one period, as small as the period operations need: it
// holds a value typed for element 111 (営業年数) and writes it as it goes,
// either under the period that was current when it opened (as the W item and
// work-type screens do) or under whatever period is current then (as the
// statement sheets do).

#include <QString>

#include "database/ElementWriter.h"
#include "database/Openers.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace fixture {

enum class SavesUnder { OpenedPeriod, CurrentPeriod };

class PeriodScreen : public platform::WorkScreen {
  public:
    PeriodScreen(const QString& name, qlonglong value, SavesUnder under)
        : platform::WorkScreen(name), period_(GLB.GLB_Kessanki), value_(value), under_(under) {}

    bool saveStep() override {
        db::Connection c = db::OpenMainDatabase();
        db::Transaction t(c);
        db::ElementWriter(c, under_ == SavesUnder::OpenedPeriod ? period_ : GLB.GLB_Kessanki)
            .write(111, value_);
        t.commit();
        return true;
    }

  private:
    int period_;
    qlonglong value_;
    SavesUnder under_;
};

// Opens the screen beside the panel, on GLB_Kessanki, holding `value`.
inline const QString kPeriodScreen = QStringLiteral("Frm_Syokuta_2012");
inline void openPeriodScreen(qlonglong value, SavesUnder under = SavesUnder::OpenedPeriod) {
    platform::screens::registerFactory(
        kPeriodScreen, [value, under] { return new PeriodScreen(kPeriodScreen, value, under); });
    platform::screens::show(kPeriodScreen, 0, 3150, platform::screens::Modality::Modeless);
}

// Element 111 of every period that has it, "3:∅,4:25".
inline QString element111(db::Connection& c) {
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 決算期, 現状 FROM W_Yoso WHERE 要素CD=111 ORDER BY 決算期;"));
    QStringList out;
    while (s.next()) {
        out << QStringLiteral("%1:%2")
                   .arg(s.value(0).toInt())
                   .arg(s.isNull(1) ? QStringLiteral("∅") : s.value(1).toString());
    }
    return out.join(QLatin1Char(','));
}

}  // namespace fixture
