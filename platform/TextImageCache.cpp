#include "platform/TextImageCache.h"

#include "platform/BandedDraw.h"
#include "platform/LaidLine.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

namespace velkor::platform {
namespace {

/// Qt draws glyphs from its own cache below this size in device pixels (QT_MAX_CACHED_GLYPH_SIZE, read once as Qt
/// reads it) and as outlines from it on.
int glyphCacheLimit()
{
    static const int limit = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE", &ok);
        return ok && v > 0 ? v : 64;
    }();
    return limit;
}

/// Appends the exact bits of `v` to a picture's name (faster than writing the number out, and as exact).
void appendBits(QString& name, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 16)
        name += QChar(char16_t((bits >> shift) & 0xffff));
}

/// Glyphs further apart than this many device pixels never share a pixel: antialiasing reaches one pixel past the
/// outline, the outline's box is exact up to rounding.
constexpr int kInkMargin = 2;
/// A line of more glyphs is kept whole rather than checked glyph against glyph.
constexpr std::size_t kMaxSeparateGlyphs = 24;

bool plainLine(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

bool TextImageCache::Key::operator<(const Key& o) const
{
    return std::tie(piece, fx, fy, m11, m22, ratio, colour, opacity) <
           std::tie(o.piece, o.fx, o.fy, o.m11, o.m22, o.ratio, o.colour, o.opacity);
}

void TextImageCache::clear()
{
    entries_.clear();
    scales_.clear();
    recent_.clear();
    bytes_ = 0;
    laidOk_ = false;
    laidWidth_ = -1;
    laidText_.clear();
    glyphs_.clear();
}

bool TextImageCache::layOut(const Line& line)
{
    const bool wraps = (line.flags & Qt::TextWordWrap) != 0;
    if (line.text == laidText_ && line.font == laidFont_ && line.flags == laidFlags_ &&
        (!wraps || line.rect.width() == laidWidth_))
        return laidOk_;
    laidText_ = line.text;
    laidFont_ = line.font;
    laidFlags_ = line.flags;
    laidWidth_ = line.rect.width();
    laidOk_ = false;
    glyphs_.clear();
    // Only what QPainter::drawText lays out as one plain line at the top of its rectangle.
    const int vertical = line.flags & Qt::AlignVertical_Mask;
    if (!plainLine(line.text) || (vertical != 0 && vertical != Qt::AlignTop))
        return false;
    // The text's own layout when it has one (the same line as one laid out here, without shaping it again).
    const QTextLayout* shared =
        line.laid != nullptr ? line.laid->lineLayout(line.font, line.flags, line.text) : nullptr;
    std::optional<QTextLayout> own;
    QTextLine l;
    if (shared != nullptr) {
        l = shared->lineAt(0);
    } else {
        own.emplace(line.text, line.font);
        own->setCacheEnabled(true);
        own->beginLayout();
        l = own->createLine();
        if (!l.isValid())
            return false;
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        if (own->createLine().isValid())
            return false;
        own->endLayout();
    }
    if (l.textLength() != line.text.size() || (wraps && l.naturalTextWidth() > line.rect.width()))
        return false;
    advance_ = l.horizontalAdvance();
    for (const QGlyphRun& run : l.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QString family = font.familyName() + u'/' + font.styleName() + u'/';
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs_.push_back(
                {indexes[i], positions[i], font.boundingRect(indexes[i]), u'g' + family + QString::number(indexes[i])});
    }
    laidOk_ = !glyphs_.empty();
    return laidOk_;
}

void TextImageCache::evict()
{
    while (bytes_ > kMaxBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.used < clock_ && (oldest == entries_.end() || it->second.used < oldest->second.used))
                oldest = it;
        }
        if (oldest == entries_.end())
            return; // everything left is in the frame being drawn
        bytes_ -= std::size_t(oldest->second.image.sizeInBytes());
        entries_.erase(oldest);
    }
}

bool TextImageCache::admitScale(const Scale& scale)
{
    const bool seen = std::find(recent_.begin(), recent_.end(), scale) != recent_.end();
    if (!seen) {
        recent_.push_back(scale);
        if (recent_.size() > kRecentScales)
            recent_.erase(recent_.begin());
    }
    if (std::find(scales_.begin(), scales_.end(), scale) != scales_.end())
        return true;
    // A text whose scale changes on every frame (a caption under an auto zoom) would make a set of pictures at each
    // scale, each set costing more than drawing the line directly, for scales that never return: a new scale is
    // drawn directly and earns pictures only when the text is drawn at it again soon after.
    if (!scales_.empty() && !seen)
        return false;
    scales_.push_back(scale);
    if (scales_.size() > kKeptScales) {
        const Scale dropped = scales_.front();
        scales_.erase(scales_.begin());
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->first.m11 == dropped.m11 && it->first.m22 == dropped.m22 && it->first.ratio == dropped.ratio) {
                bytes_ -= std::size_t(it->second.image.sizeInBytes());
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    return true;
}

bool TextImageCache::draw(QPainter& painter, const Line& line, const DrawText& drawText)
{
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.device() == nullptr)
        return false;
    const QTransform device = line.toPainter * painter.combinedTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const double pixels = line.font.pixelSize();
    const double limit = glyphCacheLimit();
    if (pixels <= 0 || pixels * pixels * std::abs(device.determinant()) < limit * limit)
        return false; // Qt's glyph cache already serves it
    if (!layOut(line))
        return false;

    // Where drawText puts the line in its rectangle.
    double xoff = 0;
    if (line.flags & Qt::AlignRight)
        xoff = line.rect.width() - advance_;
    else if (line.flags & Qt::AlignHCenter)
        xoff = (line.rect.width() - advance_) / 2;
    const QPointF start(line.rect.left() + xoff, line.rect.top());

    struct Piece
    {
        const QString* id;
        QPointF origin; ///< device pixels
        QRect box;      ///< device pixels the piece may touch
    };
    std::vector<Piece> pieces;
    pieces.reserve(glyphs_.size());
    for (const Glyph& g : glyphs_) {
        if (g.ink.isEmpty())
            continue; // a space
        const QPointF origin = start + g.origin;
        const QRect box = device.mapRect(g.ink.translated(origin))
                              .toAlignedRect()
                              .adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
        pieces.push_back({&g.id, device.map(origin), box});
    }
    if (pieces.empty())
        return true;
    bool apart = pieces.size() <= kMaxSeparateGlyphs;
    for (std::size_t i = 0; apart && i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; apart && j < pieces.size(); ++j)
            apart = !pieces[i].box.intersects(pieces[j].box);
    }
    // Glyphs whose pixels may touch (bold digits set close) are kept in slabs side by side, one per glyph: a slab
    // is the line's drawing within its columns, so it is named by every glyph that reaches into it and where each
    // lies from the slab's own glyph. The slabs do not overlap, so each pixel is still drawn once, and a read-out
    // whose value changes on every update is made of slabs shown before instead of a new picture of the whole line.
    std::vector<QString> slabIds;
    const QString wholeId = apart ? QString() : u'l' + line.text;
    if (!apart) {
        QRect all;
        for (const Piece& p : pieces)
            all |= p.box;
        std::vector<Piece> slabs;
        if (pieces.size() <= kMaxSeparateGlyphs) {
            std::vector<Piece> order = pieces;
            std::stable_sort(order.begin(), order.end(),
                             [](const Piece& a, const Piece& b) { return a.origin.x() < b.origin.x(); });
            slabIds.reserve(order.size());
            int left = all.left();
            for (std::size_t i = 0; i < order.size(); ++i) {
                const int right =
                    i + 1 < order.size() ? (order[i].box.right() + 1 + order[i + 1].box.left()) / 2 : all.right() + 1;
                if (right <= left || right > all.right() + 1) {
                    slabs.clear(); // glyphs stacked on one another: the line is kept whole
                    break;
                }
                const QPoint pixel(int(std::floor(order[i].origin.x())), int(std::floor(order[i].origin.y())));
                QRect slab;
                QString id = QStringLiteral("s");
                for (const Piece& q : order) {
                    const QRect reach = q.box & QRect(left, all.top(), right - left, all.height());
                    if (reach.isEmpty())
                        continue;
                    slab |= reach;
                    const QPointF from = q.origin - order[i].origin;
                    id += *q.id;
                    id += u'@';
                    appendBits(id, from.x());
                    appendBits(id, from.y());
                }
                if (slab.isEmpty()) { // no glyph reaches these columns
                    left = right;
                    continue;
                }
                const QRect at = slab.translated(-pixel);
                id += u'|';
                for (const int v : {at.left(), at.top(), at.width(), at.height()})
                    appendBits(id, double(v));
                slabIds.push_back(std::move(id));
                slabs.push_back({&slabIds.back(), order[i].origin, slab});
                left = right;
            }
        }
        if (slabs.empty())
            pieces = {Piece{&wholeId, pieces.front().origin, all}};
        else
            pieces = std::move(slabs);
    }

    const double ratio = painter.device()->devicePixelRatio();
    if (!admitScale({device.m11(), device.m22(), ratio}))
        return false;
    const quint64 colour = line.colour.rgba64();
    ++clock_;
    struct Blit
    {
        const QImage* image;
        QPoint at;
    };
    std::vector<Blit> blits;
    blits.reserve(pieces.size());
    for (const Piece& p : pieces) {
        const QPointF whole(std::floor(p.origin.x()), std::floor(p.origin.y()));
        const QPoint pixel(int(whole.x()), int(whole.y()));
        const Key key{*p.id,  p.origin.x() - whole.x(), p.origin.y() - whole.y(), device.m11(), device.m22(), ratio,
                      colour, painter.opacity()};
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            // The text's own drawing, moved by whole device pixels onto the piece's image and clipped by it.
            Entry entry;
            entry.image = QImage(p.box.size(), QImage::Format_ARGB32_Premultiplied);
            entry.image.fill(Qt::transparent);
            {
                QPainter q(&entry.image);
                q.setRenderHints(painter.renderHints());
                q.setOpacity(painter.opacity());
                q.setTransform(painter.combinedTransform() * QTransform::fromTranslate(-p.box.left(), -p.box.top()));
                drawText(q);
            }
            entry.image.setDevicePixelRatio(ratio);
            entry.offset = p.box.topLeft() - pixel;
            bytes_ += std::size_t(entry.image.sizeInBytes());
            ++made_;
            it = entries_.emplace(key, std::move(entry)).first;
        }
        it->second.used = clock_;
        blits.push_back({&it->second.image, pixel + it->second.offset});
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1); // the pictures hold the opacity they were drawn with
    for (const Blit& b : blits)
        drawImageInBands(painter, QPointF(b.at.x() / ratio, b.at.y() / ratio), *b.image, b.image->rect());
    painter.restore();
    evict();
    return true;
}

} // namespace velkor::platform
