// tavrin-jif: compress, decompress, describe and convert pictures with the program's own codec and libraries,
// on the headless system layer. Exit status 0 success, 1 failed job, 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "interrupt.h"
#include "jif_strings.h"
#include "imgbank.h"
#include "jobs.h"
#include "program_module.h"
#include "progress.h"
#include "user/message_box.h"

namespace {

constexpr UINT kProgramVersionString = 112;

// Message boxes of the codec and the libraries arrive here already without their style code.
int print_message(HWND, LPCSTR text, LPCSTR, UINT style) {
  clear_progress_line();
  std::fprintf(stderr, "tavrin-jif: %s\n", text);
  return default_message_box_answer(style);
}

void set_program_directory() {
  char directory[sizeof TavrinPath];
  if (GetProgramDirectory(directory, sizeof directory) < sizeof directory) {
    std::snprintf(TavrinPath, sizeof TavrinPath, "%s", directory);
  }
}

int run(const JifRequest& request) {
  switch (request.command) {
    case JifCommand::Help:
      std::fputs(jif_text(IDS_JIF_USAGE).c_str(), stdout);
      return kExitOk;
    case JifCommand::Version: {
      char version[128];
      LoadString(hInst, kProgramVersionString, version, sizeof version);
      std::printf(jif_text(IDS_JIF_VERSION).c_str(), version);
      return kExitOk;
    }
    case JifCommand::Info:
      return run_info(request);
    default:
      break;
  }
  const HWND status_window = create_status_window();
  if (!status_window) {
    jif_error(IDS_JIF_SETUP_FAILED);
    return kExitFailed;
  }
  const int status = request.command == JifCommand::Compress     ? run_compress(request, status_window)
                     : request.command == JifCommand::Decompress ? run_decompress(request, status_window)
                                                                 : run_convert(request, status_window);
  clear_progress_line();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The tool never opens a window on screen, whatever display there is.
  setenv("TAVRIN_BACKEND", "headless", 1);
  RegisterJifStrings();
  if (!RegisterTavrinProgram()) {
    jif_error(IDS_JIF_SETUP_FAILED);
    return kExitFailed;
  }
  set_message_box_presenter(print_message);
  imgbank_without_dialogs();

  const ParsedCommandLine parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) return usage_failure(parsed.error);
  set_program_directory();
  install_interrupt_handler();
  return run(parsed.request);
}
