/*
 * Ties window names to factories, so that a screen can be opened by its name alone. Registering a
 * factory here builds no window; the factory creates a new one each time it is called. Plain
 * screens need only a new, while four company windows come from make functions that also connect
 * their signals, so that the command panel and the global state follow a change of company or
 * period. Those handlers work on Frm_Command::instance(), so the panel must exist before they run.
 * registerAllScreens has to run before a screen is first asked for by name.
 */
#include "app/ShellScreens.h"

#include <QLabel>
#include <QString>

#include "analysis/screens/Frm_Advice.h"
#include "analysis/screens/Frm_Gekihen.h"
#include "analysis/screens/Frm_Kanko.h"
#include "analysis/screens/Frm_Kanko2.h"
#include "analysis/screens/Frm_Keiei.h"
#include "analysis/screens/Frm_KeieiKz.h"
#include "analysis/screens/Frm_Syokuta.h"
#include "analysis/screens/Frm_Syokuta_2011.h"
#include "analysis/screens/Frm_Syokuta_2012.h"
#include "analysis/screens/Frm_Ychart.h"
#include "app/Frm_Command.h"
#include "app/Frm_DtHosyu.h"
#include "app/Frm_QandA.h"
#include "app/Frm_Ver.h"
#include "app/Startup.h"
#include "checks/screens/CheckRegistry.h"
#include "company/Failures.h"
#include "company/screens/Frm_JGSitei.h"
#include "company/screens/Frm_JgNew.h"
#include "company/screens/Frm_Jgmas.h"
#include "company/screens/Frm_KsSitei.h"
#include "database/RuleVersion.h"
#include "delivery/screens/MailWindows.h"
#include "grading/screens/Frm_KakuInfoUP.h"
#include "grading/screens/GradingScreens.h"
#include "platform/Screens.h"
#include "reports/ComparisonReport.h"
#include "reports/Rpt_Advice.h"
#include "reports/Rpt_BsekiHK.h"
#include "reports/Rpt_Gekihen.h"
#include "reports/Rpt_KankoHK.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_KeieiHK.h"
#include "reports/Rpt_Kekka.h"
#include "reports/Rpt_Kekka_2011.h"
#include "reports/Rpt_Kekka_2012.h"
#include "reports/Rpt_Ychart.h"
#include "reports/Rpt_YchartHK.h"
#include "simulation/screens/Frm_KankoKaiz.h"
#include "simulation/screens/Frm_KzCopy.h"
#include "simulation/screens/Frm_Syokutakaiz.h"
#include "state/GlobalState.h"
#include "statements/improvement/screens/Frm_KsZaiUP.h"
#include "statements/improvement/screens/Frm_UPCheck.h"
#include "statements/screens/Frm_KsHendo.h"
#include "statements/screens/Frm_KsZaihyo.h"
#include "statements/screens/Frm_KsZaihyoKJ.h"
#include "statements/screens/Frm_KsZenki.h"
#include "statements/screens/Frm_PrKSZaiSti.h"
#include "statements/screens/Frm_YSisan.h"
#include "statements/screens/Rpt_KsZai.h"

namespace app {

namespace {

// Period 5 shows as 第5期. Only the panel's label changes here; the shared state is left to
// RefreshCompanyState.
void showPeriod(int period) {
    Frm_Command::instance()->KsKi_Dsp->setText(QStringLiteral("第%1期").arg(period));
}

// The company windows tell the panel what they changed; when they close
// having changed the company or the period, the shared refresh follows.
QWidget* makeJgmas() {
    auto* w = new Frm_Jgmas;
    // w is both sender and context object, so the connection ends with the window. This signal and
    // the next one update the panel's labels as soon as they are emitted, without waiting for the
    // window to finish.
    QObject::connect(w, &Frm_Jgmas::periodChanged, w, &showPeriod);
    QObject::connect(w, &Frm_Jgmas::companyNameChanged, w,
                     [](const QString& name) { Frm_Command::instance()->Syamei->setText(name); });
    // w may be captured because the handler cannot run once the window is destroyed. changed() is
    // asked only on finishing, so several edits lead to one refresh, and a visit without changes
    // to none.
    QObject::connect(w, &QDialog::finished, w, [w] {
        if (w->changed()) RefreshCompanyState();
    });
    return w;
}

QWidget* makeKsSitei() {
    auto* w = new Frm_KsSitei;
    QObject::connect(w, &Frm_KsSitei::periodChanged, w, &showPeriod);
    QObject::connect(w, &QDialog::finished, w, [w] {
        // Each outcome other than None refreshes in the same way; the panel's label may already
        // show the new period by then, through periodChanged.
        if (w->outcome() != Frm_KsSitei::Outcome::None) RefreshCompanyState();
    });
    return w;
}

// Office mode: the client list and the company information window change
// which company the working file holds; the panel follows.
void showNoCompany() { Frm_Command::instance()->ShowNoCompany(); }

QWidget* makeJGSitei() {
    auto* w = new Frm_JGSitei;
    // Bound to the selection and not to finished, as in the two functions above, so the refresh
    // does not depend on how or when the window closes.
    QObject::connect(w, &Frm_JGSitei::companySelected, w, [] {
        // The client is chosen and in the working file by now: a failure to
        // read it for the panel is said, and the program goes on.
        try {
            // The refresh comes first because GetRuleVersion takes GLB_Kessanki, which must
            // already be the period of the new client. In the other order the rule version would
            // be looked up with the previous client's period.
            RefreshCompanyState();
            // The global is assigned as eight bits, so only values from 0 to 255 pass the cast
            // unchanged.
            GLB.GLB_RuleVersion = static_cast<uint8_t>(GetRuleVersion(GLB.GLB_Kessanki));
        } catch (const db::Error& e) {
            // When the refresh throws, the assignment after it is skipped and GLB_RuleVersion
            // keeps its earlier value. Only db::Error is caught here; other exceptions pass on.
            company::showErrorBox(e, QStringLiteral("事業所指定エラー"));
        }
    });
    QObject::connect(w, &Frm_JGSitei::companyDeselected, w, &showNoCompany);
    return w;
}

QWidget* makeJgNew() {
    auto* w = new Frm_JgNew;
    // A save goes to the panel's ShowSavedCompany, not to the RefreshCompanyState that the other
    // three make functions use.
    QObject::connect(w, &Frm_JgNew::companySaved, w,
                     [] { Frm_Command::instance()->ShowSavedCompany(); });
    QObject::connect(w, &Frm_JgNew::companyDeselected, w, &showNoCompany);
    return w;
}

}  // namespace

void registerAllScreens() {
    namespace screens = platform::screens;
    // The names of the check windows are kept in their own module, as are those of the mail
    // windows and the grading screens further down.
    checks::registerCheckWindows();
    // The new in a factory needs the full class definition, hence the long list of headers above:
    // a further screen needs both its header and an entry here.
    screens::registerFactory(QStringLiteral("Frm_Command"), [] { return new Frm_Command; });
    screens::registerFactory(QStringLiteral("Frm_QandA"), [] { return new Frm_QandA; });
    screens::registerFactory(QStringLiteral("Frm_Ver"), [] { return new Frm_Ver; });
    screens::registerFactory(QStringLiteral("Frm_KakuInfoUP"),
                             [] { return new grading::Frm_KakuInfoUP; });
    // Data exchange with the service. A received data file is read as after
    // a company switch: the period, the legal form, the patches and the
    // rule version follow the new file.
    delivery::registerMailWindows([] {
        // Runs when the mail windows call it, not during registration. The order matters as in
        // makeJGSitei: the period has to be that of the received file before the rule version is
        // derived from it.
        RefreshCompanyState();
        GLB.GLB_RuleVersion = static_cast<uint8_t>(GetRuleVersion(GLB.GLB_Kessanki));
    });
    // This entry and the next three use the make functions: a bare new would open the same
    // windows, but the panel would not follow what they change.
    screens::registerFactory(QStringLiteral("Frm_Jgmas"), &makeJgmas);
    screens::registerFactory(QStringLiteral("Frm_KsSitei"), &makeKsSitei);
    screens::registerFactory(QStringLiteral("Frm_JGSitei"), &makeJGSitei);
    screens::registerFactory(QStringLiteral("Frm_JgNew"), &makeJgNew);
    screens::registerFactory(QStringLiteral("Frm_DtHosyu"), [] { return new Frm_DtHosyu; });
    screens::registerFactory(QStringLiteral("Frm_PrKSZaiSti"),
                             [] { return new statements::Frm_PrKSZaiSti; });
    screens::registerFactory(QStringLiteral("Rpt_KsZai"), [] { return new statements::Rpt_KsZai; });
    screens::registerFactory(QStringLiteral("Frm_Kanko"), [] { return new analysis::Frm_Kanko; });
    screens::registerFactory(QStringLiteral("Frm_Kanko2"), [] { return new analysis::Frm_Kanko2; });
    for (simulation::KaizView v :
         {simulation::KaizView::Completed, simulation::KaizView::Staff, simulation::KaizView::Prime,
          simulation::KaizView::CompletedPrev, simulation::KaizView::StaffPrev,
          simulation::KaizView::PrimePrev}) {
        // v is captured by value because the factory runs after the loop variable is gone.
        // nameOf(v) supplies the key, so the views need different names to be told apart, and a
        // further view needs an entry in the list above.
        screens::registerFactory(simulation::KankoKaizScreen::nameOf(v),
                                 [v] { return new simulation::KankoKaizScreen(v); });
    }
    screens::registerFactory(QStringLiteral("Frm_KsZaihyo"),
                             [] { return new statements::Frm_KsZaihyo; });
    screens::registerFactory(QStringLiteral("Frm_KsZaihyoKJ"),
                             [] { return new statements::Frm_KsZaihyoKJ; });
    // One class serves two names: the name chosen decides the legal form, which is passed at
    // construction. Frm_KsZaihyo and Frm_KsZaihyoKJ, by contrast, are two classes.
    screens::registerFactory(QStringLiteral("Frm_KsZenki"), [] {
        return new statements::Frm_KsZenki(statements::Frm_KsZenki::LegalForm::Corporation);
    });
    screens::registerFactory(QStringLiteral("Frm_KsZenkiKJ"), [] {
        return new statements::Frm_KsZenki(statements::Frm_KsZenki::LegalForm::Individual);
    });
    screens::registerFactory(QStringLiteral("Frm_KsHendo"),
                             [] { return new statements::Frm_KsHendo; });
    screens::registerFactory(QStringLiteral("Frm_YSisan"),
                             [] { return new statements::Frm_YSisan; });
    // Financial improvement.
    screens::registerFactory(QStringLiteral("Frm_KsZaiUP"),
                             &statements::improvement::makeFrm_KsZaiUP);
    // For the improvement windows the KJ variant is settled inside a make function of its own, so
    // nothing is passed here.
    screens::registerFactory(QStringLiteral("Frm_KsZaiUPKJ"),
                             &statements::improvement::makeFrm_KsZaiUPKJ);
    screens::registerFactory(QStringLiteral("Frm_UPCheck"),
                             &statements::improvement::makeFrm_UPCheck);
    screens::registerFactory(QStringLiteral("Frm_UPCheckKJ"),
                             &statements::improvement::makeFrm_UPCheckKJ);
    // Current-state analysis.
    screens::registerFactory(QStringLiteral("Frm_Syokuta"),
                             [] { return new analysis::Frm_Syokuta; });
    // The variants are separate classes under separate names. Nothing here looks at
    // GLB_RuleVersion, so the code that opens a screen must itself pick the name with the right
    // suffix.
    screens::registerFactory(QStringLiteral("Frm_Syokuta_2011"),
                             [] { return new analysis::Frm_Syokuta_2011; });
    screens::registerFactory(QStringLiteral("Frm_Syokuta_2012"),
                             [] { return new analysis::Frm_Syokuta_2012; });
    screens::registerFactory(QStringLiteral("Frm_Keiei"), [] { return new analysis::Frm_Keiei; });
    // The improvement simulation of X2 and the W items.
    screens::registerFactory(QStringLiteral("Frm_Syokutakaiz"),
                             [] { return new simulation::Frm_Syokutakaiz; });
    // The suffixes repeat those of Frm_Syokuta, and do so again for Frm_SyokutaHKzen and
    // Rpt_Kekka. The names are plain strings, so a misspelt one still compiles and shows only when
    // the screen is looked up.
    screens::registerFactory(QStringLiteral("Frm_Syokutakaiz_2011"),
                             [] { return new simulation::Frm_Syokutakaiz_2011; });
    screens::registerFactory(QStringLiteral("Frm_Syokutakaiz_2012"),
                             [] { return new simulation::Frm_Syokutakaiz_2012; });
    screens::registerFactory(QStringLiteral("Frm_SyokutaHKzen"),
                             [] { return new simulation::Frm_SyokutaHKzen; });
    screens::registerFactory(QStringLiteral("Frm_SyokutaHKzen_2011"),
                             [] { return new simulation::Frm_SyokutaHKzen_2011; });
    screens::registerFactory(QStringLiteral("Frm_SyokutaHKzen_2012"),
                             [] { return new simulation::Frm_SyokutaHKzen_2012; });
    // Unlike the entries just above, this class comes from the analysis namespace.
    screens::registerFactory(QStringLiteral("Frm_KeieiKz"),
                             [] { return new analysis::Frm_KeieiKz; });
    screens::registerFactory(QStringLiteral("Frm_Gekihen"),
                             [] { return new analysis::Frm_Gekihen; });
    screens::registerFactory(QStringLiteral("Frm_Advice"), [] { return new analysis::Frm_Advice; });
    screens::registerFactory(QStringLiteral("Frm_Ychart"), [] { return new analysis::Frm_Ychart; });
    // Improvement copies and saved copies.
    screens::registerFactory(QStringLiteral("Frm_KzCopy"),
                             [] { return new simulation::Frm_KzCopy; });
    // Reports.
    screens::registerFactory(QStringLiteral("Rpt_Kekka"), [] { return new reports::Rpt_Kekka; });
    // Reports go into the same registry as the input screens and are created by name in the same
    // way.
    screens::registerFactory(QStringLiteral("Rpt_Kekka_2011"),
                             [] { return new reports::Rpt_Kekka_2011; });
    screens::registerFactory(QStringLiteral("Rpt_Kekka_2012"),
                             [] { return new reports::Rpt_Kekka_2012; });
    screens::registerFactory(QStringLiteral("Rpt_KankoHK"),
                             [] { return new reports::Rpt_KankoHK; });
    screens::registerFactory(QStringLiteral("Rpt_Gekihen"),
                             [] { return new reports::Rpt_Gekihen; });
    screens::registerFactory(QStringLiteral("Rpt_Keiei"), [] { return new reports::Rpt_Keiei; });
    screens::registerFactory(QStringLiteral("Rpt_KeieiHK"),
                             [] { return new reports::Rpt_KeieiHK; });
    screens::registerFactory(QStringLiteral("Rpt_Ychart"), [] { return new reports::Rpt_Ychart; });
    screens::registerFactory(QStringLiteral("Rpt_YchartHK"),
                             [] { return new reports::Rpt_YchartHK; });
    screens::registerFactory(QStringLiteral("Rpt_Advice"), [] { return new reports::Rpt_Advice; });
    screens::registerFactory(QStringLiteral("Rpt_BsekiHK"),
                             [] { return new reports::Rpt_BsekiHK; });
    // The comparison reports: one report, a sheet and its columns each.
    for (auto settings : {&reports::kaizenHK2008Settings, &reports::kaizenHK2011Settings,
                          &reports::kaizenHK2012Settings, &reports::kaizenHKzenSettings,
                          &reports::kaizenzenHK2011Settings, &reports::kaizenzenHK2012Settings}) {
        // settings is a function pointer, copied into the factory. It is called once here for the
        // name and again whenever the factory runs, so each report is built from the settings
        // returned at that moment. The name therefore has to be the same on each call and differ
        // between the six functions. All of them must share one signature, or the list above would
        // not compile.
        screens::registerFactory(settings().name,
                                 [settings] { return new reports::ComparisonReport(settings()); });
    }
    // Grading simulation.
    grading::registerGradingScreens();
}

}  // namespace app
