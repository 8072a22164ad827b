#pragma once

// The graph page's controls on a real stage with touch routing: a stage-centred page group, the graphs built
// 432 x 148 (a plot of 400 x 100) unless told otherwise, and a model to feed them.

#include "charts/UIControl_Graph.h"
#include "charts/UIControl_LapDeltaGraph.h"
#include "charts/UIControl_StatsTable.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

namespace velkor::charts::testing {

class GraphRig
{
public:
    explicit GraphRig(QSizeF screen = QSizeF(960, 640))
    {
        stage.setScreenSize(screen);
        display.setPixelsPerUnit(stage.devicePixelsPerContentUnit());
        const QRectF r = stage.screenRect();
        page->setPosition(r.center().x(), r.center().y());
        input.addTouchListener([this](platform::TouchEvent&) {
            ++passedOn;
            return false;
        });
    }
    ~GraphRig() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    widgets::WidgetContext context()
    {
        return widgets::WidgetContext{display, widgets::WidgetFonts{}, 960, [this] { return iface; }, nullptr};
    }

    UIControl_Graph* makeTrace(double w = 432, double h = 148, double x = 0, double y = 0)
    {
        return UIControl_Graph::create(page, context(), x, y, w, h, "TBS");
    }
    UIControl_LapDeltaGraph* makeDelta(double w = 432, double h = 148, double x = 0, double y = 0)
    {
        return UIControl_LapDeltaGraph::create(page, context(), x, y, w, h, "");
    }

    /// A touch at (x, y) of the page group's coordinates; true when something consumed it.
    bool touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        const QPointF at = page->localToContent(QPointF(x, y));
        return input.touch(phase, id, at);
    }

    test::LogCapture log;
    int iface = INTERFACE_F12018;
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    Telemetry t;
    int passedOn = 0;
};

/// A point of a polyline in its parent's coordinates.
inline QPointF pointOf(const platform::DisplayLine* line, std::size_t i)
{
    return line->pos() + line->points().at(i);
}

inline std::string graphText(const platform::DisplayText* text)
{
    return text != nullptr ? text->text().toStdString() : std::string("<null>");
}

} // namespace velkor::charts::testing
