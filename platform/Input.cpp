/*
 * Takes each touch along one path: note where it started, build the event, offer it to display
 * objects, then to the listener lists. down_ keeps the start and last point of each open touch and
 * captures_ the object that claimed it; both are keyed by touch id and cleared when the touch
 * ends. Key, mouse, system and resize events go straight to their own lists, except that a suspend
 * or resume that changes nothing is dropped.
 */
#include "platform/Input.h"

#include "platform/DisplayObject.h"
#include "platform/Stage.h"
#include "platform/TimeSource.h"

#include <vector>

namespace velkor::platform {

Input::Input(Stage& stage, TimeSource& time) : stage_(stage), time_(time)
{}

bool Input::touch(TouchPhase phase, TouchId id, const QPointF& content)
{
    if (phase == TouchPhase::Began)
        down_[id] = Down{content, content};
    auto downIt = down_.find(id);
    if (downIt == down_.end()) // a touch that began before we saw it starts where we first hear of it
        downIt = down_.emplace(id, Down{content, content}).first;
    downIt->second.last = content;

    TouchEvent event;
    event.phase = phase;
    event.id = id;
    event.x = content.x();
    event.y = content.y();
    event.xStart = downIt->second.start.x();
    event.yStart = downIt->second.start.y();
    event.timeMs = time_.nowMs();
    event.focus = this;

    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // The event already carries the start point, so the entry can go before dispatch; a listener
    // that calls cancelAllTouches() from here then does not end this touch a second time.
    if (ends)
        down_.erase(id);

    bool consumed = false;
    // A holder is the only display object asked: if it declines, the objects under the touch are
    // skipped and the listener lists come next.
    if (DisplayObject* holder = captured(id)) {
        consumed = holder->dispatchTouch(event);
    } else {
        // Drops an entry whose object was destroyed or removed.
        captures_.erase(id);
        // Guarded: a listener may take objects out of the display while this event is on its way.
        std::vector<QPointer<DisplayObject>> targets;
        for (DisplayObject* obj : stage_.touchTargetsAt(content))
            targets.emplace_back(obj);
        for (const auto& obj : targets) {
            if (!obj || obj->isRemoved())
                continue;
            if (obj->dispatchTouch(event)) {
                consumed = true;
                break;
            }
        }
    }
    if (!consumed) {
        event.target = nullptr;
        consumed = touch_.dispatchUntilConsumed(event);
        event.target = nullptr;
        // The dispatch stands left of the || so that it runs even when a touch listener has
        // already consumed the event.
        consumed = frameTouch_.dispatchUntilConsumed(event) || consumed;
    }
    // Cleared after dispatch, so the holder still hears the end, and a capture made during that
    // last event does not outlive the touch.
    if (ends)
        captures_.erase(id);
    return consumed;
}

void Input::cancelAllTouches()
{
    // Copied first because touch() erases from down_ while it runs.
    std::vector<std::pair<TouchId, QPointF>> open;
    for (const auto& [id, d] : down_)
        open.emplace_back(id, d.last);
    for (const auto& [id, at] : open)
        touch(TouchPhase::Cancelled, id, at);
}

bool Input::key(const KeyEvent& event)
{
    return key_.dispatchUntilConsumed(event);
}

void Input::mouse(const MouseEvent& event)
{
    mouse_.dispatch(event);
}

void Input::system(SystemEventType type)
{
    if (type == SystemEventType::ApplicationSuspend) {
        if (suspended_)
            return;
        suspended_ = true;
    } else if (type == SystemEventType::ApplicationResume) {
        if (!suspended_)
            return;
        suspended_ = false;
    }
    system_.dispatch(SystemEvent{type});
}

void Input::resized()
{
    const Letterbox& box = stage_.letterbox();
    resize_.dispatch(ResizeEvent{box.scale, box.screenOrigin, box.actualContentSize});
}

void Input::capture(TouchId id, DisplayObject* object)
{
    if (object)
        captures_[id] = object;
    else
        captures_.erase(id);
}

void Input::release(TouchId id)
{
    captures_.erase(id);
}

DisplayObject* Input::captured(TouchId id) const
{
    const auto it = captures_.find(id);
    if (it == captures_.end() || !it->second || it->second->isRemoved())
        return nullptr;
    return it->second.data();
}

} // namespace velkor::platform
