#pragma once

#include "platform/Scene.h"

#include <QSizeF>

namespace velkor::platform {

/// What the window shows until the real screens are wired in: the name on a dark canvas.
class PlaceholderScene : public Scene
{
public:
    explicit PlaceholderScene(const QSizeF& canvas) : canvas_(canvas) {}

    void create(const nlohmann::json& params) override;

private:
    QSizeF canvas_;
};

} // namespace velkor::platform
