#pragma once
// Picture copies for machines with AVX2, for Raster.cpp: eight pixels at a
// time with exactly the arithmetic of the SSE2 kernels (a product of a
// channel and a weight of 0..256, shifted down by 8; packing saturates), so
// a frame never depends on the machine it is drawn on.
#include <cstdint>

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

}  // namespace wide
}  // namespace raster
}  // namespace engine
