// `compress`: the options become the codec's option variables, SetJIfo describes the job, JPEGEncode writes it.
// The picture is held by a document window, as in the program, because the encoder reads it from a window word.
#include <cstring>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "fileinfo.h"
#include "imgbank.h"
#include "jif_strings.h"
#include "jobs.h"
#include "options.h"
#include "picture_files.h"
#include "prog.h"
#include "table_files.h"

namespace {

constexpr char kDocumentClass[] = "TavrinJifDocument";
constexpr int kDocumentWindowBytes = 14;  // as the program's document windows
constexpr int kImageHandleWord = 2;

// A hidden document window that owns one image object for the length of a job.
class DocumentWindow {
 public:
  explicit DocumentWindow(LONG image) : m_image(image) {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = DefWindowProc;
      wc.cbWndExtra = kDocumentWindowBytes;
      wc.hInstance = hInst;
      wc.lpszClassName = kDocumentClass;
      return RegisterClass(&wc) != 0;
    }();
    if (registered) m_window = CreateWindow(kDocumentClass, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, hInst, nullptr);
    if (m_window) SetWindowLong(m_window, kImageHandleWord, image);
  }
  ~DocumentWindow() {
    if (hwndActive == m_window) hwndActive = 0;
    if (m_window) DestroyWindow(m_window);
    FREE_IMG(static_cast<DWORD>(m_image));
  }
  DocumentWindow(const DocumentWindow&) = delete;
  DocumentWindow& operator=(const DocumentWindow&) = delete;

  HWND window() const { return m_window; }

 private:
  LONG m_image;
  HWND m_window = 0;
};

// The user's tables and bands, or the defaults the program starts with; false after a message.
bool load_tables(const CompressOptions& options) {
  std::memcpy(Lun, Def_Lun, sizeof Lun);
  std::memcpy(Chr, Def_Chr, sizeof Chr);
  std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
  if (!options.luminance_table.empty() && !read_quantisation_table(options.luminance_table, Lun)) return false;
  if (!options.chrominance_table.empty() && !read_quantisation_table(options.chrominance_table, Chr)) return false;
  return options.bands.empty() || read_band_table(options.bands, Sptrm);
}

void set_options(const CompressOptions& options, const std::string& output) {
  DefCompLevelIn = static_cast<int16_t>(options.level);
  yuvhIn = static_cast<int16_t>(options.sampling_horizontal - 1);
  yuvvIn = static_cast<int16_t>(options.sampling_vertical - 1);
  codeIn = options.coder == kArithmeticCoding ? 1 : 0;
  usercontrol = !options.luminance_table.empty() || !options.chrominance_table.empty();
  JIfo.CmprMthd = options.process;
  std::memset(SaveName, 0, sizeof SaveName);
  std::memcpy(SaveName, output.c_str(), output.size());
  set_progressive_last_band(options.last_band);
}

}  // namespace

int run_compress(const JifRequest& request, HWND status_window) {
  UsageError error;
  const auto output = choose_output(request.output, "", error);
  if (!output) return usage_failure(error);
  if (output->kind != PictureKind::Jif) return usage_failure({IDS_JIF_NOT_JIF_OUTPUT, request.output, {}});
  if (request.output.size() >= sizeof SaveName) {
    jif_error(IDS_JIF_PATH_TOO_LONG, request.output.c_str());
    return kExitFailed;
  }
  if (!load_tables(request.compress)) return kExitFailed;

  const LONG image = read_picture(request.input, status_window);
  if (image < 0) return job_failure(request.output);
  DocumentWindow document(image);
  if (!document.window()) {
    jif_error(IDS_JIF_SETUP_FAILED);
    return kExitFailed;
  }
  hwndActive = document.window();
  set_options(request.compress, request.output);
  if (!SetJIfo()) return kExitFailed;
  ComSize = 0;
  if (!JPEGEncode(document.window())) return job_failure(request.output);
  return kExitOk;
}
