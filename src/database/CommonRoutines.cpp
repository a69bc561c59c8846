/*
 * Helpers shared by callers that need grouped number text, small lookups and updates on the
 * accounting tables, or a reachability check. The database functions run on the connection they
 * are given, except for one overload that opens the main database itself. The current period comes
 * from the global GLB in the QandA lookup, while the other queries take it as an argument.
 */
#include "database/CommonRoutines.h"

#include <cmath>

#include "database/Openers.h"
#include "platform/Shell.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace {

QString numberText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            // The magnitude test guards the cast: infinity also equals its own truncation, and
            // converting an out-of-range double to an integer is undefined. NaN fails the equality
            // and goes to the general format.
            if (d == std::trunc(d) && std::fabs(d) < 1e15) {
                return QString::number(static_cast<qlonglong>(d));
            }
            return QString::number(d, 'g', 15);
        }
        case QMetaType::Float: {
            const float f = v.toFloat();
            if (f == std::trunc(f) && std::fabs(f) < 1e7f) {
                return QString::number(static_cast<qlonglong>(f));
            }
            // Seven digits hide the noise of widening: 0.1f becomes 0.100000001490116 at 15 digits
            // but prints as 0.1 here.
            return QString::number(static_cast<double>(f), 'g', 7);
        }
        default:
            return v.toString();
    }
}

}  // namespace

QString FormatComma(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    QString text = numberText(value);
    if (text.isEmpty()) return QString();
    // The sign is taken off first so that it is not counted as a digit; otherwise -123 would
    // become -,123.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    const int dot = text.indexOf(QLatin1Char('.'));
    QString integer = dot >= 0 ? text.left(dot) : text;
    const QString tail = dot >= 0 ? text.mid(dot) : QString();
    // Working from the right keeps the remaining insert positions valid. For 1234567.5 the commas
    // go in at 4 and then 1, giving 1,234,567 before the tail .5 is put back.
    for (int i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + integer + tail;
}

app::Flag QandA_Exists(db::Connection& c, uint8_t qno) {
    db::Statement s =
        c.prepare(QStringLiteral("SELECT 質問, アドバイス FROM QandA WHERE 決算期=? AND QNo=?;"));
    s.bindAll(int(GLB.GLB_Kessanki), int(qno));
    if (!s.next()) return app::kFalse;
    // A row whose two text columns are both NULL counts as absent; one non-NULL column is enough,
    // even if it holds an empty string.
    return (s.isNull(0) && s.isNull(1)) ? app::kFalse : app::kTrue;
}

app::Flag QandA_Exists(uint8_t qno) {
    db::Connection c = db::OpenMainDatabase();
    return QandA_Exists(c, qno);
}

double GetKamokuAmount(db::Connection& c, int period, int code) {
    return db::toNumber(
        c.scalar(QStringLiteral("SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=?;"),
                 {period, code}));
}

// Writes the same amount to both balance columns. Being a plain UPDATE, it adds no row when the
// period and code have none.
void SetKamokuAmount(db::Connection& c, int period, int code, double amount) {
    c.run(QStringLiteral(
              "UPDATE Ks_Zaihyo SET 金額=?, 改善後残高=? WHERE 決算期=? AND 建設科目CD=?;"),
          {amount, amount, period, code});
}

bool PeriodListed(db::Connection& c, int period) {
    // Selecting a constant makes the result depend on the row's existence, not on a column that
    // might be NULL.
    return c.scalar(QStringLiteral("SELECT 1 FROM Ks_Ki WHERE 決算期=?;"), {period}).isValid();
}

void OpenDocument(const QString& target) { platform::openDocument(target); }

// Returns "1" when reached, "-1" on timeout, "-100" on failure or unusable settings, and an empty
// string when the configured host is empty. The problem text is written only for unusable
// settings, so callers should not read it as a reason for other results.
QString CheckInternet(QString* problem) {
    const app::CheckedSettings ini = app::readSettings(app::settingsPath(GLB.GLB_AppPath));
    // A settings file that cannot be used (a port its key does not take, a
    // line changed since the start) is tried nowhere: the host counts as
    // not reached.
    if (!ini.ok()) {
        if (problem) *problem = ini.problem;
        return QStringLiteral("-100");
    }
    const QString network = QStringLiteral("Network");
    const QString host =
        ini.find(network, QStringLiteral("CheckHost")).value_or(QStringLiteral("www.mlit.go.jp"));
    const std::optional<int> port = ini.number(network, QStringLiteral("CheckPort"));
    if (host.isEmpty()) return QString();
    switch (platform::probeHost(host, static_cast<quint16>(port.value_or(443)), 3000)) {
        case platform::Reach::Reachable:
            return QStringLiteral("1");
        case platform::Reach::TimedOut:
            return QStringLiteral("-1");
        case platform::Reach::Failed:
            break;
    }
    return QStringLiteral("-100");
}
