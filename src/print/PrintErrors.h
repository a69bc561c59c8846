#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "platform/MessageBox.h"

class QWidget;

namespace print {

// "ﾌﾟﾘﾝﾀｴﾗｰです。" and the advice to check the printer, Retry/Cancel.
platform::Answer askPrinterError(QWidget* parent = nullptr);
// "ﾌﾟﾘﾝﾀｴﾗｰです。" alone, for the printer-setup dialog that cannot be shown.
platform::Answer askPrinterErrorShort(QWidget* parent = nullptr);

// Output to a file that could not be written: why (`cause`) and where to
// choose another file, Retry/Cancel.
platform::Answer askFileOutputError(const QString& cause, QWidget* parent = nullptr);
// An output file the printer-setup dialog cannot take: why (`cause`), and
// that another is to be chosen.
void showOutputFileRefused(const QString& cause, QWidget* parent = nullptr);
// Runs a step of the output to a file; while it fails, says why
// (askFileOutputError) and runs it again on Retry. False when the user
// cancelled.
bool retryFileOutput(const std::function<void()>& step, QWidget* parent = nullptr);
// Before a print replaces `file`, a file that is there: Yes/No, No the
// default. `chosen` is the name chosen for the output; where it is a link
// to `file`, the question names both.
bool confirmWriteOver(const QString& chosen, const QString& file, QWidget* parent = nullptr);

// Runs `step`; while it fails, asks `ask` and runs it again on Retry.
// False when the user cancelled.
bool retryStep(
    const std::function<void()>& step,
    const std::function<platform::Answer()>& ask = [] { return askPrinterError(); });

// "エラー:" with the description and the number of a failure of a drawing.
void showDrawingError(const std::exception& e, QWidget* parent = nullptr);

}  // namespace print
