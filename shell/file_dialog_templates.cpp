// The templates of dialogs 10500, 10501, 10502, 10503 and 10507. Items are in tab order; positions are dialog
// units of the 8-point "Helv" font. Statics that show names or paths take no '&' prefixes from them.
#include "file_dialog_templates.h"

#include <iterator>

namespace {

// Several items of one dialog share this number, so a lookup by number cannot single one of them
// out. An item whose text is set at run time needs a number of its own.
constexpr WORD kNoId = 0xFFFF;
// WS_VISIBLE is left out, so the window is created hidden and can be filled and moved before it
// shows.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Text too long for the item is clipped instead of wrapping, as the items are one line (8 units)
// high. The '&' still works here and marks the mnemonic.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFTNOWORDWRAP;
// With prefixes on, a name such as "a&b.tif" would lose its '&' and show an underlined b.
constexpr DWORD kValue = WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
// The user picks from the list and cannot type an entry. The height in a template row is that of
// the box with its list dropped, which is why it reaches over the rows below.
constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
// ES_AUTOHSCROLL lets the field take a name longer than its visible width.
constexpr DWORD kNameEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
// LBS_STANDARD sorts the entries and reports clicks to the dialog, so an index is a place in
// sorted order, not in the order of adding.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | LBS_STANDARD;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses this button. Each template here has exactly one, numbered IDOK.
constexpr DWORD kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;

// Drawn as text, this makes the rule below the file name; the item's width clips it.
constexpr char kUnderline[] = "______________________________________________";

// A label's mnemonic moves the focus to the next control that can take it, so a label must stay
// directly before its control: Alt+N reaches the name field because "File &Name:" precedes it.
// "Directory:" has no mnemonic, since a static follows it.
const DialogItemTemplate kOpenItems[] = {
    {"Fi&le Format:", kNoId, "STATIC", kLabel, 6, 5, 64, 8},
    {"", kIdFormatList, "COMBOBOX", kDropDown, 6, 14, 172, 72},
    {"File &Name:", kNoId, "STATIC", kLabel, 6, 31, 64, 8},
    {"", kIdFileName, "EDIT", kNameEdit, 6, 40, 132, 12},
    {"Directory:", kNoId, "STATIC", kLabel, 6, 56, 38, 8},
    {"Path", kIdDirectoryText, "STATIC", kValue, 46, 56, 132, 8},
    {"&Files:", kNoId, "STATIC", kLabel, 6, 68, 64, 8},
    {"", kIdFileList, "LISTBOX", kList, 6, 77, 64, 45},
    {"&Directories:", kNoId, "STATIC", kLabel, 74, 68, 64, 8},
    {"", kIdDirectoryList, "LISTBOX", kList, 74, 77, 64, 45},
    {"&Open", IDOK, "BUTTON", kDefaultButton, 142, 77, 36, 14},
    {"Cancel", IDCANCEL, "BUTTON", kButton, 142, 93, 36, 14},
    {"&Info...", kIdInfo, "BUTTON", kButton, 142, 109, 36, 14},
};

const DialogItemTemplate kSaveItems[] = {
    {"F&ile Format:", kNoId, "STATIC", kLabel, 6, 5, 64, 8},
    {"", kIdFormatList, "COMBOBOX", kDropDown, 6, 14, 178, 72},
    {"&Compression:", kNoId, "STATIC", kLabel, 6, 31, 64, 8},
    {"", kIdCompression, "COMBOBOX", kDropDown, 6, 40, 104, 56},
    {"File &Name:", kNoId, "STATIC", kLabel, 6, 57, 64, 8},
    {"", kIdFileName, "EDIT", kNameEdit, 6, 66, 134, 12},
    {"Directory:", kNoId, "STATIC", kLabel, 6, 82, 38, 8},
    {"Path", kIdDirectoryText, "STATIC", kValue, 46, 82, 138, 8},
    {"&Files:", kNoId, "STATIC", kLabel, 6, 94, 64, 8},
    {"", kIdFileList, "LISTBOX", kList, 6, 103, 66, 32},
    {"&Directories:", kNoId, "STATIC", kLabel, 76, 94, 64, 8},
    {"", kIdDirectoryList, "LISTBOX", kList, 76, 103, 66, 32},
    {"&Save", IDOK, "BUTTON", kDefaultButton, 148, 103, 36, 14},
    {"Cancel", IDCANCEL, "BUTTON", kButton, 148, 121, 36, 14},
};

// Values start at x = 72, and the units at 116 follow values that end at 72 + 40 = 112. "No
// Compression" stands until another text is set. OK is the one tab stop.
const DialogItemTemplate kFileInfoItems[] = {
    {"File", kNoId, "BUTTON", kGroup, 4, 3, 178, 36},
    {"", kIdInfoName, "STATIC", kValue, 10, 14, 166, 8},
    {kUnderline, 1005, "STATIC", kValue, 10, 24, 166, 8},
    {"File Format:", 103, "STATIC", kLabel, 10, 45, 60, 8},
    {"", kIdInfoFormat, "STATIC", kValue, 72, 45, 110, 8},
    {"Image Type:", 108, "STATIC", kLabel, 10, 57, 60, 8},
    {"", kIdInfoType, "STATIC", kValue, 72, 57, 110, 8},
    {"Compression:", 111, "STATIC", kLabel, 10, 69, 60, 8},
    {"No Compression", kIdInfoCompression, "STATIC", kValue, 72, 69, 110, 8},
    {"Image Width:", 105, "STATIC", kLabel, 10, 81, 60, 8},
    {"", kIdInfoWidth, "STATIC", kValue, 72, 81, 40, 8},
    {"Pixels", 116, "STATIC", kLabel, 116, 81, 40, 8},
    {"Image Height:", 106, "STATIC", kLabel, 10, 93, 60, 8},
    {"", kIdInfoHeight, "STATIC", kValue, 72, 93, 40, 8},
    {"Pixels", 117, "STATIC", kLabel, 116, 93, 40, 8},
    {"Resolution:", 109, "STATIC", kLabel, 10, 105, 60, 8},
    {"", kIdInfoResolution, "STATIC", kValue, 72, 105, 40, 8},
    {"dpi", 118, "STATIC", kLabel, 116, 105, 40, 8},
    {"File Size:", 112, "STATIC", kLabel, 10, 117, 60, 8},
    {"", kIdInfoSize, "STATIC", kValue, 72, 117, 40, 8},
    {"K Bytes", 120, "STATIC", kLabel, 116, 117, 40, 8},
    {"OK", IDOK, "BUTTON", kDefaultButton, 73, 129, 40, 14},
};

// The values start at 88 rather than 72 to make room for longer labels such as "Compression
// Ratio:". The format is fixed text, so its item needs no filling in.
const DialogItemTemplate kJifInfoItems[] = {
    {"File", kNoId, "BUTTON", kGroup, 4, 3, 196, 36},
    {"", kIdJifName, "STATIC", kValue, 10, 14, 184, 8},
    {kUnderline, 1001, "STATIC", kValue, 10, 24, 184, 8},
    {"File Format:", kNoId, "STATIC", kLabel, 8, 45, 78, 8},
    {"JPEG Interchange File Format", 806, "STATIC", kValue, 88, 45, 112, 8},
    {"Image Type:", kNoId, "STATIC", kLabel, 8, 57, 78, 8},
    {"", kIdJifType, "STATIC", kValue, 88, 57, 112, 8},
    {"Compression:", kNoId, "STATIC", kLabel, 8, 69, 78, 8},
    {"", kIdJifProcess, "STATIC", kValue, 88, 69, 112, 8},
    {"Image Width:", kNoId, "STATIC", kLabel, 8, 81, 78, 8},
    {"", kIdJifWidth, "STATIC", kValue, 88, 81, 40, 8},
    {"Pixels", 246, "STATIC", kLabel, 132, 81, 40, 8},
    {"Image Hight:", kNoId, "STATIC", kLabel, 8, 93, 78, 8},
    {"", kIdJifHeight, "STATIC", kValue, 88, 93, 40, 8},
    {"Pixels", 247, "STATIC", kLabel, 132, 93, 40, 8},
    {"Image Resolution:", kNoId, "STATIC", kLabel, 8, 105, 78, 8},
    {"", kIdJifResolution, "STATIC", kValue, 88, 105, 40, 8},
    {"dpi", 248, "STATIC", kLabel, 132, 105, 40, 8},
    {"Original Size:", kNoId, "STATIC", kLabel, 8, 117, 78, 8},
    {"", kIdJifOriginalSize, "STATIC", kValue, 88, 117, 80, 8},
    {"Compressed Size:", kNoId, "STATIC", kLabel, 8, 129, 78, 8},
    {"", kIdJifCompressedSize, "STATIC", kValue, 88, 129, 80, 8},
    {"Compression Ratio:", kNoId, "STATIC", kLabel, 8, 141, 78, 8},
    {"", kIdJifRatio, "STATIC", kValue, 88, 141, 80, 8},
    {"OK", IDOK, "BUTTON", kDefaultButton, 82, 162, 40, 14},
};

// The range is just a text; nothing in the template holds the typed number to it. Its number, 106,
// also belongs to a label in dialog 10501, which does no harm because controls are looked up
// within one dialog.
const DialogItemTemplate kGammaItems[] = {
    {"&Monitor Gamma:", 102, "STATIC", kLabel, 6, 9, 62, 8},
    {"", kIdGamma, "EDIT", kNameEdit, 70, 7, 30, 12},
    {"[0.01..7.99]", kIdGammaRange, "STATIC", kLabel, 104, 9, 48, 8},
    {"OK", IDOK, "BUTTON", kDefaultButton, 26, 27, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kButton, 88, 27, 40, 14},
};

// Taking the array by reference keeps its length, so a row added to a table is counted without
// further change. A pointer would not compile.
constexpr WORD count(const auto& items) { return static_cast<WORD>(std::size(items)); }

// The size must cover the items: the widest row ends at 6 + 172 = 178 and the lowest button at 109
// + 14 = 123, inside 184 x 126. A row moved or added beyond that needs a larger dialog.
const DialogTemplate kOpenTemplate = {kDialogStyle, 0, 0, 184, 126, "Open Image File", "Helv", 8,
                                      kOpenItems, count(kOpenItems)};
const DialogTemplate kFileInfoTemplate = {kDialogStyle, 0, 0, 186, 147, "Current File Information", "Helv", 8,
                                          kFileInfoItems, count(kFileInfoItems)};
// The buttons end at 148 + 36 = 184 across and 121 + 14 = 135 down, level with the lists at 103 +
// 32.
const DialogTemplate kSaveTemplate = {kDialogStyle, 0, 0, 190, 138, "Save Image File", "Helv", 8,
                                      kSaveItems, count(kSaveItems)};
const DialogTemplate kGammaTemplate = {kDialogStyle, 0, 0, 155, 47, "Monitor Gamma", "Helv", 8,
                                       kGammaItems, count(kGammaItems)};
// OK is centred: 82 + 40 / 2 = 102, half of the width of 204.
const DialogTemplate kJifInfoTemplate = {kDialogStyle, 0, 0, 204, 183, "Current File Information", "Helv", 8,
                                         kJifInfoItems, count(kJifInfoItems)};

}  // namespace

// The entries hold pointers to the templates, which must therefore outlive every use; at namespace
// scope they do. The size given is that of the template structure, not of the items it points to.
// The header's extern declaration gives this const array external linkage, and its length of 5 has
// to change there too when a dialog is added.
const ResourceItem kFileDialogTemplates[5] = {
    {RT_DIALOG, MAKEINTRESOURCE(kOpenFileDialog), &kOpenTemplate, sizeof kOpenTemplate},
    {RT_DIALOG, MAKEINTRESOURCE(kFileInfoDialog), &kFileInfoTemplate, sizeof kFileInfoTemplate},
    {RT_DIALOG, MAKEINTRESOURCE(kSaveFileDialog), &kSaveTemplate, sizeof kSaveTemplate},
    {RT_DIALOG, MAKEINTRESOURCE(kGammaDialog), &kGammaTemplate, sizeof kGammaTemplate},
    {RT_DIALOG, MAKEINTRESOURCE(kJifInfoDialog), &kJifInfoTemplate, sizeof kJifInfoTemplate},
};
