#include "photo/core/BandCutter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace BandReader {

namespace {

// The cut at each threshold, unless an earlier one found the same bands
// about where it found them. The lowest cuts catch a gold band on a tan
// body, whose metal throws back the light and stands only a few units off
// the body.
std::vector<std::vector<TSegment>> AtThresholds(const TProfile& profile, const TLab& body,
                                                TSpan span) {
    constexpr std::array<double, 8> kThresholds{4, 5, 6.5, 9, 13, 18, 25, 34};
    const int first = span.first, last = span.last;
    std::vector<std::vector<TSegment>> segmentations;
    for (double threshold : kThresholds) {
        std::vector<TSegment> segs = SegmentsAt(profile, body, span, threshold);
        const bool seen =
            std::any_of(segmentations.begin(), segmentations.end(), [&](const auto& other) {
                if (other.size() != segs.size()) return false;
                for (size_t i = 0; i < segs.size(); ++i)
                    if (std::abs(other[i].begin + other[i].end - segs[i].begin - segs[i].end) >
                        4 + (last - first) / 25)
                        return false;
                return true;
            });
        if (seen) continue;
        segmentations.push_back(std::move(segs));
    }
    return segmentations;
}

// A faint band (gold on a tan body) stands out only at the low cuts, where
// neighbouring bands still blur into one run; vivid bands part only at the
// higher ones. A cut that parts a lower cut's run is also tried with the
// bands only that lower cut found, clear of its own.
void AddJoined(std::vector<std::vector<TSegment>>& segmentations, TSpan span) {
    const int clearance = std::max(1, (span.last - span.first) / 50);
    for (size_t i = 1, plain = segmentations.size(); i < plain; ++i) {
        std::vector<TSegment> joined = segmentations[i];
        for (size_t j = 0; j < i; ++j) {
            const bool parts = std::any_of(
                segmentations[j].begin(), segmentations[j].end(), [&](const TSegment& run) {
                    return std::count_if(joined.begin(), joined.end(), [&](const TSegment& o) {
                               return o.begin >= run.begin && o.end <= run.end;
                           }) >= 2;
                });
            if (!parts) continue;
            for (const TSegment& s : segmentations[j]) {
                const bool clear =
                    std::none_of(joined.begin(), joined.end(), [&](const TSegment& o) {
                        return s.begin < o.end + clearance && o.begin < s.end + clearance;
                    });
                if (clear) joined.push_back(s);
            }
        }
        if (joined.size() == segmentations[i].size()) continue;
        std::sort(joined.begin(), joined.end(),
                  [](const TSegment& x, const TSegment& y) { return x.begin < y.begin; });
        segmentations.push_back(std::move(joined));
    }
}

// What a band of e times the typical width costs (a log weight).
constexpr double kUnlikeWidth = 3;

} // namespace

std::vector<TCut> CutIntoBands(const TProfile& profile, const TLab& body, TSpan span) {
    std::vector<std::vector<TSegment>> segmentations = AtThresholds(profile, body, span);
    AddJoined(segmentations, span);
    // A cut that leaves out a band of full width that another cut found has
    // missed a band (a pale one at a high threshold); each costs it.
    std::vector<TSegment> all;
    for (const auto& segs : segmentations)
        all.insert(all.end(), segs.begin(), segs.end());
    // A band's width as the cuts see it: runs widen as the threshold falls,
    // and at the lowest neighbours merge, so a cut's own typical width may
    // be two bands'.
    std::vector<int> allWidths;
    for (const TSegment& s : all)
        allWidths.push_back(s.end - s.begin);
    std::sort(allWidths.begin(), allWidths.end());
    const int bandWidth = allWidths.empty() ? 0 : allWidths[allWidths.size() / 2];
    std::vector<TCut> cuts;
    for (std::vector<TSegment>& segs : segmentations) {
        std::vector<int> widths;
        for (const TSegment& s : segs)
            widths.push_back(s.end - s.begin);
        std::sort(widths.begin(), widths.end());
        const int typical = widths.empty() ? 0 : widths[widths.size() / 2];
        std::vector<std::pair<int, int>> missing;
        for (const TSegment& other : all) {
            if (3 * (other.end - other.begin) < 2 * typical) continue;
            const bool covered = std::any_of(segs.begin(), segs.end(), [&](const TSegment& s) {
                return s.begin < other.end && other.begin < s.end;
            });
            const bool counted = std::any_of(missing.begin(), missing.end(), [&](const auto& m) {
                return m.first < other.end && other.begin < m.second;
            });
            if (!covered && !counted) missing.emplace_back(other.begin, other.end);
        }
        // One part's bands are printed alike, about equally wide: between
        // two bands, a run as wide as two (neighbours blurred into one) is
        // less likely one band. A run twice the typical width costs about
        // what a missed band does. The bands at the ends may run into the
        // shade of the body's rounded ends and look wider; and a narrow run
        // is no such evidence: a faint band stands above the threshold over
        // less than its width.
        double unlike = 0;
        for (size_t k = 1; k + 1 < segs.size(); ++k) {
            const TSegment& s = segs[k];
            const double band = std::max(1, std::min(typical, bandWidth));
            const double ratio = std::log(std::max(1, s.end - s.begin) / band);
            if (ratio > 0) unlike += kUnlikeWidth * ratio * ratio;
        }
        cuts.push_back({std::move(segs), 1.5 * static_cast<double>(missing.size()) + unlike});
    }
    return cuts;
}

} // namespace BandReader
