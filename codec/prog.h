// The progressive process: whole-frame transform into coefficient images, band scans, their decoder, the rebuild
// ViewBand and the band loop of the encoder. Band scans follow the band table SptrmSel; every scan has Ah = Al = 0.
#pragma once

#include <cstdint>

#include "windows.h"

// What to do after a band has been written: 1 go on, 2 finish the file, 446 view the bands so far.
constexpr int kStepGoOn = 1;
constexpr int kStepFinish = 2;
constexpr int kStepView = 446;

// Asked after each band with the entry just written. The program installs its step dialog here; without a
// chooser the loop goes on until the entry set by set_progressive_last_band has been written.
using BandStepChooser = int (*)(int band);
void set_band_step_chooser(BandStepChooser chooser);
// The last band table entry to write when no chooser is installed; -1 (the start value) writes every entry.
void set_progressive_last_band(int entry);
// Shows a rebuilt picture while the user looks at it (the program's TmpFile); returns 0 when the program is
// quitting. Without one, a view answer only rebuilds the sample images.
using BandViewer = int (*)(LONG image);
void set_band_viewer(BandViewer viewer);

WORD WholeFrame_DCT_QT(int SamplePerPixel);
WORD Encode_MultScan(int n);
WORD Decode_MultScan();
WORD ViewBand(int nBand);

// The band loop of JPEGEncode: converts, allocates the coefficient images, writes band 0 and asks for the rest.
// Frees every working image; 1 when the file can be finished, 0 on failure or Esc.
WORD progressive_bands(HWND window);
