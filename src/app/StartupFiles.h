#pragma once

#include <QString>

namespace app {

// "kidou.ini": the client company whose data the working file holds, or the
// normal-end mark. One line in CP932: a blank, the code, a blank, the name,
// CR LF.
inline constexpr char kKidouFileName[] = "kidou.ini";
inline constexpr int kNormalEndCode = 999999;
inline constexpr char kNormalEndText[] = "正常終了";

struct KidouEntry {
    int code = 0;
    QString name;
    bool valid = false;
};

bool writeKidou(const QString& appPath, int code, const QString& name, QString* error = nullptr);
// Reads the code (up to the first blank or comma) and the name (up to the
// end of the line or the first comma). `valid` is false when the file is
// missing or does not start with a number.
KidouEntry readKidou(const QString& appPath);

// Prepares an application folder for a first start: default installation
// settings, the template files, the bitmaps of the screens, the working
// file (a copy of the seed, so the first start creates the company), the
// folder "data" and "kidou.ini" with the normal-end mark. Files that exist
// are left alone.
bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error);

}  // namespace app
