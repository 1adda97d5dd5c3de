#include "photo/core/StandingParts.h"

#include <algorithm>

namespace BandReader {

namespace {

// Erode so leads, wires and thin edges fall away and only thick parts (the
// body) stay.
std::vector<std::uint8_t> Eroded(const std::vector<std::uint8_t>& mask, int w, int h, int r) {
    const size_t count = mask.size();
    std::vector<std::uint8_t> eroded(count);
    // Separable min filter: rows, then columns.
    std::vector<std::uint8_t> rows(count);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t v = 1;
            for (int d = -r; d <= r && v; ++d) {
                const int xx = x + d;
                if (xx >= 0 && xx < w && !mask[static_cast<size_t>(y * w + xx)]) v = 0;
            }
            rows[static_cast<size_t>(y * w + x)] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t v = 1;
            for (int d = -r; d <= r && v; ++d) {
                const int yy = y + d;
                if (yy >= 0 && yy < h && !rows[static_cast<size_t>(yy * w + x)]) v = 0;
            }
            eroded[static_cast<size_t>(y * w + x)] = v;
        }
    return eroded;
}

// Connected parts of what is left, four ways.
std::vector<TPart> Connected(const std::vector<std::uint8_t>& eroded, int w, int h) {
    const size_t count = eroded.size();
    std::vector<int> label(count, -1);
    std::vector<TPart> parts;
    std::vector<int> stack;
    for (size_t start = 0; start < count; ++start) {
        if (!eroded[start] || label[start] >= 0) continue;
        TPart part{{}, 0, w, -1, h, -1};
        const int id = static_cast<int>(parts.size());
        stack.assign(1, static_cast<int>(start));
        label[start] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            part.pixels.push_back(p);
            const int x = p % w, y = p / w;
            part.minX = std::min(part.minX, x);
            part.maxX = std::max(part.maxX, x);
            part.minY = std::min(part.minY, y);
            part.maxY = std::max(part.maxY, y);
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const size_t q = static_cast<size_t>(ny[k] * w + nx[k]);
                if (eroded[q] && label[q] < 0) {
                    label[q] = id;
                    stack.push_back(static_cast<int>(q));
                }
            }
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// How deep each pixel lies inside what is left (a chamfer distance, 3 a step
// across and 4 diagonally).
std::vector<int> Depths(const std::vector<std::uint8_t>& eroded, int w, int h) {
    const size_t count = eroded.size();
    std::vector<int> depth(count, 0);
    constexpr int kBig = 1 << 20;
    for (size_t i = 0; i < count; ++i)
        depth[i] = eroded[i] ? kBig : 0;
    const auto at = [&](int x, int y) {
        // Beyond the picture counts as deep: what runs off it wide (a panel
        // edge, fabric) keeps its core at the edge.
        return x < 0 || y < 0 || x >= w || y >= h ? kBig : depth[static_cast<size_t>(y * w + x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& d = depth[static_cast<size_t>(y * w + x)];
            if (!d) continue;
            d = std::min({d, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4,
                          at(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& d = depth[static_cast<size_t>(y * w + x)];
            if (!d) continue;
            d = std::min({d, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4,
                          at(x - 1, y + 1) + 4});
        }
    return depth;
}

} // namespace

TStandingParts StandingParts(const TSmallPicture& s, const TBackground& bg, double threshold) {
    TStandingParts out;
    const size_t count = s.lab.size();
    out.mask.resize(count);
    for (size_t i = 0; i < count; ++i)
        out.mask[i] = OffBackground(s.lab[i], bg) > threshold ? 1 : 0;
    const int r = std::max(1, std::max(s.w, s.h) / 160);
    out.erosion = r;
    const std::vector<std::uint8_t> eroded = Eroded(out.mask, s.w, s.h, r);
    out.parts = Connected(eroded, s.w, s.h);

    // Each part's core: the pixels at least half as deep inside it as its
    // deepest, which leaves the body and drops the leads, whatever the
    // body's size (leads are a quarter of its thickness or less).
    const std::vector<int> depth = Depths(eroded, s.w, s.h);
    for (TPart& part : out.parts) {
        int deepest = 0;
        for (int p : part.pixels)
            deepest =
                std::max(deepest, std::min(depth[static_cast<size_t>(p)], 3 * std::max(s.w, s.h)));
        part.depth = deepest;
        std::vector<int> core;
        part.minX = s.w;
        part.maxX = -1;
        part.minY = s.h;
        part.maxY = -1;
        for (int p : part.pixels)
            if (2 * depth[static_cast<size_t>(p)] >= deepest) {
                core.push_back(p);
                const int x = p % s.w, y = p / s.w;
                part.minX = std::min(part.minX, x);
                part.maxX = std::max(part.maxX, x);
                part.minY = std::min(part.minY, y);
                part.maxY = std::max(part.maxY, y);
            }
        part.pixels = std::move(core);
        part.borders = (part.minX <= r) + (part.maxX >= s.w - 1 - r) + (part.minY <= r) +
                       (part.maxY >= s.h - 1 - r);
    }
    return out;
}

} // namespace BandReader
