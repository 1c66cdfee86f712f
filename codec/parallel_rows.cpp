/*
 * Codes restart intervals on worker threads by pointing each thread's Huffman or arithmetic coder
 * at a buffer of its own, then hands each finished buffer to the matching output routine.
 */
#include "parallel_rows.h"

#include "arith.h"
#include "codebuf.h"
#include "coder.h"
#include "hcode.h"
#include "threads.h"

int parallel_row_batch() { return codec_threads() > 1 ? 4 * codec_threads() : 1; }

void code_rows_into_buffers(int count, bool huffman, std::vector<std::vector<BYTE>>& bytes,
                            const std::function<void(int)>& code_row) {
  if (bytes.size() < static_cast<size_t>(count)) bytes.resize(count);
  run_parallel(count, [&](int r) {
    bytes[r].clear();
    if (huffman) {
      huffman_row_bytes = &bytes[r];
      reset_bit_writer();
    } else {
      arith_row_bytes = &bytes[r];
      initenc();
    }
    pred = {};
    code_row(r);
    if (huffman) {
      ajust_byte();
    } else {
      flush();
    }
    // The pointers must not outlive the row, since a later resize of the outer vector can move its
    // buffers.
    huffman_row_bytes = nullptr;
    arith_row_bytes = nullptr;
  });
}

WORD put_row(const std::vector<BYTE>& bytes, bool huffman) {
  return huffman ? put_code_bytes(bytes.data(), bytes.size()) : put_arith_segment(bytes);
}
