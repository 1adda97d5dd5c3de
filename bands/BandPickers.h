#pragma once
// The swatch rows that both band pages show: a row per band position with its
// caption and its marker. Each page keeps its own rows and band state; these
// routines only bring the rows in line with that state.

#include "app/platform/Controls.h"
#include "bands/core/BandModel.h"

#include <array>

// Positions 1..6; index 0 is unused.
struct TPickerRows {
    std::array<TImage*, 7> rows{};
    std::array<TLabel*, 7> captions{};
    std::array<TLabel*, 7> markers{};
};

// The grey field behind the rows, with the line between captions and swatches.
QImage PickerBackground();

// Creates the six rows on `page`, 66 pixels apart: a swatch image at
// (219, 325) 250 x 60, an empty caption at (24, 347) and the position's digit
// as a hidden, right-aligned marker at (228, 347). Markers are made after the
// rows, so the digits lie on top of the swatches.
TPickerRows CreatePickerRows(QWidget* page, const QFont& font);

// Captions, pictures, visibility and widths of the rows for a band count:
// rows whose role takes every colour are 300 pixels wide, the others 250
// (Black to White). Rows beyond the count are hidden with a blank caption.
void SetupPickerRows(const TPickerRows& picker, int bandCount, const QImage& colors);

// Each chosen position's marker shown about 9 pixels inside its swatch, light
// grey on Black and black otherwise; the others hidden.
void PlaceMarkers(const TPickerRows& picker, const std::array<bool, 7>& chosen,
                  const std::array<TBandColor, 7>& colors);

int CountChosen(const std::array<bool, 7>& chosen);
