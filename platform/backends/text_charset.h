// The layer's character set is Windows-1252, as the classic 8-bit WM_CHAR and window texts are; the OS speaks
// UTF-8 (typed text, the clipboard). Characters without a place in Windows-1252 are dropped, never guessed.
#pragma once

#include <string>
#include <string_view>

std::string windows1252_from_utf8(std::string_view utf8);
std::string utf8_from_windows1252(std::string_view text);
