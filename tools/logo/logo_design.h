// The program's logo: a small landscape photograph whose lower right half is coded in 8×8 blocks, beside the name,
// what the program does and its version, on a deep blue ground.
#pragma once

#include <optional>
#include <string>

#include "canvas.h"

constexpr int kLogoWidth = 400;
constexpr int kLogoHeight = 250;

// The finished logo, or nothing when the DejaVu faces cannot be loaded.
std::optional<Canvas> draw_logo(const std::string& version);
