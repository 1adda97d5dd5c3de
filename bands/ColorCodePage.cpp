/*
 * Builds the page around a band entry and keeps the resistor drawing and the E-series fields in
 * step with it. The entry owns the band state and reports through three hooks: a reset restores
 * the bare resistor, changed picks are painted on it, and a result about to be shown refreshes the
 * series fields. The hooks read the state back from the entry, so the page keeps no copy of the
 * picks. Saving writes the drawing as it stands, once the set is complete.
 */
#include "bands/ColorCodePage.h"

#include "bands/core/BandDrawing.h"
#include "foundation/core/PictureFile.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/PictureImage.h"
#include "foundation/widgets/ResultField.h"

#include <QRadioButton>

#include <cstring>

namespace {

// Copies `source` of `strip` pixel for pixel to `destination` of `drawing`,
// clipped to the drawing.
void CopySlice(QImage& drawing, const QImage& strip, const QRect& source, QPoint destination) {
    // The rows are copied as raw bytes below, so both images need the same pixel format.
    const QImage from =
        strip.format() == drawing.format() ? strip : strip.convertToFormat(drawing.format());
    const QRect target = QRect(destination, source.size()) & drawing.rect();
    // The strip's whole area in drawing coordinates. With source corner (50, 0) and destination
    // (185, 117) it is moved by (135, 117), so strip column 50 falls on drawing column 185.
    // Intersecting it with the target keeps the copy inside both images.
    const QRect available = from.rect().translated(destination - source.topLeft());
    const QRect copied = target & available;
    if (copied.isEmpty()) return;
    const int bytesPerPixel = drawing.depth() / 8;
    // The way back from drawing to strip: (-135, -117) in the example above, so drawing pixel
    // (185, 117) reads strip pixel (50, 0).
    const QPoint shift = source.topLeft() - destination;
    // QRect::bottom() is the last row inside the rectangle, hence <=.
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        std::memcpy(drawing.scanLine(y) + copied.left() * bytesPerPixel,
                    from.constScanLine(y + shift.y()) + (copied.left() + shift.x()) * bytesPerPixel,
                    static_cast<size_t>(copied.width() * bytesPerPixel));
    }
}

// The arrays go by band position, with index 0 unused. Image4 is missing from the rows because it
// is the resistor drawing, so position 4 is Image5.
const TBandEntryNames kBandEntryNames{
    "Image8",
    {nullptr, "Image1", "Image2", "Image3", "Image5", "Image6", "Image7"},
    {nullptr, "Label1", "Label2", "Label3", "Label7", "Label8", "Label9"},
    {nullptr, "Label21", "Label36", "Label37", "Label38", "Label39", "Label40"},
    "RadioGroup1",
    {"Label4", "Label5", "Label6"},
    {"Edit1", "Edit2", "Edit3"},
};

struct TSeriesRow {
    const char* Caption;
    int CaptionLeft, CaptionTop, FieldTop, FieldWidth;
};
// Row s places SeriesFields[s], which later receives text s of StandardValueTexts, so the order
// here must match the order of those texts.
constexpr std::array<TSeriesRow, kSeriesCount> kSeriesRows{{
    {"E 6:", 550, 534, 531, 85},
    {"E 12:", 542, 564, 561, 84},
    {"E 24:", 542, 594, 591, 84},
    {"E 48:", 542, 624, 621, 84},
    {"E 96:", 542, 654, 653, 84},
    {"E 192:", 534, 684, 681, 84},
}};

} // namespace

// Members are initialized in the order the class declares them, so ui is complete before Bands is
// built with hooks that use it. CreateControls therefore must not touch Bands. The page copies the
// picture pointers but not the images, which must outlive it, as must the dialog held by
// reference.
TColorCodePage::TColorCodePage(QWidget* window, const TBandPictures& pictures,
                               TFileDialog& SavePictureDialog1)
    : TPanel(window, qRgb(0xCE, 0xCE, 0xCE)), pictures_(pictures),
      SavePictureDialog1(SavePictureDialog1), ui(CreateControls()),
      Bands(this, kBandEntryNames, pictures.colors,
            {[this] { WipeDrawing(); }, [this] { DrawPickedBands(); },
             [this] { ShowStandardValues(); }, true}) {
    setAccessibleName(QStringLiteral("Color Code"));
    ui.Button2->OnClick = [this] { Button2Click(); };

    const TBandEntryControls& entry = Bands.Controls();
    // Qt's default tab order follows creation, which would put the page's own controls ahead of
    // the entry's. Each call links one pair, so the chain runs from the last band-count button
    // through the three value fields and Save to the series fields.
    QWidget::setTabOrder(entry.BandCountGroup->Item(static_cast<int>(kBandCounts.size()) - 1),
                         entry.ValueField);
    QWidget* const order[] = {entry.ValueField, entry.ToleranceField, entry.TempCoefficientField,
                              ui.Button2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    QWidget::setTabOrder(ui.Button2, ui.SeriesFields.front());
    for (std::size_t s = 0; s + 1 < ui.SeriesFields.size(); ++s)
        QWidget::setTabOrder(ui.SeriesFields[s], ui.SeriesFields[s + 1]);

    // Comes last because the hooks it sets off need both the page's controls and a fully built
    // Bands.
    Bands.Start();
}

// The page's own controls, made before the band entry's.
TColorCodePage::TControls TColorCodePage::CreateControls() {
    const QFont font = CalibriFont(16);
    TControls controls;
    controls.Image4 = new TImage(this);
    Place(controls.Image4, 20, 16, 500, 300, QStringLiteral("Resistor"));
    controls.Button2 = new TButton(this, QStringLiteral("Save"), font);
    Place(controls.Button2, 550, 241, 121, 48, QStringLiteral("Save"));
    controls.Label10 = new TLabel(this, QStringLiteral("E Series"), font, 581, 499);
    for (std::size_t s = 0; s < kSeriesRows.size(); ++s) {
        const TSeriesRow& row = kSeriesRows[s];
        const QString caption = QString::fromLatin1(row.Caption);
        controls.SeriesCaptions[s] =
            new TLabel(this, caption, font, row.CaptionLeft, row.CaptionTop);
        controls.SeriesFields[s] = ResultField(this, caption, QStringLiteral("0 Ω"),
                                               QRect(580, row.FieldTop, row.FieldWidth, 26));
    }
    return controls;
}

// A new set of bands starts on the bare resistor.
void TColorCodePage::WipeDrawing() {
    ui.Image4->SetPicture(pictures_.resistor->Picture());
}

// Each picked band's slice of the shaded strip, copied onto the resistor; a
// band picked again covers its earlier slice exactly.
void TColorCodePage::DrawPickedBands() {
    const TBandState& bands = Bands.State();
    for (std::size_t p = 1; p <= kMaxBands; ++p) {
        if (!bands.BandChosen[p]) continue;
        // For position 5 of five bands in Gold, colour 11, the source starts at x = 250, is 20 x
        // 67 and lands at (296, 117). Positions 1 and 6 come from the taller end-cap strip instead
        // and land at y = 111.
        const TBandSlice slice =
            BandSlice(bands.BandCount, static_cast<int>(p), bands.BandColor[p]);
        const TImage* strip = slice.strip == TBandStrip::EndCap ? pictures_.mari : pictures_.mici;
        CopySlice(ui.Image4->Canvas(), strip->Picture(), slice.source, slice.destination);
    }
    // CopySlice writes straight into the canvas pixels, so one notice after the loop covers all
    // the slices.
    ui.Image4->Changed();
}

void TColorCodePage::ShowStandardValues() {
    for (TEdit* field : ui.SeriesFields)
        field->setText(QStringLiteral("0 Ω"));
    // Zeroing comes before this test so that values of an earlier complete set disappear as soon
    // as the set is incomplete.
    if (!Bands.Complete()) return;
    const TBandState& bands = Bands.State();
    const auto texts = StandardValueTexts(bands.BandCount, bands.BandColor.data());
    for (std::size_t s = 0; s < ui.SeriesFields.size(); ++s)
        ui.SeriesFields[s]->setText(texts[s]);
}

// An incomplete set only beeps, and a cancelled dialog leaves without writing.
void TColorCodePage::Button2Click() {
    if (!Bands.Complete()) {
        Platform::DefaultBeep();
        return;
    }
    if (!SavePictureDialog1.Execute(this)) return;
    // A failed write throws and reaches the general error report.
    SavePictureFile(PictureOf(ui.Image4->Picture()), SavePictureDialog1.FileName);
}
