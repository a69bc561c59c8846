/*
 * Loads what the grading simulation needs and turns it into a score and a grade. Reads of the
 * grading database go through readGrading, which turns database errors into GradingFileError; the
 * company's scores and the kept inputs come from other connections, whose db::Error passes to the
 * caller. A body leads to its method and classes, and a class to its grade table. Table, case
 * scores and typed inputs then meet in CalcKakudukeScore, which touches no database and ends by
 * choosing the grade from the lower bounds.
 */
#include "grading/GradingModel.h"

#include <QFileInfo>
#include <cmath>

#include "analysis/YRun.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "engine/PScore.h"
#include "engine/X1Z.h"

namespace grading {

GradingFileError::GradingFileError() : std::runtime_error(kUnreadableMessage) {}

namespace {

QString textOf(const db::Value& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Null stays apart from 0, which matters for grade bounds and work entries, where 0 is a real
// value. Halves round away from zero, so 2.5 reads as 3.
std::optional<qint64> numberOf(const db::Value& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return static_cast<qint64>(std::llround(v.toDouble()));
}

// Every read of the grading database ends here on failure: a file that is
// missing, not ours or damaged, and a row that is not there, read alike.
template <class F>
auto readGrading(F&& read) -> decltype(read(std::declval<db::Connection&>())) {
    if (!QFileInfo::exists(db::appFile(QLatin1String(db::kKakudukeFile)))) throw GradingFileError();
    try {
        db::Connection c = db::OpenKakudukeDatabase();
        // The connection lives until the reader returns, so readers must hand back plain values
        // and no open statement. A GradingFileError thrown by a reader for an absent row goes
        // through to the caller.
        return read(c);
    } catch (const db::Error&) {
        throw GradingFileError();
    }
}

}  // namespace

bool gradingFileReadable() {
    try {
        return readGrading([](db::Connection& c) {
            // The counts are thrown away: a missing table makes its query fail, while an empty
            // table still passes.
            for (const char* t : {"sityoson", "tiiki", "sinsapt", "Kakuduke"}) {
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(t)));
            }
            return true;
        });
    } catch (const GradingFileError&) {
        return false;
    }
}

LoadedBody readBody(qint64 bodyCode) {
    return readGrading([bodyCode](db::Connection& c) {
        LoadedBody out;
        BodySettings& s = out.settings;
        s.code = bodyCode;
        {
            db::Statement q = c.prepare(QStringLiteral(
                "SELECT 客観点ｺﾒﾝﾄ, 主観点ｺﾒﾝﾄ, その他ｺﾒﾝﾄ, 格付審査識別 FROM sityoson "
                "WHERE 市町村CD=?;"));
            q.bind(1, bodyCode);
            if (!q.next()) throw GradingFileError();
            s.objectiveComment = textOf(q.value(0));
            s.subjectiveComment = textOf(q.value(1));
            s.otherComment = textOf(q.value(2));
            s.method = static_cast<int>(numberOf(q.value(3)).value_or(0));
        }
        {
            db::Statement q = c.prepare(QStringLiteral(
                "SELECT 保存有無, 表示識別, 完工高表示有無 FROM sinsapt WHERE 格付審査識別=?;"));
            // The method just read from sityoson is the key here, so this query has to come
            // second. A Null method was read as 0 and needs a row of its own like any other.
            q.bind(1, s.method);
            if (!q.next()) throw GradingFileError();
            s.saves = db::toFlag(q.value(0));
            s.display = static_cast<int>(numberOf(q.value(1)).value_or(0));
            s.amountPanel = static_cast<int>(numberOf(q.value(2)).value_or(0));
        }
        db::Statement q = c.prepare(QStringLiteral(
            "SELECT 業種分類CD, 業種分類 FROM Kakuduke WHERE 市町村CD=? ORDER BY 業種分類CD;"));
        q.bind(1, bodyCode);
        while (q.next()) {
            // Unnamed classes are left out, so an index into classes is not the class code. A
            // caller must take the code from the element.
            if (q.isNull(1)) continue;
            out.classes.push_back(
                {static_cast<int>(numberOf(q.value(0)).value_or(0)), q.value(1).toString()});
        }
        return out;
    });
}

std::vector<std::pair<int, int>> GradeTable::entries() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < kWorkEntries; ++i) {
        // Entry numbers count from 1 and positions from 0: 対応工種3 holding 10 gives (3, 10).
        if (works[i]) out.emplace_back(i + 1, *works[i]);
    }
    return out;
}

GradeTable readGradeTable(qint64 bodyCode, int classCode) {
    return readGrading([bodyCode, classCode](db::Connection& c) {
        db::Statement q =
            c.prepare(QStringLiteral("SELECT * FROM Kakuduke WHERE 市町村CD=? AND 業種分類CD=?;"));
        q.bind(1, bodyCode);
        q.bind(2, classCode);
        // Columns are fetched by name below, so the column order of Kakuduke does not matter to
        // this reader.
        if (!q.next()) throw GradingFileError();
        GradeTable t;
        t.classCode = static_cast<int>(numberOf(q.value(QStringLiteral("業種分類CD"))).value_or(0));
        t.className = textOf(q.value(QStringLiteral("業種分類")));
        for (int i = 0; i < kGrades; ++i) {
            const QString n = QString::number(i + 1);
            const db::Value name = q.value(QStringLiteral("格付") + n);
            if (name.isValid() && !name.isNull()) {
                t.names[i] = name.toString();
                // Counts names and not the last filled place: with only grades 1 and 3 named,
                // gradeCount is 2 while the name of grade 3 stands at index 2.
                ++t.gradeCount;
            }
            t.lower[i] = numberOf(q.value(QStringLiteral("格付%1点数以上").arg(n)));
            t.upper[i] = numberOf(q.value(QStringLiteral("格付%1点数以下").arg(n)));
        }
        for (int i = 0; i < kWorkEntries; ++i) {
            const std::optional<qint64> w =
                numberOf(q.value(QStringLiteral("対応工種%1").arg(i + 1)));
            // The range check keeps later uses of the position as an index into the CaseScores
            // arrays within bounds. Position 0 is valid, so an absent entry must stay empty and
            // not become 0.
            if (w && *w >= 0 && *w < kPositions) t.works[i] = static_cast<int>(*w);
        }
        return t;
    });
}

// Fills only the four per-position arrays of `into`; y, x2 and w keep what they held. Case 2 puts
// 改0 before all four column names, and any other case code reads the plain columns.
void readPositions(db::Connection& c, int period, int caseCode, CaseScores& into) {
    const QString prefix = caseCode == 2 ? QStringLiteral("改0") : QString();
    db::Statement q = c.prepare(
        QStringLiteral("SELECT %1総合評点P, %1完工高平均, %1評点X1, %1評点Z FROM Kandaka_Gj "
                       "WHERE 決算期=? ORDER BY 工種CD;")
            .arg(prefix));
    q.bind(1, period);
    // Cleared first because the query may give fewer than 34 rows, and values of an earlier period
    // or case would otherwise remain in the rest.
    into.p.fill(0);
    into.amount.fill(0);
    into.x1.fill(0);
    into.z.fill(0);
    // Rows beyond the 34 positions are not the company's work types.
    for (int i = 0; i < kPositions && q.next(); ++i) {
        // The position is the rank of the row in 工種CD order, not the code itself, so the ORDER BY
        // is what gives kPosTobi and the other named positions their meaning.
        into.p[i] = static_cast<int>(db::toNumber(q.value(0)));
        into.amount[i] = static_cast<qint64>(db::toNumber(q.value(1)));
        into.x1[i] = static_cast<int>(db::toNumber(q.value(2)));
        into.z[i] = static_cast<int>(db::toNumber(q.value(3)));
    }
}

CaseScores loadCaseScores(int period, int caseCode) {
    CaseScores s;
    db::Connection c = db::OpenMainDatabase();
    readPositions(c, period, caseCode, s);
    const QString column = caseCode == 2 ? QStringLiteral("改善後0") : QStringLiteral("現状");
    s.w = static_cast<int>(db::toNumber(
        c.scalar(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=200;").arg(column),
                 {period})));
    s.y =
        analysis::loadYRun(c, analysis::YPeriod::Current,
                           caseCode == 2 ? analysis::YColumn::Improved : analysis::YColumn::Entered)
            .y;
    s.x2 = x2Of(c, period, caseCode).x2;
    return s;
}

std::optional<HatuInputs> loadHatuInputs(db::Connection& c, qint64 bodyCode) {
    db::Statement q = c.prepare(
        QStringLiteral("SELECT 付与点数, 最高点数, 下水道額, とび土木分, 市内外識別 FROM Hatu_dt "
                       "WHERE 市町村CD=?;"));
    q.bind(1, bodyCode);
    if (!q.next()) return std::nullopt;
    HatuInputs in;
    in.fuyo = static_cast<int>(db::toNumber(q.value(0)));
    in.maxTen = static_cast<qint64>(db::toNumber(q.value(1)));
    in.gesuido = static_cast<qint64>(db::toNumber(q.value(2)));
    in.tobiDoboku = static_cast<qint64>(db::toNumber(q.value(3)));
    in.area = static_cast<int>(db::toNumber(q.value(4)));
    return in;
}

void storeHatuInputs(db::Connection& c, qint64 bodyCode, const HatuInputs& in) {
    // The body's one row: updated when it is there, added when it is not.
    db::Transaction t(c);
    // The body code is bound last here but first in the INSERT below; a new column has to be added
    // to both statements and both value lists.
    const int changed =
        c.run(QStringLiteral("UPDATE Hatu_dt SET 付与点数=?, 最高点数=?, 下水道額=?, "
                             "とび土木分=?, 市内外識別=? WHERE 市町村CD=?;"),
              {in.fuyo, in.maxTen, in.gesuido, in.tobiDoboku, in.area, bodyCode});
    if (changed == 0) {
        c.run(QStringLiteral("INSERT INTO Hatu_dt (市町村CD, 付与点数, 最高点数, 下水道額, "
                             "とび土木分, 市内外識別) VALUES (?, ?, ?, ?, ?, ?);"),
              {bodyCode, in.fuyo, in.maxTen, in.gesuido, in.tobiDoboku, in.area});
    }
    // Leaving by an exception skips this commit, so a failed UPDATE or INSERT is never confirmed.
    t.commit();
}

// Commas are dropped wherever they stand, so "1,234" and "12,34" both give 1234. A lone "-" or ","
// leaves no digits and gives none, unlike an empty text.
std::optional<qint64> entryValue(const QString& text) {
    if (text.isEmpty()) return 0;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) digits.remove(0, 1);
    // Fifteen digits always fit a qint64, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 15) return std::nullopt;
    for (QChar ch : digits) {
        // Only ASCII digits pass; full-width digits and a second minus sign are refused.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    }
    const qint64 v = digits.toLongLong();
    return negative ? -v : v;
}

bool isScoredMethod(int method) {
    switch (method) {
        case 1:
        case 2:
        case 3:
        case 101:
        case 102:
        case 103:
        case 401:
        case 402:
        case 403:
        case 411:
        case 501:
        case 502:
            return true;
        default:
            return false;
    }
}

// Also picks the branch of CalcKakudukeScore that recomputes P from a summed amount, so adding a
// method here changes its scoring as well as its panel.
bool usesAmountPanel(int method) { return method == 3 || method == 101 || method == 411; }

// Bounds are tried from grade 1 down and the first one reached wins. With 900, 800, Null and 600,
// a score of 650 gives index 3 and 500 gives 4. The fifth bound is not consulted, since that grade
// takes whatever is left.
int SelectKakudukeGrade(int score, const std::array<std::optional<qint64>, kGrades>& lower) {
    for (int g = 0; g < 4; ++g) {
        if (lower[g] && score >= *lower[g]) return g;
    }
    return 4;
}

namespace {

// Int(x): the next whole number below, in double precision.
int intOf(double x) { return static_cast<int>(std::floor(x)); }

}  // namespace

// Runs one of four branches by method, then grades the result. The early returns leave grade at 0,
// which is also the index of grade 1, so a caller must look at kind before using grade or score.
ScoreResult CalcKakudukeScore(const ScoreInput& in) {
    ScoreResult r;
    const int m = in.method;
    if (!isScoredMethod(m)) return r;
    const std::vector<std::pair<int, int>> entries = in.table.entries();
    if (entries.empty()) return r;
    const CaseScores& sc = in.scores;
    const int fuyo = in.fuyo;
    // The first entry is the work type that methods 1, 2, 102 and 103 score; front() relies on the
    // empty check above.
    const int t1 = entries.front().second;
    r.entry = entries.front().first;
    r.position = t1;
    const QString& name = in.table.className;

    if (usesAmountPanel(m)) {
        qint64 a = 0;
        int zmax = 0;
        for (const auto& [entry, pos] : entries) {
            // Amounts are added over the entries but Z takes the highest, so one strong work type
            // sets Z for the whole class.
            a += sc.amount[pos];
            zmax = std::max(zmax, sc.z[pos]);
        }
        if (m == 101) {
            switch (in.table.classCode) {
                case 1:
                    // Takes out the sewer amount and the part of とび that is not civil work. A sum
                    // of 500,000 with sewer 50,000, とび 80,000 and civil part 30,000 gives 500,000
                    // - 50,000 - 50,000 = 400,000.
                    a = a - in.stored.gesuido - (sc.amount[kPosTobi] - in.stored.tobiDoboku);
                    break;
                case 2:
                    // The stored sewer amount replaces the sum, while zmax still comes from the
                    // entries.
                    a = in.stored.gesuido;
                    break;
                case 5:
                    a = a - in.stored.tobiDoboku;
                    break;
                default:
                    break;
            }
        } else if (m == 411 && name.contains(QStringLiteral("給排水")) && a != 0) {
            // A zero sum is left alone, so the deduction cannot turn a class without amounts
            // negative.
            a -= in.kuchou;
        }
        r.x1r = engine::CalcX1Score2008(a).points;
        // Needs x1r from the line before; X2, Y and W are the company's values and do not depend
        // on the class.
        r.pr = engine::CalcPScore(r.x1r, sc.x2, sc.y, zmax, sc.w).p;
        r.amount = a;
        r.zmax = zmax;
        if (m == 101) {
            // Method 101 ignores fuyo and adds 7 percent, rounded to a whole point, when area is
            // 1: a Pr of 1,010 gives 70.7, so 71 is added and the score is 1,081.
            r.score = r.pr + (in.stored.area == 1 ? intOf(r.pr * 0.07 + 0.5) : 0);
        } else {
            r.score = r.pr + fuyo;
        }
        r.kind = ScoreResult::Kind::Recomputed;
    } else if (m == 102) {
        const std::optional<qint64> maxValue = entryValue(in.maxText);
        const qint64 maxTen = maxValue.value_or(0);
        // Unreadable text became 0 above, so it is refused like an empty one. This also keeps zero
        // out of the division below.
        if (in.maxText.isEmpty() || in.maxText == QLatin1String("0") || maxTen == 0) {
            r.kind = ScoreResult::Kind::Refused;
            r.message = QStringLiteral("最高点数が入力されていません。入力してください。");
            r.title = QStringLiteral("最高点未入力エラー");
            return r;
        }
        if (maxTen < fuyo) {
            r.kind = ScoreResult::Kind::Refused;
            r.message = QStringLiteral("最高点数、または付与点数が異常です。");
            r.title = QStringLiteral("入力値異常");
            return r;
        }
        if (sc.p[t1] > maxTen) {
            r.kind = ScoreResult::Kind::Refused;
            r.message = QStringLiteral("最高点数が異常です。当社のＰ点が最高点数より高いです。");
            r.title = QStringLiteral("入力値異常");
            return r;
        }
        // P as a percentage of the highest score, rounded, plus fuyo: 800 of 1,200 is 66.67, so
        // 67, and with fuyo 20 the score is 87.
        r.score =
            intOf(static_cast<double>(sc.p[t1]) / static_cast<double>(maxTen) * 100 + 0.5) + fuyo;
        r.kind = ScoreResult::Kind::Shown;
    } else if (m == 1 || m == 2 || m == 103) {
        if (m == 1) {
            r.score = sc.p[t1];
        } else if (m == 2) {
            r.score = fuyo + sc.p[t1];
        } else {
            // Here fuyo raises P by a rate of 0.3 percent per point instead of being added: fuyo
            // 50 makes the factor 1.15, and a P of 800 becomes 920.
            r.score = intOf((fuyo * 0.3 / 100 + 1) * sc.p[t1] + 0.5);
        }
        r.kind = ScoreResult::Kind::Shown;
    } else {
        // 401 to 403, 501, 502: the highest P of the class, with the rules of
        // the air-conditioning and road-paving classes.
        int b = 0;
        for (const auto& [entry, pos] : entries) {
            if (m >= 401 && m <= 403) {
                if (name.contains(QStringLiteral("空調"))) {
                    if (m == 401) {
                        // For an 空調 class b comes from fixed positions, whatever entries the class
                        // lists, so each pass sets the same value. Method 401 turns to 機械器具設置 only
                        // when 管 has no P, 402 takes the higher of the two, and 403 uses 管 alone.
                        b = sc.p[kPosKan] != 0 ? sc.p[kPosKan] : sc.p[kPosKikai];
                    } else if (m == 402) {
                        b = std::max(sc.p[kPosKan], sc.p[kPosKikai]);
                    } else {
                        b = sc.p[kPosKan];
                    }
                } else {
                    b = std::max(b, sc.p[pos]);
                }
            } else if (m == 502 && name.contains(QStringLiteral("道路舗装")) &&
                       sc.p[kPosHosou] != 0) {
                // A nonzero ほ装 score replaces the maximum in every pass, even if another entry is
                // higher; at 0 the class falls back to the highest P.
                b = sc.p[kPosHosou];
            } else {
                b = std::max(b, sc.p[pos]);
            }
            // The last entry with a nonzero P becomes the shown one, whichever position supplied
            // b. When all are 0, the first entry set at the top stays.
            if (sc.p[pos] != 0) {
                r.entry = entry;
                r.position = pos;
            }
        }
        // Methods 401 to 403 leave fuyo out of the score.
        r.score = (m == 501 || m == 502) ? b + fuyo : b;
        r.kind = ScoreResult::Kind::Shown;
    }
    r.grade = SelectKakudukeGrade(r.score, in.table.lower);
    return r;
}

}  // namespace grading
