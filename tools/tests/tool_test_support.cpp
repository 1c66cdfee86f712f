// Shared helpers of the tool's tests; the child process runs with its standard streams captured in files.
#include "tool_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GBLDATA.h"
#include "jif_strings.h"
#include "program_module.h"
#include "windows.h"

extern char** environ;

std::string program_directory_of_tests() {
  char path[4096];
  // readlink writes no terminating null and returns the length, so the string is built from that
  // count.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  const std::string executable(path, static_cast<size_t>(length));
  return executable.substr(0, executable.rfind('/') + 1);
}

void start_tool_environment() {
  // The static's initialiser runs once per process; later calls find it done and register nothing
  // twice.
  static const bool started = [] {
    // Set in this process's environment, which run_tool also passes on to the children it starts
    // afterwards.
    setenv("TAVRIN_BACKEND", "headless", 1);
    RegisterJifStrings();
    RegisterTavrinProgram();
    GetProgramDirectory(TavrinPath, sizeof TavrinPath);
    return true;
  }();
  (void)started;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/tavrin-jif-test-XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated buffer. The
  // slash added to its result lets path() simply append a name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  m_folder = std::string(mkdtemp(name.data())) + "/";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code form reports file errors without throwing, which a destructor must not do.
  std::filesystem::remove_all(m_folder, ignored);
}

TestPicture make_test_picture(int width, int height, int channels) {
  TestPicture picture{width, height, channels, {}};
  picture.samples.resize(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Gradients with a bright square: smooth areas and sharp edges, inside the range 16...235 that the
        // colour conversion keeps.
        int value = 30 + (x * 120) / width + (y * (30 + 15 * c)) / height;
        // Strict bounds leave the square out of very small pictures: at width 6, x would have to
        // lie between 2 and 3. The channels get 220, 160 and 100, so the edge is one of colour
        // too.
        if (x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2) value = 220 - 60 * c;
        picture.samples[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(value);
      }
    }
  }
  return picture;
}

void write_netpbm_file(const std::string& path, const TestPicture& picture) {
  std::ofstream out(path, std::ios::binary);
  out << (picture.channels == 3 ? "P6" : "P5") << "\n" << picture.width << " " << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.samples.data()), static_cast<std::streamsize>(picture.samples.size()));
}

TestPicture read_netpbm_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Exactly one whitespace byte separates the header from the samples; skipping more would eat
  // leading samples whose value is 10 or 32.
  in.get();
  if (!in || (magic != "P5" && magic != "P6") || maximum != 255) return {};
  TestPicture picture{width, height, magic == "P6" ? 3 : 1, {}};
  picture.samples.resize(static_cast<size_t>(width) * height * picture.channels);
  in.read(reinterpret_cast<char*>(picture.samples.data()), static_cast<std::streamsize>(picture.samples.size()));
  // A file with too few samples makes read() set the fail state and counts as unreadable; extra
  // bytes after the samples are ignored.
  return in ? picture : TestPicture{};
}

std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

double rms_difference(const TestPicture& a, const TestPicture& b) {
  // The huge value makes a comparison against any reasonable limit fail, and the division by zero
  // samples is avoided.
  if (a.samples.size() != b.samples.size() || a.samples.empty()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    const double d = double(a.samples[i]) - double(b.samples[i]);
    sum += d * d;
  }
  return std::sqrt(sum / double(a.samples.size()));
}

// Output goes to files, so a child that prints a lot never blocks on a full pipe while the parent
// waits for it to exit. The streams folder must live until both files are read.
ToolRun run_tool(const std::vector<std::string>& arguments) {
  ScratchFolder streams;
  const std::string out_path = streams.path("out"), err_path = streams.path("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string program = program_directory_of_tests() + "tavrin-jif";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ToolRun run;
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gets 128 plus the signal's number, as shells report it: signal 11
    // gives 139. A failed spawn leaves -1.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto out = file_bytes(out_path), err = file_bytes(err_path);
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}
