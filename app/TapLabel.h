#pragma once

#include "platform/DisplayGroup.h"
#include "platform/Font.h"

#include <QString>

#include <functional>

namespace velkor {

namespace platform {
class DisplayContext;
class DisplayRect;
class DisplayText;
} // namespace platform

/// A caption on a plate that acts on a touch: the plain control of the interim screens (login, menu, options and
/// page stand-ins). It consumes every phase of a touch on it and acts once, when the touch begins or ends.
class TapLabel : public platform::DisplayGroup
{
public:
    enum class ActOn
    {
        Began,
        Ended,
    };

    TapLabel(platform::DisplayGroup* parent, const platform::DisplayContext& display, const QString& caption,
             const platform::Font& font, double width, double height, std::function<void()> onTap,
             ActOn actOn = ActOn::Ended);

    void setCaption(const QString& caption);
    QString caption() const;
    /// The centre of the plate in content coordinates (where a test touches it).
    QPointF contentCentre() const;

private:
    platform::DisplayRect* plate_;
    platform::DisplayText* text_;
};

} // namespace velkor
