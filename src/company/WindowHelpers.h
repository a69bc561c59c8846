#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QRect>

// Small helpers shared by the company windows.
namespace company {

// Screen geometry is designed in twips; 15 twips make one pixel.
constexpr int tw(int twips) { return twips / 15; }
inline QRect twRect(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// Colours are given as &HBBGGRR.
inline QColor bgr(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Hourglass pointer for the length of an operation.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace company
