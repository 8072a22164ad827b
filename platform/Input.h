#pragma once

#include "platform/InputEvents.h"
#include "platform/ListenerList.h"
#include "platform/TouchEvent.h"

#include <QPointer>

#include <map>

namespace velkor::platform {

class Stage;
class TimeSource;

/// Routes input to the display tree and to application-level listeners. The window (or a test) feeds
/// events in; content coordinates throughout.
///
/// A touch goes first to the object that captured it, else to the objects under it (topmost first, each
/// followed by its groups), until a listener consumes it; what no object consumed goes to the
/// application-level touch listeners. A capture ends by itself when its touch ends or is cancelled.
class Input : public TouchFocus
{
public:
    Input(Stage& stage, TimeSource& time);

    ListenerId addTouchListener(std::function<bool(TouchEvent&)> fn) { return touch_.add(std::move(fn)); }
    void removeTouchListener(ListenerId id) { touch_.remove(id); }
    /// The frame's listener: it hears every touch that no display object consumed, after the application-level
    /// listeners and also when one of them consumed it (a chart that scrolls still lets the page see the touch).
    ListenerId addFrameTouchListener(std::function<bool(TouchEvent&)> fn) { return frameTouch_.add(std::move(fn)); }
    void removeFrameTouchListener(ListenerId id) { frameTouch_.remove(id); }
    /// Key listeners return true to consume; the first that does ends the dispatch.
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn) { return key_.add(std::move(fn)); }
    void removeKeyListener(ListenerId id) { key_.remove(id); }
    ListenerId addMouseListener(std::function<void(const MouseEvent&)> fn) { return mouse_.add(std::move(fn)); }
    void removeMouseListener(ListenerId id) { mouse_.remove(id); }
    ListenerId addSystemListener(std::function<void(const SystemEvent&)> fn) { return system_.add(std::move(fn)); }
    void removeSystemListener(ListenerId id) { system_.remove(id); }
    ListenerId addResizeListener(std::function<void(const ResizeEvent&)> fn) { return resize_.add(std::move(fn)); }
    void removeResizeListener(ListenerId id) { resize_.remove(id); }

    /// Delivers one touch event; returns whether anything consumed it.
    bool touch(TouchPhase phase, TouchId id, const QPointF& content);
    /// Cancels every touch still down (the window lost its input, the app was suspended).
    void cancelAllTouches();
    bool key(const KeyEvent& event);
    void mouse(const MouseEvent& event);
    /// Suspend and resume are passed on only when they change the state, so a suspend reported twice
    /// (the app hidden, then its window minimized) reaches the listeners once.
    void system(SystemEventType type);
    bool isSuspended() const { return suspended_; }
    /// Tells the resize listeners about the stage's current letterbox.
    void resized();

    void capture(TouchId id, DisplayObject* object) override;
    void release(TouchId id) override;
    DisplayObject* captured(TouchId id) const override;

private:
    struct Down
    {
        QPointF start;
        QPointF last;
    };

    Stage& stage_;
    TimeSource& time_;
    ListenerList<bool(TouchEvent&)> touch_;
    ListenerList<bool(TouchEvent&)> frameTouch_;
    ListenerList<bool(const KeyEvent&)> key_;
    ListenerList<void(const MouseEvent&)> mouse_;
    ListenerList<void(const SystemEvent&)> system_;
    ListenerList<void(const ResizeEvent&)> resize_;
    std::map<TouchId, QPointer<DisplayObject>> captures_;
    std::map<TouchId, Down> down_;
    bool suspended_ = false;
};

} // namespace velkor::platform
