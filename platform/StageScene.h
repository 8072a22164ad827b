#pragma once

#include <QGraphicsScene>

namespace velkor::platform {

class FrameLayer;

/// The stage's QGraphicsScene: its background is the frame layer's (the cached static layer while it serves a
/// frame, black otherwise), drawn once per frame.
class StageScene : public QGraphicsScene
{
public:
    explicit StageScene(const FrameLayer*& layer) : layer_(layer) {}

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    const FrameLayer*& layer_;
};

} // namespace velkor::platform
