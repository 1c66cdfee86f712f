// The entry and strings that every virtual source module declares; included by each module's record file only.
#pragma once

#include "module.h"
#include "virtual_dialog.h"
#include "virtual_source.h"

namespace {

const ModuleExport kVirtualExports[] = {TAVRIN_EXPORT(1, DS_Entry)};
const ResourceString kVirtualStrings[] = {
    {kStrTestCard, "Colour test card"},
    {kStrGreyRamp, "Grey ramp"},
    {kStrPattern, "Black-and-white pattern"},
    {kStrPictureFile, "Picture file"},
    {kStrBadSize, "The width and the height must be whole numbers from 1 to 8192."},
    {kStrBadDpi, "The resolution must be a whole number from 1 to 9600 dots per inch."},
    {kStrNoMemory, "There is not enough memory for a picture of this size."},
    {kStrUnusableFile, "This picture cannot be used: the virtual source takes pictures up to 8192 by 8192 pixels."},
};

}  // namespace
