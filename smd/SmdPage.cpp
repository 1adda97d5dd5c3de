// SMD Resistor page: keypad and keyboard entry, the code on the chip.
#include "app/TForm3.h"

// The page's controls and handlers are still to be built.
void TForm3::CreateSmdPage() {}
void TForm3::ClearSmdCode() {}
void TForm3::FormKeyPress(QChar) {}
