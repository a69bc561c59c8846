/*
 * Splits a command line into program and arguments and launches it detached, or hands it whole to
 * the hook when one is set. The list variant tries its commands in order through the same path.
 */
#include "platform/Process.h"

#include <QProcess>

namespace platform {

namespace {
std::function<bool(const QString&)> g_startHook;
}

void setStartHook(std::function<bool(const QString&)> hook) { g_startHook = std::move(hook); }

bool startDetached(const QString& command, QString* error) {
    if (g_startHook) {
        const bool ok = g_startHook(command);
        if (!ok && error) *error = QStringLiteral("「%1」を起動できません。").arg(command);
        return ok;
    }
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty()) {
        if (error) *error = QStringLiteral("起動するプログラムが指定されていません。");
        return false;
    }
    const QString program = parts.takeFirst();
    QProcess p;
    // Passed apart from the arguments, so a program path with spaces is not split again.
    p.setProgram(program);
    p.setArguments(parts);
    if (!p.startDetached()) {
        if (error)
            *error = QStringLiteral("「%1」を起動できません。（%2）").arg(program, p.errorString());
        return false;
    }
    return true;
}

bool startFirstAvailable(const QStringList& commands, QString* error) {
    QStringList reasons;
    for (const QString& c : commands) {
        QString why;
        // The first success ends the search, leaving error untouched even if earlier commands
        // failed.
        if (startDetached(c, &why)) return true;
        reasons << why;
    }
    // Reached with no reasons only for an empty list.
    if (reasons.isEmpty()) reasons << QStringLiteral("起動するプログラムが指定されていません。");
    if (error) *error = reasons.join(QLatin1Char('\n'));
    return false;
}

}  // namespace platform
