// MSG's module record: ordinal 2, the report the image store imports (it must not move), and MSG's string table,
// one plain sentence per error code and a form naming the file or directory where the code comes with one.
#include "module.h"
#include "msg.h"
#include "msg_strings.h"

namespace {

const ModuleExport kMsgExports[] = {
    TAVRIN_EXPORT(kOrdERROR_MSG, ERROR_MSG),
};

const ResourceString kMsgStrings[] = {
    {kStrUnknownError, "Error %u occurred in %s."},
    {kStrCaption, "%s Error"},
    {2, "A temporary file of the image store could not be read."},
    {kNamedSentence + 2, "The temporary file %s could not be read."},
    {3, "A temporary file of the image store could not be created."},
    {kNamedSentence + 3, "The temporary file %s could not be created."},
    {4, "A temporary file of the image store could not be written. The disk may be full."},
    {kNamedSentence + 4, "The temporary file %s could not be written. The disk may be full."},
    {6, "This directory cannot hold temporary files."},
    {kNamedSentence + 6,
     "The directory \"%s\" cannot hold temporary files. Type a directory that exists and that you may write to."},
    {16, "There is not enough memory for this operation."},
    {17, "The memory of a picture could not be resized."},
    {18, "A temporary file could not be extended to its size. The disk may be full."},
    {4097, "Too many memory blocks are in use. Close some pictures and try again."},
    {4098, "Too many parts of pictures are locked at the same time."},
    {4099, "A memory block cannot be freed or resized while a part of it is locked."},
    {4100, "A lock that does not exist was released."},
    {4101, "An invalid memory or picture handle was used."},
    {4102, "The colour depth or the size of this picture is not supported."},
    {4103, "Too many groups of picture rows are locked at the same time."},
    {4104, "No temporary directory has room for this picture or can be written."},
    {kNamedSentence + 4104,
     "No room for temporary files in %s, or it cannot be written. Set TMPDIR to a directory with free space."},
};

}  // namespace

TAVRIN_MODULE(msg, "MSG", kMsgExports, kMsgStrings, nullptr);
