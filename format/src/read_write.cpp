// READ_IMAGEFILE and WRITE_IMAGEFILE: a codec chosen by content or by file type word, between a file and an
// image object. On any failure nothing is left behind: no image object, no partial file, the old file intact.
#include "codec.h"
#include "format.h"
#include "image_object.h"
#include "messages.h"
#include "replacement_file.h"
#include "status.h"

using namespace format;

extern "C" LONG READ_IMAGEFILE(LPCSTR lpPath, HWND hwndStatus) {
  constexpr LONG kFailed = -1;
  FileInput in;
  if (!lpPath || !in.open(lpPath)) {
    report(hwndStatus, kStrCannotOpen, lpPath);
    return kFailed;
  }
  uint8_t head[kHeadBytes];
  const size_t got = in.read_at(0, head, sizeof head);
  const Codec* codec = codec_for_content(head, got);
  if (!codec) {
    report(hwndStatus, kStrNotPicture, lpPath);
    return kFailed;
  }
  Status status;
  LONG image = kFailed;
  {
    StatusMeter meter(hwndStatus, kStrReading);
    ImageSink sink(meter);
    // What the budget has left is all a reader may hold besides the picture, which moves to files if it must.
    Limits limits;
    limits.working_memory = GlobalCompact(0);
    status = codec->read(in, sink, limits);
    // Another process may cut the file short or rewrite it while it is read: what came of that is not the file.
    if (status == Status::kOk && in.changed()) status = Status::kMalformed;
    if (status == Status::kOk) image = sink.take();
  }
  report_failure(hwndStatus, status, lpPath);
  return image;
}

extern "C" int WRITE_IMAGEFILE(HWND hwndStatus, LONG mhImg, WORD wFileType, LPCSTR lpPath) {
  const Codec* codec = codec_for_format(LOBYTE(wFileType));
  if (!lpPath || !codec) {
    report(hwndStatus, kStrCannotSave, lpPath);
    return 0;
  }
  Status status;
  {
    StatusMeter meter(hwndStatus, kStrWriting);
    ImageSource source(meter);
    status = source.open(mhImg);
    ReplacementFile file;
    if (status == Status::kOk && !file.open(lpPath)) status = Status::kWriteError;
    if (status == Status::kOk) {
      FileOutput out(file.fd());
      status = codec->write(out, source, HIBYTE(wFileType));
      if (status == Status::kOk && (!out.flush() || !file.commit())) status = Status::kWriteError;
    }
  }
  report_failure(hwndStatus, status, lpPath);
  return status == Status::kOk ? 1 : 0;
}
