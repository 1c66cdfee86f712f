// JPEG_Entry. The job's window is remembered for the step dialog, which the band loop asks after every band.
#include "tavrin.h"

#include <ctime>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "dialog_ids.h"
#include "fileinfo.h"
#include "fileopen.h"
#include "menu.h"
#include "option_dialogs.h"
#include "prog.h"
#include "progressive_view.h"
#include "result_dialogs.h"

namespace {

HWND job_window = 0;  // the document being compressed; nonzero while a job runs
bool quit_in_view = false;

int ask_next_step(int band) { return Dlg_Step(job_window, band); }

int show_bands(LONG image) {
  const int closed = TmpFile(image);
  if (!closed) quit_in_view = true;
  return closed;
}

WORD run_option_dialog(HWND window, WORD command) {
  switch (command) {
    case IDM_LOSSY: return Dlg_Sequential(window);
    case IDM_PROGRESSIVE: return Dlg_Progressive(window);
    default: return Dlg_DPCM(window);
  }
}

bool can_start(HWND window) {
  IMGHEADER header{};
  return window && !job_window && document_image_header(window, &header) && picture_can_be_compressed(header);
}

// Codes the job with the hourglass up and the step dialog and view installed; the seconds go to cT.
DWORD encode_timed(HWND window) {
  const std::time_t start = std::time(nullptr);
  ComSize = 0;
  const HCURSOR hcurSave = SetCursor(LoadCursor(0, IDC_WAIT));
  job_window = window;
  quit_in_view = false;
  set_band_step_chooser(ask_next_step);
  set_band_viewer(show_bands);
  const DWORD written = JPEGEncode(window);
  set_band_viewer(nullptr);
  set_band_step_chooser(nullptr);
  job_window = 0;
  SetCursor(hcurSave);
  cT = static_cast<int16_t>(std::time(nullptr) - start);
  return written;
}

void view_new_file() {
  const HCURSOR hcurSave = SetCursor(LoadCursor(0, IDC_WAIT));
  const LONG image = JPEGDecode(SaveName);
  if (image >= 0) AddFile(image, SaveName);
  SetCursor(hcurSave);
}

}  // namespace

bool picture_can_be_compressed(const IMGHEADER& header) {
  return header.wiFilebpp > 8 || (header.wiImgAttr & kImgGray);
}

void JPEG_Entry(HWND window, WORD command) {
  if (command != IDM_LOSSY && command != IDM_PROGRESSIVE && command != IDM_LOSSLESS) return;
  if (!can_start(window)) {
    MessageBeep(0);
    return;
  }
  if (!run_option_dialog(window, command) || !SetJIfo()) return;
  if (!encode_timed(window)) return;
  // A view that ended with the program leaves the file finished and nothing to report to.
  if (quit_in_view || !IsWindow(window)) return;
  if (Dlg_Result(window) == kIdView && command != IDM_LOSSLESS) view_new_file();
}
