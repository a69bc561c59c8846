#pragma once

#include <QString>
#include <functional>

namespace platform {

// Hands a web address or a file to the desktop ("open"). False when no
// program on the desktop took it; the web pages of the service do not look
// at that, the help says so.
bool openDocument(const QString& target);

// As openDocument, and learns too whether the desktop's launcher (xdg-open)
// handed the target on: false also when it ends with a failure (xdg-open
// ends with 3 or 4 when no program takes the page). Waits, the windows
// still painted, until the launcher has ended or has run for a while: one
// still running then runs a browser that stays open, and has succeeded as
// far as can be told. Without xdg-open, as openDocument.
bool openDocumentChecked(const QString& target);

// Test hooks: receive the targets instead of the desktop, which takes
// every one of them, or only those the second hook answers true for.
void setOpenHook(std::function<void(const QString&)> hook);
void setOpenAnswerHook(std::function<bool(const QString&)> hook);
// Test hook: how long a launcher may run before openDocumentChecked counts
// it as having handed the target on; 0 restores the usual few seconds.
void setLauncherPatience(int milliseconds);

// Reachability outcome of a short TCP connection to `host:port`.
enum class Reach { Reachable, TimedOut, Failed };
Reach probeHost(const QString& host, quint16 port, int timeoutMs);

// Test hook for probeHost.
void setProbeHook(std::function<Reach(const QString&, quint16)> hook);

}  // namespace platform
