#pragma once

#include <unistd.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "TestAppFolder.h"
#include "TestSettings.h"
#include "WindowWait.h"
#include "app/Frm_Command.h"
#include "app/Frm_DtHosyu.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/Settings.h"

// Records what the screens registry does while alive and answers every
// modal show with `onModal` (the window is handed over prepared but not
// shown, so it is unloaded when the callback returns).
struct ScreenLog {
    using Event = platform::screens::Event;
    std::vector<Event> events;
    std::function<void(QWidget*)> onModal;
    std::function<void(const Event&)> onEvent;  // as each event happens

    ScreenLog() {
        platform::screens::setEventHook([this](const Event& e) {
            events.push_back(e);
            if (onEvent) onEvent(e);
        });
        platform::screens::setModalRunner([this](QWidget* w) {
            if (onModal) onModal(w);
        });
    }
    ~ScreenLog() {
        platform::screens::setEventHook(nullptr);
        platform::screens::setModalRunner(nullptr);
    }
    void clear() { events.clear(); }

    // The windows asked to unload before the first show, in order.
    QStringList unloadsBeforeShow() const {
        QStringList names;
        for (const Event& e : events) {
            if (e.kind == Event::Show) break;
            if (e.kind == Event::Unload) names << e.name;
        }
        return names;
    }
    QStringList unloads() const {
        QStringList names;
        for (const Event& e : events) {
            if (e.kind == Event::Unload) names << e.name;
        }
        return names;
    }
    // The window `name` was shown with that modality.
    bool shown(const QString& name, platform::screens::Modality m) const {
        for (const Event& e : events) {
            if (e.kind == Event::Show && e.name == name && e.modality == m) return true;
        }
        return false;
    }
    std::optional<Event> firstShow() const {
        for (const Event& e : events) {
            if (e.kind == Event::Show) return e;
        }
        return std::nullopt;
    }
};

// A test's program, started as the user starts it, on the test's own
// application folder: the fixture prepares the folder's company first, then
// calls start(). Screens go before the folder when the test ends.
struct StartedProgram {
    TestAppFolder app;
    platform::MessageRecorder boxes;
    ScreenLog log;
    std::unique_ptr<app::Frm_Main> main;

    // Registers every window (and those of `registerScreens`), loads the
    // main window and waits until it is active.
    void start(const std::function<void()>& registerScreens = {}) {
        app::registerAllScreens();
        if (registerScreens) registerScreens();
        main = std::make_unique<app::Frm_Main>();
        if (!main->Form_Load()) qFatal("the fixture company did not start");
        main->show();
        QApplication::setActiveWindow(main.get());
        if (!QTest::qWaitForWindowActive(main.get(), kWindowWait)) qFatal("main window not active");
        boxes.clear();
        log.clear();
    }
    ~StartedProgram() {
        platform::screens::unloadAll();
        main.reset();
    }
};

// The company record of the working file.
inline void addCompanyRecord(int kanriNo, const QString& name, int legalForm, int period,
                             bool periodDates = true) {
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("DELETE FROM jigyo_mas;"));
    if (periodDates) {
        c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 事業所名, 法人個人識別, 処理決算期, "
                             "決算期開始年, 決算期開始月, 決算期開始日, 決算期終了年, "
                             "決算期終了月, 決算期終了日) VALUES (?, ?, ?, ?, 5, 4, 1, 6, 3, 31);"),
              {kanriNo, name, legalForm, period});
    } else {
        c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 事業所名, 法人個人識別, 処理決算期) "
                             "VALUES (?, ?, ?, ?);"),
              {kanriNo, name, legalForm, period});
    }
}

// Installation settings of the test's application folder, key -> value
// ("Install/Mode" -> 11), written as testsettings::write writes them.
inline void writeSettings(const QString& appPath, const std::map<QString, QVariant>& values) {
    testsettings::write(app::settingsPath(appPath),
                        testsettings::Values(values.begin(), values.end()));
}

// The data maintenance of the running program's panel, its folder the one
// the folder picker's hook gives, then its backup, or its restore; the
// process ends where a step finds no maintenance window.
inline void backUpOrRestore(bool backup) {
    platform::screens::setModalRunner([backup](QWidget* w) {
        auto* d = qobject_cast<app::Frm_DtHosyu*>(w);
        if (!d) ::_exit(5);
        d->Cmd_Sans_Click();
        if (backup) {
            d->Cmd_BkUP_Click();
        } else {
            d->Opt_Click(1);
            d->Cmd_Rika_Click();
        }
    });
    app::Frm_Command::instance()->Cmd_Hojyo3->click();
}
