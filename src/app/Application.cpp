#include "app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "database/Database.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

namespace app {

namespace {
std::function<void(int)> g_failureExit;
bool g_ending = false;
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    platform::showWaitAsHourglass();
    platform::speakJapaneseInQtDialogs();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error& e) {
        reportFailureAndEnd(e.message(), e.code);
    } catch (const std::exception& e) {
        reportFailureAndEnd(QString::fromUtf8(e.what()), 0);
    } catch (...) {
        reportFailureAndEnd(QStringLiteral("予期しないエラーが発生しました。"), 0);
    }
    return true;
}

void Application::reportFailureAndEnd(const QString& description, int number) {
    // The box runs an event loop of its own; a second failure while it is
    // up (or after it) must not stack further boxes on the first.
    if (g_ending) return;
    g_ending = true;
    platform::beep();
    platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(description).arg(number),
                     platform::Buttons::Ok, platform::Icon::Critical,
                     QStringLiteral("実行時エラー"));
    if (g_failureExit) {
        g_failureExit(1);
        g_ending = false;
        return;
    }
    // No handler, no window and no destructor runs after the failure: the
    // operation stopped half-way, and saving screens now could write what it
    // left behind. The data files roll back any unfinished transaction on
    // their next open; the instance lock of a dead process is taken over.
    std::fflush(nullptr);
    std::_Exit(1);
}

void Application::setFailureExit(std::function<void(int)> exit) {
    g_failureExit = std::move(exit);
    g_ending = false;
}

}  // namespace app
