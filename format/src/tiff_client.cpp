// libtiff's client functions over InputStream and OutputStream, and its quiet message handlers.
// A read past the end returns what is there; libtiff turns a short read into its own error.
#include "tiff_client.h"

#include <cstdarg>

namespace format {
namespace {

tsize_t client_read(thandle_t h, tdata_t buf, tsize_t n) {
  auto* c = static_cast<TiffClient*>(h);
  const size_t got = c->in ? c->in->read_at(c->pos, buf, size_t(n)) : c->out->read_at(c->pos, buf, size_t(n));
  c->pos += got;
  return tsize_t(got);
}

tsize_t client_write(thandle_t h, tdata_t buf, tsize_t n) {
  auto* c = static_cast<TiffClient*>(h);
  if (!c->out || !c->out->seek(c->pos) || !c->out->write(buf, size_t(n))) {
    c->failed = true;
    return 0;
  }
  c->pos += uint64_t(n);
  return n;
}

toff_t client_size(thandle_t h) {
  auto* c = static_cast<TiffClient*>(h);
  return c->in ? c->in->size() : c->out->size();
}

toff_t client_seek(thandle_t h, toff_t offset, int whence) {
  auto* c = static_cast<TiffClient*>(h);
  const int64_t base = whence == SEEK_CUR ? int64_t(c->pos) : whence == SEEK_END ? int64_t(client_size(h)) : 0;
  const int64_t to = base + int64_t(offset);
  if (to < 0) return toff_t(-1);
  c->pos = uint64_t(to);
  return c->pos;
}

int client_close(thandle_t) { return 0; }

int client_map(thandle_t h, tdata_t* base, toff_t* size) {
  auto* c = static_cast<TiffClient*>(h);
  const uint8_t* bytes = c->in ? c->in->map() : nullptr;
  if (!bytes) return 0;
  // libtiff only reads through the mapping of a file it opened for reading.
  *base = const_cast<uint8_t*>(bytes);
  *size = c->in->size();
  c->mapped = true;
  return 1;
}

void client_unmap(thandle_t, tdata_t, toff_t) {}

int quiet_handler(TIFF*, void* user, const char*, const char*, va_list) {
  if (user) static_cast<TiffClient*>(user)->failed = true;
  return 1;
}
int quiet_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffPtr open_tiff_client(TiffClient& client, const char* mode, tmsize_t max_allocation) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(opts, quiet_handler, &client);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, quiet_warning, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, max_allocation);
  TIFF* tif = TIFFClientOpenExt("picture", mode, &client, client_read, client_write, client_seek, client_close,
                                client_size, client_map, client_unmap, opts);
  TIFFOpenOptionsFree(opts);
  return TiffPtr(tif);
}

}  // namespace format
