// Templates of the result dialog (10510 "Tavrin for Windows"), the progressive step dialog (10511) and the image
// information dialog (10504 "Image Information"). Figures are right-aligned so that their digits line up.
#include "dialog_ids.h"
#include "dialog_templates.h"

namespace {

// Describes the controls and frames of three dialogs as constant data. Each dialog is an item
// array, giving text, id, class, style, position and size per control, and a template that adds
// the frame, title, font and item count. Items with empty text are filled at run time through
// their ids, while labels with kNoId are never addressed. The result and step dialogs share the
// ids of the sizes and the ratio, which lets show_sizes fill either one.
constexpr DWORD kFigure = WS_VISIBLE | SS_RIGHT | SS_NOPREFIX;

// Rows are 12 units apart. Figures end at 112 + 44 = 156 and their units start at 160, so a wider
// figure field would run into the unit text. The two buttons leave 47 units free on either side of
// the 202 wide frame.
constexpr DialogItemTemplate kResultItems[] = {
    {"Compression Result", 1001, "BUTTON", kGroupBox, 6, 4, 190, 64},
    {"Original Image Size:", kNoId, "STATIC", kText, 12, 16, 100, 8},
    {"", kIdOriginalSize, "STATIC", kFigure, 112, 16, 44, 8},
    {"Bytes", kNoId, "STATIC", kText, 160, 16, 26, 8},
    {"Compressed Image Size:", kNoId, "STATIC", kText, 12, 28, 100, 8},
    {"", kIdCompressedSize, "STATIC", kFigure, 112, 28, 44, 8},
    {"Bytes", kNoId, "STATIC", kText, 160, 28, 26, 8},
    {"Compression Ratio:", kNoId, "STATIC", kText, 12, 40, 100, 8},
    {"", kIdRatio, "STATIC", kFigure, 112, 40, 44, 8},
    {"Compression Time:", kNoId, "STATIC", kText, 12, 52, 100, 8},
    {"", kIdSeconds, "STATIC", kFigure, 112, 52, 44, 8},
    {"Sec.", kNoId, "STATIC", kText, 160, 52, 26, 8},
    {"OK", IDOK, "BUTTON", kDefault, 47, 74, 48, 14},
    {"View", kIdView, "BUTTON", kPush, 107, 74, 48, 14},
};

// The button ids are the answers Dlg_Step returns. Finish carries IDCANCEL, so Esc finishes the
// file as well, and Next Band is the default for Enter. An ampersand marks the Alt key letter of a
// button.
constexpr DialogItemTemplate kStepItems[] = {
    {"Bands Coded So Far", kNoId, "BUTTON", kGroupBox, 6, 4, 190, 64},
    {"Original Image Size:", kNoId, "STATIC", kText, 12, 16, 100, 8},
    {"", kIdOriginalSize, "STATIC", kFigure, 112, 16, 44, 8},
    {"Bytes", kNoId, "STATIC", kText, 160, 16, 26, 8},
    {"Compressed So Far:", kNoId, "STATIC", kText, 12, 28, 100, 8},
    {"", kIdCompressedSize, "STATIC", kFigure, 112, 28, 44, 8},
    {"Bytes", kNoId, "STATIC", kText, 160, 28, 26, 8},
    {"Compression Ratio:", kNoId, "STATIC", kText, 12, 40, 100, 8},
    {"", kIdRatio, "STATIC", kFigure, 112, 40, 44, 8},
    {"Coefficients Up To:", kNoId, "STATIC", kText, 12, 52, 100, 8},
    {"", kIdBandEnd, "STATIC", kFigure, 112, 52, 44, 8},
    {"&Next Band", IDOK, "BUTTON", kDefault, 19, 74, 50, 14},
    {"&View", kIdView, "BUTTON", kPush, 76, 74, 50, 14},
    {"&Finish", IDCANCEL, "BUTTON", kPush, 133, 74, 50, 14},
};

// The title has SS_NOPREFIX because an ampersand in a file name would otherwise turn into an
// underline. The row of underscores draws a rule below it. The image type is text and stays
// left-aligned, unlike the figures. OK is the only button, yet Esc also closes the dialog, since
// ImageInfoDlgProc accepts IDCANCEL.
constexpr DialogItemTemplate kImageInfoItems[] = {
    {"File", kNoId, "BUTTON", kGroupBox, 6, 4, 200, 96},
    {"", kIdInfoTitle, "STATIC", kText | SS_NOPREFIX, 12, 13, 188, 8},
    {"________________________________________________", kNoId, "STATIC", kText | SS_NOPREFIX, 12, 20, 188, 8},
    {"Image Type:", kNoId, "STATIC", kText, 12, 34, 60, 8},
    {"", kIdInfoType, "STATIC", kText, 76, 34, 120, 8},
    {"Image Width:", kNoId, "STATIC", kText, 12, 46, 60, 8},
    {"", kIdInfoWidth, "STATIC", kFigure, 76, 46, 40, 8},
    {"Pixels", kNoId, "STATIC", kText, 120, 46, 40, 8},
    {"Image Height:", kNoId, "STATIC", kText, 12, 58, 60, 8},
    {"", kIdInfoHeight, "STATIC", kFigure, 76, 58, 40, 8},
    {"Pixels", kNoId, "STATIC", kText, 120, 58, 40, 8},
    {"Resolution:", kNoId, "STATIC", kText, 12, 70, 60, 8},
    {"", kIdInfoResolution, "STATIC", kFigure, 76, 70, 40, 8},
    {"dpi", kNoId, "STATIC", kText, 120, 70, 40, 8},
    {"File Size:", kNoId, "STATIC", kText, 12, 82, 60, 8},
    {"", kIdInfoKilobytes, "STATIC", kFigure, 76, 82, 40, 8},
    {"K Bytes", kNoId, "STATIC", kText, 120, 82, 40, 8},
    {"OK", IDOK, "BUTTON", kDefault, 82, 106, 48, 14},
};

}  // namespace

// The count comes from the array, so a control can be added without changing it, but the frame
// size must be adjusted by hand: 94 is the button row at 74, its height of 14 and a margin of 6.
const DialogTemplate kResultTemplate = {kDialogStyle, 0, 0, 202, 94, "Tavrin for Windows", kDialogFont,
                                        kDialogPoints, kResultItems, std::size(kResultItems)};
const DialogTemplate kStepTemplate = {kDialogStyle, 0, 0, 202, 94, "Progressive DCT", kDialogFont, kDialogPoints,
                                      kStepItems, std::size(kStepItems)};
// Taller than the other two for its extra rows: the button at 106, its height of 14 and the same
// margin of 6 make 126.
const DialogTemplate kImageInfoTemplate = {kDialogStyle, 0, 0, 212, 126, "Image Information", kDialogFont,
                                           kDialogPoints, kImageInfoItems, std::size(kImageInfoItems)};
