// Series / Parallel page.
#include "app/TForm3.h"

// The page's controls and handlers are still to be built.
void TForm3::CreateSeriesParallelPage() {}
