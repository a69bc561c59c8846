#pragma once

// Builders for company files with several periods, shared by the tests.

#include <QStringList>
#include <QTest>

#include "TestAppFolder.h"
#include "company/PeriodOps.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

namespace fixture {

// A company record like the one a first start writes: Reiwa 3/4/1 to 4/3/31, yen.
inline void addCompanyRecord(int period, int legalForm) {
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral(
              "INSERT INTO jigyo_mas (事業所名, 法人個人識別, 処理決算期, 決算期開始年, "
              "決算期開始月, 決算期開始日, 決算期終了年, 決算期終了月, 決算期終了日, 単位) "
              "VALUES ('ドルヴァン建設', ?, ?, 3, 4, 1, 4, 3, 31, 1);"),
          {legalForm, period});
}

// Periods first..last built the way the program builds them (the data set,
// then one new period after the newest at a time); the current period is
// `last`, the company record names it with the years of `first`.
inline void buildPeriods(TestAppFolder& app, int first, int last, int legalForm = 1,
                         const QString& region = QStringLiteral("13")) {
    app.createCompany(legalForm, first, region);
    addCompanyRecord(first, legalForm);
    db::Connection c = db::OpenMainDatabase();
    const int version = region == QLatin1String("01") ? 6 : 5;
    for (int k = first + 1; k <= last; ++k) CreateFiscalPeriod(c, k, k - 1, 1, version);
    c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=?, 決算期開始年=3, 決算期終了年=4;"),
          {last});
    GLB.GLB_Kessanki = static_cast<int16_t>(last);
    GLB.GLB_DataVer = static_cast<uint8_t>(version);
    GLB.GLB_RuleVersion = 4;
}

// Period `source` takes the layout of `version` and holds its own code as
// the amount of every line a source layout may be read from, so that an
// amount carried from it names the line it came from.
inline void fillSourcePeriod(db::Connection& c, int source, int version) {
    const int lines[] = {101, 103, 106, 107, 114, 115, 177, 200, 201, 208, 209, 210, 281,
                         298, 299, 319, 399, 436, 469, 489, 511, 536, 552, 724, 729};
    for (int code : lines) {
        c.run(QStringLiteral("INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (?, ?);"),
              {source, code});
    }
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=建設科目CD WHERE 決算期=?;"), {source});
    if (version == 51 || version == 52) {
        c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=99;"), {source});
    } else {
        c.run(QStringLiteral(
                  "UPDATE Ks_Zaihyo SET 並び順=?, 金額=NULL WHERE 決算期=? AND 建設科目CD=99;"),
              {version, source});
    }
}

// The rows a statement still returns, one line each, cells split by "|"
// and a Null shown as "∅".
inline QStringList rowTexts(db::Statement& s) {
    QStringList rows;
    while (s.next()) {
        QStringList cells;
        for (int i = 0; i < s.columnCount(); ++i) {
            cells << (s.isNull(i) ? QStringLiteral("∅") : s.value(i).toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Every row of every table, in a fixed order: equal dumps, equal files.
inline QString dump(db::Connection& c) {
    QStringList out;
    QStringList tables;
    {
        db::Statement s = c.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"));
        while (s.next()) tables << s.value(0).toString();
    }
    for (const QString& t : tables) {
        db::Statement s = c.prepare(QStringLiteral("SELECT * FROM %1;").arg(t));
        QStringList rows = rowTexts(s);
        rows.sort();
        out << t + QStringLiteral(":\n") + rows.join(QLatin1Char('\n'));
    }
    return out.join(QLatin1Char('\n'));
}

inline QString dumpMain() {
    db::Connection c = db::OpenMainDatabase();
    return dump(c);
}

// The distinct period numbers of a table, ascending, as "3,4,5".
inline QString periodsOf(db::Connection& c, const QString& table) {
    return c
        .scalar(QStringLiteral("SELECT group_concat(k) FROM (SELECT DISTINCT 決算期 AS k FROM %1 "
                               "ORDER BY k);")
                    .arg(table))
        .toString();
}

}  // namespace fixture
