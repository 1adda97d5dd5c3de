// Help / About page and the update check.
#include "app/Fonts.h"
#include "app/TForm3.h"

// The page's controls and handlers are still to be built; only the title that
// navigation writes exists so far.
void TForm3::CreateAboutPage() {
    Label52 = new TLabel(Panel5, QStringLiteral("Bandwise"), CalibriFont(21, true), 170, 60);
    Label52->SetFontColor(qRgb(0x1E, 0x37, 0x66));
}
