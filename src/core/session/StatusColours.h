// The background colours the session gives its status fields, buttons and
// version fields. The window turns them into the toolkit's colours.
#pragma once

#include <cstdint>

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Success, a newer update.
inline constexpr Rgb kColourGreen{0, 255, 0};
// Waiting, doubtful data, the same version.
inline constexpr Rgb kColourYellow{255, 255, 0};
// A lost link, an older update, nothing loaded.
inline constexpr Rgb kColourRed{255, 0, 0};
// The error display of a failed command.
inline constexpr Rgb kColourRedOrange{255, 63, 0};
// Cleared.
inline constexpr Rgb kColourWhite{255, 255, 255};
