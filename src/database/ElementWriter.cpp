#include "database/ElementWriter.h"

#include "database/CommonRoutines.h"
#include "database/Openers.h"

namespace db {

ElementWriter::ElementWriter(Connection& c, int period, const QString& column)
    : c_(c),
      period_(period),
      column_(column),
      update_(c.prepare(
          QStringLiteral("UPDATE W_Yoso SET %1=? WHERE 決算期=? AND 要素CD=?;").arg(column))) {}

void ElementWriter::write(int code, qlonglong value) {
    update_.reset();
    update_.bindAll(value, period_, code);
    if (update_.run() > 0) return;
    if (!listed_) listed_ = PeriodListed(c_, period_);
    if (!*listed_) return;
    c_.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名, %1) VALUES (?, ?, ?, ?);")
               .arg(column_),
           {period_, code, templateName(code), value});
}

QString ElementWriter::templateName(int code) {
    if (!names_) {
        // The template is read once per writer; a code takes the name of
        // the earliest template period that has it (rows read last win).
        names_.emplace();
        Connection set =
            Connection::open(appFile(QString::fromLatin1(kSetFile)), Connection::Mode::ReadOnly);
        Statement s =
            set.prepare(QStringLiteral("SELECT 要素CD, 要素名 FROM W_Yoso ORDER BY 決算期 DESC;"));
        while (s.next()) (*names_)[s.value(0).toInt()] = s.value(1).toString();
    }
    const auto it = names_->find(code);
    return it == names_->end() ? QString() : it->second;
}

}  // namespace db
