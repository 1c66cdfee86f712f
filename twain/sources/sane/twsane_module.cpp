// The SANE source's module record: its entry and its strings.
#include "module.h"
#include "sane_dialog.h"
#include "sane_source.h"

namespace {

// Declares what the module loader needs for the SANE source: DS_Entry exported as ordinal 1, and
// the texts its dialog shows. The strings are found by id, so their order here is free.
const ModuleExport kExports[] = {TAVRIN_EXPORT(1, DS_Entry)};
// The scanning text is a format that takes one int, and its doubled percent sign prints as one: 42
// gives "Scanning... 42%". The other texts take no arguments.
const ResourceString kStrings[] = {
    {kStrColour, "Colour"},
    {kStrGrey, "Grey"},
    {kStrLineart, "Lineart"},
    {kStrNoScanner, "No scanner was found. Connect one and set up SANE for it."},
    {kStrBadDpi, "The resolution must be a whole number from 1 to 9600 dots per inch."},
    {kStrBadArea, "The area must be given in whole millimetres, or left empty."},
    {kStrScanning, "Scanning... %d%%"},
    {kStrCancelled, "The scan was cancelled."},
    {kStrUnsupported, "The scanner cannot scan with these settings."},
    {kStrBusy, "The scanner is busy. Try again later."},
    {kStrInvalid, "The scanner refused these settings."},
    {kStrJammed, "The document feeder is jammed."},
    {kStrNoDocs, "The document feeder is empty."},
    {kStrCoverOpen, "The scanner's cover is open."},
    {kStrIoError, "The scanner cannot be reached."},
    {kStrNoMemory, "There is not enough memory to scan."},
    {kStrDenied, "Access to the scanner was denied."},
    {kStrScannerFailed, "The scanner reported an error."},
};

}  // namespace

TAVRIN_MODULE(twsane, "TWSANE", kExports, kStrings, nullptr);
