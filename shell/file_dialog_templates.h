// The templates of the file dialogs (Open, Save, the two file information dialogs, Monitor Gamma) and the
// numbers of their controls. The program module lists kFileDialogTemplates among its resources.
#pragma once

#include "module.h"
#include "windows.h"

// Dialog numbers.
constexpr WORD kOpenFileDialog = 10500;
constexpr WORD kFileInfoDialog = 10501;
constexpr WORD kSaveFileDialog = 10502;
constexpr WORD kGammaDialog = 10503;
constexpr WORD kJifInfoDialog = 10507;

// Controls that Open and Save share.
constexpr int kIdFormatList = 28;
constexpr int kIdFileName = 29;
constexpr int kIdDirectoryText = 30;
constexpr int kIdFileList = 31;
constexpr int kIdDirectoryList = 32;
constexpr int kIdInfo = 33;          // Open only
constexpr int kIdCompression = 101;  // Save only

// File information (10501).
constexpr int kIdInfoName = 52;
constexpr int kIdInfoFormat = 54;
constexpr int kIdInfoWidth = 56;
constexpr int kIdInfoHeight = 57;
constexpr int kIdInfoType = 59;
constexpr int kIdInfoResolution = 60;
constexpr int kIdInfoCompression = 62;
constexpr int kIdInfoSize = 63;

// JIF file information (10507).
constexpr int kIdJifName = 800;
constexpr int kIdJifType = 300;
constexpr int kIdJifProcess = 301;
constexpr int kIdJifWidth = 306;
constexpr int kIdJifHeight = 307;
constexpr int kIdJifResolution = 308;
constexpr int kIdJifOriginalSize = 309;
constexpr int kIdJifCompressedSize = 310;
constexpr int kIdJifRatio = 311;

// Monitor Gamma (10503).
constexpr int kIdGamma = 49;
constexpr int kIdGammaRange = 106;

extern const ResourceItem kFileDialogTemplates[5];
