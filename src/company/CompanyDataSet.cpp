/*
 * Builds the data file of a new company in a temporary copy of the seed and swaps it in at the
 * end. CreateCompanyDataSet copies the seed, fills its empty Ks_Zaihyo from a template, stamps the
 * period on the seeded rows, adds the Ks_Ki row, commits and renames. Failures inside these stages
 * travel as exceptions to one place that deletes the copy and shows the message. The numbered
 * calls of step mark the stages for the hook, which is one variable for the whole process.
 */
#include "company/CompanyDataSet.h"

#include <QFile>

#include "company/StatementTemplate.h"
#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

namespace company {
namespace {
std::function<void(int)> g_stepHook;
void step(int n) {
    if (g_stepHook) g_stepHook(n);
}
}  // namespace
// An empty function switches the hook off. What the hook throws counts as a failed step if it
// derives from std::exception.
void setDataSetStepHook(std::function<void(int)> hook) { g_stepHook = std::move(hook); }
}  // namespace company

namespace {

// Goes through text so that the number 1, "1" and " 1 " all count. An empty or unreadable value
// fails the conversion and is taken as an individual.
bool isCorporation(const QVariant& legalForm) {
    bool ok = false;
    const double v = legalForm.toString().trimmed().toDouble(&ok);
    return ok && v == 1;
}

void showDamaged() {
    platform::beep();
    platform::msgBox(
        QStringLiteral("データファイルが異常です。\r\rユーザーサポートまでご連絡下さい。"),
        platform::Buttons::Ok, platform::Icon::Exclamation, QStringLiteral("データ異常"));
}

struct Damaged {};

// Fills the seed's empty Ks_Zaihyo from the template of the data version.
void CreateKsZaihyoFromTemplate(db::Connection& target, bool corporation, int dataVersion) {
    // Rows already present would mix with those of the template, so a filled table counts as
    // damage.
    if (target.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo LIMIT 1;")).isValid())
        throw Damaged{};
    const QString table = company::statementTemplateTable(dataVersion != 5);
    if (company::copyStatementTemplate(target, table, corporation, dataVersion, db::Value()) == 0) {
        throw Damaged{};
    }
}

}  // namespace

bool CreateCompanyDataSet(const QVariant& legalForm, int period) {
    const int dataVersion = codes::newDataVersion(regionalInstallation());
    const QString working = db::appFile(QLatin1String(db::kMainFile));
    const QString tmp = db::temporaryPathBeside(working);
    bool ok = false;
    try {
        company::step(1);
        QString error;
        // A new company's data takes the access of the folder it is made
        // in, never that of the template (the build's or the
        // installation's) nor of the client the working file held.
        if (!db::copyFileAtomically(db::appFile(QLatin1String(db::kSetFile)), tmp,
                                    db::Access::Placed, &error)) {
            throw db::Error(0, error);
        }
        {
            // The inner block ends the transaction and the connection before the file is renamed.
            db::Connection c = db::Connection::open(tmp);
            db::Transaction t(c);
            company::step(2);
            CreateKsZaihyoFromTemplate(c, isCorporation(legalForm), dataVersion);
            company::step(3);
            // Has to follow the template copy: without a WHERE the update stamps just the rows
            // that exist by now.
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE Kandaka_Gj SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE W_Yoso SET 決算期=?;"), {period});
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=4 WHERE 要素CD=210;"));
            c.run(QStringLiteral("UPDATE QandA SET 決算期=?;"), {period});
            // The seed's analysis rows belong to its one period as well.
            c.run(QStringLiteral("UPDATE XW_Yoso SET 決算期=?;"), {period});
            company::step(4);
            c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (?);"), {period});
            t.commit();
        }
        company::step(5);
        if (!db::renameOver(tmp, working, db::Access::Placed, &error)) throw db::Error(0, error);
        ok = true;
    } catch (const Damaged&) {
    } catch (const std::exception&) {
    }
    if (!ok) {
        db::removeFile(tmp);
        showDamaged();
        return false;
    }
    // Set only once the new file is in place, so a failed attempt leaves the version of the old
    // data in force.
    GLB.GLB_DataVer = static_cast<uint8_t>(dataVersion);
    return true;
}
