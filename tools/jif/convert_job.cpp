// `convert`: any picture the tool reads, written in the output's format with the compression asked for.
#include "imgbank.h"
#include "jif_strings.h"
#include "jobs.h"
#include "picture_files.h"

int run_convert(const JifRequest& request, HWND status_window) {
  UsageError error;
  const auto output = choose_output(request.output, request.compression, error);
  if (!output) return usage_failure(error);
  if (output->kind == PictureKind::Jif) return usage_failure({IDS_JIF_JIF_OUTPUT, request.output, {}});
  const LONG image = read_picture(request.input, status_window);
  if (image < 0) return job_failure(request.output);
  const int written = write_picture(image, request.output, *output, status_window);
  FREE_IMG(static_cast<DWORD>(image));
  return written ? kExitOk : job_failure(request.output);
}
