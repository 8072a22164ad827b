#pragma once

#include "platform/Color.h"
#include "platform/Font.h"
#include "widgets/DialScale.h"

#include <vector>

namespace velkor::platform {
class DisplayContext;
class DisplayObject;
class DisplaySnapshot;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// Scale numerals: dark on every face but the black one (see isBlackFace), where they are light.
inline constexpr platform::Color kDarkNumeral = platform::Color::grey(0.1);
inline constexpr platform::Color kLightNumeral = platform::Color::grey(0.9);

/// Draws a dial scale into a render-to-texture layer whose origin is the dial centre, and keeps the objects so a
/// rebuild or a colour change can reach them. The layer is rendered once per draw or recolour, never in between.
class DialScaleDrawing
{
public:
    DialScaleDrawing(platform::DisplaySnapshot& layer, const platform::DisplayContext& display,
                     platform::Font numeralFont);

    /// Removes the previous scale, draws `layout` with numerals in `numeralColour` and renders the layer.
    void draw(const DialScaleLayout& layout, const platform::Color& numeralColour);
    /// Gives every numeral of the current scale a new colour and renders the layer.
    void recolour(const platform::Color& numeralColour);
    /// Renders the layer again as it stands (its texture may have been lost in the background).
    void render();
    /// Takes every line, dot and numeral out of the layer (not rendered).
    void clear();

    /// Times the layer was rendered.
    int renders() const { return renders_; }
    const std::vector<platform::DisplayText*>& numerals() const { return numerals_; }
    /// Every tick line, major tick line, dot and zone mark.
    const std::vector<platform::DisplayObject*>& marks() const { return marks_; }

    // Look of the printed scale.
    static constexpr platform::Color kTickColour{1, 1, 1, 0.8};
    static constexpr platform::Color kMajorColour = platform::Color::grey(0.1);
    static constexpr platform::Color kOrangeZone{1, 0.4, 0.1, 1};
    static constexpr platform::Color kRedZone{1, 0.1, 0.1, 1};

private:
    void radial(double angle, double from, double to, double width, const char* image, const platform::Color& colour);

    platform::DisplaySnapshot& layer_;
    const platform::DisplayContext& display_;
    platform::Font numeralFont_;
    std::vector<platform::DisplayObject*> marks_;
    std::vector<platform::DisplayText*> numerals_;
    int renders_ = 0;
};

} // namespace velkor::widgets
