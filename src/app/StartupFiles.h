#pragma once

#include <QString>

#include "company/ClientFiles.h"

namespace app {

// "kidou.ini" belongs to the client-company handling; the shell reads and
// writes it under the same names.
using company::KidouEntry;
using company::kKidouFileName;
using company::kNormalEndCode;
using company::kNormalEndText;
using company::namesClient;
using company::readKidou;
using company::writeKidou;

// Prepares an application folder for a first start: default installation
// settings, the template files, the bitmaps of the screens, the working
// file (a copy of the seed, so the first start creates the company), the
// folder "data" and "kidou.ini" with the normal-end mark. Files that exist
// are left alone.
// The settings are made readable by their owner and their group (0640),
// never by others: in an office the group is the office's, whose every
// member's sends use the passwords in them.
bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error);

// The settings of an office that shares the folder are read by every
// member. A file its group may write but not read (the office's steps, run
// on a file made for its owner alone) is given its group's read at the
// start of its owner or an administrator. Returns the words for a start
// that cannot read the settings, naming their owner and who may mend it;
// empty when they can be read (or are not there).
QString shareSettings(const QString& appPath);

}  // namespace app
