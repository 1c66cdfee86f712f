// Shared helpers of the tool's tests: the build's program folder, small pictures, running tavrin-jif as a child.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of the test programs, which is also where tavrin-jif and TAVRIN.INI are built (ends in '/').
std::string program_directory_of_tests();

// Registers the modules and sets the program folder, as tavrin-jif's start does; safe to call repeatedly.
void start_tool_environment();

// A fresh folder for one test's files, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  std::string path(const std::string& name) const { return m_folder + name; }

 private:
  std::string m_folder;
};

// A picture as rows of samples: 3 per pixel (red, green, blue) or 1 (grey).
struct TestPicture {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> samples;
};

// A smooth colour or grey picture with some edges, of the given size.
TestPicture make_test_picture(int width, int height, int channels);
void write_netpbm_file(const std::string& path, const TestPicture& picture);
// The picture of a P5/P6 file with maximum 255; width 0 when the file is not one.
TestPicture read_netpbm_file(const std::string& path);
std::vector<uint8_t> file_bytes(const std::string& path);
bool file_exists(const std::string& path);
// Root mean square difference of two pictures of the same size.
double rms_difference(const TestPicture& a, const TestPicture& b);

struct ToolRun {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs tavrin-jif with the arguments and waits for it.
ToolRun run_tool(const std::vector<std::string>& arguments);
