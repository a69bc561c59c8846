#include "TestAppFolder.h"

#include <QFile>
#include <QTest>

#include "company/CompanyDataSet.h"
#include "database/Database.h"
#include "database/FileLayer.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

QString TestAppFolder::templateDir() {
    return qEnvironmentVariable("DORVANE_TEMPLATES", QStringLiteral(DORVANE_DEFAULT_TEMPLATES));
}

TestAppFolder::TestAppFolder(bool withTemplates) {
    app::resetState();
    GLB.GLB_DbPassword = QString::fromLatin1(db::kDbPassword);
    GLB.GLB_AppPath = dir_.path();
    qputenv("DORVANE_HOME", dir_.path().toUtf8());
    if (!withTemplates) return;
    for (const char* name : {db::kSetFile, db::kOrgFile, db::kTmpFile, db::kJgmasFile}) {
        const QString src = templateDir() + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::copy(src, file(QLatin1String(name)))) {
            qFatal("template %s missing in %s", name, qPrintable(templateDir()));
        }
    }
}

TestAppFolder::~TestAppFolder() { app::resetState(); }

void TestAppFolder::createCompany(int legalForm, int period, const QString& region) {
    GLB.GLB_TiikiCD = region;
    if (!CreateCompanyDataSet(legalForm, period)) qFatal("company data set could not be created");
    // As a first start leaves it: a run holds the working file only once it
    // places or judges it (a test puts files under its name as it likes).
    db::layer::hold(db::appFile(QLatin1String(db::kMainFile)), -1);
    GLB.GLB_Kessanki = static_cast<int16_t>(period);
    GLB.GLB_HoKoKbn = legalForm;
}
