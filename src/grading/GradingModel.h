#pragma once

// The grading simulation without its windows: what the grading database
// says of an ordering body (its method's settings, its classes of work, a
// class's grade table), the company's scores per work-type position for a
// calculation case, the inputs kept per body in Hatu_dt, and the scoring of
// the twelve grading methods with the choice of the grade reached.
//
// The scoring is pure: it takes a copy of everything it reads and returns
// the score, the grade and what the grade row shows, or a refusal of
// method 102 with its message, so that a window, a test or a benchmark gets
// the same answer from the same values.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace grading {

// Work-type positions 0 to 33 of Kandaka_Gj; positions the methods name.
inline constexpr int kPositions = 34;
inline constexpr int kGrades = 5;
inline constexpr int kWorkEntries = 16;
inline constexpr int kPosDoboku = 0;       // 土木一式
inline constexpr int kPosTobi = 5;         // とび・土工・コンクリート
inline constexpr int kPosKan = 10;         // 管
inline constexpr int kPosHosou = 15;       // ほ装
inline constexpr int kPosKikai = 22;       // 機械器具設置
inline constexpr qint64 kBody1228 = 1228;  // the body whose two entries form a ring

// The grading database cannot be read, or lacks a row the body needs. The
// screen says so and loads nothing; nothing is written.
struct GradingFileError : std::runtime_error {
    GradingFileError();
};
inline constexpr char kUnreadableMessage[] =
    "格付情報ファイル「kakuduke.dat」を読めません。［格付情報更新］を実行してください。";
inline constexpr char kUnreadableTitle[] = "格付情報読込エラー";

// The settings of a body's grading method (sityoson and sinsapt).
struct BodySettings {
    qint64 code = 0;
    QString objectiveComment;   // 客観点ｺﾒﾝﾄ, "" for Null
    QString subjectiveComment;  // 主観点ｺﾒﾝﾄ
    QString otherComment;       // その他ｺﾒﾝﾄ
    int method = 0;             // 格付審査識別
    bool saves = false;         // 保存有無
    int display = 0;            // 表示識別
    int amountPanel = 0;        // 完工高表示有無
};

struct GradingClass {
    int code = 0;  // 業種分類CD
    QString name;  // 業種分類
};

struct LoadedBody {
    BodySettings settings;
    // The named classes in ascending code order; the index is the class
    // box's index.
    std::vector<GradingClass> classes;
};

// Reads a body's settings and classes; GradingFileError when the file does
// not open or lacks the body's sityoson or sinsapt row.
LoadedBody readBody(qint64 bodyCode);
// True when the grading database opens and holds its tables.
bool gradingFileReadable();

// The grade table of one class (one Kakuduke row).
struct GradeTable {
    int classCode = 0;
    QString className;
    std::array<std::optional<QString>, kGrades> names;
    std::array<std::optional<qint64>, kGrades> lower;  // 格付n点数以上
    std::array<std::optional<qint64>, kGrades> upper;  // 格付n点数以下
    // 対応工種1 to 16; an entry outside 0 to 33 reads as Null.
    std::array<std::optional<int>, kWorkEntries> works;
    int gradeCount = 0;  // non-Null names among 格付1 to 格付5

    // The non-Null entries in entry order: (entry 1..16, position).
    std::vector<std::pair<int, int>> entries() const;
};
GradeTable readGradeTable(qint64 bodyCode, int classCode);

// The company's values of one calculation case (1 現状, 2 改善後0).
struct CaseScores {
    std::array<int, kPositions> p{};
    std::array<qint64, kPositions> amount{};  // 完工高平均, thousand yen
    std::array<int, kPositions> x1{};
    std::array<int, kPositions> z{};
    int y = 0;
    int x2 = 0;
    int w = 0;
};
// The stored per-position values of the period and case (Null as 0).
void readPositions(db::Connection& c, int period, int caseCode, CaseScores& into);
// Positions, Y (loadYRun), X2 (the engine's reading of the case's equity
// basis) and W (要素CD 200 of the case's column).
CaseScores loadCaseScores(int period, int caseCode);

// What the user types for a body, kept in Hatu_dt.
struct HatuInputs {
    int fuyo = 0;           // 付与点数
    qint64 maxTen = 0;      // 最高点数
    qint64 gesuido = 0;     // 下水道額
    qint64 tobiDoboku = 0;  // とび土木分
    int area = 0;           // 市内外識別: 1 市内, 0 市外
    bool operator==(const HatuInputs&) const = default;
};
// The body's row, or none; a Null column reads as 0.
std::optional<HatuInputs> loadHatuInputs(db::Connection& c, qint64 bodyCode);
// Updates the body's row or adds it, in one transaction; throws db::Error.
void storeHatuInputs(db::Connection& c, qint64 bodyCode, const HatuInputs& in);

// The whole number an entry text reads as: digits with thousands
// separators and a leading minus; an empty text is 0; anything else none.
std::optional<qint64> entryValue(const QString& text);
inline constexpr int kFuyoLimit = 32767;

// The methods the program scores, and those whose result panel carries the
// completed amount.
bool isScoredMethod(int method);
bool usesAmountPanel(int method);

// Everything the scoring reads, as values.
struct ScoreInput {
    int method = 0;
    GradeTable table;
    CaseScores scores;
    int fuyo = 0;       // 付与点数 as Fuyo_Ten stands (0 for an empty text)
    QString maxText;    // Max_Ten as it stands
    HatuInputs stored;  // 下水道額, とび土木分, 市内外識別
    qint64 kuchou = 0;  // 空調工事分
};

struct ScoreResult {
    enum class Kind {
        None,        // no score: unscored method or a class without entries
        Shown,       // the grade row shows the stored P, X1 and Z of `position`
        Recomputed,  // the grade row shows Pr, the summed amount, X1r, Zmax
        Refused,     // method 102 refused its entries: message and title
    };
    Kind kind = Kind::None;
    int score = 0;
    int grade = 0;     // 0 to 4 (grades 1 to 5)
    int entry = 0;     // the shown entry s, 1 to 16
    int position = 0;  // its work-type position
    int pr = 0;
    qint64 amount = 0;
    int x1r = 0;
    int zmax = 0;
    QString message;
    QString title;
};

ScoreResult CalcKakudukeScore(const ScoreInput& in);
// The first of grades 1 to 4 whose lower bound the score reaches (a Null
// bound is never reached), else 4.
int SelectKakudukeGrade(int score, const std::array<std::optional<qint64>, kGrades>& lower);

}  // namespace grading
