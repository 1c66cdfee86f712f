#include "parallel_rows.h"

#include <algorithm>
#include <cstring>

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
    huffman_row_bytes = nullptr;
    arith_row_bytes = nullptr;
  });
}

WORD put_row(const std::vector<BYTE>& bytes, bool huffman) {
  if (!huffman) return put_arith_segment(bytes);
  // As put_code_byte for each byte, a window's worth at a time: the window is written out only when a byte
  // arrives with it full.
  for (size_t stored = 0; stored < bytes.size();) {
    if (CodeBufPoint >= kCodeWindow && !buffer_out()) return 0;
    const size_t n = std::min<size_t>(bytes.size() - stored, kCodeWindow - CodeBufPoint);
    std::memcpy(Codep + CodeBufPoint, bytes.data() + stored, n);
    CodeBufPoint = static_cast<WORD>(CodeBufPoint + n);
    stored += n;
  }
  if (!bytes.empty()) beef = bytes.back();
  return 1;
}
