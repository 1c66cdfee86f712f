// Fuzz entry of the image store's rectangle transfer: a picture of a random header (its size kept below 256 × 256
// so that runs stay quick), optionally a second random header set over it as its owner may, then READ_RECT and
// WRITE_RECT of a random rectangle, mode and mask. The caller's buffer is exactly as long as the store says it
// used, so that a transfer past it is caught; the picture's memory must all come back.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "imgbank.h"
#include "testing.h"

namespace {

// A rectangle beyond this is clipped by any picture of the sizes above; such a rectangle is not tried.
constexpr size_t kMostBufferBytes = 1u << 20;

// The store reads a rectangle's sides as unsigned 16-bit numbers.
size_t span(LONG from, LONG to) { return WORD(to) > WORD(from) ? size_t(WORD(to) - WORD(from)) : 0; }

// Three bytes per pixel is the widest caller row of any mode.
size_t widest_buffer_bytes(const RECT& r) {
  return span(r.top, r.bottom) * ((span(r.left, r.right) * 3 + 3) & ~size_t{3});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  IMGINFO info = in.take<IMGINFO>();
  info.ImgHd.wiWidth &= 0xFF;
  info.ImgHd.wiHeight &= 0xFF;
  const auto rewritten = in.take<IMGHEADER>();
  const bool rewrite = in.take<uint8_t>() & 1;
  RECT rect;
  rect.left = in.take<int16_t>(), rect.top = in.take<int16_t>();
  rect.right = in.take<int16_t>(), rect.bottom = in.take<int16_t>();
  const WORD mode = in.take<uint8_t>() & 0x0E;
  const bool masked = in.take<uint8_t>() & 1;

  const DWORD in_use = tavrin_testing::global_bytes_in_use();
  const LONG image = ALLOC_IMG(&info);
  if (imgbank_failed(image)) return 0;
  if (rewrite) {
    // The raster stays the store's own; only the description changes.
    IMGHEADER header = rewritten;
    IMGHEADER current;
    GET_IMGHEADER(DWORD(image), &current);
    header.mhRester = current.mhRester;
    SET_IMGHEADER(DWORD(image), &header);
  }
  // Sized before it is made: clearing gigabytes only to skip them made runs slow.
  const size_t widest = widest_buffer_bytes(rect);
  std::vector<uint8_t> scratch(widest <= kMostBufferBytes ? widest : 0);
  const LONG used = scratch.empty() ? 0 : READ_RECT(DWORD(image), &rect, scratch.data(), mode);
  if (used > 0) {
    if (size_t(used) > scratch.size()) __builtin_trap();
    std::vector<uint8_t> exact(in.rest(), in.rest() + std::min<size_t>(in.rest_size(), size_t(used)));
    exact.resize(size_t(used));
    // Mask rows hold one byte per pixel at the caller's row stride, so the last row may reach past the buffer's
    // length by up to a row of pixels.
    std::vector<uint8_t> mask(exact.rbegin(), exact.rend());
    mask.resize(mask.size() + span(rect.left, rect.right), 1);
    if (READ_RECT(DWORD(image), &rect, exact.data(), mode) != used) __builtin_trap();
    WRITE_RECT(DWORD(image), &rect, exact.data(), mode, masked ? mask.data() : nullptr);
  }
  FREE_IMG(DWORD(image));
  if (tavrin_testing::global_bytes_in_use() != in_use) __builtin_trap();
  tavrin_testing::clear_message_boxes();
  return 0;
}
