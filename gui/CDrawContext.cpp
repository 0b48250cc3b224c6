// Shapes, bitmaps and text on a cairo context. Strokes of rectangles, round
// rectangles and ellipses lie inside the rectangle given, so a frame drawn
// around a view's own rectangle is never cut off by its clip.
#include "CDrawContext.h"
#include "TextLibraries.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "CBitmap.h"

namespace VSTGUI {

namespace {

constexpr double kFullCircle = 2.0 * M_PI;
constexpr double kDegreesPerCircle = 360.0;

// Returns a new layout that the caller must unref. The font size is set in Pango units.
PangoLayout* createLayout(cairo_t* cr, const CFontDesc& font, const std::string& text)
{
    keepTextLibrariesLoaded();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.name.c_str());
    // Absolute size: the toolkit's font sizes are pixels at scale 1.
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_font_description_set_weight(description,
                                      (font.style & kBoldFace) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     (font.style & kItalicFace) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    // Pango keeps its own copy of the description, so it is freed at once.
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

void addEllipse(cairo_t* cr, const CRect& rect, double startRadians, double endRadians)
{
    // A flat ellipse would need a singular matrix, which breaks the context for good.
    if (rect.isEmpty()) {
        return;
    }
    const CPoint center = rect.getCenter();
    // The scale applies only while the path is built. After the restore, the stroke width is
    // measured in the normal units, not stretched with the ellipse.
    cairo_save(cr);
    cairo_translate(cr, center.x, center.y);
    cairo_scale(cr, rect.getWidth() / 2, rect.getHeight() / 2);
    cairo_arc(cr, 0, 0, 1, startRadians, endRadians);
    cairo_restore(cr);
}

void addRoundRect(cairo_t* cr, const CRect& rect, CCoord radius)
{
    // The radius is clamped to half the shorter side and to at least 0. For a 20 x 10 rectangle, a
    // radius of 8 becomes 5.
    radius = std::max(0.0, std::min({radius, rect.getWidth() / 2, rect.getHeight() / 2}));
    const double quarter = M_PI / 2;
    // A new sub-path stops cairo from joining the first arc to any earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rect.right - radius, rect.top + radius, radius, -quarter, 0);
    cairo_arc(cr, rect.right - radius, rect.bottom - radius, radius, 0, quarter);
    cairo_arc(cr, rect.left + radius, rect.bottom - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, rect.left + radius, rect.top + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

// An odd-width line along whole coordinates covers whole pixel rows only when
// it is moved half a pixel onto their centres.
CCoord strokeOffset(CDrawMode mode, CCoord lineWidth)
{
    if (mode != kAliasing) {
        return 0;
    }
    // Width 1, or 1.4 which rounds to 1, shifts by 0.5. Width 2 needs no shift.
    const long width = std::lround(lineWidth);
    return (width % 2 == 1) ? 0.5 : 0;
}

} // namespace

// Drawing coordinates are given in scale-1 units. The destructor undoes this save.
CDrawContext::CDrawContext(cairo_t* cr, double scaleFactor) : cr(cr), scaleFactor(scaleFactor)
{
    cairo_save(cr);
    cairo_scale(cr, scaleFactor, scaleFactor);
}

CDrawContext::~CDrawContext()
{
    // Pops any saves the caller left open, so cr returns to the state it had before the
    // constructor.
    while (savedStates > 0) {
        restoreGlobalState();
    }
    cairo_restore(cr);
}

void CDrawContext::saveGlobalState()
{
    cairo_save(cr);
    ++savedStates;
}

void CDrawContext::restoreGlobalState()
{
    // Ignores unmatched restores, so the constructor's save can never be popped here.
    if (savedStates == 0) {
        return;
    }
    cairo_restore(cr);
    --savedStates;
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // Clears any pending path so only the rectangle is used. cairo_clip intersects with the
    // current clip, so this can only narrow it; widening needs a restore.
    cairo_new_path(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cr);
}

void CDrawContext::applyColor(const CColor& c)
{
    // The global alpha scales every colour's own alpha.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * globalAlpha);
}

void CDrawContext::finishPath(CDrawStyle style)
{
    cairo_set_antialias(cr, drawMode == kAliasing ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    if (style != kDrawStroked) {
        applyColor(fillColor);
        // The path is preserved so the stroke below uses the same outline. It is cleared only at
        // the end.
        cairo_fill_preserve(cr);
    }
    if (style != kDrawFilled) {
        applyColor(frameColor);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    const CCoord shift = strokeOffset(drawMode, lineWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, from.x + shift, from.y + shift);
    cairo_line_to(cr, to.x + shift, to.y + shift);
    finishPath(kDrawStroked);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    cairo_new_path(cr);
    if (style != kDrawStroked) {
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        finishPath(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CRect inner = rect;
        // The stroke's centre line runs half a line width inside the edge, so its outer side meets
        // the rectangle. For 0..10 with width 2, the centre line is at 1..9 and the stroke covers
        // 0..10.
        inner.inset(lineWidth / 2, lineWidth / 2);
        cairo_rectangle(cr, inner.left, inner.top, inner.getWidth(), inner.getHeight());
        finishPath(kDrawStroked);
    }
}

void CDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    cairo_new_path(cr);
    if (style != kDrawStroked) {
        addRoundRect(cr, rect, radius);
        finishPath(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CRect inner = rect;
        inner.inset(lineWidth / 2, lineWidth / 2);
        // Shrinking the radius by the same amount keeps the stroke's outer curve on the fill's
        // curve.
        addRoundRect(cr, inner, radius - lineWidth / 2);
        finishPath(kDrawStroked);
    }
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2) {
        return;
    }
    auto addPath = [&](CCoord shift) {
        cairo_new_path(cr);
        cairo_move_to(cr, points.front().x + shift, points.front().y + shift);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
        }
        cairo_close_path(cr);
    };
    if (style != kDrawStroked) {
        // Only the stroke is shifted for aliased drawing; the fill keeps the exact coordinates.
        addPath(0);
        finishPath(kDrawFilled);
    }
    if (style != kDrawFilled) {
        addPath(strokeOffset(drawMode, lineWidth));
        finishPath(kDrawStroked);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    cairo_new_path(cr);
    if (style != kDrawStroked) {
        addEllipse(cr, rect, 0, kFullCircle);
        cairo_close_path(cr);
        finishPath(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CRect inner = rect;
        inner.inset(lineWidth / 2, lineWidth / 2);
        addEllipse(cr, inner, 0, kFullCircle);
        cairo_close_path(cr);
        finishPath(kDrawStroked);
    }
}

// Angles run clockwise from three o'clock, as y grows downwards; a filled
// arc is the pie slice between them.
void CDrawContext::drawArc(const CRect& rect, double startAngleDegrees, double endAngleDegrees,
                           CDrawStyle style)
{
    // Degrees become radians. 90 gives pi/2, which is six o'clock because y grows downwards.
    const double start = startAngleDegrees / kDegreesPerCircle * kFullCircle;
    const double end = endAngleDegrees / kDegreesPerCircle * kFullCircle;
    cairo_new_path(cr);
    if (style != kDrawStroked) {
        const CPoint center = rect.getCenter();
        // cairo_arc draws a line from the current point to the arc's start, so starting at the
        // centre gives the slice its radial edges.
        cairo_move_to(cr, center.x, center.y);
        addEllipse(cr, rect, start, end);
        cairo_close_path(cr);
        finishPath(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CRect inner = rect;
        inner.inset(lineWidth / 2, lineWidth / 2);
        addEllipse(cr, inner, start, end);
        // The stroked arc is not closed, so only the curve is drawn.
        finishPath(kDrawStroked);
    }
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap || dest.isEmpty()) {
        return;
    }
    double imageScale = 1.0;
    cairo_surface_t* surface = bitmap->surfaceFor(scaleFactor, imageScale);
    if (!surface) {
        return;
    }
    // The part of the bitmap wanted, cut to what the bitmap has.
    CRect source(offset, dest.getSize());
    source.bound(CRect(0, 0, bitmap->getWidth(), bitmap->getHeight()));
    if (source.isEmpty()) {
        return;
    }
    CRect target = source;
    // Moving the target by the same amount keeps any cut aligned. In the example, the target
    // becomes (10,30,60,60).
    target.offset(dest.left - offset.x, dest.top - offset.y);

    // A sub-surface padded at its edges keeps a strip's neighbouring frames
    // from bleeding in when the image is scaled.
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(surface, source.left * imageScale, source.top * imageScale,
                                           source.getWidth() * imageScale, source.getHeight() * imageScale);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, target.left, target.top, target.getWidth(), target.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, target.left, target.top);
    // Maps the larger image's pixels back onto scale-1 units.
    cairo_scale(cr, 1.0 / imageScale, 1.0 / imageScale);
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, alpha * globalAlpha);
    cairo_restore(cr);
    // The restore releases the source pattern, after which the sub-surface is destroyed.
    cairo_surface_destroy(part);
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align)
{
    if (text.empty() || rect.isEmpty()) {
        return;
    }
    PangoLayout* layout = createLayout(cr, font, text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    CCoord x = rect.left;
    if (align == kCenterText) {
        // Text wider than the rectangle starts left of it, and the clip cuts it on both sides.
        // Vertical placement is always centred.
        x = rect.left + (rect.getWidth() - width) / 2;
    } else if (align == kRightText) {
        x = rect.right - width;
    }
    const CCoord y = rect.top + (rect.getHeight() - height) / 2;

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    applyColor(fontColor);
    // The start point is rounded to whole units.
    cairo_move_to(cr, std::round(x), std::round(y));
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

CCoord CDrawContext::getStringWidth(const std::string& text)
{
    if (text.empty()) {
        return 0;
    }
    PangoLayout* layout = createLayout(cr, font, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // Extents come in Pango units. This is the logical width, which includes advance spacing, not
    // just the inked part.
    return static_cast<CCoord>(logical.width) / PANGO_SCALE;
}

} // namespace VSTGUI
