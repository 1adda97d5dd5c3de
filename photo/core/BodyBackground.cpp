/*
 * Shrinks a picture to a small grid of CIELAB colours, finds the colour that dominates its border,
 * and measures how far any other colour lies from that background. The grid feeds the colour
 * count, whose most common border colour can be widened into a background that also covers its own
 * glare. Distances are then taken to the nearest of all the background's colours. The functions
 * share no state beyond the values handed from one to the next.
 */
#include "photo/core/BodyBackground.h"

#include <algorithm>
#include <map>

namespace BandReader {

TSmallPicture Downscale(const TPictureView& picture, int longest) {
    const int side = std::max(picture.Width(), picture.Height());
    return DownscaleWindow(picture, 0, 0, picture.Width(), picture.Height(),
                           side / static_cast<double>(longest));
}

TSmallPicture DownscaleWindow(const TPictureView& picture, int x0, int y0, int w, int h,
                              double scale) {
    TSmallPicture s;
    // Never enlarges: a picture already smaller than asked for keeps its size.
    s.scale = std::max(1.0, scale);
    s.x0 = x0;
    s.y0 = y0;
    s.w = std::max(1, static_cast<int>(w / s.scale));
    s.h = std::max(1, static_cast<int>(h / s.scale));
    s.lab.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    // Each small pixel averages taps by taps samples, not its whole area, which bounds the cost. A
    // scale of 10 gives 4 taps each way, so 16 samples; below 4 there is just one.
    const int taps = std::clamp(static_cast<int>(s.scale / 2), 1, 4);
    // Where the taps of each small column and row fall, worked out once
    // rather than at every tap.
    const auto places = [&](int count, int origin) {
        // With scale 10 and 4 taps, small column 2 reads columns 21, 23, 26 and 28 past the
        // origin.
        std::vector<int> at(static_cast<size_t>(count) * static_cast<size_t>(taps));
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < taps; ++i)
                at[static_cast<size_t>(k * taps + i)] =
                    origin + static_cast<int>((k + (i + 0.5) / taps) * s.scale);
        return at;
    };
    const std::vector<int> xs = places(s.w, x0), ys = places(s.h, y0);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            TRgb sum;
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    // Averaged in linear light, since mixing gamma-coded values would come out too
                    // dark.
                    const TRgb c = ToLinear(picture.At(xs[static_cast<size_t>(x * taps + i)],
                                                       ys[static_cast<size_t>(y * taps + j)]));
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = taps * taps;
            s.lab[static_cast<size_t>(y * s.w + x)] = ToLab({sum.r / n, sum.g / n, sum.b / n});
        }
    return s;
}

std::vector<std::pair<TLab, double>> CommonColors(const TSmallPicture& s) {
    std::map<int, std::pair<int, TLab>> bins;
    for (const TLab& c : s.lab) {
        // Cells are 10 wide in L and 12 in a and b: the colour (55, 10, -20) gets 5, 11 and 9, so
        // key 51109. Each cell sums its colours, so the result is their true mean and not the
        // cell's centre.
        const int key = static_cast<int>(c.L / 10) * 10000 +
                        static_cast<int>((c.a + 128) / 12) * 100 +
                        static_cast<int>((c.b + 128) / 12);
        auto& bin = bins[key];
        bin.first++;
        bin.second.L += c.L;
        bin.second.a += c.a;
        bin.second.b += c.b;
    }
    std::vector<std::pair<TLab, double>> out;
    for (const auto& [key, bin] : bins) {
        const double n = bin.first;
        out.push_back({{bin.second.L / n, bin.second.a / n, bin.second.b / n},
                       n / static_cast<double>(s.lab.size())});
    }
    // Equal shares stay in key order, which keeps the outcome repeatable.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    return out;
}

TLab EdgeBackground(const TSmallPicture& s) {
    TSmallPicture edges;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (x < 2 || y < 2 || x >= s.w - 2 || y >= s.h - 2)
                edges.lab.push_back(s.lab[static_cast<size_t>(y * s.w + x)]);
    // There is always a first entry, as even a one-pixel grid is all border.
    return CommonColors(edges).front().first;
}

// Only the spot's bright part, the background three quarters or more white
// in linear light: its paler halo is left to the body finder as it is.
TBackground PastGlare(const TLab& bg) {
    constexpr double kGlare = 0.75;
    constexpr int kSteps = 12;
    TBackground out{bg, {}, {}};
    const TRgb c = LabToLinear(bg);
    for (int i = 1; i <= kSteps; ++i) {
        // Runs from about 0.77 to 1, the last step being pure white. At t = 0.875 a linear channel
        // of 0.2 becomes 0.9.
        const double t = kGlare + (1 - kGlare) * i / kSteps;
        out.washedOut.push_back(ToLab({c.r * (1 - t) + t, c.g * (1 - t) + t, c.b * (1 - t) + t}));
    }
    return out;
}

double OffBackground(const TLab& c, const TBackground& bg) {
    double off = Distance(c, bg.color);
    for (const TLab& other : bg.others)
        off = std::min(off, Distance(c, other));
    // Glare only lightens, so a colour no lighter than the background is not excused as glare.
    if (c.L > bg.color.L)
        for (const TLab& washed : bg.washedOut)
            off = std::min(off, Distance(c, washed));
    return off;
}

} // namespace BandReader
