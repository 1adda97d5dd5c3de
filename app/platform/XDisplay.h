#pragma once
// The X server named by DISPLAY, asked before Qt starts: Qt's own X plugin
// aborts the process when it cannot connect.

#include <optional>
#include <string>

namespace Platform {

// The text of the X resource database (empty when the desktop set none), or
// nothing when the display cannot be opened.
std::optional<std::string> XResources();

} // namespace Platform
