// Color Code page: band pickers, the resistor drawing and the results.
#include "app/TForm3.h"

// The page's controls and handlers are still to be built; only the drawing
// that start-up copies the resistor into exists so far.
void TForm3::CreateColorCodePage() {
    Image4 = new TImage(Panel1);
    Place(Image4, 20, 16, 500, 300);
}

void TForm3::SetupBandPickers() {}
void TForm3::ResetColorCode() {}
