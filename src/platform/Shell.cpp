#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

namespace platform {

namespace {
std::function<bool(const QString&)> g_openHook;
std::function<Reach(const QString&, quint16)> g_probeHook;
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
void setProbeHook(std::function<Reach(const QString&, quint16)> hook) {
    g_probeHook = std::move(hook);
}

bool openDocument(const QString& target) {
    if (g_openHook) return g_openHook(target);
    const QUrl url =
        QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    return QDesktopServices::openUrl(url);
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
