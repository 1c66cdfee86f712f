// The private program folder of the end-to-end tests and the run of the program in it.
#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "tavrin";
constexpr char kSettings[] = "TAVRIN.INI";

// The program is linked hard where it can be (its own folder is where it looks for everything), copied otherwise;
// the settings file is copied as shipped, since the run writes it (and a run from the build tree may have written
// the one there); everything else is a link into the build.
void make_program_folder(const fs::path& build, const fs::path& folder) {
  fs::create_directories(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(build)) {
    const std::string name = entry.path().filename().string();
    const fs::path target = folder / name;
    if (name == kProgram) {
      std::error_code no_link;
      fs::create_hard_link(entry.path(), target, no_link);
      if (no_link) fs::copy_file(entry.path(), target);
    } else if (name == kSettings) {
      fs::copy_file(TAVRIN_SHIPPED_SETTINGS, target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

}  // namespace

void ProgramRunTest::SetUp() {
  char pattern[] = "/tmp/tavrin-run-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = std::string(pattern) + "/";
  m_dir = root + "files/";
  m_bin = root + "bin/";
  m_runtime = root + "run/";
  fs::create_directories(m_dir);
  fs::create_directories(m_runtime);
  fs::create_directories(root + "tmp");
  make_program_folder(fs::read_symlink("/proc/self/exe").parent_path(), m_bin);
}

void ProgramRunTest::TearDown() {
  std::error_code ignored;
  fs::remove_all(fs::path(m_dir).parent_path().parent_path(), ignored);
}

ProgramRunTest::Run ProgramRunTest::run_program(const std::string& arguments, const std::string& script) {
  const std::string root = fs::path(m_dir).parent_path().parent_path().string() + "/";
  std::string environment = "XDG_RUNTIME_DIR=" + m_runtime + " TMPDIR=" + root + "tmp TAVRIN_BACKEND=headless ";
  if (!script.empty()) {
    std::ofstream(root + "script.txt") << script;
    environment += "TAVRIN_SCRIPT=" + root + "script.txt ";
  }
  const std::string command = "cd " + m_dir + " && env -u TAVRIN_SCREENSHOT " + environment + m_bin + kProgram + " " +
                              arguments + " 2>&1";
  Run run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
