#pragma once

#include <QString>
#include <functional>

namespace platform {

// Hands a web address or a file to the desktop ("open"). The outcome is
// not reported, as a shell open never was.
void openDocument(const QString& target);

// Test hook: receives the targets instead of the desktop.
void setOpenHook(std::function<void(const QString&)> hook);

// Reachability outcome of a short TCP connection to `host:port`.
enum class Reach { Reachable, TimedOut, Failed };
Reach probeHost(const QString& host, quint16 port, int timeoutMs);

// Test hook for probeHost.
void setProbeHook(std::function<Reach(const QString&, quint16)> hook);

}  // namespace platform
