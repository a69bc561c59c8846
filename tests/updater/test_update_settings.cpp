// provex.ini: the service's folder of program updates and the package's
// time limit, with the defaults an installation relies on when a key is
// left out.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "updater/ProgramUpdate.h"

class TestUpdateSettings : public QObject {
    Q_OBJECT
  private slots:
    void defaultsWhenLeftOut() {
        QTemporaryDir dir;
        const delivery::FtpEndpoint e = updater::readUpdateEndpoint(dir.path());
        QCOMPARE(e.port, 21);
        QCOMPARE(e.folder, QStringLiteral("/home/dv_file/"));
        // Plain FTP only for a user who asks for it.
        QVERIFY(e.tls);
        QCOMPARE(updater::readPackageLimit(dir.path()), 600);
    }

    void bothPasswordsAndTheLimit() {
        QTemporaryDir dir;
        {
            QSettings ini(dir.filePath(QStringLiteral("provex.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Ftp/Host"), QStringLiteral("192.0.2.10"));
            ini.setValue(QStringLiteral("Ftp/Port"), 2121);
            ini.setValue(QStringLiteral("Ftp/User"), QStringLiteral("dvup"));
            ini.setValue(QStringLiteral("Ftp/Password1"), QStringLiteral("abcdefghi"));
            ini.setValue(QStringLiteral("Ftp/Password2"), QStringLiteral("abcdefgh"));
            ini.setValue(QStringLiteral("Ftp/Folder"), QStringLiteral("/srv/dv_file/"));
            ini.setValue(QStringLiteral("Ftp/Tls"), 1);
            ini.setValue(QStringLiteral("Update/Timeout"), 45);
        }
        const delivery::FtpEndpoint e = updater::readUpdateEndpoint(dir.path());
        QCOMPARE(e.host, QStringLiteral("192.0.2.10"));
        QCOMPARE(e.port, 2121);
        QCOMPARE(e.user, QStringLiteral("dvup"));
        QCOMPARE(e.password, QStringLiteral("abcdefghi"));
        QCOMPARE(e.secondPassword, QStringLiteral("abcdefgh"));
        QCOMPARE(e.folder, QStringLiteral("/srv/dv_file/"));
        QVERIFY(e.tls);
        QCOMPARE(updater::readPackageLimit(dir.path()), 45);
    }
};

QTEST_GUILESS_MAIN(TestUpdateSettings)
#include "test_update_settings.moc"
