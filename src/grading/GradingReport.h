#pragma once

// What the grading result page prints: a copy of what the grading screen
// shows when 結果印刷 is pressed, texts as formatted there, with the
// visibility of the grade rows and their words. The page draws only from
// this copy, so every drawing of one opening shows the same values.

#include <QString>
#include <QStringList>
#include <array>

namespace grading {

struct GradeRowText {
    bool visible = false;           // Kaku(i) / Kaku3(i)
    QString name;                   // Kyu
    QString lower;                  // KjJ
    QString upper;                  // KjK
    bool lowerWordVisible = false;  // Lbl_J
    bool upperWordVisible = false;  // Lbl_K
    QString lowerWord = QStringLiteral("以上");
    QString upperWord = QStringLiteral("以下");
    QString p;       // PTen
    QString amount;  // Kandaka (the panel with amounts)
    QString x1;      // X1Ten
    QString z;       // ZTen
    QString score;   // KKTen
};

struct GradePanelText {
    std::array<GradeRowText, 5> rows;
    QString x2;
    QString w;
    QString y;
};

struct GradingReportData {
    int method = 0;         // GLB_KakuMethod
    bool before = false;    // Opt(0) 改善前
    bool after = false;     // Opt(1) 改善後
    QString bodyName;       // KikanMei
    QString className;      // Kosyu_Sti
    QString sewer;          // Sp_Kandaka(0)
    QString civilRest;      // Sp_Doboku
    QString tobiCivil;      // Sp_Kandaka(1)
    QString tobiBuilding;   // Sp_Tobiken
    QString maxScore;       // Max_Ten
    QString granted;        // Fuyo_Ten
    bool inside = false;    // shi(0) 市内
    bool outside = false;   // shi(1) 市外
    QString objective;      // Kyak_Txt
    QString subjective;     // Syu_Txt
    QString other;          // Ta_Txt
    GradePanelText panelA;  // without amounts (Kdk_PT1)
    GradePanelText panelB;  // with amounts (Kdk_PT3)
};

// The printed lines of a comment: a line ends at each CR LF and after every
// 56 characters. An empty text is one empty line; a CR LF at the very start
// of what remains gives a line of one blank; a final CR LF adds an empty
// line. There is no limit on the number of lines.
QStringList SplitComment(const QString& text);

}  // namespace grading
