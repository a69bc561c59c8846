#pragma once

// What the check-window tests share: a company file to open the windows
// on, opening a window as its screen does, reading its controls, and the
// click on 解説 with the browser replaced.

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "checks/screens/CheckProtocol.h"
#include "checks/screens/CheckRegistry.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "state/GlobalState.h"

namespace checktest {

inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs the deletions a closed window left behind.
inline void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A company whose current period 2 holds `sql` (run on the file), in the
// current-state analysis.
inline void makeCompany(TestAppFolder& app, const QString& sql = QString()) {
    fixture::buildPeriods(app, 1, 2);
    if (!sql.isEmpty()) {
        db::Connection c = db::OpenMainDatabase();
        c.exec(sql);
    }
    GLB.GLB_GenjoKaizen = 1;
    GLB.GLB_KiSelect = 1;
    checks::registerCheckWindows();
}

// Period 2 of a two-period company, current-state analysis, under `rule`;
// every check window is closed when it goes.
struct WCompany {
    TestAppFolder app;
    explicit WCompany(int rule = 4) {
        fixture::buildPeriods(app, 1, 2);
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        GLB.GLB_GenjoKaizen = 1;
        GLB.GLB_KiSelect = 1;
        checks::registerCheckWindows();
    }
    ~WCompany() {
        checks::CloseAllCheckWindows();
        settle();
    }
    // The W item `code` of period 2 as the X2/W screen saves it.
    void set(int code, const QVariant& value) {
        db::Connection c = db::OpenMainDatabase();
        if (c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=?;"),
                  {value, code}) == 0) {
            c.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 現状) VALUES (2, ?, ?);"),
                  {code, value});
        }
    }
};

// Opens `name` as its screen does (`prepare` sets the hand-over); null when
// the window refused to open.
template <class T>
T* openCheck(const QString& name, const std::function<void()>& prepare) {
    if (!checks::OpenCheckWindow(name, prepare)) return nullptr;
    return qobject_cast<T*>(platform::screens::find(name));
}

// The text a label, box or frame caption shows.
inline QString textOf(QWidget& w, const QString& name) {
    QWidget* c = w.findChild<QWidget*>(name);
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    qFatal("no text control %s", qPrintable(name));
}

// The text of label `name`.
inline QString label(QWidget& w, const QString& name) {
    return testfiles::child<QLabel>(w, name)->text();
}

// The texts of the shown labels or boxes of an array, in index order.
template <class T>
QStringList shownTexts(QWidget& w, const std::vector<T*>& controls) {
    QStringList out;
    for (T* c : controls) {
        if (c->isVisibleTo(&w)) out << c->text();
    }
    return out;
}

// Clicks 解説 with the site reachable and the box answered: the addresses
// the browser was asked to open.
inline QStringList clickKaisetu(QPushButton* kaisetu) {
    QStringList opened;
    platform::setProbeHook([](const QString&, quint16) { return platform::Reach::Reachable; });
    platform::setOpenHook([&opened](const QString& t) { opened << t; });
    platform::MessageRecorder boxes;
    boxes.answer(platform::Answer::Ok);
    QTest::mouseClick(kaisetu, Qt::LeftButton);
    platform::setProbeHook(nullptr);
    platform::setOpenHook(nullptr);
    return opened;
}

}  // namespace checktest
