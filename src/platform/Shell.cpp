#include "platform/Shell.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "platform/Busy.h"

namespace platform {

namespace {
std::function<bool(const QString&)> g_openHook;
std::function<Reach(const QString&, quint16)> g_probeHook;

// xdg-open without a browser gives up at once; with one it either
// returns once the browser has the page or, where it runs the browser
// itself, stays until the browser is closed.
constexpr int kLauncherPatienceMs = 3000;
int g_launcherPatienceMs = kLauncherPatienceMs;

QUrl documentUrl(const QString& target) {
    return QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
}
}  // namespace

void setOpenHook(std::function<void(const QString&)> hook) {
    if (!hook) {
        g_openHook = nullptr;
        return;
    }
    g_openHook = [hook = std::move(hook)](const QString& target) {
        hook(target);
        return true;
    };
}
void setOpenAnswerHook(std::function<bool(const QString&)> hook) { g_openHook = std::move(hook); }
void setLauncherPatience(int milliseconds) {
    g_launcherPatienceMs = milliseconds > 0 ? milliseconds : kLauncherPatienceMs;
}
void setProbeHook(std::function<Reach(const QString&, quint16)> hook) {
    g_probeHook = std::move(hook);
}

bool openDocument(const QString& target) {
    if (g_openHook) return g_openHook(target);
    return QDesktopServices::openUrl(documentUrl(target));
}

bool openDocumentChecked(const QString& target) {
    if (g_openHook) return g_openHook(target);
    // The launcher Qt itself starts first, found the same way; Qt only
    // starts it and never hears how it ended.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) return openDocument(target);
    // Not owned by this function: a launcher still running when the wait
    // ends must be left to run (ending it could end the browser it runs),
    // and lets go of its process object when it ends.
    auto* process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({QString::fromUtf8(documentUrl(target).toEncoded())});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    WaitCursor wait;
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(g_launcherPatienceMs, &loop, &QEventLoop::quit);
    // Painted meanwhile; the user is held off until the launcher has
    // answered, so nothing starts a second page, and the window that asked
    // for this one is not closed under it.
    if (process->state() != QProcess::NotRunning) {
        HoldUserOff heldOff;
        loop.exec();
    }
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool handedOn = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return handedOn;
}

Reach probeHost(const QString& host, quint16 port, int timeoutMs) {
    if (g_probeHook) return g_probeHook(host, port);
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (socket.waitForConnected(timeoutMs)) {
        socket.abort();
        return Reach::Reachable;
    }
    const auto err = socket.error();
    socket.abort();
    return err == QAbstractSocket::SocketTimeoutError ? Reach::TimedOut : Reach::Failed;
}

}  // namespace platform
