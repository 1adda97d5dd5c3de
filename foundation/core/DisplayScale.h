#pragma once
// The desktop's scale as a whole factor, worked out from its font resolution
// before the window system starts.

#include <string_view>

// The Xft.dpi setting in the text of the X resource database (the root
// window's RESOURCE_MANAGER property), or 0 when it holds none.
double XftDpi(std::string_view resources);

// The whole factor the window is scaled by at a desktop resolution: 96 dpi
// and below is 1, and each factor starts halfway to it (2 from 144 dpi, 3 from
// 240), up to 8. An unknown resolution (0) counts as 96.
int WholeScaleFactor(double dpi);
