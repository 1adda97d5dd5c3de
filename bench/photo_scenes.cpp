// The band reader on drawn scenes of the kinds users' photos bring (light
// paper with the part's shadow, squared paper and a schematic's lines under
// the part, wood, upright parts, small parts in large frames, blue bodies
// with dark bands, ends in shade, dark teal bodies): per kind, how often the
// body found covers every band, how often it reads right whole and along the
// axis.
//
//   bench_photo_scenes [SCENES_PER_KIND] [--verbose] [--only NAME] [--save DIR]
//
// --save writes each scene not read right, or whose body misses, to DIR.
//
// The body found is judged alone: it covers the bands where it is not much
// longer than the part and every band's middle lies on the found axis
// between its ends and within its width.

#include "bands/core/BandEncode.h"
#include "photo/core/BandReader.h"
#include "tests/photo/SyntheticResistor.h"
#include "tests/photo/SyntheticSurface.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

struct Kind {
    const char* name;
    std::function<void(TSyntheticScene&, unsigned)> make;
};

// A light surface: white or cream paper, as most bench photos are taken on.
QRgb Paper(unsigned n) {
    return n % 2 ? qRgb(244, 243, 238) : qRgb(226, 222, 210);
}

const std::array<Kind, 10> kKinds{{
    {"plain (as the varied scenes)", [](TSyntheticScene&, unsigned) {}},
    {"light paper, shadow",
     [](TSyntheticScene& s, unsigned n) {
         s.Background = Paper(n);
         s.Shadow = 0.06 * s.BodyLength;
         s.Blur = std::max(s.Blur, 1.0);
     }},
    {"squared paper",
     [](TSyntheticScene& s, unsigned n) {
         s.Background = Paper(n);
         s.GridPitch = std::max(8.0, 0.12 * s.BodyLength);
         s.GridAngle = 5.0 * (n % 7);
         s.GridColor = n % 2 ? qRgb(120, 150, 200) : qRgb(150, 150, 150);
     }},
    {"schematic lines under it",
     [](TSyntheticScene& s, unsigned n) {
         s.Background = Paper(n);
         s.GridPitch = 0.7 * s.BodyLength;
         s.GridAngle = 11.0 * (n % 9);
         s.GridColor = qRgb(30, 30, 34);
     }},
    {"wood",
     [](TSyntheticScene& s, unsigned n) {
         s.Surface = RenderSurface({.Kind = TSurface::TKind::Wood,
                                    .Width = s.Width,
                                    .Height = s.Height,
                                    .Tint = n % 2 ? qRgb(170, 130, 90) : qRgb(200, 170, 130),
                                    .Noise = 6,
                                    .Seed = n + 1});
     }},
    {"upright",
     [](TSyntheticScene& s, unsigned n) {
         s.AngleDegrees = 90 + (static_cast<int>(n % 11) - 5);
         s.Background = Paper(n);
         s.Shadow = 0.05 * s.BodyLength;
         const double a = s.AngleDegrees * std::numbers::pi / 180;
         s.Width = std::max(s.Width,
                            static_cast<int>(1.3 * (std::abs(std::cos(a)) + 0.4) * s.BodyLength));
         s.Height = std::max(s.Height,
                             static_cast<int>(1.3 * (std::abs(std::sin(a)) + 0.4) * s.BodyLength));
     }},
    {"small part, large frame",
     [](TSyntheticScene& s, unsigned n) {
         s.BodyLength = 50 + 5.0 * (n % 7);
         s.Width = static_cast<int>(s.BodyLength / 0.045);
         s.Height = s.Width * 2 / 3;
         s.CenterX = 0.3 + 0.05 * (n % 9);
         s.CenterY = 0.35 + 0.04 * (n % 8);
         s.Blur = std::min(s.Blur, 0.8);
     }},
    {"blue body, dark bands",
     [](TSyntheticScene& s, unsigned n) {
         s.BlueBody = true;
         // Values whose digits are black, blue or violet, on a five-band part.
         constexpr std::array<std::array<TBandColor, 5>, 4> kDark{{
             {bcBlue, bcBlack, bcBlack, bcBlack, bcBrown},
             {bcBrown, bcBlack, bcBlack, bcBlack, bcBrown},
             {bcViolet, bcBlue, bcBlack, bcBrown, bcBrown},
             {bcBrown, bcBlue, bcBlack, bcBlack, bcRed},
         }};
         const auto& c = kDark[n % kDark.size()];
         s.Colors.assign(c.begin(), c.end());
     }},
    {"ends in shade", [](TSyntheticScene& s, unsigned) { s.EndShade = 0.6; }},
    {"dark teal body",
     [](TSyntheticScene& s, unsigned n) {
         s.BlueBody = true;
         s.BodyColor = n % 2 ? qRgb(40, 96, 110) : qRgb(30, 80, 100);
     }},
}};

// Whether the found body is the part's: no more than half as long again as
// the body drawn, and every band's middle on it, along its axis between its
// ends (a little slack for the cut of an end band) and off the axis by no
// more than half its width.
bool Covers(const TBandReadResult& r, const TSyntheticScene& scene) {
    if (!r.BodyFound) return false;
    const QLineF axis(r.From, r.To);
    const double length = axis.length();
    if (length < 1 || length > 1.5 * scene.BodyLength) return false;
    const std::vector<QPointF> bands = BandCenters(scene);
    const QPointF unit = (r.To - r.From) / length;
    const double halfWidth = std::max(r.BodyWidth / 2, 0.1 * length);
    return std::all_of(bands.begin(), bands.end(), [&](QPointF c) {
        const QPointF d = c - r.From;
        const double along = d.x() * unit.x() + d.y() * unit.y();
        const double across = std::abs(-d.x() * unit.y() + d.y() * unit.x());
        return along >= -0.03 * length && along <= 1.03 * length && across <= halfWidth;
    });
}

bool Right(const TBandReadResult& r, const std::vector<TBandColor>& colors) {
    if (r.Readings.empty()) return false;
    const TBandReading truth = DescribeReading(colors);
    const TBandReading& got = r.Readings[0];
    return got.Colors.size() == colors.size() &&
           std::abs(got.Ohms - truth.Ohms) <= 1e-6 * truth.Ohms + 1e-9 &&
           std::abs(got.TolerancePercent - truth.TolerancePercent) < 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    int perKind = 30;
    bool verbose = false;
    const char* only = "";
    const char* save = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else
            perKind = std::max(1, std::atoi(argv[i]));
    }
    std::printf("%-30s %6s %14s %14s %14s\n", "drawn scenes", "scenes", "body covers", "read whole",
                "along axis");
    for (const Kind& kind : kKinds) {
        if (!std::strstr(kind.name, only)) continue;
        int covered = 0, whole = 0, along = 0;
        for (int i = 0; i < perKind; ++i) {
            const auto n = static_cast<unsigned>(i);
            TSyntheticScene scene = VariedScene(n);
            kind.make(scene, n);
            const QImage drawn = RenderResistor(scene);
            const TPicture picture = PictureOf(drawn);
            const TBandReadResult r = ReadBands(picture);
            const TSceneAxis a = SceneAxis(scene);
            const TBandReadResult l = ReadBands(picture, QLineF(a.X1, a.Y1, a.X2, a.Y2));
            const bool c = Covers(r, scene), w = Right(r, scene.Colors), g = Right(l, scene.Colors);
            covered += c;
            whole += w;
            along += g;
            if (save && !(c && w && g))
                drawn.save(QString::asprintf("%s/%s-%d.png", save, CaseName(kind.name).c_str(), i));
            if (verbose && !(c && w && g))
                std::printf(
                    "  %s, scene %d (%s): body %s [%.0f,%.0f-%.0f,%.0f w%.0f; drawn "
                    "%.0f,%.0f-%.0f,%.0f in %dx%d], whole %s, along %s\n",
                    kind.name, i, BandNames(scene.Colors).c_str(), c ? "covers" : "misses",
                    r.From.x(), r.From.y(), r.To.x(), r.To.y(), r.BodyWidth, a.X1, a.Y1, a.X2, a.Y2,
                    scene.Width, scene.Height,
                    r.Readings.empty() ? "nothing" : BandNames(r.Readings[0].Colors).c_str(),
                    l.Readings.empty() ? "nothing" : BandNames(l.Readings[0].Colors).c_str());
        }
        const auto pct = [&](int k) { return 100.0 * k / perKind; };
        std::printf("%-30s %6d %6d (%3.0f %%) %6d (%3.0f %%) %6d (%3.0f %%)\n", kind.name, perKind,
                    covered, pct(covered), whole, pct(whole), along, pct(along));
    }
    return 0;
}
