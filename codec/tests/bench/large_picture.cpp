// Large pictures through a whole job: compresses and decompresses a synthetic W x H picture with one process,
// coder and sampling, and prints the time, the file size and the peak resident memory. Not a test.
//   codec_large_picture WIDTH HEIGHT grey|colour sequential|progressive|lossless huffman|arithmetic HxV
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "fileinfo.h"
#include "imgbank.h"
#include "mdib.h"
#include "options.h"
#include "quant.h"

namespace {

// Runs one compression and one decompression of a generated picture as a complete job and reports
// speed, size and memory. The arguments become global options, and the codec finds the picture
// through a window whose extra bytes hold the image handle. SetJIfo must come after the options,
// the active window and SaveName are set, and before the two timed calls. The window procedure
// adds no behaviour of its own; the window class just needs one.
LRESULT CALLBACK document_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LONG make_picture(int w, int h, bool colour) {
  tag_ImgInfo info{};
  info.ImgHd.wiFilebpp = colour ? 24 : 8;
  info.ImgHd.wiWidth = static_cast<WORD>(w);
  info.ImgHd.wiHeight = static_cast<WORD>(h);
  if (!colour) {
    info.ImgHd.wiImgAttr = kImgGray;
    info.ImgHd.wiClrUsed = 256;
    // The palette is the identity, so a pixel's index is also its grey level.
    for (int i = 0; i < 256; ++i) info.ColTab[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  }
  const LONG image = ALLOC_IMG(&info);
  if (image <= 0) return image;
  const int channels = colour ? 3 : 1;
  for (int y = 0; y < h; ++y) {
    tag_LnLock1 lock;
    // One line is locked, filled and released at a time; a failed lock ends the picture with -1,
    // which main treats like a failed allocation.
    if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(y), 1, &lock))) return -1;
    // Each channel has its own horizontal gradient, so a colour picture has varying chroma, and
    // the xor term adds fine texture. For x = 70, y = 10, k = 1 the sample is 20 + 2 + 12 = 34.
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < channels; ++k)
        lock.LnTab[0][x * channels + k] = static_cast<BYTE>((x * (k + 1) / 7 + y / 5 + ((x ^ y) & 15)) & 0xFF);
    UNLOCK_LINES(lock.h, 0);
  }
  return image;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT grey|colour sequential|progressive|lossless huffman|arithmetic HxV\n",
                 argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  const bool colour = std::strcmp(argv[3], "colour") == 0;
  JIfo.CmprMthd = std::strcmp(argv[4], "progressive") == 0 ? kProgressive
                  : std::strcmp(argv[4], "lossless") == 0  ? kLossless
                                                           : kSequential;
  codeIn = std::strcmp(argv[5], "arithmetic") == 0 ? 1 : 0;
  // The factors are stored from zero: "2x1" gives 1 and 0. Only characters 0 and 2 are read, so
  // each factor is a single digit.
  yuvhIn = static_cast<int16_t>(argv[6][0] - '1');
  yuvvIn = static_cast<int16_t>(argv[6][2] - '1');

  char dir[] = "/tmp/tavrin_large_XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  std::snprintf(TavrinPath, sizeof TavrinPath, "%s/", dir);
  usercontrol = 1;  // the standard example tables: no settings file needed
  InitIMG();
  WNDCLASS wc{};
  wc.lpfnWndProc = document_proc;
  wc.cbWndExtra = 14;
  wc.lpszClassName = "largeDocument";
  RegisterClass(&wc);
  const HWND window = CreateWindow("largeDocument", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  const LONG image = make_picture(w, h, colour);
  if (image <= 0) return 1;
  // JPEGEncode is given just the window, so the handle has to be stored in its extra bytes first.
  SetWindowLong(window, 2, image);
  hwndActive = window;
  std::snprintf(SaveName, sizeof SaveName, "%s/large.jif", dir);
  if (!SetJIfo()) return 1;

  auto start = std::chrono::steady_clock::now();
  // ComSize counts the bytes written, so it starts from zero for this file.
  ComSize = 0;
  const DWORD ok = JPEGEncode(window);
  const double encode = seconds_since(start);
  start = std::chrono::steady_clock::now();
  const LONG decoded = ok ? JPEGDecode(SaveName) : -1;
  const double decode = seconds_since(start);
  rusage usage;
  // ru_maxrss is the high-water mark of the whole process, covering both directions; Linux gives
  // it in kilobytes, hence the division by 1024 below.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%dx%d %s %s %s %s: %s, %lu bytes, encode %.2f s (%.1f MP/s), decode %.2f s (%.1f MP/s), peak RSS %ld MB\n",
              w, h, argv[3], argv[4], argv[5], argv[6], ok && decoded > 0 ? "ok" : "FAILED",
              static_cast<unsigned long>(ComSize), encode, w * double(h) / 1e6 / encode, decode,
              w * double(h) / 1e6 / decode, usage.ru_maxrss / 1024);
  if (decoded > 0) FREE_IMG(static_cast<DWORD>(decoded));
  FREE_IMG(static_cast<DWORD>(image));
  // The file goes first because rmdir removes only an empty directory.
  std::remove(SaveName);
  ::rmdir(dir);
  return ok && decoded > 0 ? 0 : 1;
}
