#include "platform/StageWindow.h"

#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Stage.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>

#include <cstdint>
#include <vector>

namespace velkor::platform {
namespace {

bool fromTouchScreen(const QMouseEvent* event)
{
    const QPointingDevice* device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

/// Pixels a merge of two rectangles may add. Each rectangle painted on its own costs the view a walk over every
/// item of the scene and draws every object it touches again; a merged one copies and draws more pixels. On the
/// vehicle page a merge that adds up to a 180 x 180 square costs least (a few times more and the larger copies cost
/// more than the walks they save).
constexpr std::int64_t kMergeSlackPixels = 32768;

/// The rectangles of `region` with those that lie close together merged into their bounding rectangle, as long as it
/// adds few pixels: a region splits every overlap of two changed objects into bands, and each rectangle painted on
/// its own draws every object it touches again.
std::vector<QRect> paintRects(const QRegion& region)
{
    std::vector<QRect> rects(region.begin(), region.end());
    const auto area = [](const QRect& r) { return std::int64_t(r.width()) * r.height(); };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const QRect both = rects[i] | rects[j];
                if (area(both) <= area(rects[i]) + area(rects[j]) + kMergeSlackPixels) {
                    rects[i] = both;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        }
    }
    return rects;
}

} // namespace

StageWindow::StageWindow(Stage& stage, Input& input) : stage_(stage), input_(input)
{
    setScene(&stage.graphicsScene());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // The scene draws the one background of a frame (the frame layer, or black); neither the viewport nor the view
    // fills it first.
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setInteractive(false); // input goes through Input, not QGraphicsScene's own item events
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setMouseTracking(true);
    setWindowTitle(QStringLiteral("VELKOR"));
    const QSizeF canvas = stage.canvasSize();
    resize(canvas.toSize());
    applyLetterbox();
}

void StageWindow::setWindowMode(WindowMode mode)
{
    if (mode == WindowMode::FullScreen)
        showFullScreen();
    else
        showNormal();
}

WindowMode StageWindow::windowMode() const
{
    return isFullScreen() ? WindowMode::FullScreen : WindowMode::Normal;
}

void StageWindow::setCursorVisible(bool visible)
{
    cursorVisible_ = visible;
    if (visible)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::BlankCursor);
}

QPointF StageWindow::toContent(const QPointF& viewportPixels) const
{
    return viewportTransform().inverted().map(viewportPixels);
}

void StageWindow::applyLetterbox()
{
    stage_.setScreenSize(viewport()->size(), devicePixelRatioF());
    const Letterbox& box = stage_.letterbox();
    setTransform(QTransform::fromScale(box.scale, box.scale));
    // The view places its scene rect by a whole-pixel scroll offset, truncated. The letterbox origin lies on a
    // whole pixel; nudging the rect a hair outwards keeps rounding error from truncating it a pixel short,
    // and a hair smaller than the viewport keeps the view from scrolling.
    const QRectF screen = stage_.screenRect();
    const double hair = 0.25 / box.scale;
    setSceneRect(screen.adjusted(-1e-6, -1e-6, -hair, -hair));
}

bool StageWindow::event(QEvent* event)
{
    FrameLayer& layer = stage_.frameLayer();
    if (event->type() != QEvent::UpdateRequest || !layer.isEnabled() || layer.isMakingLayer())
        return QGraphicsView::event(event);
    // The window is about to paint what changed: the frame layer is brought up to date first (it draws through the
    // view's own paint, outside of any other paint) and then serves that paint as its background.
    FrameTarget frame;
    frame.ratio = viewport()->devicePixelRatioF();
    frame.pixels = (QSizeF(viewport()->size()) * frame.ratio).toSize();
    if (QBackingStore* store = backingStore(); store != nullptr) {
        // Before the first flush the store's image may not be made yet (no format): the layer keeps its default.
        if (const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
            image != nullptr && image->format() != QImage::Format_Invalid) {
            frame.format = image->format();
            // Where the viewport's first pixel lies in the store's image, so the layer's rows can be laid out alike.
            const QPoint at = viewport()->mapTo(window(), QPoint(0, 0)) * frame.ratio;
            const QRect inImage = QRect(at, frame.pixels) & image->rect();
            if (image->depth() == 32 && inImage.topLeft() == at && !inImage.isEmpty()) {
                const std::uintptr_t first = std::uintptr_t(image->constScanLine(at.y())) + std::uintptr_t(at.x()) * 4;
                frame.pageOffset = int(first % 4096);
                frame.bytesPerLine = image->bytesPerLine();
            }
        }
    }
    frame.contentToLogical = viewportTransform();
    layer.beginFrame(frame, [this](QImage& image, const QRegion& region) {
        // The scene is drawn with the view's own transform (the source mapped onto itself adds none), so every
        // object lands on the pixels the view's paint gives it.
        QPainter painter(&image);
        painter.setRenderHints(renderHints());
        const QTransform view = viewportTransform();
        const QTransform toContent = view.inverted();
        if (region.rectCount() <= 1) {
            if (!region.isEmpty())
                painter.setClipRegion(region);
            painter.setWorldTransform(view);
            const QRectF all = toContent.mapRect(QRectF(viewport()->rect()));
            scene()->render(&painter, all, all, Qt::IgnoreAspectRatio);
            return;
        }
        // Rectangle by rectangle, as the window's own paint (a clip of many rectangles sends Qt's blends to its
        // threads); each pass draws the objects within two pixels of its rectangle, as the view counts them.
        for (const QRect& rect : paintRects(region)) {
            painter.resetTransform();
            painter.setClipRect(rect);
            painter.setWorldTransform(view);
            const QRectF area = toContent.mapRect(QRectF(rect.adjusted(-2, -2, 2, 2)));
            scene()->render(&painter, area, area, Qt::IgnoreAspectRatio);
        }
    });
    const bool handled = QGraphicsView::event(event);
    layer.endFrame();
    return handled;
}

void StageWindow::paintEvent(QPaintEvent* event)
{
    // A changed region of many rectangles is painted one rectangle at a time: under a clip of many rectangles Qt's
    // raster engine blends every image and picture span by span and hands the long span lists to its thread pool,
    // under one rectangle it copies rows on this thread. Each pass is the view's own painting of one rectangle (so
    // the view keeps its record of where it drew each object) with the device's clip narrowed to that rectangle.
    // Only on a device of pixel ratio 1 whose clip is the region itself (the viewport at the window's corner, nothing
    // else of the window painted with it); elsewhere Qt maps the device's clip further and the view paints as usual.
    const QRegion& region = event->region();
    QPaintEngine* engine = nullptr;
    if (region.rectCount() > 1 && viewport()->devicePixelRatioF() == 1 &&
        viewport()->mapTo(window(), QPoint(0, 0)) == QPoint(0, 0)) {
        // The engine of the window's backing image, which every painter of this paint event draws through.
        QPainter probe(viewport());
        engine = probe.paintEngine();
    }
    if (engine == nullptr || engine->systemClip() != region) {
        QGraphicsView::paintEvent(event);
        return;
    }
    const QRegion whole = engine->systemClip();
    for (const QRect& rect : paintRects(region)) {
        engine->setSystemClip(QRegion(rect));
        QPaintEvent part(rect);
        QGraphicsView::paintEvent(&part);
    }
    engine->setSystemClip(whole);
}

void StageWindow::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    applyLetterbox();
    input_.resized();
}

void StageWindow::sendMouse(QMouseEvent* event, MouseEventType type)
{
    const QPointF at = toContent(event->position());
    const Qt::MouseButtons buttons = event->buttons();
    input_.mouse(MouseEvent{type, at.x(), at.y(), buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton),
                            buttons.testFlag(Qt::MiddleButton)});
}

bool StageWindow::textFieldHasFocus() const
{
    return scene() != nullptr && dynamic_cast<QGraphicsProxyWidget*>(scene()->focusItem()) != nullptr;
}

QGraphicsProxyWidget* StageWindow::textFieldAt(const QPointF& viewPos) const
{
    for (QGraphicsItem* item = itemAt(viewPos.toPoint()); item != nullptr; item = item->parentItem()) {
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            return proxy;
    }
    return nullptr;
}

void StageWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on a native text field gives it the keyboard (the view itself takes no item events).
    if (QGraphicsProxyWidget* field = textFieldAt(event->position()))
        field->setFocus(Qt::MouseFocusReason);
    event->accept();
    if (fromTouchScreen(event))
        return; // the touch events themselves are handled
    sendMouse(event, MouseEventType::Down);
    if (event->button() == Qt::LeftButton && !mouseTouching_) {
        mouseTouching_ = true;
        input_.touch(TouchPhase::Began, kMouseTouchId, toContent(event->position()));
    }
}

void StageWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (fromTouchScreen(event))
        return;
    sendMouse(event, MouseEventType::Move);
    if (mouseTouching_)
        input_.touch(TouchPhase::Moved, kMouseTouchId, toContent(event->position()));
}

void StageWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (fromTouchScreen(event))
        return;
    sendMouse(event, MouseEventType::Up);
    if (event->button() == Qt::LeftButton && mouseTouching_) {
        mouseTouching_ = false;
        input_.touch(TouchPhase::Ended, kMouseTouchId, toContent(event->position()));
    }
}

void StageWindow::wheelEvent(QWheelEvent* event)
{
    event->accept(); // the canvas never scrolls
}

void StageWindow::sendKey(QKeyEvent* event, bool down)
{
    event->accept();
    if (event->isAutoRepeat())
        return; // one "down" per press, however long the key is held
    const Qt::KeyboardModifiers mods = event->modifiers();
    KeyEvent key;
    key.phase = down ? KeyPhase::Down : KeyPhase::Up;
    key.qtKey = event->key();
    key.name = keyName(event->key(), mods.testFlag(Qt::KeypadModifier));
    key.shift = mods.testFlag(Qt::ShiftModifier);
    key.ctrl = mods.testFlag(Qt::ControlModifier);
    key.alt = mods.testFlag(Qt::AltModifier);
    key.meta = mods.testFlag(Qt::MetaModifier);
    input_.key(key);
}

void StageWindow::keyPressEvent(QKeyEvent* event)
{
    // While a native text field has the keyboard, typing goes to it and never turns pages.
    if (textFieldHasFocus()) {
        QCoreApplication::sendEvent(scene(), event);
        return;
    }
    sendKey(event, true);
}

void StageWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (textFieldHasFocus()) {
        QCoreApplication::sendEvent(scene(), event);
        return;
    }
    sendKey(event, false);
}

bool StageWindow::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return handleTouch(static_cast<QTouchEvent*>(event));
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

bool StageWindow::handleTouch(QTouchEvent* event)
{
    event->accept();
    const bool cancel = event->type() == QEvent::TouchCancel;
    for (const QEventPoint& point : event->points()) {
        const TouchId id = point.id() + 1;
        const QPointF at = toContent(point.position());
        if (cancel) {
            input_.touch(TouchPhase::Cancelled, id, at);
            continue;
        }
        switch (point.state()) {
        case QEventPoint::Pressed:
            input_.touch(TouchPhase::Began, id, at);
            break;
        case QEventPoint::Updated:
            input_.touch(TouchPhase::Moved, id, at);
            break;
        case QEventPoint::Released:
            input_.touch(TouchPhase::Ended, id, at);
            break;
        default:
            break;
        }
    }
    return true;
}

void StageWindow::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        input_.cancelAllTouches();
        mouseTouching_ = false;
        input_.system(SystemEventType::ApplicationSuspend);
    } else {
        input_.system(SystemEventType::ApplicationResume);
    }
}

} // namespace velkor::platform
