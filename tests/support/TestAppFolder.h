#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh application folder for one test: the shared state is reset,
// GLB_AppPath and DORVANE_HOME point at a temporary folder, and the
// generated template files are copied in.
class TestAppFolder {
  public:
    explicit TestAppFolder(bool withTemplates = true);
    ~TestAppFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    // A working file with one company period, built the way a first start
    // builds it: region "13" (national layout) unless given.
    void createCompany(int legalForm = 1, int period = 1,
                       const QString& region = QStringLiteral("13"));

    static QString templateDir();

  private:
    QTemporaryDir dir_;
};
