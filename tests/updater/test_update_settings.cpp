// provex.ini: the service's folder of program updates and the package's
// time limit, with the defaults an installation relies on when a key is
// left out.
#include <QTemporaryDir>
#include <QTest>

#include "TestSettings.h"
#include "updater/ProgramUpdate.h"

// Checks two readers, readUpdateEndpoint and readPackageLimit, by handing them a folder path and
// comparing what they return. Each test makes its own temporary folder, so no settings carry over
// between tests.
class TestUpdateSettings : public QObject {
    Q_OBJECT
  private slots:
    // Nothing is written into the folder, so a missing file has to give the same defaults as
    // missing keys.
    void defaultsWhenLeftOut() {
        QTemporaryDir dir;
        const delivery::FtpEndpoint e = updater::readUpdateEndpoint(dir.path());
        QCOMPARE(e.port, 21);
        QCOMPARE(e.folder, QStringLiteral("/home/dv_file/"));
        // Plain FTP only for a user who asks for it.
        QVERIFY(e.tls);
        QCOMPARE(updater::readPackageLimit(dir.path()), 600);
    }

    // Port, folder and limit differ from the defaults above (45 against 600, say), so a reader
    // that ignored the file would fail.
    void bothPasswordsAndTheLimit() {
        QTemporaryDir dir;
        testsettings::write(dir.filePath(QStringLiteral("provex.ini")),
                            {{QStringLiteral("Ftp/Host"), QStringLiteral("192.0.2.10")},
                             {QStringLiteral("Ftp/Port"), 2121},
                             {QStringLiteral("Ftp/User"), QStringLiteral("dvup")},
                             {QStringLiteral("Ftp/Password1"), QStringLiteral("abcdefghi")},
                             {QStringLiteral("Ftp/Password2"), QStringLiteral("abcdefgh")},
                             {QStringLiteral("Ftp/Folder"), QStringLiteral("/srv/dv_file/")},
                             {QStringLiteral("Ftp/Tls"), 1},
                             {QStringLiteral("Update/Timeout"), 45}});
        const delivery::FtpEndpoint e = updater::readUpdateEndpoint(dir.path());
        QCOMPARE(e.host, QStringLiteral("192.0.2.10"));
        QCOMPARE(e.port, 2121);
        QCOMPARE(e.user, QStringLiteral("dvup"));
        // The passwords differ only in length, nine letters against eight, so swapping them or
        // cutting the first to eight shows up here.
        QCOMPARE(e.password, QStringLiteral("abcdefghi"));
        QCOMPARE(e.secondPassword, QStringLiteral("abcdefgh"));
        QCOMPARE(e.folder, QStringLiteral("/srv/dv_file/"));
        QVERIFY(e.tls);
        QCOMPARE(updater::readPackageLimit(dir.path()), 45);
    }
};

// Creates a QCoreApplication, so no display is needed; a test using widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestUpdateSettings)
#include "test_update_settings.moc"
