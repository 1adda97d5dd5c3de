/*
 * Draws resistor pictures pixel by pixel from a scene and reports where the axis and the band
 * centres lie in them, so that a test can compare what it reads with what was drawn. The drawing
 * works in the body's own directions, u along and v across, and holds colours as doubles through
 * shading, highlight, blur, light and noise before rounding each pixel to 8 bits. The axis, the
 * band centres and the glare spot recompute the same geometry from the scene, so a changed
 * proportion or direction must be changed in each. Scenes and noise come from seeded generators,
 * so the order of random draws is part of the result.
 */
#include "SyntheticResistor.h"

#include "bands/core/BandEncode.h"
#include "bands/core/ESeries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// Paints as a camera sees them in daylight, by TBandColor.
constexpr std::array<QRgb, 13> kPaint{
    0,
    0xff2a2826, // black
    0xff7a4228, // brown
    0xffc8302c, // red
    0xffe67a28, // orange
    0xffe8c83a, // yellow
    0xff2e9a4a, // green
    0xff2a52b8, // blue
    0xff8a4aa8, // violet
    0xff8a8a88, // gray
    0xfff0f0ec, // white
    0xffb08a48, // gold
    0xffb8b8bc, // silver
};
// A colour moved away from (or towards) the grey of its own lightness.
QRgb Saturated(QRgb c, double factor) {
    // The weights add up to 1, so a grey keeps its value at any factor. With factor 0.5, red (200,
    // 48, 44) has grey 93.16 and becomes (147, 71, 69).
    const double grey = 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
    const auto channel = [&](int v) {
        return static_cast<int>(std::lround(std::clamp(grey + (v - grey) * factor, 0.0, 255.0)));
    };
    return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
}

constexpr QRgb kBeige = 0xffd4b48a;
constexpr QRgb kBlue = 0xff5c98cc;
constexpr QRgb kLead = 0xffa8a8ac;

// Where the bands sit along the body (0..1 from the start of reading).
std::vector<double> BandPlaces(size_t count) {
    // With four or more bands the gap before the closing bands is the widest, 0.28 against 0.12
    // for four, and three bands sit in the first half; both show the reading direction. Any count
    // not listed gets the six places.
    switch (count) {
    case 0:
        return {};
    case 3:
        return {0.25, 0.37, 0.49};
    case 4:
        return {0.22, 0.34, 0.46, 0.74};
    case 5:
        return {0.2, 0.3, 0.4, 0.5, 0.74};
    default:
        return {0.18, 0.27, 0.36, 0.45, 0.66, 0.78};
    }
}

// Light colour as channel factors: warm light dims blue, cool light red.
std::array<double, 3> LightOf(double kelvin) {
    if (kelvin <= 0) return {1, 1, 1};
    struct Point {
        double k, r, g, b;
    };
    // Sorted by rising temperature, as the search below needs. No factor is above 1, so the light
    // only dims channels.
    constexpr std::array<Point, 5> kTable{{{2700, 1.0, 0.74, 0.45},
                                           {4000, 1.0, 0.87, 0.72},
                                           {5000, 1.0, 0.94, 0.86},
                                           {6500, 1.0, 1.0, 1.0},
                                           {7500, 0.9, 0.95, 1.0}}};
    // Temperatures outside the table take its end values; with this, every number falls into one
    // of the intervals below.
    kelvin = std::clamp(kelvin, 2700.0, 7500.0);
    for (size_t i = 0; i + 1 < kTable.size(); ++i)
        if (kelvin <= kTable[i + 1].k) {
            // Linear between neighbours: 3350 K lies halfway from 2700 to 4000, giving green 0.805
            // and blue 0.585.
            const double f = (kelvin - kTable[i].k) / (kTable[i + 1].k - kTable[i].k);
            return {kTable[i].r + f * (kTable[i + 1].r - kTable[i].r),
                    kTable[i].g + f * (kTable[i + 1].g - kTable[i].g),
                    kTable[i].b + f * (kTable[i + 1].b - kTable[i].b)};
        }
    return {1, 1, 1};
}

void BoxBlur(std::vector<std::array<double, 3>>& px, int w, int h, int r) {
    std::vector<std::array<double, 3>> tmp(px.size());
    // Each pass blurs rows into tmp and then columns back into px, so no sum reads a value already
    // blurred in the same direction. Two passes turn the box into a tent: with radius 1, a single
    // 9 in a row becomes 3 3 3, then 1 2 3 2 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<double, 3> s{};
                for (int d = -r; d <= r; ++d) {
                    // Past the edge the border pixel repeats, so the divisor stays 2r + 1 and the
                    // edges do not darken.
                    const auto& p = px[static_cast<size_t>(y * w + std::clamp(x + d, 0, w - 1))];
                    for (int c = 0; c < 3; ++c)
                        s[static_cast<size_t>(c)] += p[static_cast<size_t>(c)];
                }
                for (auto& v : s)
                    v /= 2 * r + 1;
                tmp[static_cast<size_t>(y * w + x)] = s;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<double, 3> s{};
                for (int d = -r; d <= r; ++d) {
                    const auto& p = tmp[static_cast<size_t>(std::clamp(y + d, 0, h - 1) * w + x)];
                    for (int c = 0; c < 3; ++c)
                        s[static_cast<size_t>(c)] += p[static_cast<size_t>(c)];
                }
                for (auto& v : s)
                    v /= 2 * r + 1;
                px[static_cast<size_t>(y * w + x)] = s;
            }
    }
}

} // namespace

TSceneAxis SceneAxis(const TSyntheticScene& s) {
    // Picture y grows downwards, so a positive angle turns the body clockwise. The default scene
    // gives (170, 200) to (470, 200); Reversed does not swap the ends.
    const double a = s.AngleDegrees * std::numbers::pi / 180;
    const double cx = s.CenterX * s.Width, cy = s.CenterY * s.Height;
    const double dx = std::cos(a) * s.BodyLength / 2, dy = std::sin(a) * s.BodyLength / 2;
    return {cx - dx, cy - dy, cx + dx, cy + dy};
}

std::vector<QPointF> BandCenters(const TSyntheticScene& s) {
    std::vector<double> places = s.Places.empty() ? BandPlaces(s.Colors.size()) : s.Places;
    const TSceneAxis a = SceneAxis(s);
    std::vector<QPointF> centers;
    for (const double p : places) {
        // Reading order runs from the far end when the scene is reversed.
        const double t = s.Reversed ? 1 - p : p;
        // In the default scene, place 0.22 lies at x 236, or at x 404 when reversed; the list
        // stays in reading order either way.
        centers.emplace_back(a.X1 + t * (a.X2 - a.X1), a.Y1 + t * (a.Y2 - a.Y1));
    }
    return centers;
}

QImage RenderResistor(const TSyntheticScene& s) {
    const int w = s.Width, h = s.Height;
    const double a = s.AngleDegrees * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = std::sin(a);
    const double cx = s.CenterX * w, cy = s.CenterY * h;
    const double length = s.BodyLength, radius = 0.18 * length;
    // The rounded ends start 0.38 of the length from the middle and are 0.12 long, which brings
    // them to the body's end at 0.5.
    const double capStart = 0.38 * length, capLength = 0.12 * length;
    const double bandHalf = 0.035 * length, leadHalf = std::max(1.0, 0.025 * length);
    std::vector<double> places = s.Places.empty() ? BandPlaces(s.Colors.size()) : s.Places;
    // The places are mirrored and the colours left alone, so places[i] still belongs to Colors[i].
    if (s.Reversed)
        for (double& p : places)
            p = 1 - p;
    // A set BodyColor wins over BlueBody. Opaque black is not 0, so it can be asked for too.
    const QRgb bodyColor = s.BodyColor ? s.BodyColor : s.BlueBody ? kBlue : kBeige;
    // A bright spot on the background beside the body.
    const double spotX = cx - uy * 1.6 * radius + ux * 0.3 * length;
    const double spotY = cy + ux * 1.6 * radius + uy * 0.3 * length;
    const double spotR = 0.4 * radius;

    std::vector<std::array<double, 3>> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // The offset from the body's middle, taken at the pixel's centre and turned into the
            // body's directions; at angle 0, v grows downwards.
            const double u = dx * ux + dy * uy, v = -dx * uy + dy * ux;
            const double au = std::abs(u);
            double half = radius;
            if (au > capStart) {
                // The outline follows a quarter ellipse. For length 300 and radius 54, u = 132
                // gives f = 0.5 and a half width of 46.8. From f = 1 on it is 0, which also keeps
                // the root from a negative number.
                const double f = (au - capStart) / capLength;
                half = f >= 1 ? 0 : radius * std::sqrt(1 - f * f);
            }
            QRgb c = s.Surface.isNull() ? s.Background : s.Surface.pixel(x, y);
            double shade = 1, highlight = 0;
            if (s.GridPitch > 0) {
                // Two sets of lines at right angles, a pixel or so wide.
                const double g = s.GridAngle * std::numbers::pi / 180;
                const double gx = (x + 0.5) * std::cos(g) + (y + 0.5) * std::sin(g);
                const double gy = -(x + 0.5) * std::sin(g) + (y + 0.5) * std::cos(g);
                // At least 1.2 pixels wide in all, so a line cannot slip between pixel centres.
                const double lineHalf = std::max(0.6, s.GridPitch / 40);
                const auto onLine = [&](double t) {
                    // Distance to the nearest multiple of the pitch: at pitch 20, t = 59.5 is 0.5
                    // from 60 and lies on a line.
                    return std::abs(t - s.GridPitch * std::round(t / s.GridPitch)) < lineHalf;
                };
                if (onLine(gx) || onLine(gy)) c = s.GridColor;
            }
            if (s.Shadow > 0) {
                // The body's outline, moved by the shadow's offset.
                const double sdx = dx - s.Shadow, sdy = dy - s.Shadow;
                const double su = sdx * ux + sdy * uy, sv = -sdx * uy + sdy * ux;
                const double sau = std::abs(su);
                const double f = sau > capStart ? (sau - capStart) / capLength : 0;
                if (f < 1 && std::abs(sv) < radius * std::sqrt(1 - f * f)) shade = 0.55;
            }
            if (std::abs(v) < half) {
                shade = 1;
                c = bodyColor;
                const double along = (u + length / 2) / length;
                for (size_t i = 0; i < places.size(); ++i)
                    if (std::abs(along - places[i]) * length < bandHalf)
                        c = Saturated(kPaint[static_cast<size_t>(s.Colors[i])], s.PaintSaturation);
                const double across = v / radius;
                // Full brightness on the middle line falls to 0.7 at the sides, replacing any
                // shadow; EndShade dims the bands on the rounded ends as well.
                shade = (0.7 + 0.3 * std::cos(across * std::numbers::pi / 2)) *
                        (au > capStart ? s.EndShade : 1);
                if (s.Glare) highlight = 0.6 * std::exp(-std::pow((across + 0.45) / 0.12, 2));
            } else if (std::abs(v) < leadHalf && au >= capStart) {
                c = kLead;
                shade = 1;
            } else if (s.Glare && std::hypot(x - spotX, y - spotY) < 3 * spotR) {
                highlight = std::exp(-std::pow(std::hypot(x - spotX, y - spotY) / spotR, 2));
            }
            const double rgb[3] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
            auto& p = px[static_cast<size_t>(y * w + x)];
            for (int k = 0; k < 3; ++k)
                p[static_cast<size_t>(k)] = rgb[k] * shade + (255 - rgb[k] * shade) * highlight;
        }
    // Blurred before the noise is added, so the noise stays sharp from pixel to pixel. The radius
    // drops its fraction, and below 1 nothing is blurred.
    if (s.Blur >= 1) BoxBlur(px, w, h, static_cast<int>(s.Blur));
    const std::array<double, 3> light = LightOf(s.Kelvin);
    std::mt19937 random(s.Seed);
    // The distribution needs a deviation above 0, hence the tiny floor; without noise it is never
    // drawn from.
    std::normal_distribution<double> noise(0, std::max(s.Noise, 1e-9));
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const auto& p = px[static_cast<size_t>(y * w + x)];
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const double v = p[static_cast<size_t>(k)] * light[static_cast<size_t>(k)] +
                                 (s.Noise > 0 ? noise(random) : 0);
                out[k] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            }
            line[x] = qRgb(out[0], out[1], out[2]);
        }
    }
    return img;
}

void AddGlareSpot(QImage& picture, const TSyntheticScene& scene, double along) {
    const TSceneAxis a = SceneAxis(scene);
    const double ux = (a.X2 - a.X1) / scene.BodyLength, uy = (a.Y2 - a.Y1) / scene.BodyLength;
    const double radius = 0.18 * scene.BodyLength, spot = 1.5 * radius;
    const double cx = (a.X1 + a.X2) / 2 + along * scene.BodyLength * ux - 1.3 * radius * uy;
    const double cy = (a.Y1 + a.Y2) / 2 + along * scene.BodyLength * uy + 1.3 * radius * ux;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // The match is exact, so pixels altered by noise, coloured light, a grid or a shadow
            // stay unlit.
            if (p != scene.Background) continue; // the panel only
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / spot;
            // White up to 0.6 of the spot size, then fading to nothing at 1.6. For length 300 that
            // is 48.6 and 129.6 pixels, around a centre 16.2 pixels outside the body's side.
            const double w = std::clamp(1.6 - d, 0.0, 1.0);
            const auto lit = [&](int v) { return static_cast<int>(v + (255 - v) * w); };
            picture.setPixel(x, y, qRgb(lit(qRed(p)), lit(qGreen(p)), lit(qBlue(p))));
        }
}

TSyntheticScene VariedScene(unsigned number) {
    // All choices draw from this one generator in turn, so a draw added or moved changes
    // everything drawn after it for the same number.
    std::mt19937 random(number * 7919u + 13u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    TSyntheticScene s;
    // The count repeats every four numbers and the direction flips every four, so eight numbers in
    // a row show each count both ways. Number 6 has five bands, reversed.
    const int count = 3 + static_cast<int>(number % 4);
    const auto digitColor = [](int d) { return static_cast<TBandColor>(bcBlack + d); };
    if (count <= 4) {
        const auto table = SeriesTable(count == 3 ? esE12 : esE24);
        const int v = table[static_cast<size_t>(pick(0, static_cast<int>(table.size()) - 1))];
        // A series value of 47 gives yellow and violet. The draws inside braces run from left to
        // right, which keeps them repeatable.
        s.Colors = {digitColor(v / 10), digitColor(v % 10),
                    static_cast<TBandColor>(pick(bcBlack, bcYellow))};
        // Any pick but 0 counts as true, so three in four are gold.
        if (count == 4) s.Colors.push_back(pick(0, 3) ? bcGold : bcSilver);
    } else {
        const auto table = SeriesTable(esE96);
        const int v = table[static_cast<size_t>(pick(0, static_cast<int>(table.size()) - 1))];
        s.Colors = {digitColor(v / 100), digitColor(v / 10 % 10), digitColor(v % 10),
                    static_cast<TBandColor>(pick(bcBlack, bcOrange)), pick(0, 1) ? bcBrown : bcRed};
        if (count == 6) s.Colors.push_back(static_cast<TBandColor>(pick(bcBrown, bcYellow)));
    }
    s.Reversed = number % 8 >= 4;
    s.BlueBody = count >= 5 && number % 3 == 0;
    // Even on a logarithmic scale: lengths from 60 to 120 are as likely as from 500 to 1000.
    s.BodyLength = std::exp(real(std::log(60.0), std::log(1000.0)));
    s.Width = static_cast<int>(s.BodyLength * real(1.6, 2.6));
    s.Height = static_cast<int>(s.Width * real(0.55, 0.8));
    s.AngleDegrees = real(-180, 180);
    // A diagonal body needs room: keep the whole body inside the picture.
    const double a = s.AngleDegrees * std::numbers::pi / 180;
    // The 0.4 leaves room for the body's width of 0.36 of its length. Length 300 at angle 0 needs
    // 420 by 120, and so at least 546 by 156 pixels; a larger picture is kept.
    const double spanX = std::abs(std::cos(a)) * s.BodyLength + 0.4 * s.BodyLength;
    const double spanY = std::abs(std::sin(a)) * s.BodyLength + 0.4 * s.BodyLength;
    s.Width = std::max(s.Width, static_cast<int>(spanX * 1.3));
    s.Height = std::max(s.Height, static_cast<int>(spanY * 1.3));
    // The limit grows with the body, to about 6.7 pixels at length 1000, so that small bands are
    // not smeared away.
    s.Blur = s.BodyLength > 200 ? real(0, s.BodyLength / 150) : real(0, 1.2);
    s.Noise = real(0, 6);
    s.Kelvin = real(2700, 7500);
    s.Glare = number % 5 == 0;
    const int bg = pick(0, 2);
    s.Background = bg == 0 ? qRgb(236, 236, 232) : bg == 1 ? qRgb(200, 214, 226) : qRgb(60, 66, 62);
    s.Seed = number;
    return s;
}

std::string BandNames(const std::vector<TBandColor>& colors) {
    std::string out;
    for (TBandColor c : colors) {
        if (!out.empty()) out += ' ';
        out += BandColorName(c).toStdString();
    }
    return out;
}

std::string CaseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
