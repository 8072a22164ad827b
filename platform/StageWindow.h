#pragma once

#include "platform/InputEvents.h"

#include <QGraphicsView>

class QTouchEvent;

class QGraphicsProxyWidget;

namespace velkor::platform {

class Input;
class Stage;

enum class WindowMode
{
    Normal,
    FullScreen,
};

/// The top-level window: a QGraphicsView that letterboxes the stage's canvas into its drawing area and
/// turns Qt's input into the app's: touches (real ones, and synthesized from the primary mouse button),
/// mouse events with button state, key events with stable names, resizes, and suspend/resume when the
/// window is minimized and restored.
class StageWindow : public QGraphicsView
{
public:
    StageWindow(Stage& stage, Input& input);

    void setWindowMode(WindowMode mode);
    WindowMode windowMode() const;
    void setCursorVisible(bool visible);
    bool isCursorVisible() const { return cursorVisible_; }

    /// Content coordinates of a point in the window's drawing area (pixels).
    QPointF toContent(const QPointF& viewportPixels) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLetterbox();
    void sendMouse(QMouseEvent* event, MouseEventType type);
    void sendKey(QKeyEvent* event, bool down);
    bool handleTouch(QTouchEvent* event);
    bool textFieldHasFocus() const;
    QGraphicsProxyWidget* textFieldAt(const QPointF& viewPos) const;

    Stage& stage_;
    Input& input_;
    bool mouseTouching_ = false;
    bool cursorVisible_ = true;
};

} // namespace velkor::platform
