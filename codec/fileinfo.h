// The job setup SetJIfo: the options and the active image's header become JIfo, with the level's table pair read
// from the settings file. The level table area is 100 records of 128 bytes at the start of TAVRIN.INI.
#pragma once

#include <cstdint>

#include "imgbank.h"
#include "windows.h"

constexpr int kLevelCount = 100;
constexpr long kLevelRecordBytes = 128;  // luminance then chrominance table, 64 bytes each, zig-zag order
constexpr char kSettingsFileName[] = "TAVRIN.INI";

// Fills JIfo for a job of process `CmprMthd` (1, 2 or 3; the caller sets JIfo.CmprMthd first) from the option
// variables (options.h), SaveName and the image of hwndActive (GBLDATA.h). Returns 1, or 0 after a message when the
// level tables cannot be read (10013) or the job cannot be described (10009 for an unreadable image header).
WORD SetJIfo();

// Only a grey 8-bit picture is coded as one component; an 8-bit picture with a colour table goes through its
// colours, as every other depth does. The option dialogs offer no sampling choice for the one-component kind.
bool coded_as_grey(const tagImgHeader& header);

// The header of the image a document window holds (its 32-bit window word at byte 2); false when it holds none.
bool document_image_header(HWND document, tagImgHeader* header);

// The settings file's path: TavrinPath + "TAVRIN.INI" (TavrinPath taken from the executable when unset).
const char* settings_file_path();
// TavrinPath, set from the executable's directory first if start-up has not set it.
const char* program_path();
