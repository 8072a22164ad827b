#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/StageGeometry.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <optional>

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The optional icon of a button: an image of the assets drawn at width x height, at the left end (or the right
/// end when `align` is "right"), shifted by the two offsets alone.
struct ButtonIcon
{
    QString image;
    double width = 0;
    double height = 0;
    QString align;
    double xOffset = 0;
    double yOffset = 0;
};

/// The app's push button: a dark rectangle with a centred label and an optional icon. It turns dark green while a
/// finger is down on it and inside it, and calls its click callback once for every touch that ends inside it. It
/// captures its touches and consumes every event of them, so nothing behind it sees one. The hit test is made in
/// stage-centred coordinates: the button's parent must sit unscaled at the stage centre, as every scene's view does.
class UIControl_Button : public platform::DisplayGroup
{
public:
    using ClickCallback = std::function<void(UIControl_Button& button)>;

    /// A w x h button centred on (x, y) in the parent's coordinates, labelled `inText` in the text font at
    /// floor(h / 2). Null, with a log line, without a parent or a click callback. The icon is made only when its
    /// image, width and height are given and the image loads; otherwise the label stays centred.
    static UIControl_Button* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                    const StageGeometry& stage, double x, double y, double w, double h,
                                    const QString& inText, ClickCallback onClickCallback,
                                    nlohmann::json inTag = nullptr, const ButtonIcon& icon = {});

    /// The label's current text; "" after destroy().
    QString text() const;
    /// Replaces the label's text at once; nothing (nullopt) is ignored, as is any write after destroy().
    void setText(const std::optional<QString>& text);

    const nlohmann::json& tag() const { return tag_; }
    void setTag(nlohmann::json tag) { tag_ = std::move(tag); }

    /// Removes the background (and with it the touch handler), the label and the icon; the group stays for its
    /// owner to remove.
    void destroy();

    bool isPressed() const { return pressed_; }
    const platform::DisplayRect* background() const { return background_; }
    const platform::DisplayText* label() const { return label_; }
    const platform::DisplayImage* icon() const { return icon_; }

private:
    UIControl_Button(platform::DisplayGroup* parent, const StageGeometry& stage, ClickCallback onClick,
                     nlohmann::json tag);
    bool onTouch(platform::TouchEvent& event);
    bool isInside(double x, double y) const;
    void setPressed(bool pressed);

    StageGeometry stage_;
    ClickCallback onClick_;
    nlohmann::json tag_;
    bool pressed_ = false;
    platform::DisplayRect* background_ = nullptr;
    platform::DisplayText* label_ = nullptr;
    platform::DisplayImage* icon_ = nullptr;
};

} // namespace velkor::widgets
