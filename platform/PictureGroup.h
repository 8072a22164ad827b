#pragma once

#include "platform/DisplayObject.h"

#include <QImage>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <vector>

class QGraphicsScene;

namespace velkor::platform {

class DisplayGroup;

/// A group of display objects drawn as one picture: the objects put into content() are drawn once, in the device's
/// own pixels, into a picture that is then copied as it is while nothing of them changes. A column of a hundred
/// small texts over a moving map costs one copy per frame this way instead of a hundred draws. Frames drawn whole
/// and frames over the stage's frame layer both draw the picture, so they show the same pixels.
///
/// The content is laid out in this object's own coordinates. Call refresh() after changing it: the picture's content
/// stamp (which the frame layer reads before it draws) then follows the change. A drawing also compares the content
/// with the picture and draws it again when it differs, so a frame drawn whole is never stale. Under a turn or shear,
/// or when larger than kMaxSide pixels, the content is drawn directly.
class PictureGroup : public DisplayObject
{
public:
    explicit PictureGroup(DisplayGroup* parent);
    ~PictureGroup() override;

    /// The objects drawn as the picture.
    DisplayGroup& content() { return *content_; }

    /// Takes up a change of the content: renews the content stamp and the box when anything drawn differs from the
    /// picture (place, turn, scale, opacity, visibility, stacking or content of any object). True when it did.
    bool refresh();

    /// Pictures drawn so far (for tests and measurements).
    int pictureCount() const { return pictureCount_; }

    QRectF boundingRect() const override { return bounds_; }

    static constexpr int kMaxSide = 4096;

protected:
    void draw(QPainter* painter) override;

private:
    /// The state of everything the content draws.
    void readState(std::vector<std::uint64_t>& state) const;
    /// The box of the content's visible objects.
    QRectF readBounds() const;
    void takeBounds(const QRectF& bounds);

    std::unique_ptr<QGraphicsScene> scene_; ///< off-screen scene that owns the content
    DisplayGroup* content_;
    std::vector<std::uint64_t> state_; ///< the content's state as last read
    std::vector<std::uint64_t> scratch_;
    QRectF bounds_;

    // The picture as last drawn: the content's state, the device transform less its whole pixels, and the ratio.
    QImage picture_;
    std::vector<std::uint64_t> pictureState_;
    QTransform pictureLinear_;
    double pictureRatio_ = 0;
    QPoint pictureOffset_; ///< where the picture starts, against the whole device pixel of the object's origin
    int pictureCount_ = 0;
};

} // namespace velkor::platform
