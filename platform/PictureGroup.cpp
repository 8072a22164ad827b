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

/// Appends the state of every object below `item` (in stacking order; hidden ones by their visibility only).
void readItems(const QList<QGraphicsItem*>& children, std::vector<std::uint64_t>& out)
{
    for (const QGraphicsItem* child : children) {
        const bool visible = child->isVisible();
        out.push_back(reinterpret_cast<std::uintptr_t>(child));
        out.push_back(visible ? 1 : 0);
        if (!visible)
            continue;
        const auto* object = dynamic_cast<const DisplayObject*>(child);
        out.push_back(object != nullptr ? object->contentStamp() : 0);
        pushDouble(out, child->opacity());
        out.push_back(std::uint64_t(child->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        if (object != nullptr) {
            // A display object's transform is made of its turn and scales.
            pushDouble(out, object->rotation());
            pushDouble(out, object->xScale());
            pushDouble(out, object->yScale());
        } else {
            const QTransform t = child->transform();
            for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
                pushDouble(out, v);
        }
        pushDouble(out, child->pos().x());
        pushDouble(out, child->pos().y());
        if (const QList<QGraphicsItem*> below = child->childItems(); !below.isEmpty()) {
            readItems(below, out);
            out.push_back(~std::uint64_t(0)); // the end of this child's children
        }
    }
}

/// The box of every visible object below `item`, in the coordinates of `root`.
void readBounds(const QGraphicsItem* item, const QGraphicsItem* root, QRectF& bounds)
{
    for (const QGraphicsItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->opacity() > 0 && !(child->flags() & QGraphicsItem::ItemHasNoContents)) {
            const auto* object = dynamic_cast<const DisplayObject*>(child);
            const QRectF own = object != nullptr ? object->paintedRect() : child->boundingRect();
            if (!own.isEmpty())
                bounds |= child->mapRectToItem(root, own);
        }
        readBounds(child, root, bounds);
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

void PictureGroup::readState(std::vector<std::uint64_t>& state) const
{
    state.clear();
    state.reserve(state_.size() + 16);
    readItems(content_->childItems(), state);
}

QRectF PictureGroup::readBounds() const
{
    QRectF bounds;
    velkor::platform::readBounds(content_, content_, bounds);
    return bounds;
}

void PictureGroup::takeBounds(const QRectF& bounds)
{
    if (bounds == bounds_)
        return;
    prepareGeometryChange();
    bounds_ = bounds;
}

bool PictureGroup::refresh()
{
    readState(scratch_);
    if (scratch_ == state_)
        return false;
    std::swap(state_, scratch_);
    takeBounds(readBounds());
    contentChanged();
    return true;
}

void PictureGroup::draw(QPainter* painter)
{
    readState(scratch_);
    if (scratch_ != state_) {
        // Changed without refresh(): this frame draws it as it is; the box follows at once.
        std::swap(state_, scratch_);
        takeBounds(readBounds());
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
    if (picture_.isNull() || pictureState_ != state_ || pictureLinear_ != linear || pictureRatio_ != ratio ||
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
        pictureState_ = state_;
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
