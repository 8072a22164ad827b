#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace velkor::artwork {

/// Draws one image (or one frame of a sheet) in content units; the painter is already scaled for 1x or 2x.
using DrawFn = std::function<void(QPainter&)>;
using FrameFn = std::function<void(QPainter&, int frame)>;

/// One file of the artwork: a plain drawing or a sheet drawn frame by frame (frames from 1).
struct ArtPiece
{
    std::string_view file;
    DrawFn draw;
    FrameFn drawFrame;
};

std::vector<ArtPiece> instrumentArt();
std::vector<ArtPiece> carArt();
std::vector<ArtPiece> iconArt();
std::vector<ArtPiece> panelArt();
std::vector<ArtPiece> captionArt();

/// The faces the artwork prints with, loaded from the Debian font files (bold system font when missing).
enum class Face
{
    Numeral, ///< dial scale numbers
    Label,   ///< captions and badges
    Condensed,
    Caption, ///< rounded caption face
    Hud,     ///< square display face
    Digit,   ///< seven-segment digits
};

/// Registers the faces; call once after the application object exists.
void loadFaces();
QFont face(Face which, double pixelSize);

QColor rgb(double r, double g, double b, double a = 1.0);
QColor grey(double v, double a = 1.0);

/// A point at radius r and angle deg, measured clockwise from the positive x axis (y grows downwards).
QPointF polar(QPointF centre, double r, double deg);

/// Text centred on a point.
void centredText(QPainter& p, QPointF centre, const QString& text, const QFont& font, const QColor& colour);
/// Text in a rectangle with the given alignment flags.
void boxText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font, const QColor& colour);

/// A radial tick from radius r1 to r2.
void tick(QPainter& p, QPointF centre, double deg, double r1, double r2, double width, const QColor& colour);

/// A carbon-fibre twill weave filling the rectangle.
void carbonWeave(QPainter& p, const QRectF& area, double cell);
/// A metallic ring between two radii, lit from the top left.
void metalRing(QPainter& p, QPointF centre, double outer, double inner);
/// A rounded dark panel with a thin light edge.
void darkPanel(QPainter& p, const QRectF& box, double radius, double topGrey = 0.16, double bottomGrey = 0.07);
/// A round signal lamp: a metal ring, a coloured lens and, when lit, a glow filling `glowRadius`.
void lamp(QPainter& p, QPointF centre, double ringOuter, double ringInner, double glowRadius, const QColor& colour,
          bool lit);
/// A recessed LCD window (dark glass with an inner shadow).
void lcdWindow(QPainter& p, const QRectF& box, double radius);

} // namespace velkor::artwork
