#pragma once
// The readings of the last read of the photo, best first, each with its
// value and confidence; the one in the band entry is checked.

#include "photo/core/BandReading.h"

#include <QMenu>

#include <functional>
#include <vector>

class TReadingMenu : public QMenu {
  public:
    explicit TReadingMenu(QWidget* parent);
    // `chosen` indexes `readings`; with no readings the menu says how to read.
    void Fill(const std::vector<TBandReading>& readings, int chosen);
    std::function<void(int index)> OnChoose; // runs as an event handler
};
