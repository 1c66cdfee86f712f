// Templates of the compression option dialogs (10516 "Lossy Compression", 10512, 10505 "Lossless Compression")
// and of the table file dialogs (10508, 10514). All share the file name and lists at the top; the option
// controls sit below them, in the order a user sets them.
#include "dialog_ids.h"
#include "dialog_templates.h"

namespace {

// LBS_SORT keeps the strings in alphabetical order, so an item's index says nothing about when it
// was added; LBS_NOTIFY reports selections and double-clicks to the dialog.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
// The height given to such an item includes the opened list, hence 60 or 40 units for a control
// that shows one line when closed.
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
// Not the automatic style: a click moves no mark by itself, so the dialog's code must check one
// button and clear the other.
constexpr DWORD kRadio = WS_VISIBLE | BS_RADIOBUTTON;

// The browsing part: name, directory, files and directories, 232 units wide and 124 high. The directory has a
// line of its own below the buttons, since paths are long.
constexpr std::array<DialogItemTemplate, 8> kBrowse = {{
    {"File &Name: ", kIdNameLabel, "STATIC", kText, 6, 7, 42, 8},
    {"", kIdName, "EDIT", kEditStyle, 50, 5, 120, 12},
    {"Directory:", kNoId, "STATIC", kText, 6, 39, 42, 8},
    {"", kIdPath, "STATIC", kText | SS_NOPREFIX, 50, 39, 176, 8},
    {"&Files:", kIdFilesLabel, "STATIC", kText, 6, 52, 60, 8},
    {"", kIdFiles, "LISTBOX", kList, 6, 62, 104, 62},
    {"&Directories:", kNoId, "STATIC", kText, 116, 52, 60, 8},
    {"", kIdDirectories, "LISTBOX", kList, 116, 62, 110, 62},
}};

// The column spans x 178 to 226, right of the name field that ends at 50 + 120 = 170. The lower
// button ends at y 34, just above the directory line at 39, so neither can grow much.
constexpr std::array<DialogItemTemplate, 2> buttons(const char* ok) {
  return {{{ok, IDOK, "BUTTON", kDefault, 178, 4, 48, 14}, {"Cancel", IDCANCEL, "BUTTON", kPush, 178, 20, 48, 14}}};
}

// Level, sampling, coder and user tables of the lossy dialogs.
constexpr std::array<DialogItemTemplate, 15> kLossyOptions = {{
    {"Compression Level", kNoId, "BUTTON", kGroupBox, 6, 128, 220, 28},
    {"0", kNoId, "STATIC", kTextRight, 10, 141, 10, 8},
    {"", kIdLevelBar, "SCROLLBAR", WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 22, 140, 140, 10},
    {"100", kNoId, "STATIC", kText, 165, 141, 16, 8},
    {"", kIdLevel, "EDIT", kEditStyle, 192, 139, 26, 12},
    {"Options", kNoId, "BUTTON", kGroupBox, 6, 160, 220, 60},
    {"&Horizontal:", kNoId, "STATIC", kText, 12, 174, 40, 8},
    {"", kIdSamplingHor, "COMBOBOX", kCombo, 54, 172, 56, 60},
    {"&Vertical:", kNoId, "STATIC", kText, 118, 174, 32, 8},
    {"", kIdSamplingVer, "COMBOBOX", kCombo, 152, 172, 56, 60},
    {"Coding:", kNoId, "STATIC", kText, 12, 190, 40, 8},
    {"H&uffman", kIdHuffman, "BUTTON", kRadio | WS_GROUP | WS_TABSTOP, 54, 189, 50, 10},
    {"&Arithmetic", kIdArithmetic, "BUTTON", kRadio, 118, 189, 56, 10},
    {"&User tables", kIdUserTables, "BUTTON", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_CHECKBOX, 12, 204, 56, 10},
    {"&Tables...", kIdQuantTables, "BUTTON", kPush, 70, 202, 46, 14},
}};

// Shares the row of the Tables button and starts 6 units after its right edge: 70 + 46 + 6 = 122.
// If that button is moved or widened, this one must follow.
constexpr std::array<DialogItemTemplate, 1> kBandsButton = {{
    {"&Bands...", kIdBands, "BUTTON", kPush, 122, 202, 46, 14},
}};

constexpr std::array<DialogItemTemplate, 2> kLosslessOptions = {{
    {"C&oding:", kNoId, "STATIC", kText, 6, 132, 40, 8},
    {"", kIdCoder, "COMBOBOX", kCombo, 50, 130, 90, 40},
}};

// Item order is also Tab order: the buttons are joined last so that Tab reaches them after the
// options, although they are drawn at the top.
constexpr auto kSequentialItems = join_items(join_items(kBrowse, kLossyOptions), buttons("&Compress"));
constexpr auto kProgressiveItems =
    join_items(join_items(join_items(kBrowse, kLossyOptions), kBandsButton), buttons("&Compress"));
constexpr auto kDpcmItems = join_items(join_items(kBrowse, kLosslessOptions), buttons("&OK"));
constexpr auto kLoadItems = join_items(kBrowse, buttons("&Load"));
constexpr auto kSaveItems = join_items(kBrowse, buttons("&Save"));

}  // namespace

// The height is the end of the lowest item plus a margin of 6: the Options group ends at 160 + 60
// = 220, which gives 226. The template points into the item array, which therefore needs static
// storage.
const DialogTemplate kSequentialTemplate = {kDialogStyle, 0, 0, 232, 226, "Lossy Compression", kDialogFont,
                                            kDialogPoints, kSequentialItems.data(), kSequentialItems.size()};
const DialogTemplate kProgressiveTemplate = {kDialogStyle, 0, 0, 232, 226, "Progressive Compression", kDialogFont,
                                             kDialogPoints, kProgressiveItems.data(), kProgressiveItems.size()};
// The coder box nominally ends at 130 + 40 = 170, but that counts its opened list, which may hang
// over the dialog's edge; closed, it fits within 150.
const DialogTemplate kDpcmTemplate = {kDialogStyle, 0, 0, 232, 150, "Lossless Compression", kDialogFont,
                                      kDialogPoints, kDpcmItems.data(), kDpcmItems.size()};
const DialogTemplate kLoadTableTemplate = {kDialogStyle, 0, 0, 232, 130, "Load Quantization Table", kDialogFont,
                                           kDialogPoints, kLoadItems.data(), kLoadItems.size()};
const DialogTemplate kSaveTableTemplate = {kDialogStyle, 0, 0, 232, 130, "Save Quantization Table", kDialogFont,
                                           kDialogPoints, kSaveItems.data(), kSaveItems.size()};
