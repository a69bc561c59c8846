// Every way a work screen is closed goes through one step: a screen that
// opens calculation-check windows refuses while one is open (its own 閉じる
// and its close box), then the screen saves. A save the data file refuses
// keeps the screen open with what was typed and stops whatever asked for
// the close: the panel's next window, the twin screen, the program's end.
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include "CompanyFixture.h"
#include "ScreenSteps.h"
#include "ShellTestSupport.h"
#include "app/Frm_Command.h"
#include "checks/screens/CheckProtocol.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "database/Openers.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

// The working file refuses every change, as a read-only file does. It is
// marked read-only; the tests may run as an administrator, whom the mark
// does not stop, so every table refuses changes by trigger as well.
class ReadOnlyWorkingFile {
  public:
    ReadOnlyWorkingFile() {
        db::Connection c = db::OpenMainDatabase();
        QStringList tables;
        {
            db::Statement s = c.prepare(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"));
            while (s.next()) tables << s.value(0).toString();
        }
        for (const QString& table : tables) {
            for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
                const QString name = QStringLiteral("readonly_%1").arg(triggers_.size());
                c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"%3\" BEGIN SELECT "
                                      "RAISE(ABORT, 'attempt to write a readonly database'); END;")
                           .arg(name, QLatin1String(change), table));
                triggers_ << name;
            }
        }
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    ~ReadOnlyWorkingFile() { makeWritable(); }

    void makeWritable() {
        if (triggers_.isEmpty()) return;
        QFile::setPermissions(
            path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        db::Connection c = db::OpenMainDatabase();
        for (const QString& t : triggers_) c.exec(QStringLiteral("DROP TRIGGER %1;").arg(t));
        triggers_.clear();
    }

  private:
    static QString path() { return db::appFile(QLatin1String(db::kMainFile)); }
    QStringList triggers_;
};

// A corporation in period 2 under the rules of 2015, started as the user
// starts it.
struct Program : StartedProgram {
    app::Frm_Command* panel = nullptr;

    // In office mode the working file holds client company 42, as after a
    // run that ended without the end button.
    explicit Program(bool office = false) {
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=4 WHERE 決算期=2 AND 要素CD=210;"));
        }
        if (office) {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=42;"));
            writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
            company::writeKidou(app.path(), 42, QStringLiteral("テスト建設"));
        }
        start();
        panel = app::Frm_Command::instance();
    }

    void press(const QString& button) {
        auto* b = panel->findChild<QAbstractButton*>(button);
        if (!b) qFatal("no panel button %s", qPrintable(button));
        b->click();
    }
    // Opens the screen with its panel button; the screen, now the active
    // window, as the panel left it.
    QWidget* open(const QString& button, const QString& screen) {
        press(button);
        QWidget* s = platform::screens::find(screen);
        if (!s) qFatal("%s opened no %s", qPrintable(button), qPrintable(screen));
        boxes.clear();
        log.clear();
        return s;
    }
};

// A work screen of each kind: the panel button that opens it, a cell and
// what is typed into it, where that value is stored, a panel button that
// opens another work screen in its place, and the button that switches to
// its twin.
struct ScreenCase {
    const char* screen;
    const char* opener;
    const char* cell;
    const char* typed;
    const char* stored;
    const char* other;
    const char* twin;
};

constexpr ScreenCase kScreens[] = {
    {"Frm_KsZaihyo", "Cmd_KsT_0", "Gaku_0", "3000000",
     "SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=(SELECT MIN(建設科目CD) FROM "
     "Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD>=100 AND 非表示識別=0)",
     "Cmd_KsT_1", nullptr},
    {"Frm_Kanko", "Cmd_GB_2", "Zzki_3", "777",
     "SELECT 完工高前々期 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=3", "Cmd_GB_1", "edit_z"},
    {"Frm_Syokuta_2012", "Cmd_GB_1", "Kjm_0", "12",
     "SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=142", "Cmd_GB_2", nullptr},
    {"Frm_KsZaiUP", "Cmd_UpS_0", "Kari_0", "3000000",
     "SELECT 借方 FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=(SELECT MIN(建設科目CD) FROM "
     "Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD>=100 AND 非表示識別=0)",
     "Cmd_UpS_1", nullptr},
    {"Frm_Keiei", "Cmd_GB_0", nullptr, nullptr, nullptr, "Cmd_GB_2", nullptr},
};

const ScreenCase& screenCase(const QString& screen) {
    for (const ScreenCase& c : kScreens) {
        if (screen == QLatin1String(c.screen)) return c;
    }
    qFatal("no case for %s", qPrintable(screen));
}

QString storedText(const ScreenCase& c) {
    db::Connection conn = db::OpenMainDatabase();
    const db::Value v = conn.scalar(QString::fromUtf8(c.stored));
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QAbstractButton* button(QWidget* screen, const char* name) {
    auto* b = screen->findChild<QAbstractButton*>(QLatin1String(name));
    if (!b) qFatal("no button %s on %s", name, qPrintable(screen->objectName()));
    return b;
}

// Closes the screen the way the route names.
void takeRoute(Program& p, QWidget* screen, const QString& route, const ScreenCase& c) {
    if (route == QLatin1String("own")) {
        button(screen, "Tojiru")->click();
    } else if (route == QLatin1String("close box")) {
        auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        if (!sub) qFatal("%s is not in the MDI area", c.screen);
        sub->close();
    } else if (route == QLatin1String("panel")) {
        p.press(QLatin1String(c.other));
    } else if (route == QLatin1String("twin")) {
        button(screen, c.twin)->click();
    } else if (route == QLatin1String("unload")) {
        platform::screens::unload(QLatin1String(c.screen));
    } else if (route == QLatin1String("main window")) {
        // The panel was brought forward since the screen opened.
        GLB.GLB_Editing = app::kFalse;
        p.main->close();
    } else if (route == QLatin1String("end button")) {
        p.press(QStringLiteral("Cmd_End"));
    } else {
        qFatal("no route %s", qPrintable(route));
    }
}

}  // namespace

class TestCloseRoutes : public QObject {
    Q_OBJECT
  private slots:
    void failedSaveKeepsTheScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("route");
        const char* routes[] = {"own",    "close box",   "panel",     "twin",
                                "unload", "main window", "end button"};
        for (const ScreenCase& c : kScreens) {
            if (!c.cell) continue;  // nothing typed, nothing to save
            for (const char* route : routes) {
                if (QLatin1String(route) == QLatin1String("twin") && !c.twin) continue;
                QTest::addRow("%s, %s", c.screen, route)
                    << QString::fromLatin1(c.screen) << QString::fromLatin1(route);
            }
        }
    }
    void failedSaveKeepsTheScreen() {
        QFETCH(QString, screen);
        QFETCH(QString, route);
        const ScreenCase& c = screenCase(screen);
        Program p;
        QWidget* s = p.open(QLatin1String(c.opener), screen);
        auto* cell = s->findChild<QLineEdit*>(QLatin1String(c.cell));
        QVERIFY(cell);
        const QString typed = QString::fromLatin1(c.typed);
        QVERIFY(storedText(c) != typed);
        // Still being typed when the screen is asked to go.
        steps::focus(cell);
        cell->selectAll();
        QTest::keyClicks(cell, typed);

        ReadOnlyWorkingFile readOnly;
        const QString before = storedText(c);
        takeRoute(p, s, route, c);
        QCoreApplication::processEvents();

        QVERIFY2(!p.boxes.boxes().empty(), "the failed save was not reported");
        QVERIFY(platform::screens::find(screen) == s);
        QVERIFY(platform::screens::outerWindow(s)->isVisible());
        QCOMPARE(cell->text().remove(QLatin1Char(',')), typed);
        QVERIFY2(!p.log.firstShow(), qPrintable(p.log.firstShow() ? p.log.firstShow()->name : ""));
        QVERIFY(p.main->isVisible());
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Command")));
        QCOMPARE(storedText(c), before);

        // Writable again: the screen's own 閉じる saves what was typed.
        readOnly.makeWritable();
        p.boxes.clear();
        button(s, "Tojiru")->click();
        QVERIFY(p.boxes.boxes().empty());
        QVERIFY(!platform::screens::isLoaded(screen));
        QCOMPARE(storedText(c), typed);
    }

    // The score screens' own 閉じる and close box refuse while a check
    // window is open, before anything is saved; once it is closed they
    // close.
    void openCheckWindowRefusesTheClose_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("route");
        for (const char* screen : {"Frm_Kanko", "Frm_Syokuta_2012", "Frm_Keiei"}) {
            for (const char* route : {"own", "close box"}) {
                QTest::addRow("%s, %s", screen, route)
                    << QString::fromLatin1(screen) << QString::fromLatin1(route);
            }
        }
    }
    void openCheckWindowRefusesTheClose() {
        QFETCH(QString, screen);
        QFETCH(QString, route);
        const ScreenCase& c = screenCase(screen);
        Program p;
        QWidget* s = p.open(QLatin1String(c.opener), screen);
        QString before;
        if (c.cell) {
            before = storedText(c);
            steps::enter(s->findChild<QLineEdit*>(QLatin1String(c.cell)),
                         QString::fromLatin1(c.typed));
        }
        const QString check = QStringLiteral("Frm_Y1_Calc_Check");
        QVERIFY(checks::OpenCheckWindow(check, [] { GLB.GLB_CheckItem = 0; }));
        p.boxes.clear();

        takeRoute(p, s, route, c);
        QCoreApplication::processEvents();

        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& box = p.boxes.boxes()[0];
        QCOMPARE(box.text,
                 QStringLiteral("開いている計算チェックの画面を閉じてから画面を閉じてください。"));
        QCOMPARE(box.title, QStringLiteral("クローズエラー"));
        QCOMPARE(box.icon, platform::Icon::Information);
        QVERIFY(box.beeped);
        QVERIFY(platform::screens::find(screen) == s);
        QVERIFY(platform::screens::isLoaded(check));
        if (c.cell) QCOMPARE(storedText(c), before);

        platform::screens::unload(check);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        p.boxes.clear();
        takeRoute(p, s, route, c);
        QCoreApplication::processEvents();
        QVERIFY(p.boxes.boxes().empty());
        QVERIFY(!platform::screens::isLoaded(screen));
        if (c.cell) QCOMPARE(storedText(c), QString::fromLatin1(c.typed));
    }

    // With the command panel hidden, 閉じる is disabled and so is the close
    // box: the screen stays to bring the panel back, then closes.
    void closeBoxWaitsForTheHiddenPanel_data() {
        QTest::addColumn<QString>("screen");
        for (const char* screen : {"Frm_KsZaihyo", "Frm_Kanko", "Frm_Syokuta_2012", "Frm_KsZaiUP"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void closeBoxWaitsForTheHiddenPanel() {
        QFETCH(QString, screen);
        const ScreenCase& c = screenCase(screen);
        Program p;
        QWidget* s = p.open(QLatin1String(c.opener), screen);
        button(s, "Cmd_Mnu")->click();
        QVERIFY(!p.panel->isVisible());
        QVERIFY(!button(s, "Tojiru")->isEnabled());
        takeRoute(p, s, QStringLiteral("close box"), c);
        QCoreApplication::processEvents();
        QVERIFY(platform::screens::find(screen) == s);

        button(s, "Cmd_Mnu")->click();
        QVERIFY(p.panel->isVisible());
        takeRoute(p, s, QStringLiteral("close box"), c);
        QCoreApplication::processEvents();
        QVERIFY(!platform::screens::isLoaded(screen));
    }

    // A company switch saves the open screens into the working file before
    // the file goes to the client's own file: a screen that cannot save
    // keeps the company selected and nothing is copied.
    void companySwitchStopsAtAScreenThatCannotSave() {
        const ScreenCase& c = screenCase(QStringLiteral("Frm_Kanko"));
        Program p(true);
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QWidget* s = p.open(QLatin1String(c.opener), QLatin1String(c.screen));
        auto* cell = s->findChild<QLineEdit*>(QLatin1String(c.cell));
        steps::enter(cell, QString::fromLatin1(c.typed));
        const QString clientFile = db::clientFilePath(p.app.path(), 42);
        {
            ReadOnlyWorkingFile readOnly;
            QVERIFY(!company::SaveAndDeselectClient());
            QVERIFY(platform::screens::find(QLatin1String(c.screen)) == s);
            QCOMPARE(cell->text().remove(QLatin1Char(',')), QString::fromLatin1(c.typed));
            QCOMPARE(GLB.GLB_KanriNo, 42);
            QCOMPARE(company::readKidou(p.app.path()).code, 42);
            QVERIFY(!QFile::exists(clientFile));
        }
        QVERIFY(company::SaveAndDeselectClient());
        QVERIFY(!platform::screens::isLoaded(QLatin1String(c.screen)));
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QVERIFY(QFile::exists(clientFile));
        QCOMPARE(storedText(c), QString::fromLatin1(c.typed));
    }
};

QTEST_MAIN(TestCloseRoutes)
#include "test_close_routes.moc"
