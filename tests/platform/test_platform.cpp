#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "FaultyDisk.h"
#include "Journals.h"
#include "LongBoxes.h"
#include "OtherMember.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/Fonts.h"
#include "platform/Leftovers.h"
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

// A user or group of a row: by name, or by number (the staff of an office,
// who have no names); -1 when left empty.
template <class Id, class Entry>
Id idOf(const QString& text, Entry* (*byName)(const char*), Id Entry::*field) {
    if (text.isEmpty()) return Id(-1);
    bool number = false;
    const uint id = text.toUInt(&number);
    if (number) return Id(id);
    const Entry* entry = byName(text.toUtf8().constData());
    return entry ? entry->*field : Id(-1);
}

// Gives `path` an access as a row writes it: the permissions in octal,
// then owner:group by name or number (a side left empty stays as it is),
// then entries of an access list as setfacl takes them ("u:nobody:r";
// "d:…" for a folder's default list).
void setAccess(const QString& path, const QString& access) {
    static const QRegularExpression listEntry(QStringLiteral("^(d:)?[ugmo]:"));
    const QByteArray name = QFile::encodeName(path);
    QStringList entries;
    for (const QString& part : access.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.at(0).isDigit() && !part.contains(QLatin1Char(':'))) {
            if (::chmod(name.constData(), mode_t(part.toUInt(nullptr, 8))) != 0)
                qFatal("chmod %s", qPrintable(path));
        } else if (!listEntry.match(part).hasMatch()) {
            const QStringList who = part.split(QLatin1Char(':'));
            if (::chown(name.constData(), idOf<uid_t>(who[0], ::getpwnam, &passwd::pw_uid),
                        idOf<gid_t>(who.value(1), ::getgrnam, &group::gr_gid)) != 0)
                qFatal("chown %s %s", qPrintable(part), qPrintable(path));
        } else {
            entries << part;
        }
    }
    if (!entries.isEmpty() &&
        QProcess::execute(QStringLiteral("setfacl"),
                          {QStringLiteral("-m"), entries.join(QLatin1Char(',')), path}) != 0)
        qFatal("setfacl %s", qPrintable(path));
}

// Who a file belongs to and what its list lets whom do; a file that cannot
// be read stops the test.
QString accessOf(const QString& path) {
    const QString access = member::accessOf(path);
    if (access.isEmpty()) qFatal("getfacl %s", qPrintable(path));
    return access;
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
    // The settings files of the long boxes.
    QTemporaryDir boxFiles_;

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

    // A box is on the screen at once with its button, whatever its text: a
    // line of a megabyte was laid out for minutes before anything was
    // drawn, thousands of lines or characters made a box higher than the
    // screen with its OK below it. The text's start and end stay, and what
    // a row names as kept is shown whole: a long name is cut inside its
    // line, never the end of the sentence around it. A text with steps
    // (lines that begin with 「・」) shows its first steps whole, at least
    // one, and how many it leaves out. A row with a screen runs on a screen
    // of that size and scale, as users' screens are.
    void aBoxIsOnTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a line of a megabyte")
            << QStringLiteral("設定ファイルの値を使えません。\r\r2行目：CheckPort=2121") +
                   QString(1024 * 1024, QLatin1Char('x')) +
                   QStringLiteral("\r\rもう一度実行して下さい。")
            << QSize() << 1.0 << QStringList{QStringLiteral("設定ファイルの値を使えません。")};
        QTest::newRow("3,000 full-width characters")
            << QStringLiteral("2行目：OfficeName=監査") + QString(3000, QChar(u'山')) +
                   QStringLiteral("\rもう一度起動して下さい。")
            << QSize() << 1.0 << QStringList();
        QStringList many{QStringLiteral("使われない行があります。")};
        for (int i = 1; i <= 20000; ++i) many << QStringLiteral("%1行目：X=1").arg(i);
        many << QStringLiteral("もう一度起動して下さい。");
        QTest::newRow("twenty thousand lines")
            << many.join(QLatin1Char('\r')) << QSize() << 1.0 << QStringList();
        // A line longer than a box shows at all keeps its first sentences
        // whole: never the start of one joined to the end of another, which
        // may say the opposite.
        QTest::newRow("ten thousand sentences in a line at 800x600 x1.5")
            << QStringLiteral("使われない行があります。\r") +
                   QStringLiteral("この行は削除しないで下さい。").repeated(10000) +
                   QStringLiteral("\rもう一度起動して下さい。")
            << QSize(800, 600) << 1.5
            << QStringList{QStringLiteral("この行は削除しないで下さい。…（全140,000文字）")};
        // Ten questions of the settings check, each a line: each is shown,
        // its answers with it. On a screen too small for them all, the
        // instruction and the first question are shown whole: a sentence
        // says what it says ("… は [GradingFtp] にはありません"), never the
        // start of one joined to the end of another.
        const QString questions = longboxes::tenQuestions(boxFiles_.path());
        QStringList asked;
        QStringList instruction;
        for (const QString& line : platform::lineBreaks(questions).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("・")))
                asked << line;
            else if (asked.isEmpty() && !line.isEmpty())
                instruction << line;
        }
        QCOMPARE(asked.size(), 10);
        for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000)})
            QTest::addRow("ten questions at %dx%d", screen.width(), screen.height())
                << questions << screen << 1.0 << asked;
        for (const QSize screen : {QSize(800, 600), QSize(1366, 768)})
            QTest::addRow("ten questions at %dx%d x1.5", screen.width(), screen.height())
                << questions << screen << 1.5 << instruction + asked.mid(0, 1);
        // The file's path is cut inside its line, which says the rest.
        const QString deep = longboxes::deepFolder(boxFiles_.path(), 3671);
        for (const auto& [screen, scale] :
             {std::pair(QSize(1366, 768), 1.0), {QSize(800, 600), 1.0}, {QSize(800, 600), 1.5}})
            QTest::addRow("a folder 3,671 characters deep at %dx%d%s", screen.width(),
                          screen.height(), scale == 1 ? "" : " x1.5")
                << deep << screen << scale
                << QStringList{QStringLiteral("」の20行目を読み込めないため、起動できません。"),
                               QStringLiteral("/dorvane.ini")};
        // Texts of every shape, from a fixed seed: a first line whose
        // sentence holds a name of any length and letters (a path, a value
        // typed with the input method on, letters of two units), any number
        // of lines of names, sentences and words, a closing line. The
        // sentence around the name ends as written, and a path ends in its
        // file's name.
        std::mt19937 random(20240611);
        auto pick = [&](std::initializer_list<int> from) {
            return *(from.begin() +
                     std::uniform_int_distribution<int>(0, int(from.size()) - 1)(random));
        };
        const QStringList letters{QStringLiteral("x"), QStringLiteral("５"), QStringLiteral("山"),
                                  QStringLiteral("𠮷"), QStringLiteral("dir_")};
        auto name = [&](int length, bool path) {
            const QString letter = letters.at(pick({0, 1, 2, 3, 4}));
            QString text = letter.repeated(length / letter.size() + 1).left(length);
            if (text.back().isHighSurrogate()) text.chop(1);
            for (qsizetype at = 0; path && at < text.size(); at += pick({7, 30, 200})) {
                if (text.at(at).isLowSurrogate()) ++at;
                text.insert(at, u'/');
            }
            return text;
        };
        for (int row = 0; row < 40; ++row) {
            const bool path = pick({0, 1});
            const QString file = path ? QStringLiteral("/dorvane.ini") : QString();
            const QString end = QStringLiteral("」の%1行目を読み込めないため、起動できません。")
                                    .arg(pick({1, 20, 99999}));
            QStringList lines{QStringLiteral("設定ファイル「") +
                              name(pick({10, 100, 3671, 100000}), path) + file + end};
            for (int more = pick({0, 2, 30, 1000}); more > 0; --more) {
                switch (pick({0, 1, 2})) {
                    case 0:
                        lines << QStringLiteral("%1行目：Key=").arg(more) +
                                     name(pick({5, 300, 3000}), false);
                        break;
                    case 1:
                        lines << QString();
                        break;
                    default:
                        lines << QStringLiteral("設定名を直して下さい。 ")
                                     .repeated(pick({1, 10, 300}));
                }
            }
            lines << QStringLiteral("もう一度起動して下さい。");
            QStringList kept{end};
            if (path) kept << file;
            QTest::addRow("generated %d", row)
                << lines.join(pick({0, 1}) ? QStringLiteral("\r\n") : QStringLiteral("\r"))
                << QSize() << 1.0 << kept;
        }
    }
    void aBoxIsOnTheScreen() {
        QFETCH(QString, text);
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        QFETCH(QStringList, kept);
        // A screen's size at a scale is a whole number of its pixels.
        const qreal dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
        const QSizeF here = QSizeF(QGuiApplication::primaryScreen()->size()) * dpr;
        if (screen.isValid() &&
            (qAbs(here.width() - screen.width()) > dpr ||
             qAbs(here.height() - screen.height()) > dpr || !qFuzzyCompare(dpr, scale))) {
            // The row in this program again, on a screen of the row's size.
            const QString config = boxFiles_.filePath(QStringLiteral("screen.json"));
            writeTo(config, QStringLiteral("{\"screens\": [{\"name\": \"row\", \"x\": 0, \"y\": 0, "
                                           "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                           "\"logicalBaseDpi\": 96}]}")
                                .arg(screen.width())
                                .arg(screen.height())
                                .toUtf8());
            QProcess row;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
            row.setProcessEnvironment(env);
            row.setProcessChannelMode(QProcess::ForwardedChannels);
            row.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("aBoxIsOnTheScreen:") +
                       QString::fromUtf8(QTest::currentDataTag())});
            // A ceiling for a machine as busy as it gets, not a measure of speed.
            QVERIFY(row.waitForFinished(600000));
            QCOMPARE(row.exitStatus(), QProcess::NormalExit);
            QCOMPARE(row.exitCode(), 0);
            return;
        }
        const QString lines = platform::lineBreaks(text);
        QString shown;
        QRect box;
        QRect button;
        // Looked at once it is up, and closed with its button.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!up || !up->isVisible()) return;
            watch.stop();
            shown = up->text();
            box = up->frameGeometry();
            QAbstractButton* ok = up->buttons().value(0);
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            ok->click();
        });
        watch.start();
        QCOMPARE(platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information,
                                  QStringLiteral("設定エラー")),
                 platform::Answer::Ok);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(room.contains(box), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                    .arg(box.width())
                                                    .arg(box.height())
                                                    .arg(box.x())
                                                    .arg(box.y())));
        QVERIFY(room.contains(button));
        QVERIFY2(shown.size() < 5000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.startsWith(lines.section(QLatin1Char('\n'), 0, 0).left(10)));
        QVERIFY2(shown.endsWith(lines.section(QLatin1Char('\n'), -1)),
                 qPrintable(shown.right(200)));
        for (const QString& whole : kept) QVERIFY2(shown.contains(whole), qPrintable(whole));
        // What a box shows is known without showing it: the same lines, which
        // the box breaks further only inside a word too wide for it.
        const QString fitted = platform::shownText(
            text, platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("設定エラー"));
        QCOMPARE(QString(fitted).remove(QLatin1Char('\n')), shown.remove(QLatin1Char('\n')));
        QStringList steps;
        QStringList shownSteps;
        for (const QString& line : lines.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("・"))) steps << line;
        for (const QString& line : fitted.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("・"))) shownSteps << line;
        if (!steps.isEmpty()) {
            QVERIFY(!shownSteps.isEmpty());
            QCOMPARE(shownSteps, steps.mid(0, shownSteps.size()));
            if (shownSteps.size() < steps.size())
                QVERIFY(fitted.contains(
                    QStringLiteral("この後の%1件").arg(steps.size() - shownSteps.size())));
        }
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

    // A file's access belongs to its place. A file written over in place
    // (a client's file at its end, a restore, a take-in, the settings, a
    // print) keeps its owner, group, permissions and access list, whatever
    // comes in; the working file takes the access of the client chosen
    // into it; a copy in a new place (a backup, the copy a send makes)
    // carries its original's access and belongs to whoever makes it, or to
    // the owner of the file it replaces where that owner could read the
    // original. A group that cannot be given gets no more than everyone
    // else, and no copy on its way is readable by more than the file.
    //
    // In an office whose staff share the folder, a member who is not an
    // administrator writes only the files she may read and write: a file
    // of another owner is written in place, and keeps its owner, group,
    // permissions and list; its owner still reads and writes it.
    void copiesKeepTheAccessOfTheirPlace_data() {
        // Each step on the target T ("Dorvane.dat") and the source S:
        // "write" T; a copy of S over T with "kept", "taken" or "carried"
        // access, "staged" when copied first and renamed later; "back" a
        // kept copy of T over S (a client's file at its end). A step ending
        // in "refused" must fail and leave T as it was. "as colleague"
        // first: the steps are a colleague's (member::kColleague of the
        // office's group), not the administrator's.
        QTest::addColumn<QStringList>("steps");
        // Accesses as `access` reads them; "" S as made, T none.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("link");       // T is a link to the file
        QTest::addColumn<QString>("folder");  // of both; "" as made
        // T afterwards. S keeps its own.
        QTest::addColumn<QString>("expected");
        const QStringList write{QStringLiteral("write")};
        const QStringList kept{QStringLiteral("kept")};
        const QStringList carried{QStringLiteral("carried")};
        const QStringList restored{QStringLiteral("staged kept")};
        const QStringList chosenAndEnded{QStringLiteral("taken"), QStringLiteral("back")};
        QTest::newRow("write over 0600") << write << ""
                                         << "0600" << false << ""
                                         << "0600";
        QTest::newRow("copy over 0600") << kept << ""
                                        << "0600" << false << ""
                                        << "0600";
        QTest::newRow("staged copy over 0640") << restored << ""
                                               << "0640" << false << ""
                                               << "0640";
        QTest::newRow("copy over another user's 0640") << kept << ""
                                                       << "0640 nobody:nogroup" << false << ""
                                                       << "0640 nobody:nogroup";
        QTest::newRow("copy over a link to a 0600 file") << kept << ""
                                                         << "0600" << true << ""
                                                         << "0600";
        // A file made new takes its folder's access, whatever the umask
        // would give: its maker's alone, or in an office's folder (its group
        // may write it, no one else) its group's too.
        QTest::newRow("write where nothing is") << write << ""
                                                << "" << false << ""
                                                << "0600";
        QTest::newRow("write where nothing is, in an office's folder")
            << write << ""
            << "" << false << "2770 :staff"
            << "0660 :staff";
        QTest::newRow("write where nothing is, in an office's folder with a default list")
            << write << ""
            << "" << false << "2770 :staff d:g:adm:r"
            << "0670 :staff g:adm:r m::rw";
        QTest::newRow("write where nothing is, in a folder anyone may write")
            << write << ""
            << "" << false << "1777 :staff"
            << "0600";
        QTest::newRow("copy of a 0664 file into an office's folder") << carried << "0664"
                                                                     << "" << false << "2770 :staff"
                                                                     << "0660";
        QTest::newRow("copy of a 0600 file where nothing is") << carried << "0600"
                                                              << "" << false << ""
                                                              << "0600";
        QTest::newRow("copy of a 0600 file over a 0644 file") << carried << "0600"
                                                              << "0644" << false << ""
                                                              << "0600";
        QTest::newRow("staged copy of a 0600 file over a 0644 file")
            << QStringList{QStringLiteral("staged carried")} << "0600"
            << "0644" << false << ""
            << "0600";
        QTest::newRow("copy of a 0640 file into a folder of another group")
            << carried << "0640"
            << "" << false << "2775 :nogroup"
            << "0640";
        QTest::newRow("copy as root over a file of another owner, who could not read it")
            << carried << "0600"
            << "0644 nobody:nogroup" << false << ""
            << "0600";
        QTest::newRow("copy as root over a file of another owner, who could read it")
            << carried << "0644"
            << "0600 nobody:nogroup" << false << ""
            << "0644 nobody:";
        QTest::newRow("a file with an access list chosen and ended")
            << chosenAndEnded << "0600 u:nobody:r"
            << "0644" << false << ""
            << "0600 u:nobody:r";
        QTest::newRow("a copy into a folder with a default list") << carried << "0640 :adm"
                                                                  << "" << false << "d:u:nobody:r"
                                                                  << "0640 :adm";
        QTest::newRow("write over a file with an access list") << write << ""
                                                               << "0600 u:nobody:r" << false << ""
                                                               << "0600 u:nobody:r";
        QTest::newRow("group-writable files restored from a read-only backup")
            << restored << "0444"
            << "0664 :staff" << false << "2775 :staff"
            << "0664 :staff";
        QTest::newRow("a private client then a shared one") << chosenAndEnded << "0664 nobody:staff"
                                                            << "0600" << false << "2775 :staff"
                                                            << "0660 nobody:staff";
        QTest::newRow("a take-in into a shared client") << restored << "0600"
                                                        << "0664 :staff" << false << "2775 :staff"
                                                        << "0664 :staff";
        // The office's own: its owner 60010, its group 60020, a colleague
        // 60011 of that group.
        const QString office = QStringLiteral("2770 60010:60020");
        QTest::newRow("a colleague saves a private client whose list names her")
            << QStringList{QStringLiteral("as colleague"), QStringLiteral("kept")} << ""
            << "0600 60010:60020 u:60011:rw" << false << office << "0600 60010:60020 u:60011:rw";
        QTest::newRow("a colleague ends a client the office lets her only read")
            << QStringList{QStringLiteral("as colleague"), QStringLiteral("kept refused")} << ""
            << "0640 60010:60020" << false << office << "0640 60010:60020";
        QTest::newRow("a colleague restores over another member's client")
            << QStringList{QStringLiteral("as colleague"), QStringLiteral("staged kept")} << "0444"
            << "0660 60010:60020" << false << office << "0660 60010:60020";
        QTest::newRow("a colleague restores over a private client she may not read")
            << QStringList{QStringLiteral("as colleague"), QStringLiteral("staged kept refused")}
            << ""
            << "0600 60010:60020 u:nobody:r" << false << office << "0600 60010:60020 u:nobody:r";
        QTest::newRow("a colleague writes the office's kidou.ini")
            << QStringList{QStringLiteral("as colleague"), QStringLiteral("write")} << ""
            << "0664 60010:60020" << false << office << "0664 60010:60020";
    }
    void copiesKeepTheAccessOfTheirPlace() {
        QFETCH(QStringList, steps);
        QFETCH(QString, source);
        QFETCH(QString, place);
        QFETCH(bool, link);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        if (::geteuid() != 0 && (source + place + folder + expected).contains(QLatin1Char(':')))
            QSKIP("giving a file to another user or group, or a list to a file, takes root");
        const bool colleague = steps.first() == QLatin1String("as colleague");
        if (colleague) steps.removeFirst();
        const bool refused = steps.last().endsWith(QLatin1String(" refused"));
        QTemporaryDir dir;
        QTemporaryDir models;
        const QString target = dir.filePath(QStringLiteral("Dorvane.dat"));
        const QString from = dir.filePath(QStringLiteral("受信.dat"));
        const QString linked = dir.filePath(QStringLiteral("保管/Dorvane.dat"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("保管")));
        writeTo(from, "new");
        if (!source.isEmpty()) setAccess(from, source);
        const QString file = link ? linked : target;
        if (!place.isEmpty()) {
            writeTo(file, "old");
            setAccess(file, place);
            if (link) QVERIFY(QFile::link(QStringLiteral("保管/Dorvane.dat"), target));
        }
        // The folder's own access comes last: the files in it are as the
        // row gives them.
        if (!folder.isEmpty()) setAccess(dir.path(), folder);
        const QString sourceWas = accessOf(from);
        const mode_t sourceMode = statOf(from).st_mode & 0777;
        // What T is to have: the access the row gives a file of our own.
        const QString model = models.filePath(QStringLiteral("model"));
        writeTo(model, "");
        setAccess(model, expected);
        const QString after = accessOf(model);
        const mode_t afterMode = statOf(model).st_mode & 0777;
        QFile::remove(model);
        // At every step, no copy on its way (the journal of a write in
        // place too) is readable by more than the file it is for.
        int wider = 0;
        db::setFileStepHook([&] {
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                const QString forFile = name == QFileInfo(db::undoJournalPath(target)).fileName()
                                            ? QStringLiteral("Dorvane.dat")
                                            : db::temporaryTargetName(name);
                if (forFile.isEmpty()) continue;
                const mode_t limit =
                    forFile == QLatin1String("Dorvane.dat") ? afterMode : sourceMode;
                if (statOf(dir.filePath(name)).st_mode & 0777 & ~limit) ++wider;
            }
        });
        db::FileError error;
        const auto run = [&] {
            bool ok = true;
            for (QString step : steps) {
                step.remove(QLatin1String(" refused"));
                const db::Access access = step.endsWith(QLatin1String("taken")) ? db::Access::Taken
                                          : step.endsWith(QLatin1String("carried"))
                                              ? db::Access::Carried
                                              : db::Access::Kept;
                if (step == QLatin1String("write")) {
                    ok = db::writeFileAtomically(target, "new", &error);
                } else if (step == QLatin1String("back")) {
                    ok = db::copyFileAtomically(target, from, access, &error);
                } else if (step.startsWith(QLatin1String("staged"))) {
                    const QString staged = db::copyToTemporaryBeside(from, target, access, &error);
                    ok = !staged.isEmpty() && db::renameOver(staged, target, access, &error);
                } else {
                    ok = db::copyFileAtomically(from, target, access, &error);
                }
                if (!ok) break;
            }
            return ok;
        };
        bool ok = true;
        if (colleague) {
            const int r = member::runAs(member::kColleague, member::kOffice, [&] {
                const bool done = run();
                if (!done) std::fprintf(stderr, "%s\n", qPrintable(error.text));
                return (done ? 0 : 1) | (wider ? 2 : 0) |
                       (error.number == db::kErrPermissionDenied ? 4 : 0);
            });
            QVERIFY(r >= 0);
            ok = !(r & 1);
            wider = r & 2;
            if (r & 4) error.number = db::kErrPermissionDenied;
        } else {
            ok = run();
        }
        db::setFileStepHook({});
        if (refused) {
            QVERIFY(!ok);
            QCOMPARE(error.number, db::kErrPermissionDenied);
        } else {
            QVERIFY2(ok, qPrintable(error.text));
        }
        QCOMPARE(readFrom(target), QByteArray(refused ? "old" : "new"));
        QVERIFY(S_ISREG(statOf(target).st_mode));  // a link is replaced, as ever
        QCOMPARE(accessOf(target), after);
        QCOMPARE(wider, 0);
        QCOMPARE(readFrom(from), QByteArray("new"));
        QCOMPARE(accessOf(from), sourceWas);
        if (link) QCOMPARE(readFrom(linked), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        if (colleague) {
            // Its owner still reads and writes it.
            const struct stat st = statOf(target);
            QCOMPARE(member::runAs(st.st_uid, st.st_gid,
                                   [&] {
                                       const int fd = ::open(QFile::encodeName(target).constData(),
                                                             O_RDWR | O_CLOEXEC);
                                       return fd >= 0 ? 0 : 1;
                                   }),
                     0);
        }
    }

    // A journal is written back by itself only onto the very file it was
    // taken from, and only where no one could have written it who may not
    // write that file. A colleague's write in place over a file of the
    // office's owner, cut short once the new bytes are in it, is put back by
    // the owner's next start without waiting for the colleague, also where
    // the file gives the owner alone nothing but the owner's entry. Any
    // other whole journal is held: never applied, never removed, the file
    // as it was found, until one who may write the file says what becomes
    // of it (put back, or kept aside as a copy of her own no wider than the
    // file). So are a journal that a member who may not write the file put
    // beside it (her own journal of another client renamed, or one made by
    // hand naming the file as it stands, or one she wrote into a file of the
    // owner's or an administrator's that the group may write and gave the
    // journal's name), the journal of a file deleted and made anew since,
    // and a colleague's genuine journal judged after the file's access
    // changed, after a second name was made for it, after its file's number
    // changed, or set aside by an earlier edition. A member the computer's
    // user database does not know is taken as one of the office's.
    void aJournalIsWrittenBackOnlyOntoItsOwnFile_data() {
        QTest::addColumn<QString>("place");     // the file's access
        QTest::addColumn<QString>("journal");   // how its journal came about
        QTest::addColumn<uint>("writer");       // whose journal it is
        QTest::addColumn<QString>("since");     // what changed after the run
        QTest::addColumn<uint>("settler");      // whose start settles it
        QTest::addColumn<QString>("word");      // "" put back by itself; else held, then
                                                // the settler's word: "back" or "aside"
        QTest::addColumn<QString>("expected");  // the file's bytes then
        const uint colleague = member::kColleague;
        const uint third = member::kThird;
        const uint owner = member::kOwner;
        const uint unknown = member::kUnknown;
        const QString named = QStringLiteral("0600 60010:60020 u:60011:rw");
        const QString group = QStringLiteral("0660 60010:60020");
        QTest::newRow("a private client whose list names the colleague")
            << named << "cut" << colleague << "" << owner << ""
            << "old";
        QTest::newRow("a client of the office's group")
            << group << "cut" << colleague << "" << owner << ""
            << "old";
        QTest::newRow("another client's journal, by one who may only read it")
            << "0640 60010:60020"
            << "lent" << third << "" << owner << "aside"
            << "old";
        QTest::newRow("another client's journal, by one who may only read it, root")
            << "0640 60010:60020"
            << "lent" << third << "" << 0u << "aside"
            << "old";
        QTest::newRow("another client's journal, by one who may not read it")
            << "0600 60010:60020"
            << "lent" << third << "" << owner << "aside"
            << "old";
        QTest::newRow("a journal made by hand, by one who may only read it")
            << "0640 60010:60020"
            << "forged" << third << "" << owner << "aside"
            << "old";
        QTest::newRow("a journal made by hand, by one who may not read it, root")
            << "0600 60010:60020"
            << "forged" << third << "" << 0u << "aside"
            << "old";
        QTest::newRow("a cut write of a file deleted and made anew since")
            << named << "cut" << colleague << "made anew" << owner << "aside"
            << "anew";
        QTest::newRow("a cut write of a file deleted and made anew since, root")
            << named << "cut" << colleague << "made anew" << 0u << "aside"
            << "anew";
        // A member who may only read the file writes a journal of it into a
        // file of the owner's that the group may write, and gives it the
        // journal's name, or a second name, or uses an administrator's.
        QTest::newRow("a journal in the owner's file, renamed into place")
            << "0640 60010:60020"
            << "carried in 60010" << third << "" << owner << "aside"
            << "old";
        QTest::newRow("a journal in the owner's file, linked into place")
            << "0640 60010:60020"
            << "linked from 60010" << third << "" << owner << "aside"
            << "old";
        QTest::newRow("a journal in an administrator's file, renamed into place, root")
            << "0600 60010:60020"
            << "carried in 0" << third << "" << 0u << "aside"
            << "old";
        // An office whose members' accounts live on their own computers.
        QTest::newRow("a cut write by a member this computer does not know")
            << group << "cut" << unknown << "" << owner << ""
            << "old";
        // The colleague's genuine journal, and the file changed after her
        // run in ways an office changes its files every day: it is the only
        // whole copy of the file, and the owner's word puts it back.
        QTest::newRow("a cut write, the client then made the group's to read only")
            << group << "cut" << colleague << "0640" << owner << "back"
            << "old";
        QTest::newRow("a cut write, then a third member named to read it only")
            << group << "cut" << colleague << "u:60012:r" << owner << "back"
            << "old";
        QTest::newRow("a cut write, then the writer's entry taken off the list")
            << named << "cut" << colleague << "x u:60011" << owner << "back"
            << "old";
        QTest::newRow("a cut write, then the folder kept as a snapshot of links")
            << group << "cut" << colleague << "snapshot" << owner << "back"
            << "old";
        QTest::newRow("a cut write, then its file numbered anew by the disk, root")
            << group << "cut" << colleague << "renumbered" << 0u << "back"
            << "old";
        QTest::newRow("a cut write, then the client made private and the journal kept aside")
            << group << "cut" << colleague << "0600" << owner << "aside"
            << "new";
        // An earlier edition set such journals aside and left the file cut
        // short: one its writer may write goes back by itself, where the file
        // was not written since; otherwise it is held.
        QTest::newRow("set aside by an earlier edition")
            << group << "cut" << colleague << "set aside" << owner << ""
            << "old";
        QTest::newRow("set aside by an earlier edition, the client made private since")
            << group << "cut" << colleague << "set aside, 0600" << owner << "back"
            << "old";
        QTest::newRow("set aside by an earlier edition, the file saved again since")
            << group << "cut" << colleague << "set aside, saved" << owner << "aside"
            << "saved";
        // She wrote it into the owner's file and renamed it: the owner's
        // word puts it back, and what it wrote over is kept beside it.
        QTest::newRow("a journal in the owner's file, renamed into place, put back")
            << "0640 60010:60020"
            << "carried in 60010" << third << "" << owner << "back" << QString(3, QChar(0));
        // One the owner may not read she may still move aside, and one too
        // large to copy is moved: keeping aside needs no room.
        QTest::newRow("a journal made by hand that the owner may not read")
            << "0640 60010:60020"
            << "forged, 0600" << third << "" << owner << "moved"
            << "old";
        QTest::newRow("another client's journal, no room for a copy")
            << "0640 60010:60020"
            << "lent" << third << "no room" << owner << "moved"
            << "old";
        // No room for its copy as it is judged (the disk full a moment): the
        // box says so and where, and the journal moved as it is still marks
        // the client the cut save tore, which the journal itself tells.
        QTest::newRow(
            "a cut write, the client made read only, no room for its copy as it is judged")
            << group << "cut" << colleague << "0640, the disk full as it is judged" << owner
            << "moved"
            << "new";
        // While the box is up, the member who may only read the file puts
        // the owner's private client under its name, or writes into the
        // colleague's journal (still the group's after the client was made
        // private): the answer changes nothing.
        QTest::newRow("another client's journal, the owner's private client put in its place")
            << "0640 60010:60020"
            << "lent" << third << "while up: swapped" << owner << "back"
            << "old";
        QTest::newRow("another client's journal, kept aside, the private client put in its place")
            << "0640 60010:60020"
            << "lent" << third << "while up: swapped" << owner << "aside"
            << "old";
        QTest::newRow("a cut write, the client made private, the journal written into meanwhile")
            << group << "cut" << colleague << "0600, while up: rewritten" << owner << "back"
            << "new";
        // The same member writes into the journal the moment a name appears
        // beside the file as the owner's answer is carried out: what is put
        // back or kept is what was judged, and what she wrote is kept as it
        // was found.
        QTest::newRow(
            "a cut write, the client made private, the journal written into as it goes back")
            << group << "cut" << colleague << "0600, as she answers: rewritten" << owner << "back"
            << "old";
        QTest::newRow(
            "a cut write, the client made private, the journal written into as it is kept")
            << group << "cut" << colleague << "0600, as she answers: rewritten" << owner << "aside"
            << "new";
        // The same member holds the journal mapped shared, every page dirtied
        // before the owner's start, and writes her bytes through the mapping
        // (which moves none of its times): while the box is up the answer
        // changes nothing; as it goes back, what goes back is what was judged
        // and what she wrote is kept as it was found.
        QTest::newRow(
            "a cut write, the client made private, the journal written through a mapping, back")
            << group << "cut" << colleague << "0600, mapped, while up: written through the mapping"
            << owner << "back"
            << "new";
        QTest::newRow(
            "a cut write, the client made private, the journal written through a mapping, kept")
            << group << "cut" << colleague << "0600, mapped, while up: written through the mapping"
            << owner << "aside"
            << "new";
        QTest::newRow(
            "a cut write, the client made private, the journal written through a mapping as it "
            "goes back")
            << group << "cut" << colleague
            << "0600, mapped, as she answers: written through the mapping" << owner << "back"
            << "old";
        // The owner's temporary folder full, or one she may not write: an
        // answer needs no disk but the office's. Put back, or kept aside with
        // the client the cut save tore marked.
        QTest::newRow("a cut write, the client made read only, the temporary folder full, back")
            << group << "cut" << colleague << "0640, TMPDIR full" << owner << "back"
            << "old";
        QTest::newRow("a cut write, the client made read only, the temporary folder full, kept")
            << group << "cut" << colleague << "0640, TMPDIR full" << owner << "aside"
            << "new";
        QTest::newRow(
            "a cut write, the client made read only, a temporary folder she may not write, back")
            << group << "cut" << colleague << "0640, TMPDIR not writable" << owner << "back"
            << "old";
        QTest::newRow(
            "a cut write, the client made read only, a temporary folder she may not write, kept")
            << group << "cut" << colleague << "0640, TMPDIR not writable" << owner << "aside"
            << "new";
        // The colleague's entry taken off a private client's list, a member
        // who may not read it puts a file of her own in its place before the
        // owner's start: the box says whose the file now is, and nothing of
        // the client's earlier bytes goes anywhere she may read it.
        QTest::newRow(
            "a private client's cut write, a third member's own file put in its place, kept")
            << named << "cut" << colleague << "x u:60011, her own file in its place" << owner
            << "aside"
            << "hers";
        QTest::newRow(
            "a private client's cut write, a third member's own file put in its place, back")
            << named << "cut" << colleague << "x u:60011, her own file in its place" << owner
            << "back"
            << "hers";
        // Kept aside on the owner's word, a client the cut save left torn is
        // refused whatever its access becomes after (the group's to read
        // only, a member named to read only, a snapshot of links), and where
        // a member who may only read it removes the mark beside it; so is
        // one whose journal no longer names it by its number (a disk that
        // numbers its files anew).
        QTest::newRow("a cut write kept aside, then the client made the group's to read only")
            << group << "cut" << colleague << "snapshot, after: 0640" << owner << "aside"
            << "new";
        QTest::newRow("a cut write kept aside, then a third member named to read it only")
            << group << "cut" << colleague << "snapshot, after: u:60012:r" << owner << "aside"
            << "new";
        QTest::newRow("a cut write kept aside, then the folder kept as a snapshot of links")
            << group << "cut" << colleague << "snapshot, after: snapshot" << owner << "aside"
            << "new";
        QTest::newRow("a cut write kept aside, then read only and the mark removed by a third")
            << group << "cut" << colleague << "snapshot, after: 0640, mark removed" << owner
            << "aside"
            << "new";
        QTest::newRow("a cut write, then its file numbered anew by the disk, kept aside")
            << group << "cut" << colleague << "renumbered" << owner << "aside"
            << "new";
    }
    void aJournalIsWrittenBackOnlyOntoItsOwnFile() {
        QFETCH(QString, place);
        QFETCH(QString, journal);
        QFETCH(uint, writer);
        QFETCH(QString, since);
        QFETCH(uint, settler);
        QFETCH(QString, word);
        QFETCH(QString, expected);
        if (!member::possible()) QSKIP(member::whyNot());
        if (!member::known()) QSKIP("the office's members are not in this test's user database");
        QTemporaryDir dir;
        setAccess(dir.path(), QStringLiteral("2770 60010:60020"));
        const QString target = dir.filePath(QStringLiteral("000001.dat"));
        const QString other = dir.filePath(QStringLiteral("000002.dat"));
        const QString from = dir.filePath(QStringLiteral("Dorvane.dat"));
        writeTo(target, "old");
        setAccess(target, place);
        writeTo(other, "another client");
        setAccess(other, QStringLiteral("0660 60010:60020"));
        writeTo(from, "new");
        setAccess(from, QStringLiteral("0660 60010:60020"));
        const QString undo = db::undoJournalPath(target);
        if (journal == QLatin1String("cut")) {
            // The writer's run ends at the first step that finds the new
            // bytes in the file beside its journal.
            QCOMPARE(member::runAs(writer, member::kOffice,
                                   [&] {
                                       db::setFileStepHook([&] {
                                           if (QFileInfo::exists(undo) && readFrom(target) == "new")
                                               ::_exit(9);
                                       });
                                       db::copyFileAtomically(from, target, db::Access::Kept);
                                       return 0;
                                   }),
                     9);
        } else if (journal == QLatin1String("lent")) {
            // Her own journal of a client she may write, cut once whole,
            // put beside this one under its name.
            const QString lent = db::undoJournalPath(other);
            QCOMPARE(member::runAs(writer, member::kOffice,
                                   [&] {
                                       db::setFileStepHook([&] {
                                           if (QFileInfo::exists(lent) && readFrom(other) == "new")
                                               ::_exit(9);
                                       });
                                       db::copyFileAtomically(from, other, db::Access::Kept);
                                       return 0;
                                   }),
                     9);
            QCOMPARE(member::runAs(writer, member::kOffice,
                                   [&] { return QFile::rename(lent, undo) ? 0 : 1; }),
                     0);
        } else if (journal.startsWith(QLatin1String("carried in")) ||
                   journal.startsWith(QLatin1String("linked from"))) {
            const QString carrier = dir.filePath(QStringLiteral("Cmt_N.bmp"));
            writeTo(carrier, "a picture");
            setAccess(carrier, QStringLiteral("0660 %1:60020").arg(journal.section(' ', -1)));
            const QByteArray forged = testjournals::journalNaming(target, QByteArray(3, '\0'));
            const bool link = journal.startsWith(QLatin1String("linked"));
            QCOMPARE(member::runAs(writer, member::kOffice,
                                   [&] {
                                       QFile f(carrier);
                                       if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                                           f.write(forged) != forged.size())
                                           return 1;
                                       f.close();
                                       const QByteArray from = QFile::encodeName(carrier);
                                       const QByteArray to = QFile::encodeName(undo);
                                       return (link ? ::link(from, to) : ::rename(from, to)) == 0
                                                  ? 0
                                                  : 2;
                                   }),
                     0);
        } else if (journal.startsWith(QLatin1String("forged"))) {
            const QByteArray forged = testjournals::journalNaming(target, QByteArray(3, '\0'));
            const bool own = journal.endsWith(QLatin1String("0600"));
            QCOMPARE(
                member::runAs(writer, member::kOffice,
                              [&] {
                                  QFile f(undo);
                                  return f.open(QIODevice::NewOnly) &&
                                                 f.write(forged) == forged.size() &&
                                                 (!own || f.setPermissions(QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner))
                                             ? 0
                                             : 1;
                              }),
                0);
        }
        QVERIFY(QFileInfo::exists(undo));
        // What the journal holds of the file, as the file was.
        const QByteArray kept = readFrom(undo).mid(48).chopped(8);
        QString found = undo;  // the journal as the settler finds it
        // The owner's private client, that a member may put in the file's
        // place while the box is up.
        const QString privateClient = dir.filePath(QStringLiteral("000003.dat"));
        writeTo(privateClient, "private");
        setAccess(privateClient, QStringLiteral("0600 60010:60020"));
        // What is done while her box is up, as her answer is carried out,
        // and after it; the steps before her start are the rest.
        const QString whileUp = since.section(QStringLiteral("while up: "), 1);
        const QString asAnswered = since.section(QStringLiteral("as she answers: "), 1);
        const QString after = since.section(QStringLiteral("after: "), 1);
        static const QRegularExpression later(QStringLiteral("(while up|as she answers|after): "));
        const bool planted = since.contains(QLatin1String("her own file in its place"));
        // The third member's mapping of the journal, every page dirty.
        std::optional<member::MappedWriter> mapped;
        // The settler's temporary folder, where it is not the machine's.
        QByteArray temporary;
        QTemporaryDir temporaryRoot;
        std::optional<testdisk::UnwritableFolder> unwritable;
        const auto meanwhile = [&] {
            if (whileUp == QLatin1String("written through the mapping"))
                return mapped->write() ? 0 : 1;
            return member::runAs(member::kThird, member::kOffice, [&] {
                if (whileUp == QLatin1String("swapped")) {
                    const QByteArray kept1 =
                        QFile::encodeName(dir.filePath(QStringLiteral(".keep1")));
                    return ::rename(QFile::encodeName(target).constData(), kept1.constData()) ==
                                       0 &&
                                   ::rename(QFile::encodeName(privateClient).constData(),
                                            QFile::encodeName(target).constData()) == 0
                               ? 0
                               : 1;
                }
                // Her own bytes over the journal's, its length as it was.
                QFile f(found);
                return f.open(QIODevice::ReadWrite) && f.seek(48) &&
                               f.write(QByteArray(3, 'C')) == 3
                           ? 0
                           : 1;
            });
        };
        for (const QString& step :
             since.section(later, 0, 0).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("made anew")) {
                QVERIFY(QFile::remove(target));
                writeTo(target, "anew");
                setAccess(target, QStringLiteral("0664 60010:60020"));
            } else if (step.at(0).isDigit()) {
                setAccess(target, step);
            } else if (step.startsWith(QLatin1String("u:"))) {
                setAccess(target, step);
            } else if (step.startsWith(QLatin1String("x "))) {
                QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                           {QStringLiteral("-x"), step.mid(2), target}),
                         0);
            } else if (step == QLatin1String("snapshot")) {
                // "cp -al": a second name for every file of the folder.
                const QString snapshot = dir.filePath(QStringLiteral("snapshot"));
                QVERIFY(QDir().mkdir(snapshot));
                QCOMPARE(::link(QFile::encodeName(undo).constData(),
                                QFile::encodeName(snapshot + QStringLiteral("/.000001.dat.undo"))
                                    .constData()),
                         0);
            } else if (step == QLatin1String("renumbered")) {
                // The number it records is no longer the file's (a disk that
                // numbers its files anew at each mount), as its writer left it.
                QFile f(undo);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QByteArray head = f.read(48);
                head[24] = char(head[24] ^ 0x5a);
                QVERIFY(f.seek(0) && f.write(head) == 48);
            } else if (step == QLatin1String("mapped")) {
                mapped.emplace(member::kThird, member::kOffice, undo, 48, QByteArray(3, 'C'));
                QVERIFY(mapped->started());
            } else if (step.startsWith(QLatin1String("TMPDIR"))) {
                const QString at = temporaryRoot.filePath(QStringLiteral("tmp"));
                unwritable.emplace(at, step.endsWith(QLatin1String("full"))
                                           ? testdisk::UnwritableFolder::Kind::Full
                                           : testdisk::UnwritableFolder::Kind::NotWritable);
                if (!unwritable->made()) QSKIP("no small disk can be mounted here");
                temporary = QFile::encodeName(at);
            } else if (step == QLatin1String("set aside")) {
                found = undo + QStringLiteral(".0123456789ab.aside");
                QVERIFY(QFile::rename(undo, found));
            } else if (step == QLatin1String("her own file in its place")) {
                // The client kept under another name, a file of hers, new, in
                // its place.
                QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                       [&] {
                                           QFile hers(dir.filePath(QStringLiteral("hers")));
                                           return QFile::rename(
                                                      target,
                                                      dir.filePath(QStringLiteral(".client1"))) &&
                                                          hers.open(QIODevice::WriteOnly) &&
                                                          hers.write("hers") == 4 &&
                                                          hers.setPermissions(QFile::ReadOwner |
                                                                              QFile::WriteOwner |
                                                                              QFile::ReadGroup |
                                                                              QFile::WriteGroup) &&
                                                          hers.rename(target)
                                                      ? 0
                                                      : 1;
                                       }),
                         0);
            } else if (step == QLatin1String("saved")) {
                // Saved again in place since (through the torn file).
                QTest::qWait(20);  // a later modification time than the set-aside
                QFile f(target);
                QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate) &&
                        f.write("saved") == 5);
            }
        }
        const QByteArray before = readFrom(target);
        QString was = accessOf(target);
        std::vector<db::HeldLeftover> listed;  // as the settler's settle left them
        const auto settle = [&] {
            listed = db::settleInterruptedWrites(dir.path());
            return QFileInfo::exists(found) ? 1 : 0;
        };
        const bool held = !word.isEmpty();
        QCOMPARE(settler == 0 ? settle() : member::runAs(settler, member::kOffice, settle),
                 held ? 1 : 0);
        if (held) {
            // Held: the file as it was found, the journal as it was, and the
            // settler, who may write the file, told of it to decide.
            QCOMPARE(readFrom(target), before);
            QCOMPARE(readFrom(found).mid(48).chopped(8), kept);
            // What the member does while the box is up happens between the
            // settler's settle and her answer.
            int up[2];
            int on[2];
            QVERIFY(::pipe(up) == 0 && ::pipe(on) == 0);
            const auto boxUp = [&] {
                if (whileUp.isEmpty()) return;
                if (settler == 0) {
                    meanwhile();
                    return;
                }
                char c = 'u';
                (void)!::write(up[1], &c, 1);
                (void)!::read(on[0], &c, 1);
            };
            const bool groupWrites = accessOf(found).contains(QRegularExpression(
                QStringLiteral("^group::.w"), QRegularExpression::MultilineOption));
            // Who could read the journal as it was judged.
            const uid_t members[] = {member::kOwner, member::kColleague, member::kThird};
            const auto reads = [&](uid_t who, const QString& path) {
                return member::runAs(who, member::kOffice, [&] {
                           return ::access(QFile::encodeName(path).constData(), R_OK) == 0 ? 1 : 0;
                       }) == 1;
            };
            std::map<uid_t, bool> readJournal;
            for (const uid_t m : members) readJournal[m] = reads(m, found);
            // A member who may write the journal, watching the folder to
            // write her own bytes into it the moment a name appears there.
            // (Her watcher passes over the folder of the settler's own that
            // her start makes to copy what it asks about before it asks.)
            std::optional<member::NameWatcher> watcher;
            if (asAnswered == QLatin1String("rewritten")) {
                watcher.emplace(
                    member::kThird, member::kOffice, dir.path(),
                    [&] {
                        QFile f(found);
                        return f.open(QIODevice::ReadWrite) && f.seek(48) &&
                               f.write(QByteArray(3, 'C')) == 3;
                    },
                    true);
                QVERIFY(watcher->started());
            } else if (asAnswered == QLatin1String("written through the mapping")) {
                watcher.emplace(
                    member::kThird, member::kOffice, dir.path(), [&] { return mapped->write(); },
                    true);
                QVERIFY(watcher->started());
            }
            const bool fullAsJudged =
                since.contains(QLatin1String("the disk full as it is judged"));
            const auto decide = [&] {
                if (!temporary.isEmpty()) qputenv("TMPDIR", temporary);
                if (fullAsJudged) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const struct rlimit full { 1, RLIM_INFINITY };
                    ::setrlimit(RLIMIT_FSIZE, &full);
                }
                settle();
                if (fullAsJudged) {
                    const struct rlimit room { RLIM_INFINITY, RLIM_INFINITY };
                    ::setrlimit(RLIMIT_FSIZE, &room);
                    // What keeps it from being put back, and where.
                    const QString why =
                        listed.size() == 1 && listed[0].judged && listed[0].judged->path().isEmpty()
                            ? listed[0].judged->error().text
                            : QString();
                    if (!why.contains(QStringLiteral("ディスクがいっぱい")) ||
                        !why.contains(QStringLiteral("「.000001.dat.undo」の写しを、フォルダ「%1」")
                                          .arg(dir.path())))
                        return 16;
                }
                if (listed.size() != 1 || listed[0].path != found || !listed[0].decides ||
                    listed[0].why.isEmpty() || listed[0].target != target)
                    return 3;
                // The box names whose the journal is and everyone who could
                // have written it as it is.
                const struct stat js = statOf(found);
                if (!listed[0].writers.startsWith(db::personName(js.st_uid)) ||
                    (groupWrites &&
                     !listed[0].writers.contains(QStringLiteral("グループ「office」の全員"))))
                    return 6;
                boxUp();
                if (since.contains(QLatin1String("no room"))) {
                    // No file may grow past a byte: a disk as good as full.
                    ::signal(SIGXFSZ, SIG_IGN);
                    const struct rlimit full { 1, 1 };
                    ::setrlimit(RLIMIT_FSIZE, &full);
                }
                // The box names whose the file under the client's name now
                // is, and that it was made after the journal.
                if (planted && (!listed[0].why.contains(db::personName(member::kThird)) ||
                                !listed[0].why.contains(QStringLiteral("より後に作られた"))))
                    return 13;
                // The answer is held at its first step after a name appears
                // beside the file until the member has written.
                if (watcher)
                    db::setFileStepHook(member::holdAtANewName(dir.path(), watcher->done(), true));
                db::FileError error;
                QString keptAs;
                QString overwritten;
                QString changed;
                bool moved = false;
                const bool done =
                    word == QLatin1String("back")
                        ? db::putBackJournal(listed[0], &overwritten, &error, &changed)
                        : db::keepAside(listed[0], QLatin1String(db::kKeptBeforeCutSave), &keptAs,
                                        &moved, &error, &changed);
                if (!whileUp.isEmpty()) return done ? 7 : 0;
                // Never into a file that someone may read who could not read
                // the journal.
                if (planted && word == QLatin1String("back"))
                    return done ? 11 : error.text.contains(QStringLiteral("も読めるため")) ? 0 : 12;
                // What she wrote as the answer went on is kept as found.
                if (watcher != std::nullopt) {
                    if (!QFileInfo(changed).fileName().startsWith(
                            QStringLiteral("000001.dat.changed-after-check-")) ||
                        readFrom(changed).mid(48, 3) != "CCC")
                        return 14;
                } else if (!changed.isEmpty()) {
                    return 15;
                }
                if (!done) return 4;
                if (moved != (word == QLatin1String("moved"))) return 9;
                // Moved as it is, under a name that says so.
                if (moved && !QFileInfo(keptAs).fileName().startsWith(
                                 QStringLiteral("000001.dat.cut-save-journal-")))
                    return 10;
                if (word == QLatin1String("aside") &&
                    (readFrom(keptAs) != kept ||
                     !QFileInfo(keptAs).fileName().startsWith(
                         QStringLiteral("000001.dat.before-cut-save-"))))
                    return 5;
                // What the journal wrote over is kept beside the file.
                if (word == QLatin1String("back") &&
                    (readFrom(overwritten) != before ||
                     !QFileInfo(overwritten)
                          .fileName()
                          .startsWith(QStringLiteral("000001.dat.overwritten-"))))
                    return 8;
                return 0;
            };
            int decided = -1;
            if (settler == 0) {
                decided = decide();
            } else {
                std::thread helper([&] {
                    char c = 0;
                    if (::read(up[0], &c, 1) == 1 && c == 'u') {
                        meanwhile();
                        (void)!::write(on[1], &c, 1);
                    }
                });
                decided = member::runAs(settler, member::kOffice, decide);
                (void)!::write(up[1], "x", 1);  // a child that never paused
                helper.join();
            }
            for (const int fd : {up[0], up[1], on[0], on[1]}) ::close(fd);
            QCOMPARE(decided, 0);
            if (watcher) QVERIFY(watcher->worked());
            if (planted) {
                // Her file as it was; no file she may read holds what the
                // journal kept of the client.
                QCOMPARE(readFrom(target), QByteArray("hers"));
                QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                       [&] {
                                           QDirIterator it(dir.path(), QDir::Files | QDir::Hidden,
                                                           QDirIterator::Subdirectories);
                                           while (it.hasNext()) {
                                               QFile f(it.next());
                                               if (f.open(QIODevice::ReadOnly) &&
                                                   f.readAll().contains(kept))
                                                   return 1;
                                           }
                                           return 0;
                                       }),
                         0);
                if (word == QLatin1String("back")) {
                    QVERIFY(QFileInfo::exists(found));
                    return;
                }
            }
            if (!whileUp.isEmpty()) {
                // Nothing changed, nothing copied: neither the private client
                // now under the file's name nor the file put aside.
                QCOMPARE(readFrom(target),
                         whileUp == QLatin1String("swapped") ? QByteArray("private") : before);
                if (whileUp == QLatin1String("swapped")) {
                    QCOMPARE(readFrom(dir.filePath(QStringLiteral(".keep1"))), before);
                    QCOMPARE(statOf(target).st_mode & 0777, mode_t(0600));
                }
                QVERIFY(QFileInfo::exists(found));
                QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*-20*")}, QDir::Files),
                         QStringList());
                return;
            }
            if (word == QLatin1String("back")) {
                const QStringList copies =
                    QDir(dir.path())
                        .entryList({QStringLiteral("000001.dat.overwritten-*")}, QDir::Files);
                QCOMPARE(copies.size(), 1);
                QVERIFY(!(statOf(dir.filePath(copies.first())).st_mode & S_IRWXO));
            }
            if (word == QLatin1String("moved")) {
                const QStringList movedFiles =
                    QDir(dir.path())
                        .entryList({QStringLiteral("000001.dat.cut-save-journal-*")}, QDir::Files);
                QCOMPARE(movedFiles.size(), 1);
                QCOMPARE(readFrom(dir.filePath(movedFiles.first())).mid(48).chopped(8), kept);
            }
            if (word == QLatin1String("aside")) {
                // Kept as the settler's own copy, open to no one the file or
                // the journal was not open to; as the file where everyone who
                // may read the file could read the journal.
                const QStringList keptFiles =
                    QDir(dir.path())
                        .entryList({QStringLiteral("000001.dat.before-cut-save-*")}, QDir::Files);
                QCOMPARE(keptFiles.size(), 1);
                const QString keptPath = dir.filePath(keptFiles.first());
                bool journalAsOpen = true;
                for (const uid_t m : members) {
                    const bool file = reads(m, target);
                    QVERIFY(!reads(m, keptPath) || (file && readJournal[m]));
                    journalAsOpen = journalAsOpen && (!file || readJournal[m]);
                }
                // (Everyone else gets nothing in an office's folder.)
                static const QRegularExpression others(QStringLiteral("other::...$"));
                if (settler == member::kOwner && journalAsOpen)
                    QCOMPARE(accessOf(keptPath),
                             accessOf(target).replace(others, QStringLiteral("other::---")));
                const struct stat ks = statOf(keptPath);
                QVERIFY(!(ks.st_mode & S_IRWXO));
            }
            // What an office does to a torn client after the answer.
            const QString mark = dir.filePath(QStringLiteral(".000001.dat.cut"));
            for (const QString& step : after.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
                if (step.at(0).isDigit() || step.startsWith(QLatin1String("u:"))) {
                    setAccess(target, step);
                } else if (step == QLatin1String("snapshot")) {
                    // "cp -al": a second name for every file of the folder.
                    const QString snapshot = dir.filePath(QStringLiteral("later"));
                    QVERIFY(QDir().mkdir(snapshot));
                    for (const QString& name :
                         QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                        QCOMPARE(
                            ::link(
                                QFile::encodeName(dir.filePath(name)).constData(),
                                QFile::encodeName(snapshot + QLatin1Char('/') + name).constData()),
                            0);
                    }
                } else if (step == QLatin1String("mark removed")) {
                    QVERIFY(QFileInfo::exists(mark));
                    QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                           [&] { return QFile::remove(mark) ? 0 : 1; }),
                             0);
                }
            }
            was = accessOf(target);
            // A file the cut save had begun to write is not used until put
            // back or replaced, by anyone who may read it; one the journal
            // cut nothing of is.
            const bool torn = (word == QLatin1String("aside") || word == QLatin1String("moved")) &&
                              expected == QLatin1String("new");
            for (const uid_t who : {uid_t(0), uid_t(after.isEmpty() ? 0 : member::kThird)}) {
                const int settled = member::runAs(who, member::kOffice, [&] {
                    db::FileError cut;
                    const bool used = db::settleInterruptedWrite(target, &cut);
                    return cut.text.isEmpty() ||
                                   cut.text.contains(
                                       QStringLiteral("000001.dat.before-cut-save-")) ||
                                   cut.text.contains(QStringLiteral("000001.dat.cut-save-journal-"))
                               ? (used ? 1 : 0)
                               : 2;
                });
                QCOMPARE(settled, torn ? 0 : 1);
            }
        }
        QCOMPARE(readFrom(target), expected.toUtf8());
        QVERIFY(!QFileInfo::exists(found));
        QCOMPARE(
            QDir(dir.path()).entryList({QStringLiteral(".*.undo*")}, QDir::Files | QDir::Hidden),
            QStringList());
        QCOMPARE(accessOf(target), was);
        // Gone, it is never taken up again: the writer's own start leaves
        // the file as it is.
        QCOMPARE(member::runAs(writer, member::kOffice, [&] { return settle(); }), 0);
        QCOMPARE(readFrom(target), expected.toUtf8());
    }

    // A journal is of its file by what belongs to the file: a colleague's
    // write in place cut short is put back after the disk that holds the
    // folder was mounted anew (another device: a share seen from another
    // computer, disks numbered anew after a power cut).
    void aCutWriteIsPutBackAfterTheDiskIsMountedAnew() {
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("disk.img"));
        const QString mounted = dir.filePath(QStringLiteral("mnt"));
        QVERIFY(QDir().mkpath(mounted));
        // What a command printed; nothing where it failed.
        const auto run = [](const QString& program,
                            const QStringList& args) -> std::optional<QString> {
            QProcess p;
            p.start(program, args);
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
                p.exitCode() != 0)
                return std::nullopt;
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        QVERIFY(QFile(image).open(QIODevice::WriteOnly) && QFile(image).resize(16 << 20));
        if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), image}))
            QSKIP("no ext4 file system can be made here");
        // Two loop devices of one disk: the first as it was mounted when the
        // write was cut, the second as it is mounted at the next start.
        const QString first =
            run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image})
                .value_or(QString());
        if (first.isEmpty()) QSKIP("this machine lends no loop device");
        const QString second =
            run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image})
                .value_or(QString());
        const auto detach = qScopeGuard([&] {
            run(QStringLiteral("umount"), {mounted});
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), first});
            if (!second.isEmpty()) run(QStringLiteral("losetup"), {QStringLiteral("-d"), second});
        });
        if (second.isEmpty() || !run(QStringLiteral("mount"), {first, mounted}))
            QSKIP("this machine mounts no loop device");
        // The members reach the office's folder through both.
        setAccess(dir.path(), QStringLiteral("0711"));
        setAccess(mounted, QStringLiteral("0711"));
        const QString office = mounted + QStringLiteral("/office");
        QVERIFY(QDir().mkpath(office));
        setAccess(office, QStringLiteral("2770 60010:60020"));
        const QString target = office + QStringLiteral("/000002.dat");
        const QString from = office + QStringLiteral("/Dorvane.dat");
        const QByteArray old(300000, 'o');
        writeTo(target, old);
        setAccess(target, QStringLiteral("0660 60010:60020"));
        writeTo(from, QByteArray(300000, 'n'));
        setAccess(from, QStringLiteral("0660 60011:60020"));
        const QString undo = db::undoJournalPath(target);
        // Killed after the first piece of the new bytes.
        QCOMPARE(member::runAs(member::kColleague, member::kOffice,
                               [&] {
                                   db::setFileStepHook([&] {
                                       if (QFileInfo::exists(undo) && readFrom(target) != old)
                                           ::_exit(9);
                                   });
                                   db::copyFileAtomically(from, target, db::Access::Kept);
                                   return 0;
                               }),
                 9);
        const dev_t before = statOf(target).st_dev;
        QVERIFY(run(QStringLiteral("umount"), {mounted}));
        QVERIFY(run(QStringLiteral("mount"), {second, mounted}));
        QVERIFY(statOf(target).st_dev != before);
        QVERIFY(QFileInfo::exists(undo));
        QCOMPARE(member::runAs(member::kOwner, member::kOffice,
                               [&] { return db::settleInterruptedWrite(target) ? 0 : 1; }),
                 0);
        QCOMPARE(readFrom(target), old);
        QVERIFY(!QFileInfo::exists(undo));
    }

    // What a member's step makes in the office's folder is out of every
    // other member's reach until it stands under its name, and what it
    // replaces or removes is what it judged. A third member, who may write
    // the folder, puts a thing of hers (her own file, a pipe, a link to a
    // file she may not read, a folder) under a name at the moment it
    // matters: the step's own folder as it appears, the journal of a write
    // in place as it is put beside the file, or the target itself once it
    // is judged and locked. Nothing hangs, nothing of hers reaches the
    // target, nothing of hers is destroyed, and the step either ends with
    // its own bytes in place or is refused, saying the name was replaced.
    void aFileBeingMadeIsOutOfOtherMembersReach_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("kind");
        const struct {
            const char* step;
            const char* moment;
        } cases[] = {
            {"renamed over", "own folder"}, {"renamed over", "target"},
            {"in place", "own folder"},     {"in place", "journal"},
            {"kept copy", "own folder"},    {"kept copy", "kept name"},
            {"put back", "own folder"},     {"put back", "target"},
        };
        for (const auto& c : cases) {
            for (const char* kind : {"file", "pipe", "link", "folder"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, at the %2, her %3")
                                             .arg(QLatin1String(c.step), QLatin1String(c.moment),
                                                  QLatin1String(kind))))
                    << QString::fromLatin1(c.step) << QString::fromLatin1(c.moment)
                    << QString::fromLatin1(kind);
            }
        }
    }
    void aFileBeingMadeIsOutOfOtherMembersReach() {
        QFETCH(QString, step);
        QFETCH(QString, moment);
        QFETCH(QString, kind);
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        QTemporaryDir signal;
        QTemporaryDir own;
        setAccess(dir.path(), QStringLiteral("2770 60010:60020"));
        setAccess(signal.path(), QStringLiteral("0777 0:0"));
        setAccess(own.path(), QStringLiteral("0700 60011:60020"));
        const QString target = dir.filePath(QStringLiteral("000002.dat"));
        const QString from = dir.filePath(QStringLiteral("Dorvane.dat"));
        const QString undo = db::undoJournalPath(target);
        const QString kept = target + QStringLiteral(".overwritten-20261216-101010");
        const QString copy = own.filePath(QStringLiteral("copy"));
        writeTo(target, "before");
        // Written in place where it is the owner's, renamed over where hers.
        setAccess(target, step == QLatin1String("in place") ? QStringLiteral("0660 60010:60020")
                                                            : QStringLiteral("0660 60011:60020"));
        writeTo(from, "the colleague's input");
        setAccess(from, QStringLiteral("0660 60011:60020"));
        writeTo(copy, "the copy kept");
        setAccess(copy, QStringLiteral("0600 60011:60020"));
        // The owner's private client, and the third member's things.
        const QString secret = dir.filePath(QStringLiteral("000003.dat"));
        writeTo(secret, "the owner's private client");
        setAccess(secret, QStringLiteral("0600 60010:60020"));
        const QString hers = dir.filePath(QStringLiteral("hers"));
        if (kind == QLatin1String("file")) {
            writeTo(hers, "client 1's bytes");
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(hers).constData(), 0660), 0);
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(secret, hers));
        } else {
            QVERIFY(QDir().mkdir(hers));
            writeTo(hers + QStringLiteral("/inside"), "hers");
        }
        QCOMPARE(::lchown(QFile::encodeName(hers).constData(), member::kThird, member::kOffice), 0);
        const ino_t herNumber = statOf(hers).st_ino;
        // The name she acts on, found when the moment comes.
        const auto named = [&]() -> QString {
            if (moment == QLatin1String("journal")) return undo;
            if (moment == QLatin1String("target")) return target;
            if (moment == QLatin1String("kept name")) return kept;
            const QStringList found = QDir(dir.path()).entryList(
                {QStringLiteral(".dorvane-own-*")}, QDir::Dirs | QDir::Hidden);
            return found.isEmpty() ? QString() : dir.filePath(found.front());
        };
        member::NameWatcher third(member::kThird, member::kOffice, signal.path(), [&] {
            const QString name = named();
            if (name.isEmpty()) return false;
            // What the step made there is out of her reach.
            if (moment == QLatin1String("own folder") &&
                QFile(name + QStringLiteral("/mine")).open(QIODevice::WriteOnly))
                return false;
            struct stat st;
            const bool folder = ::lstat(QFile::encodeName(name).constData(), &st) == 0 &&
                                S_ISDIR(st.st_mode);
            if ((folder || kind == QLatin1String("folder")) &&
                !QFile::rename(name, dir.filePath(QStringLiteral("moved"))))
                return false;
            return ::rename(QFile::encodeName(hers).constData(),
                            QFile::encodeName(name).constData()) == 0;
        });
        QVERIFY(third.started());
        // The colleague's step, held once at the moment until she has acted.
        const auto atTheMoment = [&] {
            if (moment == QLatin1String("journal") || moment == QLatin1String("kept name")) {
                struct stat st;
                return ::lstat(QFile::encodeName(named()).constData(), &st) == 0;
            }
            if (moment == QLatin1String("target")) {
                const int fd = ::open(QFile::encodeName(target).constData(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
                if (fd >= 0) ::close(fd);
                return locked;
            }
            return !named().isEmpty();
        };
        const int result = member::runAs(member::kColleague, member::kOffice, [&] {
            bool held = false;
            db::setFileStepHook([&] {
                if (held || !atTheMoment()) return;
                held = true;
                writeTo(signal.filePath(QStringLiteral("now")), "");
                char c = 0;
                (void)!::read(third.done(), &c, 1);
            });
            db::FileError error;
            bool ok = false;
            if (step == QLatin1String("renamed over") || step == QLatin1String("in place")) {
                const db::SeenFile onto = db::seenAt(target);
                const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
                ok = db::copyOpenFileAtomically(fd, from, target, db::Access::Kept, &error, &onto);
                ::close(fd);
            } else if (step == QLatin1String("kept copy")) {
                const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
                ok = db::keepOpenFileAs(fd, 0, -1, target, kept, fd, &error);
                ::close(fd);
                // Its maker removes it again (a save that failed after it):
                // only the copy she kept goes.
                if (ok && moment == QLatin1String("kept name")) {
                    QString why;
                    ok = db::removeFile(kept, &why);
                    error.text = why;
                }
            } else {
                const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
                ok = db::putBackOpenFile(fd, copy, target, &error);
                ::close(fd);
            }
            if (!held) return 3;
            return ok ? 0 : error.text.contains(QStringLiteral("置き換えられ")) ? 1 : 2;
        });
        QVERIFY(third.worked());
        // Nothing of hers is destroyed: her thing is still in the folder,
        // under the name she put it.
        const QString name = moment == QLatin1String("own folder") ? QString() : named();
        bool found = false;
        for (const QString& entry : QDir(dir.path()).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st;
            if (::lstat(QFile::encodeName(dir.filePath(entry)).constData(), &st) == 0 &&
                st.st_ino == herNumber) {
                found = name.isEmpty() || dir.filePath(entry) == name;
            }
        }
        QVERIFY2(found, "what she put there is gone");
        if (moment == QLatin1String("target") || moment == QLatin1String("kept name")) {
            // The name was hers by then: refused, saying so.
            QCOMPARE(result, 1);
            return;
        }
        QCOMPARE(result, 0);
        if (step == QLatin1String("kept copy")) {
            QCOMPARE(readFrom(kept), QByteArray("before"));
        } else {
            QCOMPARE(readFrom(target),
                     step == QLatin1String("put back") ? QByteArray("the copy kept")
                                                       : QByteArray("the colleague's input"));
        }
        if (step == QLatin1String("in place")) QCOMPARE(statOf(target).st_uid, uid_t(member::kOwner));
    }

    // A folder the program works in that any member may rename (the client
    // folder, a backup folder) is, for as long as it is held, the one first
    // opened: she renames it away and puts a folder of hers under its name,
    // and what is then written, listed and removed there is in the first
    // one, nothing in hers. The run's folder removed with everything in it
    // is let go, and the one made anew under its path is used; a step's is
    // not (nothing more is found in it). Once let go, nothing of the
    // process holds the folder (a removable disk can be taken out).
    void aHeldFolderIsTheOneFirstOpened_data() {
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("into");  // where a file written there goes
        QTest::newRow("her folder put under its name, held for a step") << false << "hers"
                                                                        << "the first";
        QTest::newRow("her folder put under its name, held for the run") << true << "hers"
                                                                         << "the first";
        QTest::newRow("removed and made anew, held for the run") << true << "anew"
                                                                 << "the new";
        QTest::newRow("removed and made anew, held for a step") << false << "anew"
                                                                << "none";
    }
    void aHeldFolderIsTheOneFirstOpened() {
        QFETCH(bool, run);
        QFETCH(QString, then);
        QFETCH(QString, into);
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        setAccess(dir.path(), QStringLiteral("2770 60010:60020"));
        const QString folder = dir.filePath(QStringLiteral("data"));
        const QString aside = dir.filePath(QStringLiteral("aside"));
        QVERIFY(QDir().mkdir(folder));
        setAccess(folder, QStringLiteral("2770 60010:60020"));
        writeTo(folder + QStringLiteral("/000001.dat"), "client 1");
        std::optional<db::HeldFolder> held(
            std::in_place, folder, QString(),
            run ? db::HeldFolder::Length::Run : db::HeldFolder::Length::Step);
        QVERIFY(held->held());
        if (then == QLatin1String("hers")) {
            QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                   [&] {
                                       return ::rename(QFile::encodeName(folder).constData(),
                                                       QFile::encodeName(aside).constData()) == 0 &&
                                                      ::mkdir(QFile::encodeName(folder).constData(),
                                                              02770) == 0
                                                  ? 0
                                                  : 1;
                                   }),
                     0);
        } else {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QDir().mkdir(folder));
        }
        const QString first = then == QLatin1String("hers") ? aside : QString();
        db::FileError error;
        QCOMPARE(db::writeFileAtomically(folder + QStringLiteral("/000002.dat"), "written", &error),
                 into != QLatin1String("none"));
        const QStringList listed =
            QDir(db::heldPath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (into == QLatin1String("the first")) {
            QCOMPARE(readFrom(aside + QStringLiteral("/000002.dat")), QByteArray("written"));
            QCOMPARE(listed,
                     (QStringList{QStringLiteral("000001.dat"), QStringLiteral("000002.dat")}));
            QVERIFY(db::removeFile(folder + QStringLiteral("/000001.dat")));
            QVERIFY(!QFileInfo::exists(aside + QStringLiteral("/000001.dat")));
            // Hers holds nothing of it, and is hers still.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot),
                     QStringList());
            QCOMPARE(statOf(folder).st_uid, uid_t(member::kThird));
        } else if (into == QLatin1String("the new")) {
            QCOMPARE(readFrom(folder + QStringLiteral("/000002.dat")), QByteArray("written"));
            QCOMPARE(listed, QStringList{QStringLiteral("000002.dat")});
        } else {
            QCOMPARE(error.number, db::kErrPathNotFound);
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot),
                     QStringList());
        }
        held.reset();
        QCOMPARE(db::heldPath(folder), folder);
        // No descriptor of the process is left in either folder.
        for (const QFileInfo& fd :
             QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
            const QString to = fd.symLinkTarget();
            QVERIFY2(!to.startsWith(dir.path()), qPrintable(to));
        }
    }

    // What is held is a folder found under the name itself: a link (to a
    // folder or not), a file or a pipe in its place is refused at once,
    // saying what it is; nothing there is said so apart (the client folder
    // is made later).
    void onlyAFolderUnderTheNameIsHeld_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("said");
        QTest::newRow("a link to a folder")
            << "link"
            << "「data」はフォルダではなくリンク（リンク先「%1」）のため、開けません。";
        QTest::newRow("a file") << "file"
                                << "「data」はフォルダではなくファイルのため、開けません。";
        QTest::newRow("a pipe") << "pipe"
                                << "「data」はフォルダではなくパイプのため、開けません。";
        QTest::newRow("nothing") << "nothing"
                                 << "フォルダ「data」が見つかりません。";
    }
    void onlyAFolderUnderTheNameIsHeld() {
        QFETCH(QString, there);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        if (there == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere, folder));
        } else if (there == QLatin1String("file")) {
            writeTo(folder, "a file");
        } else if (there == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(folder).constData(), 0660), 0);
        }
        const db::HeldFolder held(folder, QStringLiteral("data"));
        QVERIFY(!held.held());
        QCOMPARE(held.missing(), there == QLatin1String("nothing"));
        QCOMPARE(held.error().text,
                 said.contains(QLatin1String("%1")) ? said.arg(elsewhere) : said);
        QCOMPARE(db::heldPath(folder + QStringLiteral("/000001.dat")),
                 folder + QStringLiteral("/000001.dat"));
    }

    // One write of a file at a time: while a colleague's write in place is
    // going on, another member's save of the same file is refused, saying
    // so, and neither touches the other's journal; the first ends whole.
    void aSecondWriteWaitsForTheFirst() {
        if (!member::possible()) QSKIP(member::whyNot());
        QTemporaryDir dir;
        setAccess(dir.path(), QStringLiteral("2770 60010:60020"));
        const QString target = dir.filePath(QStringLiteral("000001.dat"));
        const QString first = dir.filePath(QStringLiteral("Dorvane.dat"));
        const QString second = dir.filePath(QStringLiteral("Dorvane2.dat"));
        // Large enough to be written in several pieces.
        const QByteArray before(200000, 'o');
        const QByteArray firstBytes(200000, 'a');
        writeTo(target, before);
        setAccess(target, QStringLiteral("0660 60010:60020"));
        writeTo(first, firstBytes);
        writeTo(second, QByteArray(200000, 'b'));
        setAccess(first, QStringLiteral("0660 60011:60020"));
        setAccess(second, QStringLiteral("0660 60012:60020"));
        const QString undo = db::undoJournalPath(target);
        // The first writer stops, once, as soon as her write has touched the
        // file, until the second has tried.
        int midway[2];
        int goOn[2];
        QVERIFY(::pipe(midway) == 0 && ::pipe(goOn) == 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            member::become(member::kColleague, member::kOffice);
            bool told = false;
            db::setFileStepHook([&] {
                if (told || !QFileInfo::exists(undo) || readFrom(target) == before) return;
                told = true;
                char c = 0;
                if (::write(midway[1], "m", 1) != 1 || ::read(goOn[0], &c, 1) != 1) ::_exit(3);
            });
            ::_exit(db::copyFileAtomically(first, target, db::Access::Kept) && told ? 0 : 1);
        }
        char c = 0;
        QCOMPARE(::read(midway[0], &c, 1), ssize_t(1));
        const int r = member::runAs(member::kThird, member::kOffice, [&] {
            db::FileError error;
            const bool ok = db::copyFileAtomically(second, target, db::Access::Kept, &error);
            return ok ? 0 : error.text.contains(QStringLiteral("書き込んでいる途中")) ? 1 : 2;
        });
        QCOMPARE(::write(goOn[1], "g", 1), ssize_t(1));
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (int fd : {midway[0], midway[1], goOn[0], goOn[1]}) ::close(fd);
        QCOMPARE(r, 1);
        QCOMPARE(readFrom(target), firstBytes);
        QVERIFY(!QFileInfo::exists(undo));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
