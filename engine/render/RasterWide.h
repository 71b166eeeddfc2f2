#pragma once
// Picture copies for machines with AVX2, for Raster.cpp: eight pixels at a
// time with exactly the arithmetic of the SSE2 kernels (a product of a
// channel and a weight of 0..256, shifted down by 8; packing saturates), so
// a frame never depends on the machine it is drawn on.
#include <cstdint>
#include <vector>

#include "engine/render/Raster.h"

namespace engine {
namespace raster {
namespace wide {

// The machine has AVX2 and the wide kernels are on (they are unless a test
// switched them off to compare).
bool enabled();
void setEnabled(bool on);

// Rows of a picture copied onto the target, unmasked.
struct Rows {
    uint32_t* dst;          // the target pixel under picture pixel (from, first row)
    long dstPitch;          // pixels from one target row to the next
    const uint32_t* src;    // picture pixel (from, first row), premultiplied
    long srcPitch;
    const RowSpan* spans;   // the first row's used part, or null: whole rows
    int rows;
    int from, to;           // picture columns [from, to) lie inside the bounds
    int room;               // columns up to this may be read and blended (transparent past the row)
    uint64_t weights;       // the tint's channel weights R, G, B, A (0..256), 16 bits each
};

void copyNormal(const Rows& rows);
void copyAdd(const Rows& rows);
void copyReplace(const Rows& rows);

// A picture's used part (each row's span) cut into pieces of eight pixels
// and, for a span's last four or fewer, of four, with their pixels made
// ready for the copies: every channel in the high byte of a 16-bit lane, in
// the order the copies take them. A piece may reach past its row's span
// into pixels that are transparent, which change nothing beneath; none
// reaches column `right` or beyond. Made once with the picture, for a
// picture that never changes; copying one is a single pass down the pieces,
// without a row's bounds to work out or a tail to finish one by one.
struct Pieces {
    // Where each piece starts: row << 16 | column.
    std::vector<uint32_t> eights, fours;
    // 32 lanes for each piece of eight, then 16 for each of four.
    std::vector<uint16_t> lanes;
    int right = 0;

    // From a picture whose rows have their used parts noted.
    void cut(const Picture& picture);
    // Where each piece starts (eights, then fours) as an offset in a buffer
    // whose rows are `pitch` apart, worked out once for the last pitch asked.
    const int32_t* offsets(long pitch) const;

private:
    mutable std::vector<int32_t> _offsets;
    mutable long _offsetsPitch = -1;
};

// A cut picture placed on a target buffer.
struct Placed {
    uint32_t* pixels;        // the buffer, rows `pitch` pixels apart
    long pitch;
    long x, y;               // buffer column and row of the picture's top-left pixel (may lie outside)
    PixelRect clip;          // the buffer pixels that may change
    const Picture* picture;  // with its pieces
    uint64_t weights;        // the tint's channel weights, as in Rows
};

// The picture's pieces blended onto the buffer (normal or additive): when
// the picture lies inside the clip, piece by piece; else the pieces inside
// as they are, the pixels of those across the clip's edge one by one, and
// the rest not at all.
void copyPiecesNormal(const Placed& placed);
void copyPiecesAdd(const Placed& placed);

}  // namespace wide
}  // namespace raster
}  // namespace engine
