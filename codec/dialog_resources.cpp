// The codec's dialog templates as RT_DIALOG resources of the program module.
#include "dialog_ids.h"
#include "dialog_templates.h"

// Ties each dialog number to its template, so that a lookup by type and number finds it. The size
// given is that of the DialogTemplate struct alone; the items hang off a pointer inside it. The
// array bound is kCodecDialogCount, so a new dialog needs that count raised along with its row
// here.
const ResourceItem kCodecDialogResources[kCodecDialogCount] = {
    {RT_DIALOG, MAKEINTRESOURCE(kDlgSequential), &kSequentialTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgProgressive), &kProgressiveTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgDpcm), &kDpcmTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgLoadTable), &kLoadTableTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgSaveTable), &kSaveTableTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgQuant), &kQuantTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgSpectral), &kSpectralTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgResult), &kResultTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgStep), &kStepTemplate, sizeof(DialogTemplate)},
    {RT_DIALOG, MAKEINTRESOURCE(kDlgImageInfo), &kImageInfoTemplate, sizeof(DialogTemplate)},
};
