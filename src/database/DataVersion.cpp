#include "database/DataVersion.h"

#include <QStringList>
#include <vector>

#include "database/CodeLists.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace {

// A region code (GLB_TiikiCD, the company record's 地域CD) of Hokkaido.
bool isHokkaido(const QString& code) {
    // The match is exact, so a code with blanks around it does not count; the company record's
    // code is trimmed before it comes here.
    return code == QLatin1String(codes::kRegionHokkaido.data(),
                                 static_cast<qsizetype>(codes::kRegionHokkaido.size()));
}

// The periods are gathered in full and the statement is finalized on return, so no read of
// Ks_Zaihyo is still running when patchLineInLayouts updates that table.
std::vector<int> periodsOfFile(db::Connection& c) {
    std::vector<int> periods;
    db::Statement s =
        c.prepare(QStringLiteral("SELECT DISTINCT 決算期 FROM Ks_Zaihyo "
                                 "WHERE 決算期 IS NOT NULL ORDER BY 決算期;"));
    while (s.next()) periods.push_back(s.value(0).toInt());
    return periods;
}

// Adds the record only while it is absent, so a patch that is run again does not leave a second
// row with the same number.
void addSysInfo(db::Connection& c, int no, const QString& date, const QString& info) {
    if (!IsPatchPending(c, no)) return;
    c.run(QStringLiteral("INSERT INTO sys_info (Info_No, Info_Date, Info) VALUES (?, ?, ?);"),
          {no, date, info});
}

// Mends one line in every period whose layout is among `versions`.
void patchLineInLayouts(db::Connection& c, std::initializer_list<int> versions,
                        const QString& update) {
    // Each period is judged by its own version, so one file can have some periods changed and
    // others left alone. `update` must hold exactly one placeholder, which takes the period.
    for (int period : periodsOfFile(c)) {
        const int v = GetDataVersion(c, period);
        bool match = false;
        for (int w : versions) match = match || v == w;
        if (match) c.run(update, {period});
    }
}

}  // namespace

namespace {

// Whether the period has line 552, which only the regional layout before
// 2008 has of the layouts marked 2.
bool hasLine552(db::Connection& c, int period) {
    return c
        .scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=552;"),
                {period})
        .isValid();
}

// The region a period without a version line (the oldest layout) was made
// for, by the company record; Unknown for a period without statements, or
// a record that names no region.
LayoutRegion oldestLayoutRegion(db::Connection& c, int period) {
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=? LIMIT 1;"), {period})
             .isValid()) {
        return LayoutRegion::Unknown;
    }
    // A missing record, a Null code and a blank one all end as an empty string here, and so as
    // Unknown.
    const QString region =
        c.scalar(QStringLiteral("SELECT 地域CD FROM jigyo_mas LIMIT 1;")).toString().trimmed();
    if (region.isEmpty()) return LayoutRegion::Unknown;
    return isHokkaido(region) ? LayoutRegion::Regional : LayoutRegion::National;
}

}  // namespace

bool regionalInstallation() { return isHokkaido(GLB.GLB_TiikiCD); }

uint8_t GetDataVersion(db::Connection& c, int period) {
    const db::Value line99 =
        c.scalar(QStringLiteral(
                     "SELECT coalesce(並び順, 0) FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=99;"),
                 {period});
    int version = line99.isValid() ? line99.toInt() : (regionalInstallation() ? 52 : 51);
    if (regionalInstallation()) {
        if (version == 2 && !hasLine552(c, period)) version = 53;
        if (version == 1) version = 53;
    }
    return static_cast<uint8_t>(version);
}

uint8_t GetDataVersion(int period) {
    db::Connection c = db::OpenMainDatabase();
    return GetDataVersion(c, period);
}

uint8_t currentDataVersion(db::Connection& c) {
    const int period = c.scalar(QStringLiteral("SELECT 処理決算期 FROM jigyo_mas;")).toInt();
    return GetDataVersion(c, period);
}

uint8_t currentDataVersion(const QString& path, int fd) {
    // Failures of the opening and of the queries both arrive in the handler; the connection is
    // closed by its destructor on the way.
    try {
        db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly, {.file = fd});
        return currentDataVersion(c);
    } catch (const db::Error&) {
        return 0;
    }
}

LayoutRegion periodLayoutRegion(db::Connection& c, int period) {
    switch (GetDataVersion(c, period)) {
        case codes::kDataVersion2008:
        case codes::kDataVersion2010:
            return LayoutRegion::National;
        case codes::kDataVersion2008Region:
        case codes::kDataVersion2010Region:
            return LayoutRegion::Regional;
        // Which of 51 and 52 came back reflects the installation, not the file, so both go on to
        // the company record.
        case codes::kDataVersionNoLine:
        case codes::kDataVersionNoLineRegion:
            return oldestLayoutRegion(c, period);
        default:
            return LayoutRegion::Unknown;
    }
}

LayoutRegion installationRegion() {
    return regionalInstallation() ? LayoutRegion::Regional : LayoutRegion::National;
}

uint8_t layoutDataVersion(db::Connection& c, int period) {
    const uint8_t version = GetDataVersion(c, period);
    // Unlike periodLayoutRegion this must name a layout in every case, so where the file does not
    // tell, it falls back on the installation instead of answering Unknown.
    switch (version) {
        case codes::kDataVersionPre2008:
        case codes::kDataVersion2008:
        case codes::kDataVersion2008Region:
        case codes::kDataVersion2010:
        case codes::kDataVersion2010Region:
        case codes::kDataVersionNationalInRegion:
            return version;
        case codes::kDataVersionPre2008Region:
            // Without 552 it is the national layout, also where the
            // installation's region has not already made it 53.
            return hasLine552(c, period) ? version : codes::kDataVersionPre2008;
        case codes::kDataVersionNoLine:
        case codes::kDataVersionNoLineRegion:
            // The company record overrides the installation: a period read as 51 here is still
            // returned as 52 when the record names Hokkaido.
            switch (oldestLayoutRegion(c, period)) {
                case LayoutRegion::Regional:
                    return codes::kDataVersionNoLineRegion;
                case LayoutRegion::National:
                    return codes::kDataVersionNoLine;
                case LayoutRegion::Unknown:
                    return version;  // the installation's, as GetDataVersion gave it
            }
            return version;
        default:
            // An empty version line: the data is older than 2008, and only
            // the installation can say for which region.
            return regionalInstallation() ? codes::kDataVersionPre2008Region
                                          : codes::kDataVersionPre2008;
    }
}

bool regionalLayout(db::Connection& c, int period) {
    return codes::isRegionLayout(layoutDataVersion(c, period));
}

std::optional<RegionMismatch> regionMismatch(db::Connection& c, int period) {
    const LayoutRegion file = periodLayoutRegion(c, period);
    // Unknown is not a mismatch, so data whose region cannot be told is not refused on this
    // ground. A period of version 5 in a regional installation, for example, gives National
    // against Regional and is reported.
    if (file == LayoutRegion::Unknown || file == installationRegion()) return std::nullopt;
    return RegionMismatch{period, file};
}

std::optional<RegionMismatch> currentRegionMismatch(db::Connection& c) {
    const db::Value period = c.scalar(QStringLiteral("SELECT 処理決算期 FROM jigyo_mas LIMIT 1;"));
    // A missing company record and a Null period both give an invalid value; stopping here keeps
    // toInt from turning them into period 0.
    if (!period.isValid()) return std::nullopt;
    return regionMismatch(c, period.toInt());
}

std::optional<RegionMismatch> currentRegionMismatch(const QString& path, int fd) {
    try {
        db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly, {.file = fd});
        return currentRegionMismatch(c);
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

namespace {

// What a RegionCode selects, in the words of every region box.
QString codeRegionName(LayoutRegion region) {
    return region == LayoutRegion::Regional ? QStringLiteral("北海道")
                                            : QStringLiteral("北海道以外");
}

}  // namespace

QString regionMadeText(LayoutRegion made) {
    return made == LayoutRegion::Regional ? QStringLiteral("北海道（地域コード 01）")
                                          : QStringLiteral("北海道以外の地域");
}

QString installedRegionText() {
    const QString code = GLB.GLB_TiikiCD.trimmed();
    const QString settings = QLatin1String(app::kSettingsFileName);
    // Both sentences end in ため because regionMismatchText continues them with a comma and the
    // consequence; a change of ending has to suit that text too.
    if (code.isEmpty()) {
        return QStringLiteral(
                   "設定ファイル「%1」の RegionCode が指定されていない"
                   "（北海道以外として扱われます）ため")
            .arg(settings);
    }
    // The arguments go in with one call, so a percent sign inside the user's code is not taken for
    // a placeholder, as it could be with chained calls.
    return QStringLiteral("設定ファイル「%1」の RegionCode は %2（%3）のため")
        .arg(settings, code, codeRegionName(installationRegion()));
}

QString regionCodeSetting(LayoutRegion made) {
    // The codes the README gives: Hokkaido's own, and Tokyo's for the rest.
    if (made == LayoutRegion::Regional) {
        return QStringLiteral("RegionCode を 01000（%1）に").arg(codeRegionName(made));
    }
    return QStringLiteral("RegionCode を 13000 など%1の地域コードに").arg(codeRegionName(made));
}

QString regionMismatchText(const QString& file, const RegionMismatch& m, const QString& refusal,
                           const QString& onRestart) {
    const QString way =
        onRestart.isEmpty()
            ? QStringLiteral(
                  "この様式のデータは、%1して起動した「ドルヴァン」で正しく集計できます。")
                  .arg(regionCodeSetting(m.file))
            : QStringLiteral("%1して「ドルヴァン」を起動し直すと、%2")
                  .arg(regionCodeSetting(m.file), onRestart);
    // One call fills all six places for the same reason: the file name and the caller's texts may
    // hold a percent sign.
    return QStringLiteral(
               "%1の第%2期のデータは、%3の財務諸表の様式で作成されています。"
               "%4、この様式では財務諸表を正しく集計できません。\r\r%5\r\r%6")
        .arg(file, QString::number(m.period), regionMadeText(m.file), installedRegionText(),
             refusal, way);
}

bool IsPatchPending(db::Connection& c, int infoNo) {
    // The query selects the constant 1, so the value is valid exactly when the row exists,
    // whatever its columns hold.
    return !c.scalar(QStringLiteral("SELECT 1 FROM sys_info WHERE Info_No=?;"), {infoNo}).isValid();
}

void PatchSumFlag161(db::Connection& c) {
    // The updates and the record commit together; an exception between them rolls both back
    // through the destructor, and the patch stays pending. Within UpgradeTables this is a
    // savepoint, and the commit becomes final only with the outer one.
    db::Transaction t(c);
    patchLineInLayouts(
        c, {5, 6},
        QStringLiteral("UPDATE Ks_Zaihyo SET 集計識別=0 WHERE 決算期=? AND 建設科目CD=161;"));
    addSysInfo(c, 14, QStringLiteral("2010/05/24"),
               QStringLiteral("2010版　科目No.161 集計識別をFalse にセット"));
    t.commit();
}

void PatchClass232(db::Connection& c) {
    db::Transaction t(c);
    // Only layout 6 is touched here, whereas PatchSumFlag161 covers 5 and 6.
    patchLineInLayouts(
        c, {6},
        QStringLiteral(
            "UPDATE Ks_Zaihyo SET 科目分類識別='Ktf' WHERE 決算期=? AND 建設科目CD=232;"));
    addSysInfo(c, 15, QStringLiteral("2010/07/11"),
               QStringLiteral("2010版　科目No.232 科目分類識別をKtf に修正"));
    t.commit();
}

void AddEngineer6Columns(db::Connection& c) {
    db::Transaction t(c);
    // A file may already carry the columns without the record; adding them
    // again would fail, so only the missing ones are added.
    for (const char* col : {"技術者6", "改0技術者6", "改1技術者6", "改2技術者6", "改3技術者6"}) {
        const QString name = QString::fromUtf8(col);
        if (!c.hasColumn(QStringLiteral("Kandaka_Gj"), name)) {
            // A column name cannot be bound as a parameter, so it is put into the text; it comes
            // from the fixed list above only. SQLite undoes ALTER TABLE with the transaction, so a
            // failure at a later column takes back the earlier ones.
            c.exec(QStringLiteral("ALTER TABLE Kandaka_Gj ADD COLUMN %1 INTEGER;").arg(name));
        }
    }
    addSysInfo(c, 21, QStringLiteral("2021/05/13"),
               QStringLiteral("2021版　管理技術者補佐関連　フィールド追加"));
    t.commit();
}

namespace {

// The margins (top, left) the templates before today's gave these rows.
struct EarlierMargins {
    int reportNo;
    double top;
    double left;
};
// A report stands here once for each pair of margins to be recognised, so the comparison report
// has two entries.
constexpr EarlierMargins kEarlierTemplateMargins[] = {
    {codes::kReportAllValuesComparison, 10, 10},
    {codes::kReportAllValuesComparison, 5, 10},
    {codes::kReportResult2011, 2, 3},
};

}  // namespace

std::optional<ReportMargins> TemplateReportMargins(int reportNo) {
    // The handler takes every standard exception, so a template that cannot be opened or read
    // gives the same empty result as one without the row. A Null margin in a row that is found
    // counts as 0.
    try {
        db::Connection seed = db::Connection::open(db::appFile(QLatin1String(db::kSetFile)),
                                                   db::Connection::Mode::ReadOnly);
        db::Statement s = seed.prepare(
            QStringLiteral("SELECT 上余白, 左余白 FROM Report_Info WHERE レポートNo=?;"));
        s.bindAll(reportNo);
        if (s.next()) return ReportMargins{db::toNumber(s.value(0)), db::toNumber(s.value(1))};
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void MoveEarlierTemplateMargins(db::Connection& c, MarginMove record) {
    struct Move {
        int reportNo;
        ReportMargins to;
    };
    // All reading comes first and the writing after it, so the early returns below leave the file
    // untouched.
    std::vector<Move> moves;
    for (const EarlierMargins& m : kEarlierTemplateMargins) {
        // Both margins must match as a pair. A comparison report at 10/12 fits neither 10/10 nor
        // 5/10 and keeps its values.
        const bool held =
            c.scalar(QStringLiteral("SELECT 1 FROM Report_Info WHERE レポートNo=? AND 上余白=? "
                                    "AND 左余白=?;"),
                     {m.reportNo, m.top, m.left})
                .isValid();
        if (!held) continue;
        // Without a readable template the rows wait for the next opening.
        const std::optional<ReportMargins> now = TemplateReportMargins(m.reportNo);
        // This gives up the whole move, including rows already gathered, and writes no record even
        // under Always; a record now would keep UpgradeTables from trying again.
        if (!now) return;
        moves.push_back({m.reportNo, *now});
    }
    // Nothing to move: no write, and no record either, for a file made from
    // today's template must stay as it came; unless margins are being
    // written anyway.
    if (moves.empty() && record == MarginMove::WhenMoved) return;
    // With Always and nothing gathered, the loop does nothing and only the record is written.
    db::Transaction t(c);
    for (const Move& m : moves) {
        c.run(QStringLiteral("UPDATE Report_Info SET 上余白=?, 左余白=? WHERE レポートNo=?;"),
              {m.to.top, m.to.left, m.reportNo});
    }
    addSysInfo(c, kSysInfoReportMargins, QStringLiteral("2026/12/13"),
               QStringLiteral("2026版　帳票余白を現行の既定値に変更"));
    t.commit();
}

namespace {

// The 32-row work-type layout had その他 at 31; the current one adds 解体
// (31) and と・解 (32) before it.
void patchWorkTypeRows(db::Connection& c, int k) {
    const bool hasRows =
        c.scalar(QStringLiteral("SELECT 1 FROM Kandaka_Gj WHERE 決算期=? LIMIT 1;"), {k}).isValid();
    if (!hasRows) return;  // nothing to convert in a period without work-type rows
    // No sys_info row marks this conversion; その他 at 33 is the sign that it was done, and it is
    // what stops a second run from shifting the rows again.
    const bool current =
        c.scalar(QStringLiteral("SELECT 1 FROM Kandaka_Gj WHERE 決算期=? AND 工種CD=33 "
                                "AND 工種略='その他';"),
                 {k})
            .isValid();
    if (current) return;
    db::Transaction t(c);
    // Code 31 has to be vacated first: were 解体 inserted before this, the update would carry it to
    // 33 as well. Afterwards 31 is 解体, 32 is と・解 and 33 is the former 31 with its other values
    // kept.
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET 工種CD=33 WHERE 決算期=? AND 工種CD=31;"), {k});
    c.run(QStringLiteral("INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) VALUES (?, 31, '解体');"),
          {k});
    c.run(
        QStringLiteral("INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) VALUES (?, 32, 'と・解');"),
        {k});
    t.commit();
}

void patchWlbElements(db::Connection& c, int k) {
    const bool hasRows =
        c.scalar(QStringLiteral("SELECT 1 FROM W_Yoso WHERE 決算期=? LIMIT 1;"), {k}).isValid();
    if (!hasRows) return;
    // Code 239 stands for the whole set: a period that has it is taken as complete and the other
    // codes are not looked at.
    if (c.scalar(QStringLiteral("SELECT 1 FROM W_Yoso WHERE 決算期=? AND 要素CD=239;"), {k})
            .isValid()) {
        return;
    }
    static const char* const kNames[] = {"女性活躍推進",   "次世代法", "ユースエール", "履歴蓄積",
                                         "エコアクション", "WLB_点数", "履歴蓄積_点数"};
    db::Transaction t(c);
    db::Statement ins =
        c.prepare(QStringLiteral("INSERT INTO W_Yoso (決算期, 要素CD, 要素名) VALUES (?, ?, ?);"));
    // The position in kNames fixes the code, 235 + i: the first name gets 235, エコアクション gets 239
    // and the last gets 241. Reordering the names would therefore change their codes. A period
    // holding 235 to 238 receives just 239, 240 and 241.
    for (int i = 0; i < 7; ++i) {
        // A period may hold some of these codes already; never duplicate one.
        if (c.scalar(QStringLiteral("SELECT 1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;"),
                     {k, 235 + i})
                .isValid()) {
            continue;
        }
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes before each new set of values.
        ins.reset();
        ins.bindAll(k, 235 + i, QString::fromUtf8(kNames[i]));
        ins.run();
    }
    t.commit();
}

}  // namespace

void UpgradeTables(db::Connection& c) {
    const int k = GLB.GLB_Kessanki;
    const int v = GLB.GLB_DataVer;
    // All or nothing: a kill at any point leaves the file as it was opened.
    // Each patch's own transaction nests in this one.
    db::Transaction t(c);
    // The current period's version decides whether the patch starts at all; once started, it goes
    // through all periods of the file. The sys_info test spares a file already mended the repeated
    // update.
    if ((v == 5 || v == 6) && IsPatchPending(c, 14)) PatchSumFlag161(c);
    if (v == 6 && IsPatchPending(c, 15)) PatchClass232(c);
    // This and patchWlbElements are called without a test because they examine the rows
    // themselves, and they convert the current period only.
    patchWorkTypeRows(c, k);
    if ((v == 5 || v == 6) && IsPatchPending(c, 21)) AddEngineer6Columns(c);
    patchWlbElements(c, k);
    // The test belongs here because MoveEarlierTemplateMargins does not consult the record before
    // moving. Without it, a user's later choice of 10/10 for the comparison report would be
    // overwritten at the next opening.
    if (IsPatchPending(c, kSysInfoReportMargins)) MoveEarlierTemplateMargins(c);
    t.commit();
}

void UpgradeTables() {
    db::Connection c = db::OpenMainDatabase();
    UpgradeTables(c);
}
