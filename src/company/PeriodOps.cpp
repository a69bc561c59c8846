/*
 * Creates, renumbers, selects and deletes fiscal periods in a client's data, and converts a
 * period's W_Yoso rows between the 2011 and 2012 layouts. A new period runs through
 * RegisterFiscalPeriod and CreateFiscalPeriod: the Ks_Ki row first, then the company record, the
 * statement rows from a template, and the rows copied from the neighbouring period. The neighbour
 * is found through GLB_CpDirection, which must therefore be set before CopyPeriodRows runs.
 * Renumbering and deleting walk the shared table list of periodTables and treat Ks_Ki separately.
 * Functions that write in several steps commit their own transaction last, so an exception on the
 * way leaves before that commit.
 */
#include "company/PeriodOps.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "company/Failures.h"
#include "company/StatementTemplate.h"
#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/Utf8Text.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

namespace company {
namespace {
// Shared by the whole process and empty until set. The hook runs synchronously at numbered points
// 1 to 7 of a period's creation, while a transaction is open, so an exception thrown from it
// leaves the work uncommitted.
std::function<void(int)> g_stepHook;
void step(int n) {
    if (g_stepHook) g_stepHook(n);
}
}  // namespace

// An empty function switches the calls off again, since step tests the hook before calling it.
void setPeriodStepHook(std::function<void(int)> hook) { g_stepHook = std::move(hook); }

// The ascending order is part of the contract: ConfirmRenumberPeriods takes the first entry as the
// lowest period, and MovePeriods reverses the list to start from the highest.
std::vector<int> periodList(db::Connection& c) {
    std::vector<int> periods;
    db::Statement s = c.prepare(QStringLiteral("SELECT 決算期 FROM Ks_Ki ORDER BY 決算期;"));
    while (s.next()) periods.push_back(s.value(0).toInt());
    return periods;
}

// Numbers up to 99 get one space in front, whether they have one digit or two: 5 gives "第 5期", 12
// gives "第 12期" and 100 gives "第100期".
QString periodLabel(int period) {
    return QStringLiteral("第%1%2期")
        .arg(period <= 99 ? QStringLiteral(" ") : QString())
        .arg(period);
}

// Tables whose rows follow a period when it is renumbered or deleted. Ks_Ki is left out because
// both callers handle it after these. A further table keyed by 決算期 has to be added here, or its
// rows would stay behind under the old number; creation does not go through this list.
const std::vector<QString>& periodTables() {
    static const std::vector<QString> tables = {
        QStringLiteral("Ks_Zaihyo"),   QStringLiteral("Kandaka_Gj"),  QStringLiteral("W_Yoso"),
        QStringLiteral("QandA"),       QStringLiteral("XW_Yoso"),     QStringLiteral("Kandaka_Kz"),
        QStringLiteral("Kandaka_KzF"), QStringLiteral("Kandaka_KzS"), QStringLiteral("Kandaka_KzT"),
    };
    return tables;
}

}  // namespace company

namespace {

bool hasRows(db::Connection& c, const QString& table, int period) {
    // Only the period is bound; a table name cannot be a parameter, so it is put into the text and
    // must come from code, not from input.
    return c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE 決算期=? LIMIT 1;").arg(table), {period})
        .isValid();
}

bool hasElement(db::Connection& c, int period, int code) {
    return c
        .scalar(QStringLiteral("SELECT 1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"), {period, code})
        .isValid();
}

void addElement(db::Connection& c, int period, int code, const QString& name,
                const db::Value& value = db::Value()) {
    c.run(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名, 現状) VALUES (?, ?, ?, ?);"),
          {period, code, name, value});
}

// Changes the code alone, so name and value travel with the row. A missing `from` row changes
// nothing, and `to` is not checked: callers order their moves so that each target has just been
// vacated.
void moveElement(db::Connection& c, int period, int from, int to) {
    c.run(QStringLiteral("UPDATE W_Yoso SET 要素CD=? WHERE 決算期=? AND 要素CD=?;"),
          {to, period, from});
}

using db::qText;

bool corporation() {
    // Compared as a number, so surrounding blanks do not matter; empty or non-numeric text counts
    // as 0.
    return GLB.GLB_HoKoKbn.toString().trimmed().toDouble() == codes::kCorporation;
}

// A. Work-type rows: the earlier years move back by one after the newest.
void copyWorkTypeRows(db::Connection& c, int k, int s, int mode) {
    // Needs a filled source and an empty target; otherwise the data file is treated as faulty
    // rather than merged into.
    if (!hasRows(c, QStringLiteral("Kandaka_Gj"), s) ||
        hasRows(c, QStringLiteral("Kandaka_Gj"), k)) {
        throw company::DataFileError();
    }
    // After the newest period, the source's 前期 figures become 前々期 and its 基準 figures become 前期;
    // the new 基準 columns are not filled. In the other direction only the work-type codes and short
    // names are taken over, without figures or staff counts.
    if (mode == company::kAfterNewest) {
        c.run(
            QStringLiteral(
                "INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略, 完工高前々期, 完工高前期, "
                "元請完工高前々期, 元請完工高前期, 技術者1, 技術者2, 技術者3, 技術者4, 技術者5) "
                "SELECT ?, 工種CD, 工種略, 完工高前期, 完工高基準, 元請完工高前期, 元請完工高基準, "
                "技術者1, 技術者2, 技術者3, 技術者4, 技術者5 FROM Kandaka_Gj WHERE 決算期=? "
                "ORDER BY 工種CD;"),
            {k, s});
    } else {
        c.run(QStringLiteral(
                  "INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) SELECT ?, 工種CD, 工種略 "
                  "FROM Kandaka_Gj WHERE 決算期=? ORDER BY 工種CD;"),
              {k, s});
    }
}

// B. W elements: the review items the company keeps from year to year carry
// their value, every score and setting starts empty; missing rows of the
// later rules are added so the period ends in the 2012 layout.
void copyElementRows(db::Connection& c, int k, int s) {
    if (!hasRows(c, QStringLiteral("W_Yoso"), s) || hasRows(c, QStringLiteral("W_Yoso"), k)) {
        throw company::DataFileError();
    }
    QStringList carried;
    for (int code : codes::kElementsCarriedToNewPeriod) carried << QString::number(code);
    c.run(
        QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名, 現状) "
                       "SELECT ?, 要素CD, 要素名, CASE WHEN 要素CD IN (%1) THEN 現状 ELSE NULL END "
                       "FROM W_Yoso WHERE 決算期=? ORDER BY 要素CD;")
            .arg(carried.join(QLatin1Char(','))),
        {k, s});
    // Read from the source, which nothing below changes, so rows added to the new period cannot
    // influence the later decisions.
    const bool has210 = hasElement(c, s, codes::kRuleVersion);
    const bool has106 = hasElement(c, s, codes::kAccidentCompensation);
    const bool has221 = hasElement(c, s, codes::kAllTechnicalStaff);

    if (!has210) {
        db::Connection org = db::OpenOrgDatabase();
        db::Statement t = org.prepare(
            QStringLiteral("SELECT 要素CD, 要素名 FROM W_Yoso WHERE 要素CD>=? AND 要素CD<=? "
                           "ORDER BY 要素CD;"));
        // Template rows are added with empty values, except the rule version. That one starts as
        // 2011 only for the moment: the update at the end sets 2015 in either case.
        t.bindAll(codes::kRuleTemplateCodes.from, codes::kRuleTemplateCodes.to);
        while (t.next()) {
            const int code = t.value(0).toInt();
            if (hasElement(c, k, code)) continue;  // a code is never held twice
            addElement(c, k, code, t.value(1).toString(),
                       code == codes::kRuleVersion ? db::Value(codes::kRule2011) : db::Value());
        }
    }
    // Without the accident compensation row the source is in the older numbering. The rows shift
    // up from the top, 105 to 106 first, so that each code is free before the next row takes it;
    // the pension item then comes in as a new, empty row.
    if (!has106) {
        moveElement(c, k, 105, 106);
        moveElement(c, k, 104, 105);
        moveElement(c, k, 103, 104);
        addElement(c, k, codes::kPensionInsurance, qText(codes::kPensionElementName));
    }
    if (!has221) {
        for (const codes::ElementName& e : codes::kYoungStaffElements) {
            if (!hasElement(c, k, e.code)) addElement(c, k, e.code, qText(e.name));
        }
    }
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=? AND 要素CD=?;"),
          {codes::kRule2015, k, codes::kRuleVersion});
}

// C. Question titles; questions and advice start empty. Without a neighbour
// holding any, the titles come from the seed file, never from another period.
void copyQuestionTitles(db::Connection& c, int k, int s) {
    // Titles already present are kept, and unlike the other copies this is not an error.
    if (hasRows(c, QStringLiteral("QandA"), k)) return;
    if (hasRows(c, QStringLiteral("QandA"), s)) {
        c.run(QStringLiteral("INSERT INTO QandA (決算期, QNo, タイトル) SELECT ?, QNo, タイトル "
                             "FROM QandA WHERE 決算期=? ORDER BY QNo;"),
              {k, s});
        return;
    }
    db::Connection seed = db::Connection::open(db::appFile(QLatin1String(db::kSetFile)),
                                               db::Connection::Mode::ReadOnly);
    // Grouping yields one title per question number, however many rows the seed holds for it.
    db::Statement titles = seed.prepare(
        QStringLiteral("SELECT QNo, min(タイトル) FROM QandA GROUP BY QNo ORDER BY QNo;"));
    db::Statement ins =
        c.prepare(QStringLiteral("INSERT INTO QandA (決算期, QNo, タイトル) VALUES (?, ?, ?);"));
    while (titles.next()) {
        // The same prepared insert serves every title, so it is reset before new values are bound.
        ins.reset();
        ins.bindAll(k, titles.value(0), titles.value(1));
        ins.run();
    }
}

}  // namespace

// Equal numbers also yield Renumbered; MovePeriods then sees a shift of 0 and writes nothing.
company::RenumberOutcome RenumberPeriods(db::Connection& c, int oldNumber, int newNumber) {
    const company::RenumberOutcome outcome = ConfirmRenumberPeriods(c, oldNumber, newNumber);
    if (outcome == company::RenumberOutcome::Renumbered) MovePeriods(c, oldNumber, newNumber);
    return outcome;
}

// Asks and checks only; Renumbered here means the move may go ahead, not that data has changed.
// All periods shift by the same amount, so the lowest decides: with 3 as the lowest, changing 5 to
// 1 gives -1 and is refused, while 5 to 2 gives 0 and passes.
company::RenumberOutcome ConfirmRenumberPeriods(db::Connection& c, int oldNumber, int newNumber) {
    using company::RenumberOutcome;
    if (oldNumber == newNumber) return RenumberOutcome::Renumbered;
    platform::beep();
    if (platform::msgBox(
            QStringLiteral("決算期が変更されました。既に入力されている全てのデータを変更"
                           "します。よろしいですか？"),
            platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("決算期変更確認"),
            2) != platform::Answer::Yes) {
        return RenumberOutcome::Declined;
    }
    const std::vector<int> periods = company::periodList(c);
    // The lowest period is the first to move whenever the numbers go down.
    if (!periods.empty() && periods.front() + (newNumber - oldNumber) < 0) {
        platform::beep();
        platform::msgBox(QStringLiteral("既に登録されている決算期がマイナスになります。\r\r"
                                        "この決算期には変更できません。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("決算期変更確認"));
        return RenumberOutcome::Refused;
    }
    return RenumberOutcome::Renumbered;
}

// Does not test for negative results, so ConfirmRenumberPeriods has to come first.
void MovePeriods(db::Connection& c, int oldNumber, int newNumber) {
    const int shift = newNumber - oldNumber;
    if (shift == 0) return;
    db::Transaction t(c);
    std::vector<int> walk = company::periodList(c);
    // Going up, the highest period moves first. With 5, 6, 7 and a shift of 1, 7 becomes 8, then 6
    // becomes 7, then 5 becomes 6; in ascending order 5 would land on the rows of 6.
    if (shift > 0) std::reverse(walk.begin(), walk.end());
    for (int k : walk) {
        const int n = k + shift;
        for (const QString& table : company::periodTables()) {
            c.run(QStringLiteral("UPDATE %1 SET 決算期=? WHERE 決算期=?;").arg(table), {n, k});
        }
        c.run(QStringLiteral("UPDATE Ks_Ki SET 決算期=? WHERE 決算期=?;"), {n, k});
    }
    t.commit();
}

void CreateFiscalPeriod(db::Connection& c, int newPeriod, int openingPeriod, int mode,
                        int dataVersion) {
    if (newPeriod < 0) throw std::invalid_argument("negative fiscal period");
    db::Transaction t(c);
    company::step(1);
    c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (?);"), {newPeriod});
    company::step(2);
    // The years are moved relative to the opening period, whereas rows are copied from the
    // adjacent one: opened at 10 and creating 13, the years go up by 3 but the source is 12.
    const int years = newPeriod - openingPeriod;
    c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=?, 決算期開始年=決算期開始年+?, "
                         "決算期終了年=決算期終了年+?;"),
          {newPeriod, years, years});
    GLB.GLB_CpDirection = mode == company::kAfterNewest ? 1 : -1;
    company::step(3);
    CreatePeriodKsZaihyo(c, newPeriod, dataVersion);
    CopyPeriodRows(c, newPeriod, mode);
    t.commit();
}

void CreatePeriodKsZaihyo(db::Connection& c, int period, int dataVersion) {
    if (hasRows(c, QStringLiteral("Ks_Zaihyo"), period)) throw company::DataFileError();
    db::Transaction t(c);
    const QString table = company::statementTemplateTable(regionalInstallation());
    // A template that yields no rows is an error, so no period is completed without statement
    // rows.
    if (company::copyStatementTemplate(c, table, corporation(), dataVersion, period) == 0) {
        throw company::DataFileError();
    }
    t.commit();
}

void CopyPeriodRows(db::Connection& c, int period, int mode) {
    // The direction is 1 or -1 as set by CreateFiscalPeriod: new period 11 after the newest reads
    // 10, new period 9 on the other side also reads 10.
    const int source = period - GLB.GLB_CpDirection;
    db::Transaction t(c);
    company::step(4);
    copyWorkTypeRows(c, period, source, mode);
    company::step(5);
    copyElementRows(c, period, source);
    company::step(6);
    copyQuestionTitles(c, period, source);
    t.commit();
}

void RegisterFiscalPeriod(db::Connection& c, int newPeriod, int openingPeriod, int mode,
                          int ruleVersion, int dataVersion) {
    db::Transaction t(c);
    CreateFiscalPeriod(c, newPeriod, openingPeriod, mode, dataVersion);
    company::step(7);
    // Replaces the 2015 that copyElementRows wrote. The copy always ends in the 2012 layout, so a
    // 2011 period still needs its codes converted afterwards.
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=? AND 要素CD=?;"),
          {ruleVersion, newPeriod, codes::kRuleVersion});
    if (ruleVersion == codes::kRule2011) RemapWYosoTo2011(c, newPeriod);
    t.commit();
}

// `openingPeriod` must be the period the stored years belong to, because they are adjusted and not
// computed anew: from 10 to 8 both years drop by 2.
void SelectFiscalPeriod(db::Connection& c, int period, int openingPeriod) {
    const int years = period - openingPeriod;
    c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=?, 決算期開始年=決算期開始年+?, "
                         "決算期終了年=決算期終了年+?;"),
          {period, years, years});
}

// The company record is not touched, so 処理決算期 keeps its value even if it names the deleted period.
void DeleteFiscalPeriod(db::Connection& c, int period) {
    db::Transaction t(c);
    for (const QString& table : company::periodTables()) {
        c.run(QStringLiteral("DELETE FROM %1 WHERE 決算期=?;").arg(table), {period});
    }
    c.run(QStringLiteral("DELETE FROM Ks_Ki WHERE 決算期=?;"), {period});
    t.commit();
}

void RemapWYosoTo2011(db::Connection& c, int period) {
    db::Transaction t(c);
    // A period built from one that was switched back once carries an empty
    // 999 row; it gives way to the pension item that is parked now.
    c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"),
          {period, codes::kParkedPension});
    // Parking the pension row under 999 frees 103 and keeps its value for a return to 2012. The
    // rest then move down from the lowest, each into the code just vacated.
    moveElement(c, period, 103, codes::kParkedPension);
    moveElement(c, period, 104, 103);
    moveElement(c, period, 105, 104);
    moveElement(c, period, 106, 105);
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=? AND 要素CD=?;"),
          {codes::kRule2011, period, codes::kRuleVersion});
    t.commit();
}

void RemapWYosoTo2012(db::Connection& c, int period) {
    db::Transaction t(c);
    // The reverse walk starts at the top, so 106 must be free on entry, as it is in the 2011
    // layout.
    moveElement(c, period, 105, 106);
    moveElement(c, period, 104, 105);
    moveElement(c, period, 103, 104);
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=? AND 要素CD=?;"),
          {codes::kRule2012, period, codes::kRuleVersion});
    // A parked pension row comes back with its value; a period that never had one gets an empty
    // row.
    if (hasElement(c, period, codes::kParkedPension)) {
        moveElement(c, period, codes::kParkedPension, codes::kPensionInsurance);
    } else {
        addElement(c, period, codes::kPensionInsurance, qText(codes::kPensionElementName));
    }
    t.commit();
}
