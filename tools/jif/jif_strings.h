// The tool's own string table (module "TAVRINJIF"): usage, its own errors and the names of the info fields.
// The codec's and libraries' messages come from their own tables; only texts of the command line live here.
#pragma once

#include <string>

#include "windows.h"

enum JifString : UINT {
  IDS_JIF_USAGE = 1,
  IDS_JIF_VERSION,
  IDS_JIF_TRY_HELP,
  // Usage errors (exit status 2).
  IDS_JIF_NO_COMMAND = 20,
  IDS_JIF_UNKNOWN_COMMAND,
  IDS_JIF_UNKNOWN_OPTION,
  IDS_JIF_MISSING_VALUE,
  IDS_JIF_BAD_VALUE,
  IDS_JIF_MISSING_FILES,
  IDS_JIF_EXTRA_FILE,
  IDS_JIF_ONLY_PROGRESSIVE,
  IDS_JIF_NOT_LOSSLESS,
  IDS_JIF_LEVEL_AND_TABLES,
  IDS_JIF_OPTION_NOT_HERE,
  IDS_JIF_UNKNOWN_FORMAT,
  IDS_JIF_COMPRESSION_NOT_FOR_FORMAT,
  IDS_JIF_NOT_JIF_OUTPUT,
  IDS_JIF_JIF_OUTPUT,
  // Job failures of the tool's own parts (exit status 1).
  IDS_JIF_CANT_READ = 50,
  IDS_JIF_CANT_WRITE,
  IDS_JIF_NOT_NETPBM,
  IDS_JIF_TOO_LARGE,
  IDS_JIF_BAD_QT_FILE,
  IDS_JIF_BAD_BT_FILE,
  IDS_JIF_INTERRUPTED,
  IDS_JIF_NO_IMAGE,
  IDS_JIF_SETUP_FAILED,
  IDS_JIF_PATH_TOO_LONG,
  // Names and values of `info`.
  IDS_JIF_INFO_FILE = 80,
  IDS_JIF_INFO_SIZE,
  IDS_JIF_INFO_PROCESS,
  IDS_JIF_INFO_CODER,
  IDS_JIF_INFO_PRECISION,
  IDS_JIF_INFO_WIDTH,
  IDS_JIF_INFO_HEIGHT,
  IDS_JIF_INFO_TYPE,
  IDS_JIF_INFO_SAMPLING,
  IDS_JIF_INFO_RESOLUTION,
  IDS_JIF_INFO_ORIGINAL_SIZE,
  IDS_JIF_INFO_RATIO,
  IDS_JIF_VALUE_SEQUENTIAL = 100,
  IDS_JIF_VALUE_PROGRESSIVE,
  IDS_JIF_VALUE_LOSSLESS,
  IDS_JIF_VALUE_HUFFMAN,
  IDS_JIF_VALUE_ARITHMETIC,
  IDS_JIF_VALUE_GREY,
  IDS_JIF_VALUE_COLOUR,
};

// Registers the tool's module; call once at start, before the program module is registered.
void RegisterJifStrings();
// The text of string `id` of the tool's table ("" when there is none).
std::string jif_text(UINT id);
// Prints "tavrin-jif: " and string `id`, its %s placeholders filled from the arguments, on standard error.
void jif_error(UINT id, const char* first = nullptr, const char* second = nullptr);
