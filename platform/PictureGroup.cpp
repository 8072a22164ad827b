#include "platform/PictureGroup.h"

#include "platform/BandedDraw.h"
#include "platform/DisplayGroup.h"

#include <QGraphicsScene>
#include <QPainter>

#include <bit>
#include <cmath>

namespace velkor::platform {
namespace {

void pushDouble(std::vector<std::uint64_t>& out, double v)
{
    out.push_back(std::bit_cast<std::uint64_t>(v));
}

/// Appends the state of every visible object below `item` (in stacking order) and grows `bounds` by their boxes in
/// the coordinates of `root`.
void readItems(const QGraphicsItem* item, const QGraphicsItem* root, std::vector<std::uint64_t>& out, QRectF& bounds)
{
    for (const QGraphicsItem* child : item->childItems()) {
        out.push_back(reinterpret_cast<std::uintptr_t>(child));
        out.push_back(child->isVisible() ? 1 : 0);
        if (!child->isVisible())
            continue;
        const auto* object = dynamic_cast<const DisplayObject*>(child);
        out.push_back(object != nullptr ? object->contentStamp() : 0);
        pushDouble(out, child->opacity());
        out.push_back(std::uint64_t(child->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        const QTransform t = child->transform();
        for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            pushDouble(out, v);
        pushDouble(out, child->pos().x());
        pushDouble(out, child->pos().y());
        if (child->opacity() > 0 && !(child->flags() & QGraphicsItem::ItemHasNoContents)) {
            const QRectF own = object != nullptr ? object->paintedRect() : child->boundingRect();
            if (!own.isEmpty())
                bounds |= child->mapRectToItem(root, own);
        }
        readItems(child, root, out, bounds);
        out.push_back(~std::uint64_t(0)); // the end of this child's children
    }
}

} // namespace

PictureGroup::PictureGroup(DisplayGroup* parent)
    : DisplayObject(parent), scene_(std::make_unique<QGraphicsScene>()), content_(new DisplayGroup)
{
    // Few objects that move rarely: a search tree of them would cost more than it saves.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_->addItem(content_);
}

PictureGroup::~PictureGroup() = default;

void PictureGroup::readContent(std::vector<std::uint64_t>& state, QRectF& bounds) const
{
    state.clear();
    bounds = QRectF();
    readItems(content_, content_, state, bounds);
}

bool PictureGroup::refresh()
{
    std::vector<std::uint64_t> state;
    QRectF bounds;
    readContent(state, bounds);
    if (state == state_ && bounds == bounds_)
        return false;
    state_ = std::move(state);
    if (bounds != bounds_) {
        prepareGeometryChange();
        bounds_ = bounds;
    }
    contentChanged();
    return true;
}

void PictureGroup::draw(QPainter* painter)
{
    std::vector<std::uint64_t> state;
    QRectF bounds;
    readContent(state, bounds);
    if (bounds != bounds_) {
        // Changed without refresh(): this frame draws it as it is; the box follows at once.
        prepareGeometryChange();
        bounds_ = bounds;
    }
    if (bounds_.isEmpty())
        return;
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    // The painter's combined transform ends in device pixels (it includes the device's ratio).
    const QTransform toDevice = painter->combinedTransform();
    // Antialiased edges may reach a pixel past the box.
    const QRect device = toDevice.mapRect(bounds_).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRectF area = toDevice.inverted().mapRect(QRectF(device));
    if (toDevice.type() > QTransform::TxScale || device.width() > kMaxSide || device.height() > kMaxSide) {
        scene_->render(painter, area, area, Qt::IgnoreAspectRatio);
        return;
    }
    // The picture depends on the device transform only up to whole device pixels of the origin.
    const QPoint whole(int(std::floor(toDevice.dx())), int(std::floor(toDevice.dy())));
    const QTransform linear(toDevice.m11(), 0, 0, toDevice.m22(), toDevice.dx() - whole.x(), toDevice.dy() - whole.y());
    const QPoint offset = device.topLeft() - whole;
    if (picture_.isNull() || pictureState_ != state || pictureLinear_ != linear || pictureRatio_ != ratio ||
        pictureOffset_ != offset || picture_.size() != device.size()) {
        if (picture_.size() != device.size() || picture_.format() != QImage::Format_ARGB32_Premultiplied)
            picture_ = QImage(device.size(), QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        {
            QPainter p(&picture_);
            p.setRenderHints(painter->renderHints());
            // The device transform moved to the picture's corner; the picture's painter adds the ratio itself.
            p.setWorldTransform(toDevice * QTransform::fromTranslate(-device.left(), -device.top()) *
                                QTransform::fromScale(1 / ratio, 1 / ratio));
            scene_->render(&p, area, area, Qt::IgnoreAspectRatio);
        }
        pictureState_ = std::move(state);
        pictureLinear_ = linear;
        pictureRatio_ = ratio;
        pictureOffset_ = offset;
        ++pictureCount_;
    }
    painter->save();
    painter->resetTransform();
    drawImageInBands(*painter, QPointF(device.left() / ratio, device.top() / ratio), picture_, picture_.rect());
    painter->restore();
}

} // namespace velkor::platform
