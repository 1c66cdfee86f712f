// Template numbers and control ids of the codec's dialogs: the option dialogs of a compression, the table editors
// and their file dialogs, the result, step and image information dialogs. Users' help texts quote these numbers.
#pragma once

#include "windows.h"

// ---- Templates ------------------------------------------------------------------------------
constexpr WORD kDlgSequential = 10516;   // "Lossy Compression"
constexpr WORD kDlgProgressive = 10512;
constexpr WORD kDlgDpcm = 10505;         // "Lossless Compression"
constexpr WORD kDlgQuant = 10513;
constexpr WORD kDlgSpectral = 10617;
constexpr WORD kDlgLoadTable = 10508;
constexpr WORD kDlgSaveTable = 10514;
constexpr WORD kDlgResult = 10510;       // "Tavrin for Windows"
constexpr WORD kDlgStep = 10511;
constexpr WORD kDlgImageInfo = 10504;    // "Image Information"

// ---- File name, lists and options of the compression and table file dialogs -------------------
constexpr int kIdNameLabel = 800;
constexpr int kIdName = 801;
constexpr int kIdFilesLabel = 802;
constexpr int kIdPath = 803;
constexpr int kIdFiles = 804;
constexpr int kIdDirectories = 805;
constexpr int kIdCoder = 808;            // lossless: "Huffman Coding" / "Arithmetic Coding"
constexpr int kIdUserTables = 900;
constexpr int kIdQuantTables = 901;
constexpr int kIdLevel = 902;
constexpr int kIdLevelBar = 903;
constexpr int kIdSamplingHor = 904;
constexpr int kIdSamplingVer = 905;
constexpr int kIdHuffman = 906;
constexpr int kIdArithmetic = 907;
constexpr int kIdBands = 908;

// ---- Quantisation table editor: two tables of 64 edits in row-major order ----------------------
constexpr int kIdLuminance = 101;        // 101...164
constexpr int kIdLumMultiplier = 165;
constexpr int kIdLumAddend = 166;
constexpr int kIdChrominance = 168;      // 168...231
constexpr int kIdChrMultiplier = 232;
constexpr int kIdChrAddend = 233;
constexpr int kIdLumDefault = 234;
constexpr int kIdLumLoad = 235;
constexpr int kIdLumSave = 236;
constexpr int kIdLumScale = 237;
constexpr int kIdChrDefault = 238;
constexpr int kIdChrLoad = 239;
constexpr int kIdChrSave = 240;
constexpr int kIdChrScale = 241;

// ---- Band table editor: edit 250 + 2k holds Ss and 251 + 2k holds Se of entry k ---------------
constexpr int kIdBandDefault = 242;
constexpr int kIdBandClear = 243;
constexpr int kIdBandLoad = 244;
constexpr int kIdBandSave = 245;
constexpr int kIdBandFirst = 250;        // 250...281

// ---- Result and step dialogs ------------------------------------------------------------------
constexpr int kIdOriginalSize = 442;
constexpr int kIdCompressedSize = 443;
constexpr int kIdSeconds = 444;
constexpr int kIdRatio = 445;
constexpr int kIdView = 446;
constexpr int kIdBandEnd = 909;          // step dialog: Se of the band just coded

// ---- Image information ------------------------------------------------------------------------
constexpr int kIdInfoTitle = 65;
constexpr int kIdInfoWidth = 66;
constexpr int kIdInfoHeight = 67;
constexpr int kIdInfoResolution = 68;
constexpr int kIdInfoType = 70;
constexpr int kIdInfoKilobytes = 71;

// ---- Strings the dialogs show besides their templates -----------------------------------------
constexpr UINT kStrUntitled = 17;
constexpr UINT kStrSamplingFirst = 10130;    // "YUV-1:1:1" ... "YUV-4:1:1"
constexpr UINT kStrHuffmanCoding = 10134;
constexpr UINT kStrArithmeticCoding = 10135;
constexpr UINT kStrLoadBands = 10136;        // captions of the band table file dialogs
constexpr UINT kStrSaveBands = 10137;
constexpr UINT kStrImageTypeFirst = 10210;

// ---- Messages ---------------------------------------------------------------------------------
constexpr int kMsgBadQuantValue = 10006;
constexpr int kMsgBadBandTable = 10007;
constexpr int kMsgCantOpen = 10014;
