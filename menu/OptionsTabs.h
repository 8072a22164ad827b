#pragma once

#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velkor {
class ConfigManager;
}

namespace velkor::platform {
class AlertService;
class DisplayGroup;
class DisplayObject;
class DisplayRect;
class DisplaySprite;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Button;
class UIControl_Slider;
} // namespace velkor::widgets

namespace velkor::menu {

/// The settings on tabs 1, 3, 4, 5 and 6 of the options overlay (tab 2, the button assignment, is its own part;
/// the lists of tab 6 are OptionsLists). Every control is set from the store by readIn(); toggles and choices are
/// stored the moment a touch ends on them; the nine sliders only by storeSliders() (OK). Each tab layer is a
/// group the overlay keeps unscaled at the stage centre, so the sliders and buttons hit-test right.
class OptionsTabs
{
public:
    /// The nine slider keys in the order OK stores them.
    static const std::array<std::string, 9>& sliderKeys();

    /// `tabs[i]` is the layer of tab i + 1.
    OptionsTabs(ConfigManager& config, platform::AlertService& alerts, const widgets::WidgetContext& ctx,
                const widgets::StageGeometry& stage, const std::array<platform::DisplayGroup*, 6>& tabs);
    ~OptionsTabs();
    OptionsTabs(const OptionsTabs&) = delete;
    OptionsTabs& operator=(const OptionsTabs&) = delete;

    /// Sets every control from the store (toggles read without a default, so nothing is stored).
    void readIn();
    /// A touch that ended on `target`; false when the target is none of this part's elements.
    bool touchEnded(const platform::DisplayObject* target);
    /// The choice sprites and check boxes that take touches through the overlay's handler.
    std::vector<platform::DisplayObject*> touchElements() const;
    /// OK: stores the nine sliders with their conversions, in sliderKeys() order.
    void storeSliders();
    /// The slider of `key` (one of sliderKeys()), or null.
    widgets::UIControl_Slider* slider(const std::string& key) const;

    bool useKph() const { return useKph_; }
    bool mapDimmed() const { return mapDimmed_; }

    // Controls by role (the tests and the review images reach them here).
    struct Pair
    {
        platform::DisplaySprite* first = nullptr;  ///< chosen when the key is false
        platform::DisplaySprite* second = nullptr; ///< chosen when the key is true
        int firstFrame = 1;                        ///< the not-chosen frame of `first`; chosen is the next
        int secondFrame = 3;
    };
    struct PageRow
    {
        std::string key;
        platform::DisplaySprite* name = nullptr;
        platform::DisplaySprite* box = nullptr;
    };
    Pair speed, pressure, temperature, clockFormat, tyreWear;
    std::vector<PageRow> pages;
    platform::DisplaySprite* clockBox = nullptr;
    platform::DisplaySprite* keepAliveBox = nullptr;
    platform::DisplaySprite* legacyBox = nullptr;
    platform::DisplaySprite* hideShiftBox = nullptr;
    platform::DisplaySprite* hideTyreBox = nullptr;
    platform::DisplaySprite* beepBox = nullptr;
    platform::DisplaySprite* soundABox = nullptr;
    platform::DisplaySprite* soundBBox = nullptr;
    platform::DisplaySprite* trackingBox = nullptr;
    platform::DisplaySprite* trackingCaption = nullptr;
    std::array<platform::DisplaySprite*, 4> gapChoices{};
    platform::DisplaySprite* readPBsBox = nullptr;
    platform::DisplaySprite* asciiBox = nullptr;
    widgets::UIControl_Button* resetPBs = nullptr;
    /// The map tab's two boxes and what they dim with the sliders (captions and box headings).
    std::array<platform::DisplayRect*, 2> mapBoxes{};
    std::vector<platform::DisplayObject*> mapCaptions;

private:
    struct SliderRow
    {
        std::string key;
        widgets::UIControl_Slider* slider = nullptr;
        double toSlider = 1; ///< stored value x this = slider value
        bool speed = false;
    };

    void buildUnits();
    void buildGeneral();
    void buildMap();
    void buildTiming();
    void buildTyreWear();
    platform::DisplaySprite* sprite(platform::DisplayGroup* layer, const char* sheet, int frame, double w, double h,
                                    double x, double y);
    platform::DisplaySprite* checkBox(platform::DisplayGroup* layer, double x, double y);
    platform::DisplaySprite* heading(platform::DisplayGroup* layer, const char* sheet, int frame, double left,
                                     double y);
    Pair pair(platform::DisplayGroup* layer, int firstFrame, int secondFrame, double x, double y);
    widgets::UIControl_Slider* addSlider(platform::DisplayGroup* layer, const std::string& key, double x, double y,
                                         double h, double min, double max, double step, const char* suffix,
                                         const char* colour, double toSlider, bool isSpeed);

    bool toggle(const std::string& key);
    void flip(const std::string& key);
    void drawPair(const Pair& p, bool on);
    void drawBox(platform::DisplaySprite* box, bool on);
    void drawPages();
    void drawBeep();
    void drawGap();
    void drawMapDimming();
    void labelSpeeds();

    ConfigManager& config_;
    platform::AlertService& alerts_;
    const widgets::WidgetContext& ctx_;
    widgets::StageGeometry stage_;
    std::array<platform::DisplayGroup*, 6> tabs_;
    std::vector<SliderRow> sliders_;
    bool useKph_ = true;
    bool mapDimmed_ = false;
};

} // namespace velkor::menu
