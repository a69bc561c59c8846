#pragma once

// Shared by the tests of the statement screens: a company started the way
// the program starts, with the screens the command panel opens, and the
// lines of its statements in the working file.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "ScreenSteps.h"
#include "TestAppFolder.h"
#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/AmountCell.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "statements/SheetLayouts.h"
#include "statements/SheetModel.h"

namespace statementtest {

// A company of the legal form in period 1 of a region, started as the
// program starts: `prepare` runs on its working file first, and
// `registerScreens` once the shell has registered its screens by name.
struct StartedCompany : StartedProgram {
    app::Frm_Command* panel = nullptr;

    StartedCompany(int legalForm, const QString& region,
                   const std::function<void(db::Connection&)>& prepare,
                   const std::function<void()>& registerScreens) {
        app.createCompany(legalForm, 1, region);
        addCompanyRecord(
            1, legalForm == 1 ? QStringLiteral("テスト建設") : QStringLiteral("テスト工務店"),
            legalForm, 1);
        writeSettings(app.path(), {{QStringLiteral("Install/RegionCode"), region + "000"}});
        if (prepare) {
            db::Connection c = db::OpenMainDatabase();
            prepare(c);
        }
        start(registerScreens);
        panel = app::Frm_Command::instance();
    }

    // Presses a button of the panel and returns the screen `name` it opened.
    template <class Screen>
    Screen* press(const QString& button, const QString& name) {
        auto* b = panel->findChild<QPushButton*>(button);
        if (!b) qFatal("no button %s", qPrintable(button));
        b->click();
        auto* s = qobject_cast<Screen*>(platform::screens::find(name));
        if (!s) qFatal("%s opened no %s", qPrintable(button), qPrintable(name));
        return s;
    }
};

// Types an amount into a row of a statement sheet as the user does: into
// the cell, over what it shows, then Enter to the next row.
template <class Sheet>
void enter(Sheet* s, int row, const QString& text) {
    steps::enter(s->Gaku[size_t(row)], text);
}

// Runs one statement on the working file.
inline void run(const QString& sql, std::initializer_list<db::Value> params = {}) {
    db::Connection c = db::OpenMainDatabase();
    c.run(sql, params);
}

// A column of a statement line of the period (period 1: the started
// company's); invalid when the line is missing.
inline QVariant stored(int code, const QString& column = QStringLiteral("金額"), int period = 1) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(
        QStringLiteral("SELECT %1 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=?;").arg(column),
        {period, code});
}

inline double storedAmount(int code) { return db::toNumber(stored(code)); }

// 金額 of statement lines of period 1, by code.
inline void setAmounts(db::Connection& c, std::initializer_list<std::pair<int, double>> amounts) {
    for (auto [code, amount] : amounts) {
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=1 AND 建設科目CD=?;"),
              {amount, code});
    }
}

// The stored 金額 of lines written as "250+251-273".
inline double storedSum(const QString& lines) {
    double sum = 0;
    for (const QString& term :
         QString(lines).replace(QLatin1Char('-'), QLatin1String("+-")).split(QLatin1Char('+'))) {
        const double v = storedAmount(std::abs(term.toInt()));
        sum += term.startsWith(QLatin1Char('-')) ? -v : v;
    }
    return sum;
}

// Types an amount of its own into every cell that takes one, sheet by sheet
// as the panel's buttons open them; how many cells took one.
template <class Fixture>
int typeEveryLine(Fixture& f, const QStringList& buttons) {
    int typed = 0;
    for (const QString& button : buttons) {
        auto* s = f.open(button);
        for (int row = 0; row <= s->lastRow(); ++row) {
            if (s->Gaku[size_t(row)]->isReadOnly()) continue;
            const int code = s->model().lines[size_t(row)].code;
            enter(s, row, QString::number(code * 1000 + 3 * row + 1));
            ++typed;
        }
    }
    return typed;
}

// The comparisons below fail the test as QCOMPARE does and return; the
// caller stops when QTest::currentTestFailed().

// Every subtotal row of the open sheet shows what the totals stored for
// its line.
template <class Sheet>
void compareSubtotalRows(Sheet* s) {
    const statements::Layout* layout = s->model().layout();
    QVERIFY(layout);
    for (const statements::Step& step : layout->steps) {
        for (const statements::Target& t : {step.to, step.also}) {
            if (t.row < 0) continue;
            QCOMPARE(s->model().lines[size_t(t.row)].code, t.line);
            QCOMPARE(s->Gaku[size_t(t.row)]->text(),
                     QString::fromStdString(statements::commaText(storedAmount(t.line))));
        }
    }
}

// Every summary display, by control, shows the stored sum of its lines.
inline void compareDisplays(QWidget* s,
                            std::span<const std::pair<const char*, const char*>> displays) {
    for (auto [control, lines] : displays) {
        QCOMPARE(steps::shown(s, QLatin1String(control)),
                 QString::fromStdString(statements::commaText(storedSum(QLatin1String(lines)))));
    }
}

// The one box of a save the data file refused: "データ保存エラー", with
// "エラー:" and the words of the refusal (the tests' triggers say
// "ディスク障害").
inline void compareSaveFailureBox(const platform::MessageRecorder& boxes) {
    QCOMPARE(boxes.boxes().size(), size_t(1));
    const platform::MessageRecord& b = boxes.boxes()[0];
    QCOMPARE(b.title, QStringLiteral("データ保存エラー"));
    QVERIFY2(b.text.startsWith(QStringLiteral("エラー:")) &&
                 b.text.contains(QStringLiteral("ディスク障害")),
             qPrintable(b.text));
}

// Types 200 into row 1 of the sheet, then presses Ｙ点試算 with `answer`
// queued for the boxes, the screen log emptied and GLB_GenjoKaizen at 4.
template <class Sheet>
void pressTrial(StartedCompany& f, Sheet* s, platform::Answer answer) {
    steps::focus(s->Gaku[1]);
    QTest::keyClicks(s->Gaku[1], QStringLiteral("200"));
    f.boxes.answer(answer);
    f.log.clear();
    GLB.GLB_GenjoKaizen = 4;
    s->Y_Disp->click();
}

// The boxes the Y trial's first steps showed, as both legal forms show
// them: the statements found incomplete, the question before saving.
inline void compareTrialBoxes(const platform::MessageRecorder& boxes) {
    if (const platform::MessageRecord* b =
            steps::findBox(boxes, QStringLiteral("財務データエラー"))) {
        QCOMPARE(b->text, QStringLiteral("建設財務データが不完全です。"
                                         "最低でも総資本、固定資産、売上高は必要です。"));
        QCOMPARE(b->icon, platform::Icon::Information);
    }
    if (const platform::MessageRecord* b = steps::findBox(boxes, QStringLiteral("編集保存確認"))) {
        QCOMPARE(b->text, QStringLiteral("編集中の財務諸表を一旦保存します。よろしいですか？"));
        QCOMPARE(b->buttons, platform::Buttons::YesNo);
        QCOMPARE(b->defaultButton, 2);
        QCOMPARE(b->icon, platform::Icon::Exclamation);
    }
}

}  // namespace statementtest
