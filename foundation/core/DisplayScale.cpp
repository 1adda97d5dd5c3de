/*
 * Scans resource text line by line for a font resolution and rounds such a resolution to a whole
 * scale, reading nothing but its arguments.
 */
#include "foundation/core/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

double XftDpi(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi";
    double dpi = 0;
    while (!resources.empty()) {
        const size_t end = std::min(resources.find('\n'), resources.size());
        std::string_view line = resources.substr(0, end);
        // The last line may lack a newline, so the step past it is capped at what remains.
        resources.remove_prefix(std::min(end + 1, resources.size()));
        const auto blank = [](std::string_view text) {
            return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
        };
        line = blank(line);
        if (!line.starts_with(name)) continue;
        line = blank(line.substr(name.size()));
        if (!line.starts_with(':')) continue;
        const std::string value(blank(line.substr(1)));
        char* rest = nullptr;
        const double parsed = std::strtod(value.c_str(), &rest);
        // The last setting wins, as in the resource database itself.
        if (rest != value.c_str() && std::isfinite(parsed) && parsed > 0) dpi = parsed;
    }
    return dpi;
}

int WholeScaleFactor(double dpi) {
    if (!(dpi > 0)) return 1;
    // Adding 0.5 before floor rounds halves up: 144 / 96 + 0.5 is 2. Clamping before the cast
    // keeps huge values within int.
    return static_cast<int>(std::clamp(std::floor(dpi / 96 + 0.5), 1.0, 8.0));
}
