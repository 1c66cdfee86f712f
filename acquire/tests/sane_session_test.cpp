// A whole session with a scanner, replayed through the real program as its user would have it (the script beside
// this file, headless): the SANE source chosen with Select Source scans SANE's test picture into a new document,
// which is saved as TIFF, compressed to JIF and opened again. The TIFF must hold what scanimage reads with the
// same settings, the JIF must read back at the picture's size, and the reopened file heads the recent list.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "JPEG.h"
#include "acquire_fixture.h"
#include "format.h"
#include "imgbank.h"
#include "program_folder.h"
#include "scanimage_support.h"

namespace {

constexpr char kScript[] = "sane_scan_session.script";

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(AcquireTest, ScanSaveCompressAndReopenAsAUserWould) {
  const std::string folder = m_config + "/program";
  const std::string program = make_program_folder(folder, "tavrin", Manager::Included);
  const std::string sane = m_config + "/sane", work = m_config + "/work", runtime = m_config + "/runtime";
  for (const std::string& made : {sane, work, runtime}) std::filesystem::create_directories(made);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::ofstream(sane + "/dll.conf") << "test\n";
  std::ofstream(sane + "/test.conf") << "number_of_devices 1\ntest-picture \"Color pattern\"\n";
  setenv("SANE_CONFIG_DIR", sane.c_str(), 1);  // for scanimage and the program alike

  const std::string script = std::filesystem::absolute(kScript).string();
  // SANE's libraries keep copies of their settings' search path for the life of the process; unloaded with the
  // source after the scan, those copies are reported as leaks of modules no longer known, which no suppression
  // can name. The program's own code is leak-checked by the tests that run it in-process.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=0";
  const CommandRun run = run_command("cd '" + work + "' && XDG_CONFIG_HOME='" + m_config + "' XDG_DATA_HOME='" +
                                     m_config + "' XDG_RUNTIME_DIR='" + runtime + "' ASAN_OPTIONS='" + asan_options +
                                     "' TAVRIN_BACKEND=headless TAVRIN_SCRIPT='" + script + "' '" + program + "'");
  ASSERT_EQ(run.status, 0) << run.output;

  const LONG scanned = READ_IMAGEFILE((work + "/scan.tif").c_str(), 0);
  ASSERT_GT(scanned, 0) << run.output;
  IMGHEADER header{};
  ASSERT_FALSE(imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(scanned), &header)));
  EXPECT_EQ(header.wiFilebpp, 24);
  EXPECT_EQ(header.wiXdpi, 50);
  int width = 0, height = 0;
  const std::vector<BYTE> reference = scanimage_rows(m_config, "Color", &width, &height);
  if (!reference.empty()) {
    EXPECT_EQ(header.wiWidth, width);
    EXPECT_EQ(header.wiHeight, height);
    EXPECT_EQ(rows_of_image(static_cast<DWORD>(scanned), width, height, 24), reference);
  }

  const LONG compressed = JPEGDecode((work + "/scan.jif").c_str());
  ASSERT_GT(compressed, 0);
  IMGHEADER decoded{};
  ASSERT_FALSE(imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(compressed), &decoded)));
  EXPECT_EQ(decoded.wiWidth, header.wiWidth);
  EXPECT_EQ(decoded.wiHeight, header.wiHeight);

  // The program writes its recent list into the settings file of its own folder when it ends.
  EXPECT_NE(file_text(folder + "/TAVRIN.INI").find(work + "/scan.tif"), std::string::npos);
  FREE_IMG(static_cast<DWORD>(scanned));
  FREE_IMG(static_cast<DWORD>(compressed));
}

}  // namespace
