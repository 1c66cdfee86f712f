// The program's string table. Texts are kept letter for letter, odd spellings and double spaces included,
// because users and help texts quote them; a message string must fit MPError's 128-character format buffer.
#include "program_strings.h"

#include <iterator>

// Pairs each text the program shows or prints with the number it is asked for by. Entries stand in
// ascending order and no number occurs twice. Many numbers are computed from a base plus an index,
// so a text cannot be renumbered or moved alone: compressions of format 1 start at 10160 + 8 * 1 =
// 10168 and end at the missing 10170. Format 5 would start at 10200, already a command help text,
// so that scheme reaches only formats 0 to 4. Placeholders such as %s belong to the contract with
// the caller that fills them, in number and order.
const ResourceString kProgramStrings[] = {
    // ---- Start-up, documents and opening (messages through MPError) ----------------------------
    {1, "IOACan't open the file '%s'"},
    {7, "QNA%s has been changed.  Save file before closing?"},
    {10, "EOSTavrin is already running now. Can't run it again!!"},
    {15, "IOASaving TAVRIN.INI error."},
    {17, "Untitled"},
    {18, "Tavrin"},  // frame title
    {19, "Tavrin"},  // caption of every message box
    {20, "HOATavrin can not run in Real mode, it must run in Standard mode or 386 Enhanced mode of Windows."},

    // ---- Identity given to the TWAIN source manager (at most 33 characters each) ----------------
    {112, "Tavrin v2.1"},
    {113, "Tavrin Project"},
    {114, "Qimora Image processing Software"},
    {115, "Tavrin Image Processing Software"},

    // ---- Acquisition: manager conditions are shown plainly under "TWAIN Error", no style code ----
    {116, "TWAIN.DLL"},
    {117, "Sorry, could not find the TWAIN Source Manager (TWAIN.DLL).  Please copy the TWAIN Source Manager "
          "from your Program Disk to your Windows directory."},
    {118, "Sorry, no TWAIN Source found in the TWAIN directory.  Refer to your TWAIN Source installation "
          "instructions."},
    {119, "Sorry, there is not enough memory to Acquire."},
    {120, "Sorry the TWAIN Source %s is already in use."},
    {121, "Bummer, there is a TWAIN error!"},
    {122, "Sorry, capability error has occurred."},
    {123, "Sorry, protocol error has occurred."},
    {124, "Sorry, bad value."},
    {126, "Sorry, DG DAT MSG is out of expected sequence."},
    {127, "Sorry, detailed error status returns success."},
    {128, "Sorry, could not get detailed Error Code."},
    {129, "Sorry, Unknown error code returned by DG_CONTROL, DAT_STATUS, MSG_GET."},

    // ---- Acquisition: transfer failures (messages through MPError) -----------------------------
    {130, "IOAError, A NULL handle returned from Source."},
    {131, "IOAGlobal lock DIB handle error in DIB_To_MHANDLE."},
    {132, "IOAGlobalAlloc error in DIB_To_MHANDLE."},
    {133, "HOAAllocate MHANDLE error in DIB_To_MHANDLE."},
    {134, "HOAImageWidth or ImageHeight returned from Source = -1."},
    {135, "HOASETUPMEMXFER_GET error in DCTransferImage."},
    {136, "HOAIMAGEINFO_GET error in DCTransferImage."},
    {137, "HOAAllocate MHANDLE error in DCTransferImage."},
    {138, "HOAAllocate Temp buffer error in DCTransferImage."},
    {139, "HOATransfer image error in GetCompleteImage."},
    {140, "TWAIN Error"},  // caption of the manager condition reports

    // ---- Status bar ------------------------------------------------------------------------------
    {500, "Ready"},
    {501, "Select a command"},
    {502, "Choose your next step"},
    {503, ", Esc to abort"},
    {504, "Close %s to continue Progressive DCT"},

    // ---- The command line and unattended runs (printed, not boxed) ------------------------------
    {600, "Usage: tavrin [FILE]...\n"
          "Shows TIFF, TARGA, BMP, PCX, GIF and JIF pictures, each FILE in a document window of its own.\n"
          "When Tavrin is already running, the files open there.\n"
          "\n"
          "  --help     show this text and end\n"
          "  --version  show the version and end\n"},
    {602, "tavrin: unknown option '%s'; try --help\n"},
    {603, "tavrin: Tavrin is already running but could not be handed the files.\n"},
    {604, "tavrin: running headless with no input to wait for, so Tavrin ends here.\n"},
    {605, "tavrin: the screen is in %s\n"},

    // ---- Codec, option dialogs and file dialogs (messages through MPError) ----------------------
    {10006, "IOAError, each item value must be an integer within range [1..255]."},
    {10007, "IOAError, there exists unlegilable data."},
    {10009, "IOAOut of memory."},
    {10010, "IOAFail to lock pCode Buffer."},
    {10011, "IOARead '%s' error."},
    {10012, "IOA'%s' is not in JPEG interchange file format."},
    {10013, "IOACan't find default quantization table."},
    {10014, "IOACan't open the file '%s'."},
    {10015, "IOAError, Data precision for JPEG baseline system must be 8."},
    {10016, "IOA'%s' is not grayscale or 24-bit True Color, can't decode it."},
    {10017, "IOAError, Data precision of Q.T. for JPEG baseline system error."},
    {10018, "IOAValue of Q. T. error."},
    {10019, "IOAValue of Huffman Table error."},
    {10020, "IOANumber of Huffman Tables error."},
    {10023, "IOAOut of disk space."},
    {10024, "HOAOutput compressed data to '%s' error, it might be out of disk space."},
    {10025, "IOAInitializing error in renorm_d()."},
    {10026, "HOA'%s' doesn't not exist."},
    {10027, "HOA'%s'is not in %s."},
    {10028, "QYA'%s' has existed, replace it ?"},
    {10029, "EOAIllegal input, it must be a positive floating point within range %s."},
    {10030, "IOAGlobalLock error in LockStrip (mdib.c)."},
    {10031, "IOACan't open swap file '%s' in LockStrip (mdib.c)."},
    {10032, "IOAllseek with swap file '%s' error in LockStrip (mdib.c)."},
    {10033, "IOAGlobalAlloc buffer for swap file '%s' error in LockStrip (mdib.c)."},
    {10034, "IOALockStrip error in dpcmm (dpcm.c)."},
    {10035, "IOALockStrip error in idpcm (dpcm.c)."},
    {10038, "IOATavrin is in process of Progressive DCT. You must switch back to '%s' and close it to continue "
            "Progressive DCT."},
    {10039, "IOATavrin is in process of Progressive DCT, you must close '%s' to continue Progressive DCT."},
    {10040, "HOADecompressing error, '%s' is not in JIF format."},
    {10041, "IOA'%s' has a scan without a frame header, or two frame headers, can't decode it."},
    {10042, "IOA'%s' lacks the tables its scans are coded with, can't decode it."},
    {10043, "IOAHuffman Table of '%s' is not a valid code: more than 256 codes, or codes that overlap."},
    {10044, "IOA'%s' holds no image data."},
    {10045, "IOA'%s' is wider than a picture can be (65,532 pixels in grey, 21,844 in colour), can't decode it."},
    {10046, "EOA'%s' is cut short: only the part of the picture it holds could be decoded."},
    {10047, "IOA'%s' is an unsupported JPEG variant, can't decode it."},

    // ---- Codec status texts: decoding by process, then colour conversion both ways --------------
    {10050, "Please wait"},
    {10051, "Please wait"},
    {10052, "Please wait"},
    {10053, "Please wait"},
    {10054, "Please wait"},
    {10055, "Please wait"},
    {10056, "Please wait"},
    {10057, "Please wait"},
    {10058, "Please wait"},

    // ---- Sampling choices of the lossy compression dialog ----------------------------------------
    {10130, "YUV-1:1:1"},
    {10131, "YUV-2:1:1"},
    {10132, "YUV-3:1:1"},
    {10133, "YUV-4:1:1"},

    // ---- Coders of the lossless dialog and captions of the band table file dialogs ---------------
    {10134, "Huffman Coding"},
    {10135, "Arithmetic Coding"},
    {10136, "Load Spetral Selection"},
    {10137, "Save Spectral Selection"},

    // ---- File dialogs: format list, patterns, and the compressions of format i from 10160 + 8 * i
    //      up to the first missing number, so the gaps between them matter -------------------------
    {10140, "Tag Image File Format (.tif)"},
    {10141, "TARGA File Format (.tga)"},
    {10142, "Bitmap Format of Windows (.bmp)"},
    {10143, "PC Paintbrush File Format (.pcx)"},
    {10144, "Graphics Interchange Format (.gif)"},
    {10145, "JPEG Interchange File Format (.jif)"},
    {10150, "*.tif"},
    {10151, "*.tga"},
    {10152, "*.bmp"},
    {10153, "*.pcx"},
    {10154, "*.gif"},
    {10155, "*.jif"},
    {10160, "Non-Compressed"},
    {10161, "LZW Compressed"},
    {10162, "CCITT Compressed"},
    {10163, "Run-Length Encoding"},
    {10168, "Non-Compressed"},
    {10169, "Run-Length Encoding"},
    {10176, "Non-Compressed"},
    {10184, "Run-Length Encoding"},
    {10192, "LZW Compressed"},

    // ---- Command help strings, numbered as their commands ----------------------------------------
    {10200, "Open an image document"},
    {10201, "Close an image document"},
    {10202, "Save an image document with the same file name"},
    {10203, "Save an image document with a new file name"},
    {10204, "Acquire image data from TWAIN-compliant Image Source"},
    {10205, "Select a TWAIN-compliant Image Source"},
    {10206, "Set Tavrin's Preference"},
    {10207, "Exit Tavrin"},
    {10208, "Open this image document directly"},  // for all five recently-opened entries

    // ---- Image types 0..11, which share numbers with recently-opened entries 3-5 ----------------
    {10210, "Black & White"},
    {10211, "Indexed 4-Color"},
    {10212, "Indexed 16-Color"},
    {10213, "Grayscale 16-level"},
    {10214, "Indexed 256-Color"},
    {10215, "Grayscale 256-level"},
    {10216, "24-bit True Color"},
    {10217, "12-bit True Color"},
    {10218, "15-bit True Color"},
    {10219, "16-bit True Color"},
    {10220, "18-bit True Color"},
    {10221, "32-bit True Color"},

    // ---- Command help strings, continued ---------------------------------------------------------
    {10225, "Compress image"},
    {10226, "Compress image"},
    {10227, "Compress image"},
    {10230, "Zoom out image at ratio of 1:16"},
    {10231, "Zoom out image at ratio of 1:15"},
    {10232, "Zoom out image at ratio of 1:14"},
    {10233, "Zoom out image at ratio of 1:13"},
    {10234, "Zoom out image at ratio of 1:12"},
    {10235, "Zoom out image at ratio of 1:11"},
    {10236, "Zoom out image at ratio of 1:10"},
    {10237, "Zoom out image at ratio of 1:9"},
    {10238, "Zoom out image at ratio of 1:8"},
    {10239, "Zoom out image at ratio of 1:7"},
    {10240, "Zoom out image at ratio of 1:6"},
    {10241, "Zoom out image at ratio of 1:5"},
    {10242, "Zoom out image at ratio of 1:4"},
    {10243, "Zoom out image at ratio of 1:3"},
    {10244, "Zoom out image at ratio of 1:2"},
    {10245, "View image at ratio of 1:1"},
    {10247, "View image at ratio of 1:1"},
    {10248, "Zoom in image at ratio of 2:1"},
    {10249, "Zoom in image at ratio of 3:1"},
    {10250, "Zoom in image at ratio of 4:1"},
    {10251, "Zoom in image at ratio of 5:1"},
    {10252, "Zoom in image at ratio of 6:1"},
    {10253, "Zoom in image at ratio of 7:1"},
    {10254, "Zoom in image at ratio of 8:1"},
    {10255, "Zoom in image at ratio of 9:1"},
    {10256, "Zoom in image at ratio of 10:1"},
    {10257, "Zoom in image at ratio of 11:1"},
    {10258, "Zoom in image at ratio of 12:1"},
    {10259, "Zoom in image at ratio of 13:1"},
    {10260, "Zoom in image at ratio of 14:1"},
    {10261, "Zoom in image at ratio of 15:1"},
    {10262, "Zoom in image at ratio of 16:1"},
    {10263, "Zoom out image one step"},
    {10264, "Fit image in window"},
    {10265, "Cascade all image document windows"},
    {10266, "Tile all image document windows"},
    {10267, "Arrange all iconized image documents"},
    {10268, "Zoom in image one step"},
    {10277, "Image information"},
    {10291, "Index of Tavrin's Help"},
    {10292, "Help for keyboard commands"},
    {10293, "Help for menu commands"},
    {10294, "Help for procedures"},
    {10295, "Help for using Help"},
    {10296, "About Tavrin"},

    // ---- File dialogs: the format a file is not in (message 10027) and the information dialogs' texts:
    //      a compression, the JIF image types at 10410 + type and the processes at 10420 + process -----
    {10400, "Tag Image File Format."},
    {10401, "TARGA File Format."},
    {10402, "Bitmap File Format."},
    {10403, "PC Paintbrush File Format."},
    {10404, "Graphics Interchange Format."},
    {10405, "LZW Compression"},
    {10412, "Grayscale"},
    {10416, "24-bit RGB True Color"},
    {10421, "Sequential DCT"},
    {10422, "Progressive DCT"},
    {10423, "Lossless DPCM"},
};

// Taken from the array's type, so entries can be added or dropped without a change here, but it
// has to stand after the table, where the size is known. It counts entries and is no bound on the
// numbers, which have gaps: entry 0 is number 1 and entry 1 is number 7, so a number must never be
// used as an index. A text split over several literals, such as 117, is joined by the compiler and
// counts once.
const size_t kProgramStringCount = std::size(kProgramStrings);
