// How jobs end when they do not succeed: the usage hint for bad words, the interrupt note for Ctrl+C.
#include "interrupt.h"
#include "jif_strings.h"
#include "jobs.h"

int usage_failure(const UsageError& error) {
  jif_error(error.id, error.first.c_str(), error.second.c_str());
  jif_error(IDS_JIF_TRY_HELP);
  return kExitUsage;
}

int job_failure(const std::string& output) {
  // The codec and the libraries end an aborted job without a message; the user still learns what happened.
  if (interrupted()) jif_error(IDS_JIF_INTERRUPTED, output.c_str());
  return kExitFailed;
}
