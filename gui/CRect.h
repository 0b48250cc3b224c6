/*
 * Axis-aligned rectangles stored as four double edges, with queries for size and centre, in-place
 * moving, insetting, clipping and union, and hit tests that treat the right and bottom edges as
 * outside. The mutators return the rectangle itself, so calls can be chained.
 */
#pragma once

#include <algorithm>

#include "CPoint.h"

namespace VSTGUI {

// Left, top, right and bottom in the parent's coordinates; right and bottom
// lie just outside, as everywhere in the toolkit.
struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    CRect() = default;
    CRect(CCoord left, CCoord top, CCoord right, CCoord bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    // A zero or negative width or height counts as empty, as with (5, 5, 5, 9).
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& setWidth(CCoord width)
    {
        right = left + width;
        return *this;
    }
    CRect& setHeight(CCoord height)
    {
        bottom = top + height;
        return *this;
    }
    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Moves by the difference between p and the top-left corner, keeping the width and the height.
    CRect& moveTo(const CPoint& p) { return offset(p.x - left, p.y - top); }
    // Positive values shrink both sides, so inset(2, 2) on (0, 0, 10, 10) gives (2, 2, 8, 8);
    // large values can turn the rectangle inside out.
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Edges included on the left and top only, as a pixel grid counts them.
    bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool rectOverlap(const CRect& r) const
    {
        // The comparisons are strict, so rectangles that only share an edge do not overlap.
        return r.right > left && r.left < right && r.bottom > top && r.top < bottom;
    }
    CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Right is clamped to at least left, so a disjoint bound gives zero width rather than an
        // inverted rectangle. For example, 0..10 bound by 20..30 gives left 20 and right 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    CRect& unite(const CRect& r)
    {
        // An empty rectangle is replaced by r, so its stale position does not widen the union; an
        // empty r changes nothing.
        if (isEmpty()) {
            return *this = r;
        }
        if (!r.isEmpty()) {
            left = std::min(left, r.left);
            top = std::min(top, r.top);
            right = std::max(right, r.right);
            bottom = std::max(bottom, r.bottom);
        }
        return *this;
    }
    bool operator==(const CRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const CRect& r) const { return !(*this == r); }
};

} // namespace VSTGUI
