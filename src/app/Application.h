#pragma once

#include <QApplication>
#include <functional>

namespace app {

// The program's application object. Every event passes through notify(),
// the one place where a failure that no handler caught ends up: it is shown
// to the user ("エラー:" + description + "(" + number + ")") and the program
// ends at once. Whatever the failed operation had not committed is rolled
// back by the data files themselves; nothing else runs after the failure.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the failure and ends the program (the same path notify() takes).
    static void reportFailureAndEnd(const QString& description, int number);

    // What ends the program after a failure; tests record the call instead.
    static void setFailureExit(std::function<void(int)> exit);
};

}  // namespace app
