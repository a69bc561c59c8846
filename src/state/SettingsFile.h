#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace app {

// A file of settings read whole, within a bound and without waiting: its
// path, through its links, must lead to a plain file. A pipe put in its
// place would hold the start until someone wrote into it, a device such as
// /dev/zero would fill the memory.
struct PlainFile {
    enum State {
        Read,        // `bytes` hold it whole
        Missing,     // no file of that name (nor a link that leads to one)
        NotPlain,    // a folder, a pipe, a device, a socket
        TooLarge,    // larger than the limit: `bytes` hold its first bytes
        Unreadable,  // not to be opened or read (permissions, a read error)
    } state = Read;
    QByteArray bytes;
};
PlainFile readPlainFile(const QString& path, qint64 limit);
// The first `limit` bytes of the plain file at `path` (all of a smaller
// one), read as readPlainFile reads it, for the small files of which only
// the start is used (a revision stamp, "kidou.ini", the updater's
// prgup_info.ini); nothing when it is missing, not a plain file, or cannot
// be read.
std::optional<QByteArray> readPlainFileStart(const QString& path, qint64 limit);

// No settings file is larger: one is a few kilobytes, and a larger one is
// some other file, refused.
inline constexpr qint64 kSettingsFileMaxBytes = 1024 * 1024;

// A line of a settings file that cannot be read as a setting.
struct SettingsFault {
    int line = 0;    // counted from 1; 0: the file as a whole
    QString text;    // the line as written, without its line end
    QString reason;  // why it cannot be read
    // What to write instead; "%1", "%2" … stand for the lines of
    // `adviceLines`, which a box shows as it shows a line of the file (a
    // value only where the key is known to hold no secret).
    QString advice;
    QStringList adviceLines;
    QString group;  // the section the line stands in
    // The line has no key that can be told: the box lists the keys of its
    // section.
    bool keyUnclear = false;
};

// What the value of a key takes.
enum class SettingKind {
    Text,    // any text; a box may show it
    Secret,  // any text, never shown (a password)
    Number,  // a whole number from `min` to `max`, or one of `only` when set
    Digits,  // as many digits as one of `only` says
};

// A key of a section and the kind of its value. A key the table does not
// know is taken as one that may hold a secret.
struct SettingKey {
    QString name;
    SettingKind kind = SettingKind::Secret;
    int min = 0;
    int max = 0;
    QList<int> only;
    // What the key takes, as a box says it ("1～999の整数").
    QString takes;
    // An empty value is taken, as the key written without one: it says
    // none (a date left for the company record, no region).
    bool empty = false;
    // The name an account signs on with: a box that cannot tell whose such
    // a line (or a password's) is asks whose account it is.
    bool account = false;
};

// The sections a program reads from its settings file, each with the keys
// it reads there, in the order they are listed to the user.
struct SettingsSection {
    QString name;
    std::vector<SettingKey> keys;
    // The key of that name (in either case); nullptr when there is none.
    const SettingKey* key(const QString& name) const;
};
using SettingsLayout = std::vector<SettingsSection>;

// When a settings file is checked: as a program starts, or as one of its
// uses (a send, an update, a page) reads it while the program runs; the
// box then says that the use cannot go on, not the program.
enum class SettingsCheck { AtStart, AtUse };

struct CheckedSettings;

// A settings file of either program ("dorvane.ini", "provex.ini"), read the
// one way every reader takes it, so that what a person writes is what the
// program uses:
// - UTF-8, with or without a byte-order mark; lines end in LF, CR LF or CR
//   (as some editors save).
// - A line of blanks, or one whose first character past the blanks is ";"
//   or "#" (a note), says nothing.
// - "[name]" starts the section `name`; a note may follow it ("[name] ;
//   ..."), as it may stand on a line of its own. The name is read with its
//   full-width letters as the letters they are: "[Ｍａｉｌ]" is [Mail].
// - Section and key names are the same in either case: "[install]" and
//   "regioncode" are [Install] RegionCode, as the user meant them.
// - "key=value": the key is the text before the first "=", the value all
//   of the text after it, each without the blanks and tabs around it,
//   half-width or full-width (typed with the input method on). A "," ";"
//   "=" "#" "\" or full-width blank inside the value is part of it. One
//   pair of double quotes around the whole value encloses it (and keeps
//   blanks at its ends); a quote anywhere else is part of it.
//   A value cannot carry a note: the ";" of "StartTls=1 ; 必須" is part of
//   the value, as it is of a password, and the key's kind then says
//   whether it can take that value (unusableValues()).
// - Any other line cannot be read: a value that opens a quote and does not
//   close it, a line without "=" or without a key before it, a "[" without
//   its "]" or with other text than a note after it, a heading written
//   another way (in other brackets "［Mail］" "「Mail」", doubled "[[Mail]]",
//   with a colon "Mail:"), a line that is not UTF-8. The first of them is
//   the fault(); the lines around it are read all the same. What a heading
//   is, is decided in one place, which the parser and the boxes share.
// A key written twice in its section: find() gives the later line, and
// repeatedKeys() names both.
// A program opens its settings file only through readSettings()
// (state/Settings.h), which checks it whole before any value is used.
class SettingsFile {
  public:
    static SettingsFile parse(const QByteArray& bytes);

    // As the file was read.
    const std::optional<SettingsFault>& fault() const { return fault_; }

    // The value of `key` in section `group`; nullopt when the file has no
    // such line.
    std::optional<QString> find(const QString& group, const QString& key) const;
    // The value, or "" when there is none.
    QString value(const QString& group, const QString& key) const;
    // Every line whose section or key `layout` does not hold, named with
    // the keys of its section, from the last line up; "" when there is
    // none. `file` names the file in the text.
    // A key that no section of `layout` knows, in a section that holds a
    // secret, is not named: it may be the half of a password wrapped onto
    // a line of its own.
    QString unusedLines(const QString& file, const SettingsLayout& layout,
                        SettingsCheck when = SettingsCheck::AtStart) const;
    // The first line from the top under a heading whose section does not
    // take its key, where another section does ("Send" under
    // [GradingFtp]): that section's heading is missing above it (lost, or
    // made a note), and the box names its lines and the place the heading
    // goes, by the line's number and text; "" when there is none. Once it
    // is written the file is read again, and the next box names the next
    // place. An account's line (a key two sections take, "User", or a
    // password's) is never placed by the box alone: where the heading's
    // place would decide whose it is (right above the lines of the section
    // whose heading is missing, among them or after them, or under a
    // section that does not take it) and no heading of its section stands
    // right above it, the box asks about it, one line at a time, whose
    // account it is, so that one answer is always true: the lines of two
    // accounts that meet may be either's. Each answer moves that line
    // alone: it stays where it is, goes under the heading the box has
    // written below it, or gets its own heading before it and that of its
    // neighbours again after it. No heading the box advises moves a line
    // the box does not name: where lines follow the ones it names, their
    // section's heading is written again above them. All of it is one step
    // in parts (①, ②, …): the headings first, then the questions and the
    // lines moved under the headings, from the bottom of the file up, each
    // number as the file stands when its part is reached (done in part,
    // the headings would part the lines asked about from what tells whose
    // they are). Where more account lines stand among the owner's than a
    // box lists, it asks about the lowest, each a step of its own whose
    // every answer gives the line a heading.
    QString missingHeadings(const QString& file, const SettingsLayout& layout,
                            SettingsCheck when = SettingsCheck::AtStart) const;
    // The places where a block of lines (one line or more, of any length)
    // is written three times or more in a row, each as one range to delete,
    // by the lines of the block right above it: the first ten from the top,
    // put from the last line up, and how many more; "" when there is none.
    // A block pasted thousands of times is so mended in one start, where
    // each of its lines named on its own took a box a line; the time is
    // bounded by a few times the file's lines. A copy cut short right
    // below the copies goes with them where it says only what the block
    // says; an account line of it read in another section than the line it
    // copies is asked about in the same step, since once the copies are
    // gone nothing tells it from a password two accounts share.
    QString copiedLines(const QString& file, const SettingsLayout& layout,
                        SettingsCheck when = SettingsCheck::AtStart) const;
    // Every key of `layout` written more than once in its section, with
    // how many lines hold it, and a step for each key naming its lines, in
    // the order of the lines, at most ten lines a box (the keys of accounts
    // are the first taken in where not all fit), and how many more;
    // "" when there is none. The later line would hold in silence, and it
    // may be one that belongs to another section whose heading went missing
    // (a mail password under [GradingFtp]): of a key's lines, one of its
    // section's stays and the others are made notes; each line of another
    // section is made a note and written again at the end of the file under
    // its own section's heading. No step moves a line above the end of the
    // file, so every number in the box holds whatever is done first. A
    // key's step names the account lines written once beside its lines, and
    // the first step every account line written once that is the very line
    // of another section's account.
    QString repeatedKeys(const QString& file, const SettingsLayout& layout,
                         SettingsCheck when = SettingsCheck::AtStart) const;
    // The lines whose value their key cannot take, by the kinds of
    // `layout` (of the line that holds, for a key written twice), named
    // with what the key takes: the first ten from the top, and how many
    // more; "" when there is none.
    QString unusableValues(const QString& file, const SettingsLayout& layout,
                           SettingsCheck when = SettingsCheck::AtStart) const;
    // The number of the line that holds `key` of `group` (counted from 1);
    // 0 when there is none.
    int lineOf(const QString& group, const QString& key) const;
    // Line `line` (counted from 1) as written; "" past the last.
    QString lineText(int line) const;
    // A value that holds a list: its items split at `separator`, each
    // without the blanks around it; empty items are left out.
    QStringList list(const QString& group, const QString& key,
                     QChar separator = QLatin1Char(',')) const;

    // Sets `key` of `group` to `value`, written so that it reads back the
    // same: the key's line (also one that could not be read) is replaced,
    // else a line is added at the end of
    // its section, else the section is added at the end of the file; every
    // other line stays as it was. False, and nothing changed, for what one
    // line cannot hold (a line break, a key that would not read as one).
    bool setValue(const QString& group, const QString& key, const QString& value);
    // The file's contents, its byte-order mark and line ends kept.
    QByteArray bytes() const;

  private:
    // A missing file reads as one without settings; one that cannot be
    // opened has a fault() of line 0.
    static SettingsFile read(const QString& path);
    friend CheckedSettings readSettings(const QString& path, SettingsCheck when);

    struct Line {
        QByteArray raw;  // as written, without the line end
        QString group;
        QString key;  // empty: not a setting
        QString value;
        bool heading = false;  // "[group]"
        bool broken = false;   // a line of `key` that cannot be read
        // A setting that can be read.
        bool setting() const { return !heading && !broken && !key.isEmpty(); }
        // A blank line or a note: a heading before or after it moves no
        // setting.
        bool silent() const { return !heading && !broken && key.isEmpty(); }
    };
    std::vector<Line> lines_;
    bool bom_ = false;
    QByteArray lineEnd_ = "\n";
    std::optional<SettingsFault> fault_;
};

// The message of a start that a settings file stops: the file, the line's
// number and text, why it cannot be read and what to write instead (with
// the keys of the line's section, from `layout`, where the key is unclear).
// A value, on the line and in the advice, is shown only where `layout`
// knows its key, in the line's section, as one that holds no secret. A
// line that looks like a heading (a name alone in any brackets, or with a
// colon; a section's name in quotes or alone, or misspelt alone:
// "「Mail」", "Mail:", "Mail", "Mial") is shown and advised as a heading,
// never as a note: mended into the section of `layout` it names or
// misspells by a letter ("「Mial」" into [Mail]), else with the sections
// `layout` takes named.
QString settingsFaultMessage(const QString& file, const SettingsFault& fault,
                             const SettingsLayout& layout = {},
                             SettingsCheck when = SettingsCheck::AtStart);

// What keeps a program from starting on its settings file `file`, or a use
// from going on: a block of lines written again and again in a row
// (copiedLines()), else the first line that cannot be read, else the first place
// where lines stand under the heading of a section they are not of
// (missingHeadings()), else the keys written twice in their section, else
// the lines that `layout` does not hold, else the values their key cannot
// take. A box names at most ten lines, and says how many more, and shows
// a line or a value longer than a box's line by its start, "…" and how many
// characters it has, so that it is on the screen at once. "" when each line
// is read and used.
QString settingsFileProblem(const QString& file, const SettingsFile& ini,
                            const SettingsLayout& layout,
                            SettingsCheck when = SettingsCheck::AtStart);

// The number the Number key `key` of `group` holds in `ini`, read by its
// kind in `layout` as every start checks it: nullopt when the file has no
// such line; when its value is not one the key takes, nullopt too, and
// `problem` (unless it already names one) names the file `file`, the line,
// the key and what it takes. A reader never puts a default of its own in
// place of a value that is written.
std::optional<int> settingNumber(const SettingsFile& ini, const QString& file,
                                 const SettingsLayout& layout, const QString& group,
                                 const QString& key, QString* problem);

// A whole number as every numeric setting is read: the blanks around it
// dropped, and full-width digits (typed with the input method on) taken
// as the digits they are. nullopt when the text is no whole number, or
// one too large for any setting (beyond a 32-bit integer).
std::optional<int> settingsNumber(const QString& text);
// The text with its full-width digits as half-width ones.
QString halfWidthDigits(const QString& text);

// `text` as a box shows a text too long for it: where it has more than
// `longest` characters, its first `keep`, "…" and how many it has
// ("Period=25５５５…（全349,306文字）"); else whole. Counted in characters: 𠮷
// counts one.
QString cutText(const QString& text, qsizetype keep, qsizetype longest);
// What follows the start of a text so cut: "…（全349,306文字）".
QString cutMark(qsizetype chars);

}  // namespace app
