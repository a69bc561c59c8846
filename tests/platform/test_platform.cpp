#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"

namespace {

void writeTo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

QByteArray readFrom(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) qFatal("no %s", qPrintable(path));
    return st;
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
  private slots:
    void recorderAnswersAndRecords() {
        platform::MessageRecorder rec;
        rec.answer(platform::Answer::Yes);
        platform::beep();
        QCOMPARE(
            platform::msgBox(QStringLiteral("一行目\r\r二行目\r\n三行目"), platform::Buttons::YesNo,
                             platform::Icon::Exclamation, QStringLiteral("確認"), 2),
            platform::Answer::Yes);
        // Unanswered: the default button (No here).
        QCOMPARE(platform::msgBox(QStringLiteral("消去しますか？"), platform::Buttons::YesNo,
                                  platform::Icon::Exclamation, QStringLiteral("確認"), 2),
                 platform::Answer::No);
        QCOMPARE(rec.boxes().size(), size_t(2));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("一行目\n\n二行目\n三行目"));
        QVERIFY(rec.boxes()[0].beeped);
        QVERIFY(!rec.boxes()[1].beeped);
        QCOMPARE(rec.beeps(), 1);
    }

    // The words of Qt's own dialogs come in Japanese: the folder picker's
    // "Look in:" and "Choose", the buttons' "Cancel".
    void qtDialogsSpeakJapanese_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("Look in") << "QFileDialog"
                                 << "Look in:";
        QTest::newRow("Choose") << "QFileDialog"
                                << "&Choose";
        QTest::newRow("Cancel") << "QPlatformTheme"
                                << "Cancel";
    }
    void qtDialogsSpeakJapanese() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        platform::speakJapaneseInQtDialogs();
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(),
                                                          english.toLatin1().constData());
        QVERIFY2(shown != english, qPrintable(shown));
        QVERIFY(
            std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x3000; }));
    }

    void designFontsResolveToIpaFonts_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("installed");
        QTest::newRow("P gothic") << QString::fromUtf8(platform::kPGothic) << "IPAPGothic";
        QTest::newRow("gothic") << QString::fromUtf8(platform::kGothic) << "IPAGothic";
        QTest::newRow("P mincho") << QString::fromUtf8(platform::kPMincho) << "IPAPMincho";
        QTest::newRow("mincho") << QString::fromUtf8(platform::kMincho) << "IPAMincho";
    }
    void designFontsResolveToIpaFonts() {
        QFETCH(QString, design);
        QFETCH(QString, installed);
        platform::installFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(design, 12)).family(), installed);
    }

    // The face shows its colour as given (&HBBGGRR), at rest and pressed,
    // inside a border that stands apart from it.
    void commandButtonFaceShowsItsColour_data() {
        QTest::addColumn<uint>("face");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("rgb");
        QTest::newRow("in use") << 0xFFC0C0u << false << QColor(192, 192, 255);
        QTest::newRow("at rest") << 0xE0E0E0u << false << QColor(224, 224, 224);
        QTest::newRow("in use, pressed") << 0xFFC0C0u << true << QColor(192, 192, 255);
    }
    void commandButtonFaceShowsItsColour() {
        QFETCH(uint, face);
        QFETCH(bool, down);
        QFETCH(QColor, rgb);
        platform::CommandButton b(QStringLiteral("閉じる"));
        b.resize(90, 32);
        b.setFaceColor(face);
        b.setDown(down);
        const QImage image = b.grab().toImage();
        QCOMPARE(image.size(), QSize(90, 32));
        // Clear of the caption in the middle and of the bevel at the edges.
        for (const QPoint at : {QPoint(5, 5), QPoint(84, 26), QPoint(5, 16), QPoint(84, 5)}) {
            QCOMPARE(QColor(image.pixel(at)), rgb);
        }
        QVERIFY(QColor(image.pixel(0, 0)) != rgb);
        QVERIFY(QColor(image.pixel(89, 31)) != rgb);
    }

    // &HBBGGRR as written; &H800000nn the window system's colour nn from the
    // palette (the forms' rings, bars and panels), never a near-black
    // (nn, 0, 0).
    void vbColours_data() {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QColor>("rgb");
        const QPalette p = QGuiApplication::palette();
        QTest::newRow("blue") << 0xFF0000u << QColor(0, 0, 255);
        QTest::newRow("orange") << 0x0080FFu << QColor(255, 128, 0);
        QTest::newRow("navy, no system colour") << 0x800000u << QColor(0, 0, 128);
        QTest::newRow("inactive title bar")
            << 0x80000003u << p.color(QPalette::Inactive, QPalette::Highlight);
        QTest::newRow("window text") << 0x80000008u << p.color(QPalette::WindowText);
        QTest::newRow("caption text") << 0x80000009u << p.color(QPalette::HighlightedText);
        QTest::newRow("active border") << 0x8000000Au << p.color(QPalette::Mid);
        QTest::newRow("application workspace") << 0x8000000Cu << p.color(QPalette::Dark);
        QTest::newRow("button face") << 0x8000000Fu << p.color(QPalette::Button);
        QTest::newRow("unknown number") << 0x80000063u << p.color(QPalette::Window);
    }
    void vbColours() {
        QFETCH(uint, code);
        QFETCH(QColor, rgb);
        QCOMPARE(platform::vbColor(code), rgb);
        if (code >= 0x80000000u) QVERIFY(platform::vbColor(code) != QColor(int(code & 0xFF), 0, 0));
    }

    // A whole-file replace (a data file taken in, restored, switched, a
    // print to a file) leaves the file as private as it was: its
    // permissions, owner and group stay, and the copy on its way is never
    // readable by more than the file. A name not yet taken gets the mode
    // of any new file. A copy is never more open than its original either
    // (a private data file's backup stays private, also over an earlier
    // backup), and has no group its original did not have.
    void replaceKeepsWhoMayRead_data() {
        QTest::addColumn<QString>("route");   // write, copy, or staged (copied, then renamed)
        QTest::addColumn<int>("mode");        // of the file there; -1 none
        QTest::addColumn<bool>("foreign");    // of another user and group
        QTest::addColumn<bool>("link");       // the name is a link to the file
        QTest::addColumn<int>("sourceMode");  // of the file copied; -1 as made
        // The folder gives its files a group of its own (set-group-ID).
        QTest::addColumn<bool>("setgid");
        QTest::addColumn<int>("expected");  // the file's mode afterwards; -1 a new file's
        QTest::newRow("write over 0600")
            << "write" << 0600 << false << false << -1 << false << 0600;
        QTest::newRow("copy over 0600") << "copy" << 0600 << false << false << -1 << false << 0600;
        QTest::newRow("staged copy over 0640")
            << "staged" << 0640 << false << false << -1 << false << 0640;
        QTest::newRow("copy over another user's 0640")
            << "copy" << 0640 << true << false << -1 << false << 0640;
        QTest::newRow("copy over a link to a 0600 file")
            << "copy" << 0600 << false << true << -1 << false << 0600;
        QTest::newRow("write where nothing is")
            << "write" << -1 << false << false << -1 << false << -1;
        QTest::newRow("copy of a 0600 file where nothing is")
            << "copy" << -1 << false << false << 0600 << false << 0600;
        QTest::newRow("copy of a 0600 file over a 0644 file")
            << "copy" << 0644 << false << false << 0600 << false << 0600;
        QTest::newRow("staged copy of a 0600 file over a 0644 file")
            << "staged" << 0644 << false << false << 0600 << false << 0600;
        QTest::newRow("copy of a 0640 file into a folder of another group")
            << "copy" << -1 << false << false << 0640 << true << 0640;
    }
    void replaceKeepsWhoMayRead() {
        QFETCH(QString, route);
        QFETCH(int, mode);
        QFETCH(bool, foreign);
        QFETCH(bool, link);
        QFETCH(int, sourceMode);
        QFETCH(bool, setgid);
        QFETCH(int, expected);
        if (foreign && ::geteuid() != 0) QSKIP("giving a file to another user takes root");
        // A group of the folder other than ours: one we may give (root may
        // give any).
        gid_t otherGroup = 65534;
        if (setgid && ::geteuid() != 0) {
            std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
            groups.resize(size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
            const auto other = std::find_if(groups.begin(), groups.end(),
                                            [](gid_t g) { return g != ::getegid(); });
            if (other == groups.end()) QSKIP("a folder of another group takes a second group");
            otherGroup = *other;
        }
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Dorvane.dat"));
        const QString source = dir.filePath(QStringLiteral("受信.dat"));
        const QString linked = dir.filePath(QStringLiteral("保管/Dorvane.dat"));
        writeTo(source, "new");
        if (sourceMode >= 0)
            QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(sourceMode)), 0);
        if (setgid) {
            const QByteArray folder = QFile::encodeName(dir.path());
            QCOMPARE(::chown(folder.constData(), uid_t(-1), otherGroup), 0);
            QCOMPARE(::chmod(folder.constData(), 02775), 0);
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("保管")));
        // What a file made now gets: the mode where nothing is replaced.
        const QString fresh = dir.filePath(QStringLiteral("保管/fresh"));
        writeTo(fresh, "");
        const mode_t usual = statOf(fresh).st_mode & 0777;
        QFile::remove(fresh);
        const QString file = link ? linked : target;
        if (mode >= 0) {
            writeTo(file, "old");
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
            if (foreign) QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
            if (link) QVERIFY(QFile::link(QStringLiteral("保管/Dorvane.dat"), target));
        }
        const mode_t after = expected >= 0 ? mode_t(expected) : usual;
        const struct stat was = mode >= 0 ? statOf(file) : statOf(source);
        // At every step, no copy on its way is readable by more than the file.
        int wider = 0;
        db::setFileStepHook([&] {
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                if (db::temporaryTargetName(name).isEmpty()) continue;
                if (statOf(dir.filePath(name)).st_mode & 0777 & ~after) ++wider;
            }
        });
        db::FileError error;
        bool ok = false;
        if (route == QLatin1String("write")) {
            ok = db::writeFileAtomically(target, "new", &error);
        } else if (route == QLatin1String("copy")) {
            ok = db::copyFileAtomically(source, target, &error);
        } else {
            const QString staged = db::copyToTemporaryBeside(source, target, &error);
            ok = !staged.isEmpty() && db::renameOver(staged, target, &error);
        }
        db::setFileStepHook({});
        QVERIFY2(ok, qPrintable(error.text));
        QCOMPARE(readFrom(target), QByteArray("new"));
        const struct stat now = statOf(target);
        QVERIFY(S_ISREG(now.st_mode));  // a link is replaced, as ever
        QCOMPARE(QString::number(now.st_mode & 0777, 8), QString::number(after, 8));
        QCOMPARE(wider, 0);
        QCOMPARE(now.st_uid, was.st_uid);
        QCOMPARE(now.st_gid, was.st_gid);
        if (link) QCOMPARE(readFrom(linked), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
