// The photo command: the bands read off a photo by the Picture Analyzer's
// reader, best readings first, and on request the photo with what was read
// drawn on it.
#include "bands/core/BandEncode.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "foundation/core/PictureDrawing.h"
#include "photo/core/BandReader.h"
#include "photo/core/FileReading.h"
#include "photo/core/PictureLoader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <optional>
#include <vector>

#include <unistd.h>

namespace BandwiseCli {

namespace {

QLineF ReadLine(const QString& text) {
    const QStringList parts = text.split(',');
    std::array<double, 4> v{};
    bool ok = parts.size() == 4;
    for (qsizetype i = 0; ok && i < 4; ++i) {
        v[static_cast<size_t>(i)] = parts[i].trimmed().toDouble(&ok);
        ok = ok && std::isfinite(v[static_cast<size_t>(i)]);
    }
    if (!ok) throw TUsageError{"--line takes X1,Y1,X2,Y2 in pixels, not " + Quoted(text)};
    return {v[0], v[1], v[2], v[3]};
}

TBandSet SetOf(const TBandReading& r) {
    TBandSet set;
    set.Count = static_cast<int>(r.Colors.size());
    for (size_t i = 0; i < r.Colors.size(); ++i)
        set.Colors[i + 1] = r.Colors[i];
    return set;
}

QJsonArray Point(const QPointF& p) {
    return {std::round(p.x()), std::round(p.y())};
}

// The body's outline and a mark across it at each band, in the band's
// colour on a dark edge so it shows on any body. `strip` holds the
// picture's rows from `firstRow` on: a large photo is drawn on a strip at a
// time.
void Annotate(TPicture& strip, int firstRow, const TBandReadResult& r) {
    const QLineF axis(r.From, r.To);
    if (axis.length() <= 0) return;
    const QPointF unit = (r.To - r.From) / axis.length();
    const QPointF across(-unit.y(), unit.x());
    const double half = std::max(4.0, r.BodyWidth / 2);
    const double pen = std::max(2.0, half / 12);
    const std::array<QPointF, 4> outline{r.From + across * half, r.To + across * half,
                                         r.To - across * half, r.From - across * half};
    for (size_t i = 0; i < outline.size(); ++i)
        DrawLine(strip, firstRow, outline[i], outline[(i + 1) % outline.size()], pen,
                 PixelOf(255, 0, 255), TLineEnds::Square);
    constexpr std::array<TPixel, 13> shown{
        0,          0xff000000, 0xff8b4513, 0xffff0000, 0xffff8c00, 0xffffff00, 0xff00a000,
        0xff0000ff, 0xff8a2be2, 0xff808080, 0xffffffff, 0xffd4af37, 0xffc0c0c0};
    for (const TFoundBand& band : r.Bands) {
        const QPointF from = band.Center + across * (half + 3 * pen);
        const QPointF to = band.Center - across * (half + 3 * pen);
        DrawLine(strip, firstRow, from, to, pen * 3, PixelOf(0, 0, 0));
        DrawLine(strip, firstRow, from, to, pen * 1.6, shown[static_cast<size_t>(band.Color)]);
    }
}

// Writes the photo with what was read drawn on it, at its full size. A photo
// read at a reduced size is decoded again a strip at a time, drawn on and
// written strip by strip, so a large photo is never held whole. Neither the
// photo nor the files the readings and messages go to are ever replaced.
void WriteAnnotated(TLoadedPicture& picture, const TBandReadResult& r, const QString& file,
                    const QString& annotated) {
    std::vector<TKeptFile> kept;
    for (const auto& one :
         {KeptFileNamed(file, QStringLiteral("the photo being read")),
          KeptFileOpenOn(STDOUT_FILENO, QStringLiteral("where the readings are written")),
          KeptFileOpenOn(STDERR_FILENO, QStringLiteral("where the messages are written"))})
        if (one) kept.push_back(*one);
    if (picture.Reduction == 1) {
        Annotate(picture.Image, 0, r);
        SavePictureFile(picture.Image, annotated, kept);
        return;
    }
    // Opened at the first strip, once the target has passed its checks.
    std::optional<TJpegRowReader> photo;
    SavePictureRows(
        picture.FileSize,
        [&](TPicture& strip, int firstRow) {
            if (!photo) {
                photo.emplace(file, kPhotoLimits);
                if (photo->Size() != picture.FileSize)
                    throw TInputError{file + " changed while it was read"};
            }
            photo->Read(strip);
            Annotate(strip, firstRow, r);
        },
        annotated, kept);
}

} // namespace

int RunPhoto(const TCommandLine& line, std::ostream& out) {
    if (line.Arguments.size() != 1)
        throw TUsageError{QStringLiteral("photo takes one picture file")};
    const QString file = line.Arguments[0];
    std::optional<QLineF> along;
    if (line.Has("--line")) along = ReadLine(line.Option("--line"));
    if (line.Has("--annotate") && line.Option("--annotate").isEmpty())
        throw TUsageError{QStringLiteral("--annotate needs the name of the picture to write")};
    // A large photo is read smaller, which takes a fraction of the decoding
    // and still leaves the resistor hundreds of pixels long.
    TLoadedPicture picture = LoadPictureFile(file, kPhotoLimits, kBandReadingSize);
    if (along && !LineNearPicture(*along, picture.FileSize))
        throw TUsageError{QStringLiteral("--line takes X1,Y1,X2,Y2 on the %1 x %2 picture or "
                                         "near it, not ")
                              .arg(picture.FileSize.width())
                              .arg(picture.FileSize.height()) +
                          Quoted(line.Option("--line"))};
    const TBandReadResult r = ReadBandsInFile(picture, along);
    if (r.Readings.empty()) throw TInputError{"no resistor found in " + file};
    if (line.Has("--annotate")) WriteAnnotated(picture, r, file, line.Option("--annotate"));

    if (line.Json) {
        QJsonArray readings;
        for (const TBandReading& reading : r.Readings) {
            const TBandsShown shown = ShowBands(SetOf(reading));
            QJsonObject o{{"colors", JsonArray(ColorNames(SetOf(reading)))},
                          {"ohms", OhmsOfText(shown.Value)},
                          {"value", shown.Value},
                          {"tolerancePercent", reading.TolerancePercent},
                          {"confidence", std::round(reading.Confidence * 100) / 100}};
            if (reading.Colors.size() == 6) o.insert("tempcoPpm", reading.TempCoefficient);
            readings.append(o);
        }
        QJsonArray bands;
        for (const TFoundBand& band : r.Bands)
            bands.append(
                QJsonObject{{"at", Point(band.Center)}, {"color", BandColorName(band.Color)}});
        WriteJson(out, {{"file", file},
                        {"width", picture.FileSize.width()},
                        {"height", picture.FileSize.height()},
                        {"body", QJsonObject{{"from", Point(r.From)}, {"to", Point(r.To)}}},
                        {"bands", bands},
                        {"readings", readings}});
        return ceDone;
    }
    TRows rows;
    for (const TBandReading& reading : r.Readings) {
        const TBandsShown shown = ShowBands(SetOf(reading));
        QString fields = shown.Value + "  " + shown.Tolerance;
        if (reading.Colors.size() == 6) fields += "  " + shown.TempCoefficient;
        rows.emplace_back(
            ColorNames(SetOf(reading)).join(' '),
            fields + QStringLiteral("  (%1 %)").arg(std::lround(reading.Confidence * 100)));
    }
    WriteRows(out, rows);
    return ceDone;
}

} // namespace BandwiseCli
