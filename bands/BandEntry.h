#pragma once
// One band entry: the band-count group, a row of swatches per band with its
// caption and marker, the band state, its decoding by the band model and the
// value, tolerance and temperature coefficient fields. The Color Code page and
// the Picture Analyzer page each hold one of their own; the Color Code page
// draws on its resistor through the hooks.

#include "bands/core/BandModel.h"
#include "foundation/platform/Controls.h"

#include <array>

// The band counts the group offers, in its order.
inline constexpr std::array<int, 4> kBandCounts{3, 4, 5, 6};

// Positions 1..6 index the arrays below; index 0 is unused.
inline constexpr std::size_t kMaxBands = 6;
template <class T> using TPerBand = std::array<T, kMaxBands + 1>;

// The layout names a page gives its entry's controls (their object names).
struct TBandEntryNames {
    const char* Background;
    TPerBand<const char*> Rows, Captions, Markers;
    const char* BandCountGroup;
    std::array<const char*, 3> FieldCaptions, Fields; // value, tolerance, temperature coefficient
};

struct TBandEntryControls {
    TImage* Background = nullptr; // the grey field behind the rows
    TPerBand<TImage*> Rows{};     // the swatch strip, one per band
    TPerBand<TLabel*> Captions{}; // what the band stands for
    TPerBand<TLabel*> Markers{};  // the band's digit, on its picked swatch
    TRadioGroup* BandCountGroup = nullptr;
    std::array<TLabel*, 3> FieldCaptions{};
    TEdit* ValueField = nullptr;
    TEdit* ToleranceField = nullptr;
    TEdit* TempCoefficientField = nullptr;
};

struct TBandState {
    int BandCount = 3;
    TPerBand<bool> BandChosen{};
    TPerBand<TBandColor> BandColor{};
    int ChosenCount = 0;
    TBandResult Result = DefaultBandResult();
};

// What a page adds to its entry; any may be left empty.
struct TBandEntryHooks {
    TNotifyEvent OnReset;        // the picks were dropped: at start and on a new band count
    TNotifyEvent OnPicksChanged; // after every pick and reset, the markers in place
    TNotifyEvent OnShowResult;   // before the result fields are written
    // The value field also takes a typed value and picks its bands.
    bool ValueTakesTyping = false;
};

class TBandEntry {
  public:
    // Creates the controls on `page`; the rows show the strip `colors` holds.
    TBandEntry(QWidget* page, const TBandEntryNames& names, const TImage* colors,
               TBandEntryHooks hooks);
    TBandEntry(const TBandEntry&) = delete;
    TBandEntry& operator=(const TBandEntry&) = delete;

    // The start state: three bands, none picked.
    void Start();

    const TBandEntryControls& Controls() const { return ui; }
    const TBandState& State() const { return state; }
    bool Complete() const { return state.ChosenCount == state.BandCount; }
    // Picks a whole band set as the user would: the band count, then each
    // band's swatch in turn. `colors` holds 3 to 6 bands in reading order.
    void Enter(const std::vector<TBandColor>& colors);

  private:
    friend struct TestAccess;
    void RowMouseDown(std::size_t position, int X);
    void ValueFieldTyped();
    void BandCountGroupClick();
    void SetupPickers();
    void Reset();
    void UpdateResult();
    void ShowResult();
    void ShowValueFields();
    void PlaceMarkers();

    TBandEntryControls ui;
    TBandState state;
    const TImage* colors_;
    TBandEntryHooks hooks_;
};
