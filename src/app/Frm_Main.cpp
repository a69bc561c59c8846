#include "app/Frm_Main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <optional>

#include "app/DataConversion.h"
#include "app/Frm_Command.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "company/CompanyDataSet.h"
#include "company/HeldLeftovers.h"
#include "company/Office.h"
#include "company/WorkingJournal.h"
#include "database/DataVersion.h"
#include "database/FileLayer.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "delivery/Mail.h"
#include "delivery/Staging.h"
#include "delivery/UpdateFlow.h"
#include "platform/FileOps.h"
#include "platform/Help.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/ProgramFiles.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace app {

namespace {
using platform::screens::Modality;
constexpr int kMainHelpTopic = 916002;

// The size the main window opens at, where the screen has room for it.
constexpr QSize kMainSize(1280, 900);
// What the window system adds around it: borders and the title bar. Their
// real size is known only once the window is shown.
constexpr QSize kFrameRoom(16, 48);

// A screen that holds the window with its frame gets it at its own size. A
// smaller one (1024 x 768) gets it maximized, and at most the available area
// (without the task bar) where nothing maximizes: the workspace and its
// scroll bars stay on the screen.
void fitToScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) {
        window.resize(kMainSize);
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize wanted = kMainSize + kFrameRoom;
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        window.resize(kMainSize);
        return;
    }
    window.resize(kMainSize.boundedTo(room.size() - kFrameRoom));
    window.move(room.topLeft());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

// The name of the company whose data the working file holds, as its own
// record has it. "kidou.ini" says which client was being processed; the
// name written beside the code there may be stale or stray, and the panel
// and the reports must name the company whose figures they show. Only a
// working file without a company record leaves the name of "kidou.ini".
QString workingCompanyName(const QString& kidouName) {
    try {
        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral("SELECT 事業所名 FROM jigyo_mas;"));
        if (s.next()) return s.isNull(0) ? QString() : s.value(0).toString();
    } catch (const db::Error&) {
        // Unreadable here: whatever reads it next reports the failure.
    }
    return kidouName;
}
}  // namespace

Frm_Main::Frm_Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Frm_Main"));
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    // A screen taller or wider than the workspace (the 2012 comparison on a
    // small display) is scrolled to, not cut off.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    platform::screens::setHost(mdi_);
    setWindowTitle(QStringLiteral("ドルヴァン"));
    fitToScreen(*this);

    // In menu-bar order; all but the first are entries without items.
    QMenuBar* bar = menuBar();
    Disp_Version = bar->addMenu(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    Disp_Version->setObjectName(QStringLiteral("Disp_Version"));
    Disp_Version->menuAction()->setObjectName(QStringLiteral("Disp_Version"));
    Help_Dsp = Disp_Version->addAction(QStringLiteral("ﾍﾙﾌﾟ"));
    Help_Dsp->setObjectName(QStringLiteral("Help_Dsp"));
    Dentaku = bar->addAction(QStringLiteral("電卓"));
    Dentaku->setObjectName(QStringLiteral("Dentaku"));
    Mnu_Toi = bar->addAction(QStringLiteral("問い合わせ"));
    Mnu_Toi->setObjectName(QStringLiteral("Mnu_Toi"));
    Mnu_HPAccess = bar->addAction(QStringLiteral("「ドルヴァン」HPｱｸｾｽ"));
    Mnu_HPAccess->setObjectName(QStringLiteral("Mnu_HPAccess"));
    Mnu_JgSitei = bar->addAction(QStringLiteral("事業所登録・指定"));
    Mnu_JgSitei->setObjectName(QStringLiteral("Mnu_JgSitei"));
    Mnu_JgSitei->setVisible(false);
    Mnu_Dt2015 = bar->addAction(QStringLiteral("データ変換（2012→2015）"));
    Mnu_Dt2015->setObjectName(QStringLiteral("Mnu_Dt2015"));

    // Opening the entry shows the version dialog first, before its one
    // item can be chosen.
    connect(Disp_Version, &QMenu::aboutToShow, this, [this] { Disp_Version_Click(); });
    connect(Help_Dsp, &QAction::triggered, this, [this] { Help_Dsp_Click(); });
    connect(Dentaku, &QAction::triggered, this, [this] { Dentaku_Click(); });
    connect(Mnu_Toi, &QAction::triggered, this, [this] { Mnu_Toi_Click(); });
    connect(Mnu_HPAccess, &QAction::triggered, this, [this] { Mnu_HPAccess_Click(); });
    connect(Mnu_JgSitei, &QAction::triggered, this, [this] { Mnu_JgSitei_Click(); });
    connect(Mnu_Dt2015, &QAction::triggered, this, [this] { Mnu_Dt2015_Click(); });
}

Frm_Main::~Frm_Main() {
    if (platform::screens::host() == mdi_) platform::screens::setHost(nullptr);
}

namespace {

bool g_closeWithoutClientSave = false;

// What keeps the working file from being used, said so that the user can
// act on it; empty when it can be opened for work. A missing file is left to
// the first open, whose message names it. A working file that holds no
// unsaved work (`scratch`: office mode after a normal end) need not be
// writable: the next client chosen replaces it.
QString workingFileProblem(bool scratch) {
    const QString name = QLatin1String(db::kMainFile);
    const QFileInfo info(db::appFile(name));
    // The file the start took over is the one it judged, whatever is under
    // its name now (db::layer::hold).
    const db::OpenLeftover held(db::layer::heldFile(info.filePath()));
    struct stat st;
    const bool isHeld = held.fd >= 0 && ::fstat(held.fd, &st) == 0;
    const QString file = isHeld ? QStringLiteral("/proc/self/fd/%1").arg(held.fd) : info.filePath();
    if (!isHeld && !info.exists()) return QString();
    // A pipe in its place (any member of an office may put one there) holds
    // no data, and the first open would wait on it for ever.
    if (const QString kind = isHeld ? QString() : db::notPlainFile(info.filePath());
        !kind.isEmpty()) {
        return QStringLiteral(
                   "データファイル「%1」はファイルではなく%2のため、開けません。"
                   "データファイルはそのままにして終了します。")
            .arg(name, kind);
    }
    if ((isHeld ? st.st_size : info.size()) == 0) {
        return QStringLiteral(
                   "データファイル「%1」が空です（0バイト）。\r\r"
                   "バックアップから復元するか、ユーザーサポートまでご連絡下さい。")
            .arg(name);
    }
    // Left as a save cut short left it, on the word of one who kept its
    // content from before aside: never taken for whole.
    if (!scratch) {
        if (const QString cut = isHeld ? db::cutShortText(info.filePath(), held.fd)
                                       : db::cutShortText(info.filePath());
            !cut.isEmpty())
            return cut + QStringLiteral("\r\r起動できません。");
    }
    // Found out now rather than at the first save, when the user's input
    // would be lost.
    if (!scratch && !db::isWritable(file)) {
        return QStringLiteral(
                   "データファイル「%1」が読み取り専用のため、データを保存できません。"
                   "\r\rファイルの読み取り専用を解除してから起動して下さい。")
            .arg(name);
    }
    return QString();
}

// In an office whose staff share the folder, the working file that
// "kidou.ini" names client `kidou` for holds the unsaved input of a run that
// ended abnormally, most often another member's. Whoever may read and write
// it and write the client's file takes it over, as its writer would (and
// saves it at the end); for anyone else it is not touched: the start
// stops, saying whose input it is and who may go on. Empty when this user
// may go on.
QString workingFileHeldByAnother(const KidouEntry& kidou, int fd) {
    const QString working = db::appFile(QLatin1String(db::kMainFile));
    // The file judged, where it was opened: whatever is under its name now.
    const QString judged = fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : working;
    struct stat st;
    // No file (a pipe in its place) holds no one's input: the start refuses
    // it as what it is (workingFileProblem).
    if (::stat(QFile::encodeName(judged).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    const QString client = company::clientFilePath(GLB.GLB_AppPath, kidou.code);
    if (::geteuid() == 0 || (db::mayUse(judged, db::Use::ReadWrite) && db::mayWriteOver(client)))
        return QString();
    // Who may go on, as this very check decides it for them: its writer
    // and the client's owner, where each may.
    struct stat cs;
    const bool clientThere = ::stat(QFile::encodeName(db::heldPath(client)).constData(), &cs) == 0;
    QStringList who;
    for (const uid_t u : {st.st_uid, clientThere ? cs.st_uid : st.st_uid}) {
        const bool may =
            u != 0 && db::mayUseAs(u, working, db::Use::ReadWrite) &&
            (!clientThere || u == cs.st_uid || db::mayUseAs(u, client, db::Use::Write));
        if (may && !who.contains(db::personName(u))) who << db::personName(u);
    }
    who << QStringLiteral("管理者");
    return QStringLiteral(
               "前回、%1が事業所「%2」（事業所番号 %3）を処理している途中で「ドルヴァン」が"
               "終了したため、その入力内容が作業中のデータファイル「%4」に残っています。"
               "事業所のデータファイル「%5」には、まだ保存されていません。\r\r"
               "この入力内容を失わないよう、%6が「ドルヴァン」を起動して［終　　了］ボタンで"
               "終了するまで、起動できません。")
        .arg(db::personName(st.st_uid), kidou.name, QString::number(kidou.code),
             QLatin1String(db::kMainFile), db::clientFileLabel(kidou.code),
             who.join(QStringLiteral("か、")));
}

// What a start does with a working file that is not taken as client
// "kidou.ini" names as its unsaved input by itself (`left`: another could have written it
// who may not write the client's file, or it holds another client than
// "kidou.ini" names). Nothing of it is lost on that judgement: one who may
// write the client's file is shown whose run it was, what client it holds
// and why, and says whether it is saved into the client or kept aside
// (then the start goes on with no client chosen); its writer goes on with
// it as her own input, which is saved only where she may; anyone else's
// start stops, saying whose word it waits for.
enum class LeftInputFate { Settled, TakenOver, Stopped };

LeftInputFate decideLeftInput(const company::LeftInput& left, QString* note) {
    const db::HeldLeftover& held = left.held;
    const QString& appPath = GLB.GLB_AppPath;
    const QString client = company::fileLabel(appPath, company::clientFilePath(appPath, left.code));
    const QString state = company::clientStateText(appPath, left.code);
    const QString working =
        QStringLiteral(
            "作業中のデータファイル「%1」（%2のファイル、%3 に更新。このファイルに書き込める"
            "のは%4で、所有者が書いたとは限りません）")
            .arg(QLatin1String(db::kMainFile), db::personName(held.writer),
                 company::writtenAt(held), held.writers);
    const QString notTaken =
        QStringLiteral(
            "この入力内容は、そのまま事業所の入力内容として引き継ぐことはできま"
            "せん。%1です。")
            .arg(held.why);
    if (held.decides) {
        platform::beep();
        const platform::Answer a = platform::msgBox(
            QStringLiteral("前回の処理時に異常終了したようです。\r\r"
                           "%1には、%2に保存されていない入力内容が残っています。%3\r\r%4\r\r"
                           "この入力内容を、%2に保存しますか？\r\r"
                           "［はい］保存してから、事業所を指定せずに起動します。%6\r"
                           "［いいえ］保存せずに、入力内容を「data」フォルダに「%5」の名前で"
                           "残し、事業所を指定せずに起動します。")
                .arg(working, client, state, notTaken,
                     QFileInfo(db::keptPrefix(company::clientFilePath(appPath, left.code),
                                              QLatin1String(db::kKeptUnsavedInput)))
                             .fileName() +
                         QStringLiteral("…"),
                     held.into.there
                         ? QStringLiteral("保存する前の事業所のデータは、「data」フォルダに"
                                          "「%1」の名前で残します。")
                               .arg(QFileInfo(
                                        db::keptPrefix(company::clientFilePath(appPath, left.code),
                                                       QLatin1String(db::kKeptOverwritten)))
                                        .fileName() +
                                    QStringLiteral("…"))
                         : QString()),
            platform::Buttons::YesNo, platform::Icon::Exclamation,
            QStringLiteral("前回の異常終了を確認"), 2);
        QString error;
        bool done = false;
        QString said;
        const auto relative = [&](const QString& path) {
            return db::shownName(QDir::toNativeSeparators(QDir(appPath).relativeFilePath(path)));
        };
        // Written into after its copy was taken, the working file is kept
        // as it was found, and the box says so.
        QString changed;
        if (a == platform::Answer::Yes) {
            QString overwritten;
            done = company::saveLeftInput(appPath, held, left.code, &overwritten, &error,
                                          left.journal, &changed);
            said = QStringLiteral("入力内容を、%1に保存しました。").arg(client);
            if (!overwritten.isEmpty()) {
                said += QStringLiteral(
                            "保存する前の事業所のデータは「%1」として残してあります"
                            "（不要であれば削除して下さい）。")
                            .arg(relative(overwritten));
            }
        } else {
            db::FileError failure;
            QString kept;
            bool moved = false;
            done = company::keepInputAside(held, left.journal, &kept, &moved, &failure, &changed);
            error = failure.text;
            said = QStringLiteral("入力内容を「%1」として残しました。").arg(relative(kept));
            if (moved) {
                said += QStringLiteral(
                    "（写す空き容量がないため、作業中のデータファイルそのものを移しました）");
            }
        }
        said += company::changedText(appPath, held, changed);
        // What the database left of a commit cut short stays as it was found.
        if (done && !left.journal.path.isEmpty()) {
            db::FileError failure;
            QString asFound;
            done = company::keepAsFound(held, left.journal, &asFound, &failure);
            error = failure.text;
            said += QStringLiteral("\r\r") + asFound;
        }
        if (!done) {
            refuseStart(
                QStringLiteral("%1\r\r作業中のデータファイル「%2」と「%3」は、"
                               "そのままにして終了します。")
                    .arg(error, QLatin1String(db::kMainFile), QLatin1String(kKidouFileName)),
                QStringLiteral("起動エラー"));
            return LeftInputFate::Stopped;
        }
        // The working file holds nothing unsaved any more.
        if (!writeKidou(appPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), &error)) {
            refuseStart(error, QStringLiteral("起動エラー"));
            return LeftInputFate::Stopped;
        }
        platform::msgBox(said + QStringLiteral("\r\r事業所を指定せずに起動します。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("前回の異常終了を確認"));
        return LeftInputFate::Settled;
    }
    const QString path = db::appFile(QLatin1String(db::kMainFile));
    // Not while a journal of a commit into it waits: her run would write it
    // back into the file by itself.
    const bool goesOn = db::mayUse(path, db::Use::ReadWrite) && left.journal.path.isEmpty();
    if (held.writer == ::geteuid() && goesOn) {
        // Saved, where she may, only onto the client's file the box was
        // about.
        company::rememberClientFile(GLB.GLB_AppPath, left.code, held.into);
        *note = QStringLiteral(
                    "\r\rただし、%1%2に保存するかどうかは、%3が「ドルヴァン」を"
                    "起動したときに確認します。")
                    .arg(notTaken, client, held.deciders);
        return LeftInputFate::TakenOver;
    }
    const bool writerMay = held.writer != 0 &&
                           db::mayUseAs(held.writer, path, db::Use::ReadWrite) &&
                           left.journal.path.isEmpty();
    refuseStart(
        QStringLiteral("前回、%1が%2を処理している途中で「ドルヴァン」が終了したため、"
                       "その入力内容が%3に残っています。%4\r\r%5\r\r"
                       "この入力内容を失わないよう、%6%7が「ドルヴァン」を起動するまで、"
                       "起動できません。")
            .arg(db::personName(held.writer), client, working, state, notTaken,
                 writerMay ? db::personName(held.writer) + QStringLiteral("か、") : QString(),
                 held.deciders),
        QStringLiteral("起動エラー"));
    return LeftInputFate::Stopped;
}

// The templates a new company data set is made from.
QString missingTemplates() {
    QStringList missing;
    for (const char* name : {db::kSetFile, db::kOrgFile}) {
        if (!QFileInfo::exists(db::appFile(QLatin1String(name)))) missing << QLatin1String(name);
    }
    if (missing.isEmpty()) return QString();
    return QStringLiteral(
               "テンプレートファイル「%1」が見つからないため、会社データを作成できません。")
        .arg(missing.join(QStringLiteral("」「")));
}

// A working file whose current period was laid out for another region
// than the installation's: its box, and true. Checked before anything
// writes to the file (the schema patches, 自社情報), so that a start with a
// wrong RegionCode leaves the file as it was.
bool refusedForRegion(db::Connection& c) {
    const std::optional<RegionMismatch> m = currentRegionMismatch(c);
    if (!m) return false;
    refuseStart(
        regionMismatchText(QStringLiteral("データファイル「%1」").arg(QLatin1String(db::kMainFile)),
                           *m, QStringLiteral("起動できません。データファイルは変更していません。"),
                           QStringLiteral("このデータファイルで起動できます。")),
        QStringLiteral("データ異常エラー"));
    return true;
}

}  // namespace

void Frm_Main::closeWithoutClientSave() { g_closeWithoutClientSave = true; }

bool Frm_Main::Form_Load() {
    g_closeWithoutClientSave = false;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_AppPath = defaultAppPath();
    // A run holds the working file only from where it places or judges it.
    db::layer::hold(db::appFile(QLatin1String(db::kMainFile)), -1);
    const InstallSettings settings = readInstallSettings(GLB.GLB_AppPath);
    if (!settings.problem.isEmpty()) {
        refuseStart(settings.problem, QStringLiteral("設定エラー"));
        return false;
    }
    applyInstallSettings(settings);
    GLB.GLB_KingakuTani = 1;
    const bool office = isOfficeMode();

    // The help topics are the pages of the manual; the window's own topic
    // answers F1 where no screen is in front.
    setProperty(platform::kHelpTopicProperty, kMainHelpTopic);

    // An update killed halfway, of the grading database or of the programs
    // (by the updater, in the program folder both share): the package ends
    // with its staging folder, and the files it may have left half changed
    // are put back as they were before it.
    delivery::Restored restored = delivery::removeAbandonedStaging(
        QCoreApplication::applicationDirPath(), QLatin1String(platform::kProgramStagingPrefix));
    restored.add(delivery::removeAbandonedStaging(GLB.GLB_AppPath,
                                                  QLatin1String(db::kGradingStagingPrefix)));
    // A listing of the inbox killed halfway leaves its staging folder, with
    // the received data files in it.
    restored.add(delivery::removeAbandonedStaging(GLB.GLB_AppPath,
                                                  QLatin1String(delivery::kMailStagingPrefix)));
    delivery::announceRestored(restored);
    swapUpdater(QCoreApplication::applicationDirPath());
    // Any member may rename the client folder and put one of hers under
    // its name: the run works in the one it opens now, and in no other.
    if (db::FileError why; office && !db::holdClientFolder(GLB.GLB_AppPath, &why)) {
        refuseStart(why.text + QStringLiteral("\r\r起動できません。"),
                    QStringLiteral("起動エラー"));
        return false;
    }
    // A whole-file swap killed halfway leaves its temporary file beside the
    // target; the target itself is whole (old or new).
    // What of a save cut short could not be put back by itself waits for
    // the word of one who may write its file. The client files its
    // journals are judged against are the ones the working file is judged
    // against below.
    const db::FirstLooks looks;
    company::askAboutHeldLeftovers(GLB.GLB_AppPath,
                                   company::removeLeftoverTemporaries(GLB.GLB_AppPath));

    // In office mode the working file holds unsaved work only while
    // "kidou.ini" names a client; otherwise it is scratch, which another
    // member's private client left in it must not keep anyone from starting.
    const KidouEntry kidou = office ? readKidou(GLB.GLB_AppPath) : KidouEntry{};
    bool scratch = office && !namesClient(kidou);
    // The client whose input the working file holds, and what its taker is
    // told besides.
    int taken = kidou.code;
    QString takenNote;
    if (office && !scratch) {
        const company::LeftInput left = company::judgeLeftInput(GLB.GLB_AppPath, kidou.code);
        // Taken over, the working file is the very file judged for the rest
        // of the run, whatever a member puts under its name.
        const auto holdJudged = [&left] {
            if (left.file)
                db::layer::hold(db::appFile(QLatin1String(db::kMainFile)),
                                ::fcntl(left.file->fd, F_DUPFD_CLOEXEC, 0));
        };
        if (!left.readable || left.held.why.isEmpty()) {
            if (const QString held =
                    workingFileHeldByAnother(kidou, left.file ? left.file->fd : -1);
                !held.isEmpty()) {
                refuseStart(held, QStringLiteral("起動エラー"));
                return false;
            }
            // Saved only onto the client's file it was judged against.
            if (left.readable) {
                company::rememberClientFile(GLB.GLB_AppPath, left.code, left.held.into);
                holdJudged();
            }
        } else {
            switch (decideLeftInput(left, &takenNote)) {
                case LeftInputFate::Stopped:
                    return false;
                case LeftInputFate::Settled:
                    scratch = true;
                    break;
                case LeftInputFate::TakenOver:
                    taken = left.code;
                    holdJudged();
                    break;
            }
        }
    }
    // An office's start holds the working file it finds from here on too
    // (scratch after a normal end, or as an answer left it): what a member
    // puts under its name later is no file of this run's.
    if (office) {
        const QString working = db::appFile(QLatin1String(db::kMainFile));
        const db::OpenLeftover held(db::layer::heldFile(working));
        db::OpenLeftover found(held.fd < 0 ? working : QString());
        struct stat st;
        if (held.fd < 0 && found.fd >= 0 && ::fstat(found.fd, &st) == 0 && S_ISREG(st.st_mode))
            db::layer::hold(working, std::exchange(found.fd, -1));
    }
    if (const QString problem = workingFileProblem(scratch); !problem.isEmpty()) {
        refuseStart(problem, QStringLiteral("起動エラー"));
        return false;
    }
    // Scratch this user may not read and write is not opened: its record
    // says nothing she needs, and it is never shown.
    const bool readable =
        !scratch || db::mayUse(db::appFile(QLatin1String(db::kMainFile)), db::Use::ReadWrite);
    bool firstRun = false;
    // One connection serves the reads of a normal start. It is closed before
    // anything that replaces the file or opens a window that writes to it.
    std::optional<db::Connection> mainDb;
    const auto mainDatabase = [&mainDb]() -> db::Connection& {
        if (!mainDb) mainDb.emplace(db::OpenMainDatabase());
        return *mainDb;
    };
    if (readable) {
        db::Connection& c = mainDatabase();
        db::Statement s = c.prepare(
            QStringLiteral("SELECT 管理No, 事業所名, 法人個人識別, 処理決算期 FROM jigyo_mas;"));
        if (s.next()) {
            GLB.GLB_KanriNo = s.value(0).toInt();
            GLB.GLB_JigyoMei = s.value(1).toString();
            GLB.GLB_HoKoKbn = s.value(2);
            GLB.GLB_KingakuTani = 1;
            GLB.GLB_Kessanki = static_cast<int16_t>(s.value(3).toInt());
        } else if (c.scalar(QStringLiteral("SELECT 1 FROM Ks_Ki LIMIT 1;")).isValid()) {
            // Periods without a company record: a damaged file, never a new
            // one. Rebuilding it would throw the periods away. In office
            // mode with every client saved, though, the working file is
            // only scratch (a registration that ended halfway), replaced by
            // the next company chosen.
            if (!scratch) {
                refuseStart(QStringLiteral("データファイルが異常です。\r\r"
                                           "会社情報がありませんが、決算期のデータが残っています。"
                                           "データファイルはそのままにして終了します。"
                                           "ユーザーサポートまでご連絡下さい。"),
                            QStringLiteral("データ異常"));
                return false;
            }
        } else {
            firstRun = true;
        }
    }
    if (!firstRun && !office && refusedForRegion(mainDatabase())) return false;
    if (firstRun || office) mainDb.reset();
    if (firstRun) {
        if (!office) {
            // Before anything is written: a setting the record cannot hold
            // whole is mended in the file, and the next start is a first
            // start again.
            if (const QString problem = profileProblem(settings); !problem.isEmpty()) {
                refuseStart(problem, QStringLiteral("設定エラー"));
                return false;
            }
            if (const QString missing = missingTemplates(); !missing.isEmpty()) {
                refuseStart(missing, QStringLiteral("起動エラー"));
                return false;
            }
        }
        platform::beep();
        platform::msgBox(QStringLiteral("『ドルヴァン』のご利用ありがとうございます。"
                                        "末永くご愛顧の程よろしくお願い申し上げます。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("ご利用のご挨拶"));
        if (!office && !CreateCompanyDataSet(GLB.GLB_HoKoKbn, GLB.GLB_Kessanki)) return false;
        createCompanyRecord(settings);
    }

    if (office) {
        setWindowTitle(QStringLiteral("ドルヴァンPlus"));
        Mnu_JgSitei->setVisible(true);
        Frm_Command* panel = Frm_Command::instance();
        panel->JimusyoMei->setVisible(true);
        panel->TiikiMei->move(panel->TiikiMei->x(), platform::tw(9255));

        if (scratch) {
            GLB.GLB_KanriNo = 0;
            GLB.GLB_JigyoMei.clear();
            platform::screens::show(QStringLiteral("Frm_Command"), 0, 0, Modality::Modeless);
            return true;
        }
        bool otherRegion = false;
        {
            db::Connection c = db::OpenMainDatabase();
            otherRegion = refusedForRegion(c);
        }
        if (otherRegion) {
            platform::screens::unloadAll();
            return false;
        }
        platform::beep();
        platform::msgBox(QStringLiteral("前回の処理時に異常終了したようです。\r\r"
                                        "前回処理中の事業所を指定した状態で起動します。") +
                             takenNote,
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("前回の異常終了を確認"));
        // The working file still holds that company's latest state.
        GLB.GLB_KanriNo = taken;
        GLB.GLB_JigyoMei = workingCompanyName(kidou.name);
        // "kidou.ini" names the client the working file holds, whatever
        // another member wrote into it.
        if (taken != kidou.code) {
            QString error;
            if (!writeKidou(GLB.GLB_AppPath, taken, GLB.GLB_JigyoMei, &error)) {
                refuseStart(error, QStringLiteral("起動エラー"));
                platform::screens::unloadAll();
                return false;
            }
        }
        RefreshCompanyState();
    } else {
        setWindowTitle(QStringLiteral("ドルヴァン"));
        Mnu_JgSitei->setVisible(false);
        bool incomplete = false;
        {
            db::Statement s = mainDatabase().prepare(QStringLiteral(
                "SELECT 決算期開始年, 決算期開始月, 決算期開始日, 決算期終了年, 決算期終了月, "
                "決算期終了日 FROM jigyo_mas;"));
            if (s.next()) {
                for (int i = 0; i < 6; ++i) incomplete = incomplete || s.isNull(i);
            }
        }
        if (incomplete) {
            mainDb.reset();
            platform::beep();
            platform::msgBox(QStringLiteral("決算期情報が不完全です。\r\r"
                                            "自社情報の編集画面を開きますので入力して下さい。"),
                             platform::Buttons::Ok, platform::Icon::Information,
                             QStringLiteral("決算期情報未入力確認"));
            platform::screens::show(QStringLiteral("Frm_Jgmas"), 2000, 2000, Modality::Modal);
        }
        GLB.GLB_DataVer = GetDataVersion(mainDatabase(), GLB.GLB_Kessanki);
        UpgradeTables(mainDatabase());
    }

    GLB.GLB_RuleVersion = static_cast<uint8_t>(GetRuleVersion(mainDatabase(), GLB.GLB_Kessanki));
    mainDb.reset();
    if (GLB.GLB_DataVer < 3) {
        platform::beep();
        platform::msgBox(QStringLiteral("データが2008年より古いため、起動できません。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("データ異常エラー"));
        platform::screens::unloadAll();
        return false;
    }
    platform::screens::show(QStringLiteral("Frm_Command"), 0, 0, Modality::Modeless);
    return true;
}

// --- closing --------------------------------------------------------------

bool Frm_Main::QueryUnload() {
    if (GLB.GLB_Editing == kTrue) {
        platform::beep();
        platform::msgBox(QStringLiteral("編集中の画面を閉じてから終了して下さい。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("終了エラー"));
        return false;
    }
    return true;
}

bool Frm_Main::Form_Unload() {
    if (!isOfficeMode() || g_closeWithoutClientSave) return true;
    const KidouEntry kidou = readKidou(GLB.GLB_AppPath);
    if (!namesClient(kidou)) return true;
    platform::msgBox(QStringLiteral("指定中の事業所のデータが保存されていません。"
                                    "[終了]ボタンより終了してください。"),
                     platform::Buttons::Ok, platform::Icon::Information,
                     QStringLiteral("終了エラー"));
    GLB.GLB_KanriNo = kidou.code;
    GLB.GLB_JigyoMei = workingCompanyName(kidou.name);
    RefreshCompanyState();
    platform::screens::show(QStringLiteral("Frm_Command"), 0, 0, Modality::Modeless);
    return false;
}

void Frm_Main::closeEvent(QCloseEvent* event) {
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    // The child windows go first; each work screen saves as it unloads, and
    // one whose save fails keeps the program running with what it holds.
    if (!platform::screens::unloadAll()) {
        event->ignore();
        return;
    }
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- menus ---------------------------------------------------------------

void Frm_Main::Disp_Version_Click() {
    platform::screens::show(QStringLiteral("Frm_Ver"), 2200, 2441, Modality::Modal);
}

void Frm_Main::Help_Dsp_Click() { platform::showHelpOfActiveWindow(); }

QStringList Frm_Main::calculatorCommands(QString* problem) {
    return readProgramCommands(
        GLB.GLB_AppPath, QStringLiteral("Calculator"),
        {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
         QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
        problem);
}

void Frm_Main::Dentaku_Click() {
    QString problem;
    const QStringList commands = calculatorCommands(&problem);
    if (!problem.isEmpty()) {
        platform::showSettingsProblem(problem, this);
        return;
    }
    QString error;
    if (platform::startFirstAvailable(commands, &error)) return;
    platform::msgBox(error, platform::Buttons::Ok, platform::Icon::Information,
                     QStringLiteral("Windowsの電卓プログラムがありません。"));
}

void Frm_Main::Mnu_Toi_Click() {
    platform::screens::show(QStringLiteral("Frm_ToiSend"), 1500, 2441, Modality::Modal);
}

void Frm_Main::Mnu_HPAccess_Click() {
    platform::screens::show(QStringLiteral("Frm_HpOpen"), 1500, 2441, Modality::Modal);
}

void Frm_Main::Mnu_JgSitei_Click() {
    if (GLB.GLB_Editing == kTrue) {
        platform::beep();
        platform::msgBox(QStringLiteral("編集中の画面を閉じてから実行して下さい。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("事業所登録・指定エラー"));
        return;
    }
    platform::screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441, Modality::Modeless);
}

void Frm_Main::Mnu_Dt2015_Click() { ConvertData2012To2015(); }

}  // namespace app
