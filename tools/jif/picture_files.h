// Pictures in and out by name: inputs are recognised by their content, outputs chosen by their extension.
// PPM and PGM are the tool's own; JIF goes through the codec; every other format through the FORMAT library.
#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "windows.h"

enum class PictureKind { Ppm, Pgm, AnyNetpbm, Tiff, Targa, Bmp, Pcx, Gif, Jif };

struct OutputChoice {
  PictureKind kind;
  WORD file_type;  // the FORMAT file type word for the library's formats
};

// The output format of `path` with the compression the user named ("" for the format's usual one), or the usage
// error that the name or the compression makes.
std::optional<OutputChoice> choose_output(const std::string& path, const std::string& compression, UsageError& error);
// A new image object read from the file, or a negative value after a message (or an interrupt).
LONG read_picture(const std::string& path, HWND status_window);
// 1 when the picture was written; 0 after a message (or an interrupt).
int write_picture(LONG image, const std::string& path, const OutputChoice& choice, HWND status_window);
