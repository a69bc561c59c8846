#include "company/HeldLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "company/ClientFiles.h"
#include "database/DataMaintenance.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"

namespace company {

namespace {

constexpr int kNamedAtMost = 10;
const QString kTitle = QStringLiteral("保存の中断を確認");

// The file a journal goes into, as a box names it: the client by its name
// where the list (read once for every box) names it; a file not there is
// said to be so.
class Labels {
  public:
    explicit Labels(const QString& appPath) : appPath_(appPath) {
        try {
            rows_ = db::readClientList(appPath + QLatin1Char('/') + QLatin1String(db::kJgmasFile));
        } catch (const db::Error&) {
            // The list itself may wait for its own journal: files by their numbers.
        }
    }
    QString of(const db::HeldLeftover& held) const {
        const QString label = fileLabel(appPath_, held.target, &rows_);
        return held.into.there ? label : label + QStringLiteral("（このファイルはありません）");
    }

  private:
    QString appPath_;
    std::vector<db::ClientRow> rows_;
};

QString relative(const QString& appPath, const QString& path) {
    return db::shownName(QDir::toNativeSeparators(QDir(appPath).relativeFilePath(path)));
}

// "保存する前の内容の控え「.000002.dat.undo」（sato さんのファイル、…）":
// whose file it is, which need not be who wrote its bytes, and everyone who
// could have.
QString journalText(const db::HeldLeftover& held) {
    return QStringLiteral(
               "保存する前の内容の控え「%1」（%2のファイル、%3 に書き込み。このファイルに"
               "書き込めるのは%4で、所有者が書いたとは限りません）")
        .arg(db::shownName(QFileInfo(held.path).fileName()), db::personName(held.writer),
             writtenAt(held), held.writers);
}

// What keeping `held` aside leaves of its file, as a box says it.
QString leftAsIs(const db::HeldLeftover& held) {
    return held.cut ? QStringLiteral(
                          "ファイルは途中まで保存された今の内容のままで、元に戻すまで使えません。")
                    : QStringLiteral("ファイルは今の内容のままです。");
}

// Keeps `held` aside; what a box then says of it, or of why not.
struct Kept {
    bool done = false;
    QString text;
    void tell() const {
        if (done)
            platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, kTitle);
        else
            platform::showErrorBox(text, std::nullopt, kTitle);
    }
};
Kept keepHeldAside(const QString& appPath, const db::HeldLeftover& held, const QString& label) {
    QString kept;
    bool moved = false;
    QString changed;
    db::FileError error;
    if (!db::keepAside(held, QLatin1String(db::kKeptBeforeCutSave), &kept, &moved, &error,
                       &changed)) {
        return {false,
                QStringLiteral("%1の控えを残せませんでした。%2控えは、そのままにしてあります。")
                    .arg(label, error.text)};
    }
    QString text =
        QStringLiteral("%1の控えを「%2」として残しました。").arg(label, relative(appPath, kept));
    if (moved) {
        text += QStringLiteral(
            "（控えを写す空き容量がないか、控えを読み取れないため、控えそのものを移しました）");
    }
    return {true, text + leftAsIs(held) + changedText(appPath, held, changed)};
}

// The one who may decide is asked: back to the journal, or the journal kept
// aside. Nothing is done without her answer's button; the box's default
// keeps everything.
void ask(const QString& appPath, const db::HeldLeftover& held, const Labels& labels) {
    const QString file = labels.of(held);
    const QString kept =
        QFileInfo(db::keptPrefix(held.target, QLatin1String(db::kKeptBeforeCutSave))).fileName() +
        QStringLiteral("…");
    platform::beep();
    // What an answer puts back is the copy taken as it was judged: without
    // one (a journal she may not read, or no room for it on the disk) it
    // can only be moved aside, which needs neither.
    if (!held.readable || !held.judged || held.judged->path().isEmpty()) {
        const QString cannot =
            held.readable && held.judged
                ? QStringLiteral(
                      "この控えは写しを作れないため、控えの内容に戻すことはできません。"
                      "%1")
                      .arg(held.judged->error().text)
                : QStringLiteral("この控えは読み取れないため、控えの内容に戻すことはできません。");
        const platform::Answer answer = platform::msgBox(
            QStringLiteral("%1への保存が、途中で終わっています。\r\r"
                           "%2は、自動では元に戻していません。%3です。\r\r"
                           "%6控えを同じフォルダに移しますか？\r\r"
                           "［はい］控えを「%4」の名前で移します。%5\r"
                           "［いいえ］そのままにします。控えが片付くまで、ファイルは使えません。")
                .arg(file, journalText(held), held.why,
                     db::shownName(QFileInfo(db::keptPrefix(held.target,
                                                            QLatin1String(db::kKeptCutSaveJournal)))
                                       .fileName()) +
                         QStringLiteral("…"),
                     leftAsIs(held), cannot),
            platform::Buttons::YesNo, platform::Icon::Exclamation, kTitle, 2);
        if (answer == platform::Answer::Yes) keepHeldAside(appPath, held, file).tell();
        return;
    }
    const QString before =
        held.into.there
            ? QStringLiteral("今の内容は、同じフォルダに「%1」の名前で残します。")
                  .arg(db::shownName(QFileInfo(db::keptPrefix(held.target,
                                                              QLatin1String(db::kKeptOverwritten)))
                                         .fileName()) +
                       QStringLiteral("…"))
            : QString();
    const platform::Answer answer = platform::msgBox(
        QStringLiteral("%1への保存が、途中で終わっています。\r\r"
                       "%2は、自動では元に戻していません。%3です。\r\r"
                       "この控えの内容に戻しますか？\r\r"
                       "［はい］控えの内容に戻します。%4\r"
                       "［いいえ］戻さずに、控えを同じフォルダに「%5」の名前で残します。%6")
            .arg(file, journalText(held), held.why, before, db::shownName(kept), leftAsIs(held)),
        platform::Buttons::YesNo, platform::Icon::Exclamation, kTitle, 2);
    if (answer != platform::Answer::Yes) {
        keepHeldAside(appPath, held, file).tell();
        return;
    }
    db::FileError error;
    QString overwritten;
    QString changed;
    if (!db::putBackJournal(held, &overwritten, &error, &changed)) {
        platform::showErrorBox(
            QStringLiteral("%1を控えの内容に戻すことができませんでした。%2控えとファイルは、"
                           "そのままにしてあります。")
                .arg(file, error.text),
            std::nullopt, kTitle);
        return;
    }
    platform::msgBox(
        (overwritten.isEmpty()
             ? QStringLiteral("%1を控えの内容に戻しました。").arg(file)
             : QStringLiteral("%1を控えの内容に戻しました。戻す前の内容は「%2」として残して"
                              "あります（不要であれば削除して下さい）。")
                   .arg(file, relative(appPath, overwritten))) +
            changedText(appPath, held, changed),
        platform::Buttons::Ok, platform::Icon::Information, kTitle);
}

// "・事業所…：保存する前の内容の控え「…」（…）は、自動では元に戻していません
// （…ため）。" for the first ten of `held`, and how many more.
QString listed(const std::vector<const db::HeldLeftover*>& held, const Labels& labels,
               bool withDeciders) {
    QStringList named;
    for (size_t i = 0; i < held.size() && i < size_t(kNamedAtMost); ++i) {
        const db::HeldLeftover& one = *held[i];
        QString line = QStringLiteral("・%1：%2は、自動では元に戻していません（%3です）。")
                           .arg(labels.of(one), journalText(one), one.why);
        if (withDeciders)
            line += QStringLiteral("戻すかどうかを決められるのは、%1です。").arg(one.deciders);
        named << line;
    }
    if (held.size() > size_t(kNamedAtMost))
        named << QStringLiteral("ほかに %1 件あります。").arg(held.size() - kNamedAtMost);
    return named.join(QStringLiteral("\r"));
}

// Many for one who may decide: one box names the first ten, and she keeps
// them all aside at once or goes through them one by one.
void askAboutMany(const QString& appPath, const std::vector<const db::HeldLeftover*>& mine,
                  const Labels& labels) {
    platform::beep();
    const platform::Answer answer = platform::msgBox(
        QStringLiteral("次の %1 件のファイルへの保存が、途中で終わったままです。\r\r%2\r\r"
                       "［はい］すべての控えを、元に戻さずに、それぞれのファイルと同じフォルダ"
                       "に残します。\r［いいえ］1件ずつ確認します。")
            .arg(mine.size())
            .arg(listed(mine, labels, false)),
        platform::Buttons::YesNo, platform::Icon::Exclamation, kTitle, 2);
    if (answer != platform::Answer::Yes) {
        for (const db::HeldLeftover* held : mine) ask(appPath, *held, labels);
        return;
    }
    int kept = 0;
    int cut = 0;
    int notKept = 0;
    QStringList failed;
    for (const db::HeldLeftover* held : mine) {
        const Kept done = keepHeldAside(appPath, *held, labels.of(*held));
        if (done.done) {
            ++kept;
            if (held->cut) ++cut;
        } else if (++notKept <= kNamedAtMost) {
            failed << QStringLiteral("・") + done.text;
        }
    }
    if (notKept > kNamedAtMost)
        failed << QStringLiteral("ほかに %1 件あります。").arg(notKept - kNamedAtMost);
    QString text = QStringLiteral(
                       "%1 件の控えを、元に戻さずに、それぞれのファイルと同じフォルダに"
                       "「…%2-…」などの名前で残しました。")
                       .arg(kept)
                       .arg(QLatin1String(db::kKeptBeforeCutSave));
    if (cut > 0) {
        text += QStringLiteral(
                    "途中まで保存された内容のままのファイル（%1 件）は、元に戻すまで"
                    "使えません。")
                    .arg(cut);
    }
    if (!failed.isEmpty()) {
        text += QStringLiteral("\r\r次の控えは残せなかったため、そのままにしてあります。\r") +
                failed.join(QStringLiteral("\r"));
    }
    platform::msgBox(text, platform::Buttons::Ok,
                     failed.isEmpty() ? platform::Icon::Information : platform::Icon::Exclamation,
                     kTitle);
}

}  // namespace

QString changedText(const QString& appPath, const db::HeldLeftover& held, const QString& changed) {
    if (changed.isEmpty()) return QString();
    return QStringLiteral(
               "ただし、「%1」は確認した後に書き換えられていたため、書き換えられた内容は使わず、"
               "確認したときの内容を使いました。書き換えられた「%1」は、見つかったまま「%2」"
               "として残してあります。")
        .arg(db::shownName(QFileInfo(held.path).fileName()), relative(appPath, changed));
}

QString writtenAt(const db::HeldLeftover& held) {
    return QDateTime::fromSecsSinceEpoch(held.written).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

void askAboutHeldLeftovers(const QString& appPath, const std::vector<db::HeldLeftover>& held) {
    if (held.empty()) return;
    const Labels labels(appPath);
    std::vector<const db::HeldLeftover*> mine;
    std::vector<const db::HeldLeftover*> others;
    for (const db::HeldLeftover& one : held) (one.decides ? mine : others).push_back(&one);
    if (mine.size() == 1) ask(appPath, *mine.front(), labels);
    if (mine.size() > 1) askAboutMany(appPath, mine, labels);
    if (others.empty()) return;
    platform::beep();
    platform::msgBox(QStringLiteral("次のファイルへの保存が途中で終わったまま、元に戻されて"
                                    "いません。戻すかどうかが決まるまで、これらのファイルは"
                                    "使えません。\r\r%1\r\r決められる人が「ドルヴァン」を起動"
                                    "すると、戻すかどうかを確認します。")
                         .arg(listed(others, labels, true)),
                     platform::Buttons::Ok, platform::Icon::Exclamation, kTitle);
}

}  // namespace company
