// SPDX-License-Identifier: GPL-3.0-or-later
// The window's geometry on any input: a "WinPos" entry, a font's measures, a
// screen, the frame's decoration and the history, as a damaged profile or an
// odd host could give them. Nothing overflows (the sanitizers stop the run),
// the sizes are sound, and a stored placement on a screen always leaves the
// frame where it can be seen and taken: inside the right and top edges, a part
// of it right of the left edge, and its title bar above the bottom edge. A
// height change that keeps the top edge keeps it.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "ui/geometry.h"

namespace {

using numora::fuzz::Require;
using Wide = long long;

// Little-endian 32-bit values taken from the front of the input; zero when it
// runs out.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    LONG Long() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<LONG>(v);
    }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

// The input: FrameHeight, FrameWidth, FrameY, FrameX (as "WinPos" stores
// them), line height, caption width, screen width and height, decoration
// height, client width, history count, then a byte of hidden rows and a byte
// whose bit 0 marks a stored placement and bit 1 a height change.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    GeometryInput in;
    in.placement.frameHeight = r.Long();
    in.placement.frameWidth = r.Long();
    in.placement.frameY = r.Long();
    in.placement.frameX = r.Long();
    in.font.lineHeight = r.Long();
    in.font.captionWidth = r.Long();
    in.screen.width = r.Long();
    in.screen.height = r.Long();
    in.decorHeight = r.Long();
    in.clientWidth = r.Long();
    in.historyCount = r.Long();
    in.hiddenButtons = r.Byte();
    const std::uint8_t flags = r.Byte();
    in.storedPlacement = flags & 1;
    in.keepTopEdge = (flags & 2) != 0;

    const WindowGeometry g = ComputeGeometry(in);
    const WindowPlacementState& p = g.placement;
    if (p.frameHeight <= 0) Require("the frame has no height");
    if (g.inputLine.cy < 0 || g.metrics.buttonHeight <= 0) Require("a control has no height");
    const Wide top = Wide{p.frameY} + p.frameHeight;

    // A screen that a host reports: its sizes are those of an X screen.
    const bool realScreen = in.screen.width > 0 && in.screen.width <= SHRT_MAX &&
                            in.screen.height > 0 && in.screen.height <= SHRT_MAX;
    if (in.storedPlacement && realScreen) {
        const Wide right = Wide{p.frameX} + p.frameWidth;
        if (p.frameWidth <= 0 || p.frameWidth > in.screen.width)
            Require("a stored frame is wider than the screen or has no width");
        if (right > in.screen.width) Require("a stored frame passes the right edge");
        if (right < std::min<Wide>(p.frameWidth, MinVisibleWidth))
            Require("a stored frame is off the left edge");
        const LONG titleVisible =
            std::max(MinVisibleTop, std::clamp<LONG>(in.decorHeight, 0, 1 << 20));
        if (in.screen.height >= titleVisible && (top > in.screen.height || top < titleVisible))
            Require("a stored frame's title bar is off the screen");
    }
    if (in.keepTopEdge && !in.storedPlacement) {
        // Where the sums stay inside 32 bits, the top edge is where it was, or
        // at the top of the screen.
        const Wide oldTop = Wide{in.placement.frameY} + in.placement.frameHeight;
        const bool inRange =
            oldTop >= INT_MIN / 2 && oldTop <= INT_MAX / 2 && in.screen.height >= INT_MIN / 2;
        if (inRange && top != std::min<Wide>(oldTop, in.screen.height))
            Require("a height change moved the top edge");
    }
    // The same input, the same answer.
    const WindowGeometry again = ComputeGeometry(in);
    if (std::memcmp(&again.placement, &g.placement, sizeof g.placement) != 0)
        Require("the geometry is not a function of its input");
    return 0;
}
