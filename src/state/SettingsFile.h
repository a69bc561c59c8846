#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace app {

// A line of a settings file that cannot be read as a setting.
struct SettingsFault {
    int line = 0;    // counted from 1; 0: the file as a whole
    QString text;    // the line as written, without its line end
    QString reason;  // why it cannot be read
    QString advice;  // what to write instead
};

// A settings file of either program ("dorvane.ini", "provex.ini"), read the
// one way every reader takes it, so that what a person writes is what the
// program uses:
// - UTF-8, with or without a byte-order mark; lines end in LF or CR LF.
// - A line of blanks, or one whose first character past the blanks is ";"
//   or "#" (a note), says nothing.
// - "[name]" starts the section `name`.
// - "key=value": the key is the text before the first "=", the value all
//   of the text after it, each without the half-width blanks and tabs
//   around it. A "," ";" "=" "#" "\" or full-width blank in the value is
//   part of it. One pair of double quotes around the whole value encloses
//   it (and keeps blanks at its ends); a quote anywhere else is part of it.
// - Any other line cannot be read: a value that opens a quote and does not
//   close it, a line without "=" or without a key before it, a "[" without
//   its "]", a line that is not UTF-8. The first of them is the fault(); the
//   lines around it are read all the same.
// A key written twice in its section: the later line holds.
class SettingsFile {
  public:
    // A missing file reads as one without settings; one that cannot be
    // opened has a fault() of line 0.
    static SettingsFile read(const QString& path);
    static SettingsFile parse(const QByteArray& bytes);

    // As the file was read.
    const std::optional<SettingsFault>& fault() const { return fault_; }

    // The value of `key` in section `group`; nullopt when the file has no
    // such line.
    std::optional<QString> find(const QString& group, const QString& key) const;
    // The value, or "" when there is none.
    QString value(const QString& group, const QString& key) const;
    // The keys of the section, each once, in the order of the file.
    QStringList keys(const QString& group) const;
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
    struct Line {
        QByteArray raw;  // as written, without the line end
        QString group;
        QString key;  // empty: not a setting
        QString value;
        bool heading = false;  // "[group]"
        bool broken = false;   // a line of `key` that cannot be read
    };
    std::vector<Line> lines_;
    bool bom_ = false;
    QByteArray lineEnd_ = "\n";
    std::optional<SettingsFault> fault_;
};

// The message of a start that a settings file stops: the file, the line's
// number and text, why it cannot be read and what to write instead. The
// value of a password is not shown.
QString settingsFaultMessage(const QString& file, const SettingsFault& fault);

}  // namespace app
