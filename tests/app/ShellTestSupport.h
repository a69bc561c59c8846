#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/state/Settings.h"
#include "database/Openers.h"
#include "platform/Screens.h"

// Records what the screens registry does while alive and answers every
// modal show with `onModal` (the window is handed over prepared but not
// shown, so it is unloaded when the callback returns).
struct ScreenLog {
    using Event = platform::screens::Event;
    std::vector<Event> events;
    std::function<void(QWidget*)> onModal;

    ScreenLog() {
        platform::screens::setEventHook([this](const Event& e) { events.push_back(e); });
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
    std::optional<Event> firstShow() const {
        for (const Event& e : events) {
            if (e.kind == Event::Show) return e;
        }
        return std::nullopt;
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
// ("Install/Mode" -> 11).
inline void writeSettings(const QString& appPath, const std::map<QString, QVariant>& values) {
    QSettings ini(appPath + QLatin1Char('/') + QLatin1String(app::kSettingsFileName),
                  QSettings::IniFormat);
    for (const auto& [key, value] : values) ini.setValue(key, value);
    ini.sync();
}
