#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const QString&)> g_openHook;
std::function<Reach(const QString&, quint16)> g_probeHook;
}  // namespace

void setOpenHook(std::function<void(const QString&)> hook) { g_openHook = std::move(hook); }
void setProbeHook(std::function<Reach(const QString&, quint16)> hook) {
    g_probeHook = std::move(hook);
}

void openDocument(const QString& target) {
    if (g_openHook) {
        g_openHook(target);
        return;
    }
    const QUrl url =
        QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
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
