// The template of dialog 1028, kept as IMGBANK's RT_DIALOG resource 1028.
// Text 302 ends with "working" and text 303 starts with it again, as the dialog has always shown them.
#include "temp_drive_dialog.h"

namespace {

constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | kItemScrollsSideways;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {301, DialogItemKind::Static, kStatic, 3, 7, 197, 8,
     "It is short of storage space (RAM + Disk Drives) to continue"},
    {302, DialogItemKind::Static, kStatic, 3, 17, 208, 8,
     "operation. Specify disk drives and directories for the temporary working"},
    {303, DialogItemKind::Static, kStatic, 2, 28, 93, 8, "working file(s) below:"},
    {1029, DialogItemKind::Static, kStatic, 6, 48, 8, 8, "1."},
    {kIdTempDir1, DialogItemKind::Static, kStatic, 18, 48, 192, 8, ""},  // wide enough for a path
    {305, DialogItemKind::Static, kStatic, 6, 65, 10, 8, "2."},
    {kIdTempDir2, DialogItemKind::Edit, kEdit, 18, 63, 192, 12, ""},
    {306, DialogItemKind::Static, kStatic, 6, 83, 10, 8, "3."},
    {kIdTempDir3, DialogItemKind::Edit, kEdit, 18, 81, 193, 12, ""},
    {IDOK, DialogItemKind::DefPushButton, kButton, 56, 104, 40, 14, "OK"},
    {IDCANCEL, DialogItemKind::PushButton, kButton, 121, 104, 40, 14, "Cancel"},
};

}  // namespace

const DialogTemplateTable kTempDriveTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 217, 123, "Set Drives and Directories", "MS Sans Serif", 8,
    kItems, sizeof(kItems) / sizeof(kItems[0]),
};

const ResourceItem kTempDriveResources[1] = {
    {RT_DIALOG, MAKEINTRESOURCE(kTempDriveDialog), &kTempDriveTemplate, sizeof(kTempDriveTemplate)},
};
