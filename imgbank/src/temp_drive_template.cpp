// The template of dialog 1028, kept as IMGBANK's RT_DIALOG resource 1028.
// Text 302 ends with "working" and text 303 starts with it again, as the dialog has always shown them.
#include "temp_drive_dialog.h"

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {"It is short of storage space (RAM + Disk Drives) to continue", 301, "STATIC", kStatic, 3, 7, 197, 8},
    {"operation. Specify disk drives and directories for the temporary working", 302, "STATIC", kStatic, 3, 17, 208, 8},
    {"working file(s) below:", 303, "STATIC", kStatic, 2, 28, 93, 8},
    {"1.", 1029, "STATIC", kStatic, 6, 48, 8, 8},
    {"", kIdTempDir1, "STATIC", kStatic | SS_NOPREFIX, 18, 48, 192, 8},  // wide enough for a path
    {"2.", 305, "STATIC", kStatic, 6, 65, 10, 8},
    {"", kIdTempDir2, "EDIT", kEdit, 18, 63, 192, 12},
    {"3.", 306, "STATIC", kStatic, 6, 83, 10, 8},
    {"", kIdTempDir3, "EDIT", kEdit, 18, 81, 193, 12},
    {"OK", IDOK, "BUTTON", kButton | BS_DEFPUSHBUTTON, 56, 104, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kButton | BS_PUSHBUTTON, 121, 104, 40, 14},
};

}  // namespace

const DialogTemplate kTempDriveTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 217, 123, "Set Drives and Directories", "MS Sans Serif", 8,
    kItems, sizeof(kItems) / sizeof(kItems[0]),
};

const ResourceItem kTempDriveResources[1] = {
    {RT_DIALOG, MAKEINTRESOURCE(kTempDriveDialog), &kTempDriveTemplate, sizeof(kTempDriveTemplate)},
};
