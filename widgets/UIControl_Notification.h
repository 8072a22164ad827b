#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/StageGeometry.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace velkor {}

namespace velkor::platform {
class DisplayContext;
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// One queued tip. `id` names the settings toggle that records the tip as confirmed.
struct Tip
{
    std::string id;
    QString header;
    QString body;
    QString image;
    std::optional<double> imageW;
    std::optional<double> imageH;

    /// The picture is shown only when it has a file and both sizes.
    bool hasPicture() const { return !image.isEmpty() && imageW && imageH; }
};

/// Where the tip box keeps which tips were confirmed: `confirmed(id)` tells whether the tip's toggle is on (read
/// without a default, so nothing is stored), `confirm(id)` sets it true and keeps it for later runs.
struct TipRecord
{
    std::function<bool(const std::string& id)> confirmed;
    std::function<void(const std::string& id)> confirm;
};

/// The modal tip box ("Did you know?"): shows queued tips one at a time, first in first out, over a dimming
/// backdrop that consumes every touch. OK records the tip as confirmed (its toggle set true in the settings store)
/// and shows the next; a confirmed tip is never queued again, in this run or later ones.
class UIControl_Notification : public platform::DisplayGroup
{
public:
    static constexpr double kBoxWidth = 640;
    static constexpr double kBoxHeight = 256;

    /// The hidden tip box with an empty queue inside `parentLayer`; null, with a log line, without a parent.
    static UIControl_Notification* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                          const StageGeometry& stage, TipRecord record);

    /// Queues a tip unless `id` is empty or its toggle is on already (read without a default, so nothing is
    /// stored), and shows the head of the queue unless a tip is on screen.
    void show(const std::string& id, const QString& header, const QString& body, const QString& image = {},
              std::optional<double> imageW = std::nullopt, std::optional<double> imageH = std::nullopt);
    /// Removes the listeners of the OK image and the backdrop; the owner removes the group.
    void destroy();

    /// The box's height for a picture `pictureHeight` high: 256, grown by what the picture has above 80 units.
    static double boxHeightFor(std::optional<double> pictureHeight);

    const std::deque<Tip>& queue() const { return queue_; }
    bool isShowing() const { return isVisible(); }
    const platform::DisplayRect* box() const { return box_; }
    const platform::DisplayText* header() const { return header_; }
    const platform::DisplayText* body() const { return body_; }
    const platform::DisplayImage* picture() const { return picture_; }
    const platform::DisplayImage* okImage() const { return ok_; }
    const platform::DisplayRect* backdrop() const { return backdrop_; }

private:
    UIControl_Notification(platform::DisplayGroup* parent, const WidgetContext& ctx, TipRecord record);
    void showHead();
    void confirm();

    const platform::DisplayContext& display_;
    TipRecord record_;
    std::deque<Tip> queue_;
    platform::DisplayRect* backdrop_ = nullptr;
    platform::DisplayRect* box_ = nullptr;
    platform::DisplayImage* alert_ = nullptr;
    platform::DisplayText* header_ = nullptr;
    platform::DisplayText* body_ = nullptr;
    platform::DisplayImage* picture_ = nullptr;
    platform::DisplayImage* ok_ = nullptr;
};

} // namespace velkor::widgets
