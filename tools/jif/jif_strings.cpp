// The tool's string table and the one place that prints its messages on standard error.
// Texts are looked up through the system layer like every module's, so the tool never holds loose literals.
#include "jif_strings.h"

#include <cstdio>

#include "module.h"

namespace {

// Turns string ids into the tool's texts and prints its error lines. RegisterJifStrings hands the
// table to the system layer and keeps the returned instance, which jif_text passes to LoadString
// for each lookup; jif_error builds on jif_text and fills in the arguments. Registration therefore
// has to come before any lookup. Rows with %s serve as format strings, so the number and order of
// their placeholders must match what callers pass: at most two through jif_error, and one for the
// version text that main prints itself.
const ResourceString kJifStrings[] = {
    {IDS_JIF_USAGE,
     "Usage:\n"
     "  tavrin-jif compress [options] INPUT OUTPUT.jif\n"
     "  tavrin-jif decompress INPUT.jif OUTPUT\n"
     "  tavrin-jif info FILE.jif\n"
     "  tavrin-jif convert INPUT OUTPUT [--compression none|lzw|ccitt|rle]\n"
     "  tavrin-jif --help | --version\n"
     "\n"
     "Options of compress:\n"
     "  --process sequential|progressive|lossless   (default sequential)\n"
     "  --coder huffman|arithmetic                    (default huffman)\n"
     "  --level 1-100            1 is nearly lossless, 100 compresses most (default 50)\n"
     "  --sampling HxV           luminance sampling, H and V 1-4 (default 1x1; grey pictures always 1x1)\n"
     "  --luminance-table F.qt   user quantisation tables instead of the level's\n"
     "  --chrominance-table F.qt\n"
     "  --bands F.bt             band table of the progressive process\n"
     "  --last-band N            finish a progressive file after band entry N (0-15)\n"
     "\n"
     "Pictures: binary PPM (P6) and PGM (P5), TIFF (.tif), TARGA (.tga), Windows bitmap (.bmp),\n"
     "PC Paintbrush (.pcx), GIF (.gif) and JIF (.jif). Inputs are recognised by their content,\n"
     "outputs by their extension.\n"
     "Exit status: 0 success, 1 the job failed, 2 bad usage.\n"},
    {IDS_JIF_VERSION, "tavrin-jif %s\n"},
    {IDS_JIF_TRY_HELP, "Try 'tavrin-jif --help'."},
    {IDS_JIF_NO_COMMAND, "no command given"},
    {IDS_JIF_UNKNOWN_COMMAND, "unknown command '%s'"},
    {IDS_JIF_UNKNOWN_OPTION, "unknown option '%s'"},
    {IDS_JIF_MISSING_VALUE, "option '%s' needs a value"},
    {IDS_JIF_BAD_VALUE, "'%s' is not a valid value for %s"},
    {IDS_JIF_MISSING_FILES, "'%s' needs more file names"},
    {IDS_JIF_EXTRA_FILE, "unexpected argument '%s'"},
    {IDS_JIF_ONLY_PROGRESSIVE, "%s needs --process progressive"},
    {IDS_JIF_NOT_LOSSLESS, "%s does not apply to --process lossless"},
    {IDS_JIF_LEVEL_AND_TABLES, "--level and quantisation tables exclude each other"},
    {IDS_JIF_OPTION_NOT_HERE, "option '%s' does not apply to '%s'"},
    {IDS_JIF_UNKNOWN_FORMAT, "'%s': unknown picture format; use .ppm, .pgm, .tif, .tga, .bmp, .pcx or .gif"},
    {IDS_JIF_COMPRESSION_NOT_FOR_FORMAT, "compression '%s' is not available for '%s'"},
    {IDS_JIF_NOT_JIF_OUTPUT, "'%s': the output of compress must be a .jif file"},
    {IDS_JIF_JIF_OUTPUT, "'%s': JIF files are written by compress"},
    {IDS_JIF_CANT_READ, "can't read '%s': %s"},
    {IDS_JIF_CANT_WRITE, "can't write '%s': %s"},
    {IDS_JIF_NOT_NETPBM, "'%s' is not a valid binary PPM (P6) or PGM (P5) picture"},
    {IDS_JIF_TOO_LARGE, "'%s': pictures of at most 65535 x 65535 pixels are supported"},
    {IDS_JIF_BAD_QT_FILE, "'%s' is not a quantisation table: 128 bytes, 64 values 1-255"},
    {IDS_JIF_BAD_BT_FILE, "'%s' is not a valid band table: 32 bytes, 16 entries of non-overlapping bands 0-63"},
    {IDS_JIF_INTERRUPTED, "interrupted; '%s' was not written"},
    {IDS_JIF_NO_IMAGE, "'%s' holds no picture"},
    {IDS_JIF_SETUP_FAILED, "the system layer could not be started"},
    {IDS_JIF_PATH_TOO_LONG, "'%s': the path of a JIF file may have at most 127 characters"},
    {IDS_JIF_INFO_FILE, "file"},
    {IDS_JIF_INFO_SIZE, "file size"},
    {IDS_JIF_INFO_PROCESS, "process"},
    {IDS_JIF_INFO_CODER, "coder"},
    {IDS_JIF_INFO_PRECISION, "precision"},
    {IDS_JIF_INFO_WIDTH, "width"},
    {IDS_JIF_INFO_HEIGHT, "height"},
    {IDS_JIF_INFO_TYPE, "type"},
    {IDS_JIF_INFO_SAMPLING, "sampling"},
    {IDS_JIF_INFO_RESOLUTION, "resolution"},
    {IDS_JIF_INFO_ORIGINAL_SIZE, "original size"},
    {IDS_JIF_INFO_RATIO, "ratio"},
    {IDS_JIF_VALUE_SEQUENTIAL, "sequential"},
    {IDS_JIF_VALUE_PROGRESSIVE, "progressive"},
    {IDS_JIF_VALUE_LOSSLESS, "lossless"},
    {IDS_JIF_VALUE_HUFFMAN, "huffman"},
    {IDS_JIF_VALUE_ARITHMETIC, "arithmetic"},
    {IDS_JIF_VALUE_GREY, "grey"},
    {IDS_JIF_VALUE_COLOUR, "colour"},
};

// The entry count is computed from the array, so a new row in the table needs no second edit here.
// The definition is handed over by address and has static storage, so that pointer stays good for
// the whole run.
const ModuleDefinition kJifModule = {
    "TAVRINJIF", nullptr, 0, kJifStrings, sizeof kJifStrings / sizeof kJifStrings[0], nullptr, 0,
};

// Zero until RegisterJifStrings has run; jif_text reads it on every call.
HINSTANCE g_jif_instance = 0;

// Bounds both the looked-up text and the finished message with its arguments filled in, so long
// file names count against it too.
constexpr int kTextLimit = 4096;  // the usage text is the longest

}  // namespace

void RegisterJifStrings() { g_jif_instance = RegisterProgramModule(&kJifModule); }

// An empty result stands for an id without a text, so callers get no separate error signal.
std::string jif_text(UINT id) {
  char text[kTextLimit];
  const int length = LoadString(g_jif_instance, id, text, kTextLimit);
  // The string is built from the returned length; zero or a negative result gives "" and the
  // buffer is not read.
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// With IDS_JIF_BAD_VALUE, "0" and "--level", this prints: tavrin-jif: '0' is not a valid value for
// --level.
void jif_error(UINT id, const char* first, const char* second) {
  char text[kTextLimit];
  // A null argument becomes "" because %s needs a real string; arguments beyond the text's
  // placeholders are ignored.
  wnsprintf(text, kTextLimit, jif_text(id).c_str(), first ? first : "", second ? second : "");
  // The finished message goes through %s and not as the format itself, so a percent sign in a file
  // name is printed literally.
  std::fprintf(stderr, "tavrin-jif: %s\n", text);
}
