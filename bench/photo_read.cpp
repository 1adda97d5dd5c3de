// The band reader on labelled photos: per source folder, how many it reads
// right first and within its first three, which colours it takes for which,
// what the wrong readings got wrong, how often readings given at a confidence
// are right, and the time per photo; then the same
// on pictures drawn by the tests' renderer, and the time and memory of a
// 12-megapixel photo against its goals. Every picture read right whole is
// read again along rough drags made from where its body was found (on the
// drawn ones, from where it was drawn): how many of those still read right.
//
//   bench_photo_read [FOLDER] [--synthetic N] [--verbose] [--read-size SIDE]
//
// --read-size reads every photo as bandwise-cli does, decoded at the largest
// reduction that leaves SIDE pixels on its longer side, and the drawn
// resistors through a JPEG file read back the same way (a SIDE larger than
// any picture gives the same JPEG round trip at full size, to compare with).
//
// FOLDER holds labels.csv (file, ..., reading, value_ohms, tolerance_percent,
// band_count, ...) with the photos in the paths it names.

#include "alloc_meter.h"
#include "bands/core/BandEncode.h"
#include "photo/core/BandReader.h"
#include "photo/core/FileReading.h"
#include "photo/core/PictureLoader.h"
#include "rough_drags.h"
#include "tests/photo/SyntheticResistor.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The --read-size: 0 reads photos whole and drawn resistors as drawn.
TPictureReadSize readSize;

// A drawn picture as a JPEG file read back at readSize.
TLoadedPicture ThroughJpeg(const QImage& picture) {
    // The directory is made on the first call and kept until the program ends. Each call
    // overwrites the same drawn.jpg, so a scene's file lasts only until the next scene is written.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("drawn.jpg"));
    SavePictureFile(PictureOf(picture), file);
    return LoadPictureFile(file, kPhotoLimits, readSize);
}

// One row of labels.csv. The reading keeps its colours in the order of the row, the tolerance is
// in percent, and count is the labelled number of bands, which Matches checks instead of the
// length of the reading.
struct Label {
    QString file, source;
    std::vector<TBandColor> reading;
    double ohms = 0, tolerance = 0;
    int count = 0;
};

// Splits one line at the commas outside quotes. A quote only switches the quoted state and is
// dropped, so a,"red,red",5 gives the three fields a, red,red and 5. This is what lets the reading
// column hold a comma-separated list of colours.
QStringList SplitCsv(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            fields << field;
            field.clear();
        } else
            field += c;
    }
    // The last field has no comma after it, so it is added here. An empty line therefore gives one
    // empty field, never an empty list.
    fields << field;
    return fields;
}

// Finds the columns by their names in the first line, so their order is free and further columns
// do no harm. A column that is absent has index -1, for which value() returns an empty string, and
// the field then becomes empty or 0. A file that cannot be opened gives no labels, and the caller
// goes on with empty tallies.
std::vector<Label> ReadLabels(const QString& folder) {
    QFile file(folder + "/labels.csv");
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s/labels.csv\n", qPrintable(folder));
        return {};
    }
    // Lines are cut before quotes are looked at, so a quoted field cannot run over a line end. On
    // an empty file, value(0) below gives an empty header where lines[0] would be out of range.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList head = SplitCsv(lines.value(0));
    const auto column = [&](const char* name) { return head.indexOf(QLatin1String(name)); };
    std::vector<Label> labels;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = SplitCsv(lines[i]);
        Label l;
        l.file = f.value(column("file"));
        // The first part of the path is the group the results are printed under: web/001.jpg
        // counts for web.
        l.source = l.file.section('/', 0, 0);
        // The quotes are already gone here, so the list splits at its own commas. A name that is
        // not a known colour adds nothing, which leaves the reading shorter.
        for (const QString& name : f.value(column("reading")).split(',', Qt::SkipEmptyParts))
            if (const auto c = BandColorFromName(name.trimmed())) l.reading.push_back(*c);
        l.ohms = f.value(column("value_ohms")).toDouble();
        l.tolerance = f.value(column("tolerance_percent")).toDouble();
        l.count = f.value(column("band_count")).toInt();
        labels.push_back(l);
    }
    return labels;
}

// Compares what the bands mean, not the colours themselves. The ohms may differ by a millionth of
// the value, to absorb rounding: 4700 accepts a difference of about 0.0047. The added 1e-9 keeps
// the test usable at 0 ohms, where the relative part is zero.
bool Matches(const TBandReading& r, double ohms, double tolerance, int count) {
    return static_cast<int>(r.Colors.size()) == count &&
           std::abs(r.Ohms - ohms) <= 1e-6 * ohms + 1e-9 &&
           std::abs(r.TolerancePercent - tolerance) < 1e-9;
}

// Results for one group of pictures. A right first reading counts in both top1 and top3, so top1
// <= top3 <= photos. The faults count only pictures whose first reading was wrong, and ms holds
// one time per picture.
struct Tally {
    int photos = 0, top1 = 0, top3 = 0;
    std::map<QString, int> faults;
    std::vector<double> ms;
};

// How often readings given at a confidence are right, by bins of confidence:
// every reading listed counts, not only the first.
struct Reliability {
    // Five bins of 20 points each. For each bin, stated sums the confidences, so dividing it by
    // the number of readings gives the mean confidence to set against the share that was right.
    static constexpr int kBins = 5;
    std::array<int, kBins> readings{}, right{};
    std::array<double, kBins> stated{};
    int unread = 0; // photos that read nothing

    void Add(const TBandReadResult& r, const Label& l) {
        if (r.Readings.empty()) ++unread;
        for (const TBandReading& reading : r.Readings) {
            // A confidence of 0.47 gives 2.35 and falls in bin 2, 40 to 60 %. A confidence of 1.0
            // gives 5, one past the last bin, and the clamp puts it in bin 4.
            const auto bin = static_cast<size_t>(
                std::clamp(static_cast<int>(reading.Confidence * kBins), 0, kBins - 1));
            readings[bin]++;
            stated[bin] += reading.Confidence;
            right[bin] += Matches(reading, l.ohms, l.tolerance, l.count);
        }
    }
};

// Prints one row per key in the map's order. The total that RealPhotos collects under "all" is an
// ordinary key, so its row stands where it sorts among the sources.
void PrintReliability(const std::map<QString, Reliability>& bySource) {
    std::printf("confidence against how often it is right (readings, stated %% -> right %%), "
                "and photos read as no resistor\n%-14s",
                "");
    for (int b = 0; b < Reliability::kBins; ++b)
        std::printf("  %3d-%3d %%          ", 100 * b / Reliability::kBins,
                    100 * (b + 1) / Reliability::kBins);
    std::printf("  none\n");
    for (const auto& [source, t] : bySource) {
        std::printf("%-14s", qPrintable(source));
        for (size_t b = 0; b < Reliability::kBins; ++b) {
            // An empty bin has no mean, and dividing by its count would be a division by zero. The
            // dash is padded to the width of a filled cell to keep the columns aligned.
            if (t.readings[b] == 0)
                std::printf("  %19s", "-");
            else
                std::printf("  %4d: %3.0f -> %3.0f %%", t.readings[b],
                            100 * t.stated[b] / t.readings[b], 100.0 * t.right[b] / t.readings[b]);
        }
        std::printf("  %4d\n", t.unread);
    }
}

QString Names(const std::vector<TBandColor>& colors) {
    QStringList names;
    for (TBandColor c : colors)
        names << BandColorName(c);
    return names.join(' ');
}

// What a wrong first reading got wrong, against the true colours.
QString Fault(const TBandReadResult& r, const std::vector<TBandColor>& truth) {
    // The order of the tests matters: the empty check must come before Readings[0] is used, and
    // the size check before the two lists are compared band by band.
    if (!r.BodyFound) return "body not found";
    if (r.Readings.empty()) return "no reading";
    const auto& got = r.Readings[0].Colors;
    if (got.size() != truth.size()) return "count";
    // The true colours as seen from the other end. For brown black red gold, a reading of gold red
    // black brown is a pure direction fault.
    std::vector<TBandColor> back(truth.rbegin(), truth.rend());
    if (got == back) return "direction";
    int same = 0, sameBack = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        same += got[i] == truth[i];
        sameBack += got[i] == back[i];
    }
    // Tells a reversed reading with a wrong colour from a forward one. With brown black red gold
    // as the truth, gold red black orange agrees in no place forwards but in three backwards, so
    // it is direction+colour. A tie counts as colour.
    return sameBack > same ? "direction+colour" : "colour";
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, because sorting would otherwise reorder the caller's times. With an even count it
// returns the upper of the two middle values, so 1, 2, 3, 4 gives 3; with no values it returns 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const char* name, const Tally& t) {
    QStringList faults;
    for (const auto& [what, n] : t.faults)
        faults << QStringLiteral("%1 %2").arg(what).arg(n);
    // max(1, photos) prints 0 % for an empty tally instead of dividing by zero. The empty case of
    // the worst time is still a double, as %7.2f needs, because the other branch of the
    // conditional is one.
    std::printf("%-14s %4d  top-1 %4d (%5.1f %%)  top-3 %4d (%5.1f %%)  median %6.2f ms  worst "
                "%7.2f ms  %s\n",
                name, t.photos, t.top1, 100.0 * t.top1 / std::max(1, t.photos), t.top3,
                100.0 * t.top3 / std::max(1, t.photos), Median(t.ms),
                t.ms.empty() ? 0 : *std::max_element(t.ms.begin(), t.ms.end()),
                qPrintable(faults.join(", ")));
}

// Rough drags read: lines, how many read right first, photos with every line
// right, and the time per line.
struct DragTally {
    // The counts right and lines are per drag, photos and allRight per picture. With 20 drags of
    // which 19 read right, a picture adds 19 to right and nothing to allRight.
    int photos = 0, lines = 0, right = 0, allRight = 0;
    std::vector<double> ms;
};

// Reads one picture along each line and adds the results to t. Only the ohms and the tolerance of
// truth are used; the band count comes separately, because RealPhotos passes a truth without
// colours.
void AddDrags(DragTally& t, const TLoadedPicture& img, const std::vector<QLineF>& lines,
              const TBandReading& truth, int count) {
    int right = 0;
    std::vector<double> ms;
    for (const QLineF& line : lines) {
        const auto start = std::chrono::steady_clock::now();
        const TBandReadResult r = ReadBandsInFile(img, line);
        // The clock stops before the reading is compared with the truth, so the time is that of
        // the reader alone.
        ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        right += !r.Readings.empty() &&
                 Matches(r.Readings[0], truth.Ohms, truth.TolerancePercent, count);
    }
    t.photos++;
    t.lines += static_cast<int>(lines.size());
    t.right += right;
    t.allRight += right == static_cast<int>(lines.size());
    t.ms.insert(t.ms.end(), ms.begin(), ms.end());
}

void PrintDrags(const char* name, const DragTally& t) {
    std::printf("%-14s %4d photos %6d lines  right %6d (%5.1f %%)  photos all right %4d  "
                "median %6.2f ms\n",
                name, t.photos, t.lines, t.right, 100.0 * t.right / std::max(1, t.lines),
                t.allRight, Median(t.ms));
}

using Confusion = std::array<std::array<int, 13>, 13>;

// Adds the first reading, right or wrong, to the confusion table. Bands are paired by their
// position, which means nothing when the counts differ, so such readings are left out. Each
// colour's value serves as an index and must stay below 13.
void Count(Confusion& confusion, const TBandReadResult& r, const std::vector<TBandColor>& truth) {
    if (r.Readings.empty() || r.Readings[0].Colors.size() != truth.size()) return;
    for (size_t i = 0; i < truth.size(); ++i)
        confusion[static_cast<size_t>(truth[i])][static_cast<size_t>(r.Readings[0].Colors[i])]++;
}

void PrintConfusion(const Confusion& c) {
    std::printf("colour confusion (rows: true colour, columns: read, first reading of the right "
                "band count)\n        ");
    // The precision in %4.3s cuts each colour name to three letters and the width pads it to four,
    // the width of the number cells below.
    for (TBandColor k = bcBlack; k <= bcSilver; ++k)
        std::printf("%4.3s", qPrintable(BandColorName(k)));
    std::printf("\n");
    for (TBandColor t = bcBlack; t <= bcSilver; ++t) {
        std::printf("%-8s", qPrintable(BandColorName(t)));
        for (TBandColor k = bcBlack; k <= bcSilver; ++k) {
            const int n = c[static_cast<size_t>(t)][static_cast<size_t>(k)];
            if (n)
                std::printf("%4d", n);
            else
                std::printf("%4s", ".");
        }
        std::printf("\n");
    }
}

// Reads every labelled photo once whole, scores it for its source and for the total, then tries
// rough drags on it if the first reading was right. The tables are printed only after the last
// photo.
void RealPhotos(const QString& folder, bool verbose) {
    const std::vector<Label> labels = ReadLabels(folder);
    std::map<QString, Tally> bySource;
    Tally all;
    std::map<QString, Reliability> reliability;
    Confusion confusion{};
    std::map<QString, DragTally> drags;
    DragTally allDrags;
    for (const Label& l : labels) {
        TLoadedPicture img;
        // A photo that cannot be loaded is reported and skipped. It enters no tally, so the
        // percentages are of the photos that loaded.
        try {
            img = LoadPictureFile(folder + '/' + l.file, kPhotoLimits, readSize);
        } catch (const TPictureFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            continue;
        }
        // Timing starts after loading, so decoding the file is not part of the time per photo.
        const auto start = std::chrono::steady_clock::now();
        const TBandReadResult r = ReadBandsInFile(img);
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        bool top1 = false, top3 = false;
        for (size_t i = 0; i < r.Readings.size() && i < 3; ++i)
            if (Matches(r.Readings[i], l.ohms, l.tolerance, l.count)) {
                // A photo whose right reading stands second sets top3 but not top1; it still gets
                // a fault for its wrong first reading.
                top3 = true;
                top1 = top1 || i == 0;
            }
        Count(confusion, r, l.reading);
        reliability[l.source].Add(r, l);
        reliability["all"].Add(r, l);
        for (Tally* t : {&bySource[l.source], &all}) {
            t->photos++;
            t->top1 += top1;
            t->top3 += top3;
            t->ms.push_back(ms);
            if (!top1) t->faults[Fault(r, l.reading)]++;
        }
        // Drags are tried only where the whole-picture reading was right, so a failed drag shows
        // what the rough line cost, not a photo the reader cannot read anyway.
        if (top1 && r.BodyFound) {
            // A reading across the whole frame gives the frame's height as
            // the body's width; a body is at most about half as wide as it
            // is long.
            const double length = QLineF(r.From, r.To).length();
            // With ends 400 pixels apart and a reported width of 3000, the drags are made for a
            // width of 200. A width of 150 would be kept as it is.
            const double width = std::min(r.BodyWidth, 0.5 * length);
            if (verbose && width < r.BodyWidth)
                std::printf("  %-50s width %.0f taken as %.0f\n", qPrintable(l.file), r.BodyWidth,
                            width);
            const std::vector<QLineF> lines = RoughDrags(r.From, r.To, width);
            TBandReading truth;
            truth.Ohms = l.ohms;
            truth.TolerancePercent = l.tolerance;
            // The drags are read once into this tally and then added to both the source and the
            // total. Calling AddDrags for each of the two would read every line twice.
            DragTally one;
            AddDrags(one, img, lines, truth, l.count);
            for (DragTally* t : {&drags[l.source], &allDrags}) {
                t->photos++;
                t->lines += one.lines;
                t->right += one.right;
                t->allRight += one.allRight;
                t->ms.insert(t->ms.end(), one.ms.begin(), one.ms.end());
            }
            if (verbose && one.right < one.lines)
                std::printf("  %-50s rough drags right %d of %d\n", qPrintable(l.file), one.right,
                            one.lines);
        }
        if (verbose && !top1)
            std::printf("  %-50s want %-40s got %s\n", qPrintable(l.file),
                        qPrintable(Names(l.reading)),
                        r.Readings.empty() ? (r.BodyFound ? "no reading" : "no body")
                                           : qPrintable(Names(r.Readings[0].Colors)));
    }
    for (const auto& [source, t] : bySource)
        Print(qPrintable(source), t);
    Print("all", all);
    PrintConfusion(confusion);
    PrintReliability(reliability);
    std::printf("rough drags on the photos read right whole (ends +-15 %% of the length, "
                "+-30 %% of the width across, +-6 degrees)\n");
    for (const auto& [source, t] : drags)
        PrintDrags(qPrintable(source), t);
    PrintDrags("all", allDrags);
}

// Draws count scenes and reads each one whole, along its true axis and along rough drags around
// that axis. The whole and the along tallies show how much knowing the line helps on the same
// pictures.
void Synthetic(int count, bool verbose) {
    Tally whole, along;
    DragTally drags;
    Confusion confusion{};
    for (int i = 0; i < count; ++i) {
        const TSyntheticScene scene = VariedScene(static_cast<unsigned>(i));
        TLoadedPicture img;
        const QImage drawn = RenderResistor(scene);
        img.Image = PictureOf(drawn);
        // With a read size set, the drawn picture is replaced by its JPEG round trip. The axis and
        // the drags below still come from the scene, so they are in pixels of the picture as
        // drawn, even when the decoded one is smaller.
        if (readSize.LeastLongerSide > 0) img = ThroughJpeg(drawn);
        const TBandReading truth = DescribeReading(scene.Colors);
        const int n = static_cast<int>(scene.Colors.size());
        auto start = std::chrono::steady_clock::now();
        const TBandReadResult r = ReadBandsInFile(img);
        whole.ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        const TSceneAxis axis = SceneAxis(scene);
        start = std::chrono::steady_clock::now();
        const TBandReadResult a = ReadBandsInFile(img, QLineF(axis.X1, axis.Y1, axis.X2, axis.Y2));
        along.ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        // The renderer draws the body 0.36 of its length wide.
        AddDrags(drags, img,
                 RoughDrags(QPointF(axis.X1, axis.Y1), QPointF(axis.X2, axis.Y2),
                            0.36 * scene.BodyLength),
                 truth, n);
        // Only the whole-picture reading goes into the confusion table; adding the reading along
        // the axis would count each scene twice.
        Count(confusion, r, scene.Colors);
        // Scores both readings by the same rules as the photos. The truth comes from describing
        // the scene's own colours, so it needs no label.
        for (auto [t, res] : {std::pair{&whole, &r}, std::pair{&along, &a}}) {
            t->photos++;
            bool top1 = false, top3 = false;
            for (size_t k = 0; k < res->Readings.size() && k < 3; ++k)
                if (Matches(res->Readings[k], truth.Ohms, truth.TolerancePercent, n)) {
                    top3 = true;
                    top1 = top1 || k == 0;
                }
            t->top1 += top1;
            t->top3 += top3;
            if (!top1) t->faults[Fault(*res, scene.Colors)]++;
            if (verbose && !top1)
                std::printf("  scene %d%s: want %s got %s\n", i, t == &along ? " (line)" : "",
                            qPrintable(Names(scene.Colors)),
                            res->Readings.empty() ? "nothing"
                                                  : qPrintable(Names(res->Readings[0].Colors)));
        }
    }
    Print("synthetic", whole);
    Print("synth. line", along);
    PrintDrags("synth. drags", drags);
    PrintConfusion(confusion);
}

// A 12-megapixel photo (4000 x 3000) with a small resistor, read whole and
// along a line; the memory the reader takes beyond the picture.
void Large() {
    // Starts from a varied scene and then fixes the size, body length and angle, so those four do
    // not depend on what VariedScene chose.
    TSyntheticScene scene = VariedScene(1);
    scene.Width = 4000;
    scene.Height = 3000;
    scene.BodyLength = 700;
    scene.AngleDegrees = 20;
    const QImage img = RenderResistor(scene);
    const TSceneAxis axis = SceneAxis(scene);
    std::vector<double> whole, along;
    size_t peak = 0;
    for (int round = 0; round < 7; ++round) {
        // The peak is reset in each round and the heap already held, which includes the picture,
        // is subtracted. What remains is what the reader itself took.
        AllocMeter::ResetPeak();
        const size_t before = AllocMeter::Current();
        auto start = std::chrono::steady_clock::now();
        const TBandReadResult r = ReadBands(img);
        whole.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        // Taken before the reading along the line, so it covers only the whole-picture reading.
        // The largest of the seven rounds is kept, while the times are reported as medians.
        peak = std::max(peak, AllocMeter::Peak() - before);
        start = std::chrono::steady_clock::now();
        const TBandReadResult a = ReadBands(img, QLineF(axis.X1, axis.Y1, axis.X2, axis.Y2));
        along.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        if (round == 0)
            std::printf("12 MP scene: read %s (want %s)\n",
                        r.Readings.empty() ? "nothing" : qPrintable(Names(r.Readings[0].Colors)),
                        qPrintable(Names(scene.Colors)));
    }
    const double pixels = double(img.width()) * img.height();
    // At 12 million pixels, 1.2 bytes a pixel is 14.4 MB. The goals are only printed beside the
    // figures: nothing here compares them, and main returns 0 either way.
    std::printf("12 MP find+read median %.2f ms (goal <= 50), along a line %.3f ms (goal <= 5), "
                "memory beyond the picture %.1f MB = %.3f bytes a pixel (goal <= 1.2)\n",
                Median(whole), Median(along), peak / 1e6, peak / pixels);
}

} // namespace

// All arguments are read before any work starts, because readSize is shared by RealPhotos and
// Synthetic and must be set by then. An argument that matches no option is taken as the folder,
// and the last one wins.
int main(int argc, char** argv) {
    QString folder;
    int synthetic = 200;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--synthetic" && i + 1 < argc)
            synthetic = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == "--verbose")
            verbose = true;
        else if (arg == "--read-size" && i + 1 < argc)
            readSize.LeastLongerSide = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            folder = arg;
    }
    if (!folder.isEmpty()) RealPhotos(folder, verbose);
    // A count of 0 turns the drawn scenes off, and so does text that is not a number, for which
    // toInt() returns 0. The large photo is measured in every run.
    if (synthetic > 0) Synthetic(synthetic, verbose);
    Large();
    return 0;
}
