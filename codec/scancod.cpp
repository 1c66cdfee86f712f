// Scan headers and restart markers, written into the code buffer and read back from it. The writers may run into
// the spare room behind the window; the next coded byte then writes the window out.
#include "scan.h"

#include "codebuf.h"

tagFrameParameterINFO Fp;
tagScanParameterINFO Sp;

namespace {
void put_raw(int byte) { Codep[CodeBufPoint++] = static_cast<BYTE>(byte); }
}  // namespace

WORD Put_SOS_Marker_Code() { return put_code_marker(0xDA); }

WORD Put_Scan_Parameter(int Ss, int Se, int Ns, int first_selector) {
  const int length = 6 + 2 * Ns;
  put_raw(length >> 8);
  put_raw(length);
  put_raw(Ns);
  for (int i = first_selector; i < first_selector + Ns; ++i) {
    put_raw(i);
    put_raw(i == 1 ? 0x00 : 0x11);
  }
  put_raw(Ss);
  put_raw(Se);
  put_raw(0);
  return 1;
}

WORD Put_RSTm_Marker_Code(int m) { return put_code_marker(static_cast<BYTE>(0xD0 + (m & 7))); }

bool read_scan_header() {
  ensure_code_bytes(5);
  const BYTE* p = Codep + CodeBufPoint;
  if (p[0] != 0xFF || p[1] != 0xDA) return false;
  const int length = p[2] << 8 | p[3];
  const int ns = p[4];
  if (ns < 1 || ns > 4 || length != 6 + 2 * ns) return false;
  ensure_code_bytes(static_cast<WORD>(2 + length));
  p = Codep + CodeBufPoint;
  if (CodeBufPoint + 2 + length > code_window_filled()) return false;
  Sp.Ns = static_cast<int16_t>(ns);
  for (int i = 0; i < ns; ++i) {
    tagScanComponentINFO& sc = Sp.ScanComponent[i];
    sc = {};
    sc.Cn = p[5 + 2 * i];
    sc.Tdn = p[6 + 2 * i] >> 4;
    sc.Tan = p[6 + 2 * i] & 0x0F;
    // A component named twice would be decoded into itself twice over.
    for (int k = 0; k < i; ++k)
      if (Sp.ScanComponent[k].Cn == sc.Cn) return false;
  }
  Sp.StartSpcSel = p[5 + 2 * ns];
  Sp.EndSpcSel = p[6 + 2 * ns];
  Sp.BitPos = p[7 + 2 * ns];
  CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2 + length);
  return true;
}
