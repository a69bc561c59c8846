#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace platform {

// Screen geometry is designed in twips, 15 to a pixel.
constexpr int tw(int twips) { return (twips + 7) / 15; }
inline QRect twRect(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// Colours are written as &HBBGGRR (blue in the high byte). A value
// &H800000nn names the window system's colour number nn instead, taken from
// the application's palette so that screens, the preview and the printer
// agree: &H80000008 window text, &H8000000A active border (a mid grey),
// &H8000000C application workspace (a dark grey), &H8000000F button face
// and so on. A number the palette has no role for reads as the window
// background, never as near-black.
QColor vbColor(unsigned bgr);
// A widget's own ground in a form colour, and the ground its text stands on
// (an entry's or a list's).
void paintBack(QWidget* w, unsigned bgr);
void paintBase(QWidget* w, unsigned bgr);
// The window system's colours the forms name.
inline constexpr unsigned kSysInactiveTitleBar = 0x80000003;
inline constexpr unsigned kSysWindowText = 0x80000008;
inline constexpr unsigned kSysCaptionText = 0x80000009;
inline constexpr unsigned kSysActiveBorder = 0x8000000A;
inline constexpr unsigned kSysAppWorkspace = 0x8000000C;
inline unsigned toVbColor(const QColor& c) {
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}

// Name of the dynamic property that carries a window's help topic; F1 and
// the "？" buttons look for it from the focused widget upwards.
inline constexpr char kHelpTopicProperty[] = "helpTopic";

// Base of the work screens. A screen is a single instance reached by its
// name (its objectName) through platform::screens: created on first use,
// destroyed when unloaded. Whoever unloads it, its save step runs first, so
// the rows it holds reach the data file; when the data file refuses them
// the screen stays with what was typed, and whatever asked for the unload
// (the command panel's next window, the program's end) stops there.
//
// Control arrays of a screen are indexed vectors of widgets whose
// objectNames carry the index after an underscore: element 2 of `Cmd_KsT`
// is the widget "Cmd_KsT_2".
class WorkScreen : public QWidget {
    Q_OBJECT
  public:
    explicit WorkScreen(const QString& name, QWidget* parent = nullptr);

    QString screenName() const { return objectName(); }

    void setHelpTopic(int topic);
    int helpTopic() const;

    // Writes what the screen holds back to the data file. Runs on every
    // unload, before the screen is destroyed. False when the save failed:
    // the screen has said why, and it stays open with what it holds.
    virtual bool saveStep() { return true; }

    // Size of the client area, in twips; also the size the screen asks for.
    void setClientSizeTwips(int width, int height);
    QSize sizeHint() const override;

    // The button that Escape presses (the screen's cancel button); nullptr
    // for none.
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const { return cancel_; }

    // Unloads the screen (its save step runs); true when it is gone.
    bool unloadSelf();

    // The user closes the screen, with its own 閉じる or its close box: a
    // screen that opens calculation-check windows refuses while one is open
    // (refuseCloseWhileCheckOpen), then it unloads. True when it is gone.
    // The command panel, a switch to the twin screen and the program's end
    // unload without this refusal.
    bool closeByUser();
    void setRefusesCloseWhileCheckOpen(bool on) { refusesWhileCheckOpen_ = on; }

    // The question-and-advice dialog for this screen: the dialog shows and
    // edits the row of GLB_Kessanki and GLB_QNo and, when saved, sets the
    // picture of this screen's button "Cmd_QandA".
    void openQandA();

  protected:
    // Closing the window (its close box) closes the screen as its own
    // 閉じる ("Tojiru") does, and not while that button is disabled.
    void closeEvent(QCloseEvent* event) override;
    // Escape presses the cancel button.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QAbstractButton* cancel_ = nullptr;
    QSize clientSize_;
    bool refusesWhileCheckOpen_ = false;
};

// While a calculation-check window is open (GLB_CalcCheckOpen): beep and
// "開いている計算チェックの画面を閉じてから画面を閉じてください。"
// (information, "クローズエラー"), then the open check window comes to the
// front, and true; else false and nothing shown.
bool refuseCloseWhileCheckOpen();
// How the refusal finds the open check window: the check windows live
// above this library and name it themselves.
void setOpenCheckWindowLookup(QWidget* (*lookup)());

// File name of a bitmap of the application folder.
inline constexpr char kCmtY[] = "Cmt_Y.bmp";  // the screen has a question or an answer
inline constexpr char kCmtN[] = "Cmt_N.bmp";  // it has neither
inline constexpr char kMnuOpn[] = "Mnu_Opn.bmp";
inline constexpr char kMnuCls[] = "Mnu_Cls.bmp";

// GLB_AppPath & "\" & name.
QString appBitmap(const char* name);

// Gives a picture button the bitmap at `path`; a missing file leaves the
// button without a picture. The path is kept in the button's property
// "picture" so that the choice can be read back.
void setButtonPicture(QAbstractButton* button, const QString& path);

// The picture of the question-and-advice button "Cmd_QandA" of `owner`:
// "Cmt_Y.bmp" when the screen's row holds a question or an answer
// (QandA_Exists), else "Cmt_N.bmp".
void setQandAPicture(QWidget* owner, bool exists);

}  // namespace platform
