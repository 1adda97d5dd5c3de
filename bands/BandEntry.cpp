#include "bands/BandEntry.h"

#include "bands/core/BandEncode.h"
#include "foundation/core/ResistanceText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/ResultField.h"

#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// The grey field behind the rows, with the line between captions and swatches.
QImage PickerBackground() {
    QImage picture(500, 392, QImage::Format_RGB32);
    picture.fill(qRgb(0xCC, 0xCC, 0xCC));
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.drawLine(198, 0, 198, picture.height() - 1);
    return picture;
}

constexpr int kRowSpacing = 66;

struct TFieldPlace {
    const char* Caption;
    const char* Text; // before the first result
    int Top;
};
constexpr std::array<TFieldPlace, 3> kFields{{
    {"Value", "0 Ω", 41},
    {"Tolerance", "20 %", 103},
    {"Temperature coeff.", "0 ppm", 175},
}};

template <class T> T* Named(T* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

TBandEntry::TBandEntry(QWidget* page, const TBandEntryNames& names, const TImage* colors,
                       TBandEntryHooks hooks)
    : colors_(colors), hooks_(std::move(hooks)) {
    const QFont font = CalibriFont(16);

    ui.Background = Named(new TImage(page), names.Background);
    ui.Background->SetPicture(PickerBackground());
    Place(ui.Background, 20, 324, 500, 392);

    // Rows 66 pixels apart: a swatch strip, its caption, and the position's
    // digit as a hidden marker. Markers come after the rows, so the digits lie
    // on top of the swatches.
    for (std::size_t p = 1; p <= kMaxBands; ++p) {
        const int offset = kRowSpacing * static_cast<int>(p - 1);
        TImage* row = ui.Rows[p] = Named(new TImage(page), names.Rows[p]);
        Place(row, 219, 325 + offset, 250, 60, QStringLiteral("Band %1").arg(p));
        row->OnMouseDown = [this, p](Qt::MouseButton, int x, int) { RowMouseDown(p, x); };
        ui.Captions[p] =
            Named(new TLabel(page, QString(), font, 24, 347 + offset), names.Captions[p]);
    }
    for (std::size_t p = 1; p <= kMaxBands; ++p) {
        const int top = 347 + kRowSpacing * static_cast<int>(p - 1);
        TLabel* marker = ui.Markers[p] =
            Named(new TLabel(page, QString::number(p), font, 228, top), names.Markers[p]);
        marker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        marker->hide();
    }

    QStringList counts;
    for (int count : kBandCounts)
        counts << QStringLiteral("%1-band").arg(count);
    ui.BandCountGroup =
        Named(new TRadioGroup(page, QStringLiteral("Type"), counts, font), names.BandCountGroup);
    Place(ui.BandCountGroup, 575, 321, 89, 172, QStringLiteral("Type"));
    ui.BandCountGroup->SetItemIndex(0); // before the handler is connected: no band-count change
    ui.BandCountGroup->OnClick = [this] { BandCountGroupClick(); };

    std::array<TEdit*, 3> fields{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const TFieldPlace& field = kFields[i];
        const QString caption = QString::fromUtf8(field.Caption);
        ui.FieldCaptions[i] =
            Named(new TLabel(page, caption, font, 550, field.Top - 25), names.FieldCaptions[i]);
        fields[i] = Named(ResultField(page, caption, QString::fromUtf8(field.Text),
                                      QRect(550, field.Top, 122, 27)),
                          names.Fields[i]);
    }
    ui.ValueField = fields[0];
    ui.ToleranceField = fields[1];
    ui.TempCoefficientField = fields[2];
    if (hooks_.ValueTakesTyping) {
        ui.ValueField->setReadOnly(false);
        // Enter, or leaving the field after a change.
        QObject::connect(ui.ValueField, &QLineEdit::editingFinished, ui.ValueField,
                         [this] { Platform::RunHandler([this] { ValueFieldTyped(); }); });
    }
}

void TBandEntry::Start() {
    state.BandCount = kBandCounts.front();
    Reset();
    SetupPickers();
}

// Any mouse button picks, at the press.
void TBandEntry::RowMouseDown(std::size_t position, int X) {
    state.BandChosen[position] = true;
    state.BandColor[position] = ColorAtX(X);
    UpdateResult();
}

void TBandEntry::Enter(const std::vector<TBandColor>& colors) {
    const auto count =
        std::find(kBandCounts.begin(), kBandCounts.end(), static_cast<int>(colors.size()));
    if (count == kBandCounts.end()) return;
    ui.BandCountGroup->SetItemIndex(static_cast<int>(count - kBandCounts.begin()));
    // The middle of the colour's swatch.
    for (std::size_t p = 1; p <= colors.size(); ++p)
        RowMouseDown(p, (colors[p - 1] - 1) * 25 + 12);
}

// A typed value picks the bands that mark it for the band count, as clicks
// on their swatches would; text that is no value puts the field back and
// says why just below it, leaving the picks alone.
void TBandEntry::ValueFieldTyped() {
    const QString shown = FormatValueText(state.Result);
    const QString text = ui.ValueField->text();
    if (text == shown) return;
    const auto typed = ReadResistance(text);
    const auto bands = typed ? BandsOfValue(state.BandCount, ExactOhms(*typed)) : std::nullopt;
    if (!bands) {
        ui.ValueField->setText(shown);
        if (text.trimmed().isEmpty()) return;
        const QString why =
            typed ? QStringLiteral("%1 bands cannot mark %2")
                        .arg(state.BandCount)
                        .arg(text.trimmed().left(20))
                  : QStringLiteral("Not a value: %1 (try 4k7)").arg(text.trimmed().left(20));
        QToolTip::showText(ui.ValueField->mapToGlobal(QPoint(0, ui.ValueField->height())), why,
                           ui.ValueField);
        return;
    }
    for (std::size_t p = 1; p <= static_cast<std::size_t>(state.BandCount); ++p) {
        state.BandChosen[p] = true;
        state.BandColor[p] = bands->Colors[p];
    }
    UpdateResult();
}

void TBandEntry::BandCountGroupClick() {
    state.BandCount = kBandCounts.at(static_cast<std::size_t>(ui.BandCountGroup->ItemIndex()));
    state.ChosenCount = 0;
    SetupPickers();
    Reset();
    UpdateResult();
}

// Captions, pictures, visibility and widths of the rows for the band count:
// rows whose role takes every colour are 300 pixels wide, the others 250
// (Black to White). Rows beyond the count are hidden with a blank caption.
void TBandEntry::SetupPickers() {
    const std::vector<TBandRole> layout = BandLayout(state.BandCount);
    for (std::size_t p = 1; p <= kMaxBands; ++p) {
        TImage* row = ui.Rows[p];
        if (p > layout.size()) {
            ui.Captions[p]->SetCaption(QString());
            row->hide();
            continue;
        }
        const TBandRole role = layout[p - 1];
        ui.Captions[p]->SetCaption(BandRoleCaption(role));
        row->SetPicture(colors_->Picture());
        row->resize(RoleTakesEveryColor(role) ? 300 : 250, row->height());
        row->setAccessibleName(BandRoleCaption(role));
        row->show();
    }
}

void TBandEntry::Reset() {
    state.Result = DefaultBandResult();
    state.BandChosen.fill(false);
    state.ChosenCount = 0;
    state.BandColor.fill(bcNone);
    if (hooks_.OnReset) hooks_.OnReset();
    ShowResult();
}

void TBandEntry::UpdateResult() {
    PlaceMarkers();
    if (hooks_.OnPicksChanged) hooks_.OnPicksChanged();
    state.ChosenCount =
        static_cast<int>(std::count(state.BandChosen.begin() + 1, state.BandChosen.end(), true));
    if (!Complete()) return;
    state.Result = DecodeBands(state.BandCount, state.BandColor.data());
    ShowResult();
}

void TBandEntry::ShowResult() {
    if (hooks_.OnShowResult) hooks_.OnShowResult();
    NormalizeValue(state.Result.Value, state.Result.ValueUnit);
    ShowValueFields();
}

void TBandEntry::ShowValueFields() {
    ui.ValueField->setText(FormatValueText(state.Result));
    ui.ToleranceField->setText(FormatToleranceText(state.Result));
    ui.TempCoefficientField->setText(FormatTempCoefficientText(state.Result));
}

// Each picked position's marker about 9 pixels inside its swatch, light grey
// on Black and black otherwise; the others hidden.
void TBandEntry::PlaceMarkers() {
    for (std::size_t p = 1; p <= kMaxBands; ++p)
        ui.Markers[p]->setVisible(state.BandChosen[p]);
    for (std::size_t p = 1; p <= kMaxBands; ++p) {
        if (!state.BandChosen[p]) continue;
        TLabel* marker = ui.Markers[p];
        const TBandColor color = state.BandColor[p];
        marker->move(color * 25 + 203, marker->y());
        marker->SetFontColor(color == bcBlack ? qRgb(0xD8, 0xD8, 0xD8) : qRgb(0, 0, 0));
    }
}
