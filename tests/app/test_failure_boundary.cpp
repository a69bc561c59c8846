// A failure that no handler catches reaches the application object, which
// says what went wrong and ends the program; this test needs the program's
// own application object, so it has a main of its own.
#include <QFile>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "WindowWait.h"
#include "app/Application.h"
#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

class TestFailureBoundary : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        app::registerAllScreens();
        exits_.clear();
        app::Application::setFailureExit([this](int code) { exits_.push_back(code); });
    }
    void cleanup() { app::Application::setFailureExit(nullptr); }

    void aMissingWorkingFileDuringAClickIsShownAndEndsTheProgram() {
        TestAppFolder app;
        app.createCompany(1, 2);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 2);
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, kWindowWait));
        QVERIFY(QFile::remove(app.file(QStringLiteral("Dorvane.dat"))));
        boxes.clear();

        // 前期比較 looks up the previous period in the working file.
        QTest::mouseClick(app::Frm_Command::instance()->Cmd_Sim3, Qt::LeftButton);

        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("エラー:データファイル「Dorvane.dat」が見つかりません。(14)"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Critical);
        QCOMPARE(exits_, std::vector<int>{1});
        // Nothing was made in its place.
        QVERIFY(!QFile::exists(app.file(QStringLiteral("Dorvane.dat"))));
    }

    void aSecondFailureWhileEndingShowsNoSecondBox() {
        platform::MessageRecorder boxes;
        app::Application::setFailureExit([this](int code) {
            exits_.push_back(code);
            // Still failing while the program ends.
            app::Application::reportFailureAndEnd(QStringLiteral("二度目"), 2);
        });
        app::Application::reportFailureAndEnd(QStringLiteral("一度目"), 1);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("エラー:一度目(1)"));
        QCOMPARE(exits_, std::vector<int>{1});
    }

  private:
    std::vector<int> exits_;
};

int main(int argc, char** argv) {
    app::Application a(argc, argv);
    TestFailureBoundary t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_failure_boundary.moc"
