#pragma once

#include <QString>
#include <functional>

namespace platform {

// Hands a web address or a file to the desktop ("open"). False when no
// program on the desktop took it; the web pages of the service do not look
// at that, the help says so.
bool openDocument(const QString& target);

// Test hooks: receive the targets instead of the desktop, which takes
// every one of them, or only those the second hook answers true for.
void setOpenHook(std::function<void(const QString&)> hook);
void setOpenAnswerHook(std::function<bool(const QString&)> hook);

// Reachability outcome of a short TCP connection to `host:port`.
enum class Reach { Reachable, TimedOut, Failed };
Reach probeHost(const QString& host, quint16 port, int timeoutMs);

// Test hook for probeHost.
void setProbeHook(std::function<Reach(const QString&, quint16)> hook);

}  // namespace platform
