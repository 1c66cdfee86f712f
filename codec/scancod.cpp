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

int component_blocks(DWORD size, int factor, int max) {
  const DWORD samples = (size * factor + max - 1) / max;
  return static_cast<int>((samples + 7) / 8);
}

namespace {

// The frame component whose identifier is `selector`, or -1.
int component_with_identifier(int selector) {
  for (int c = 0; c < Fp.Nc; ++c)
    if (Fp.FrameComponent[c].Cn == selector) return c;
  return -1;
}

// Our frames number their components 0, 1, 2 and our scans name them 1, 2, 3; a file from elsewhere names them
// by their identifiers. A lone component is the frame's whatever its selector.
bool name_components(tagScanParameterINFO& sp) {
  bool numbered_from_zero = true;
  for (int c = 0; c < Fp.Nc; ++c) numbered_from_zero = numbered_from_zero && Fp.FrameComponent[c].Cn == c;
  bool by_identifier = !numbered_from_zero || foreign_file();
  for (int i = 0; i < sp.Ns && by_identifier; ++i)
    by_identifier = component_with_identifier(sp.ScanComponent[i].Cn) >= 0;
  for (int i = 0; i < sp.Ns; ++i) {
    tagScanComponentINFO& sc = sp.ScanComponent[i];
    const int c = by_identifier ? component_with_identifier(sc.Cn)
                  : Fp.Nc == 1  ? 0
                  : numbered_from_zero ? sc.Cn - 1
                                       : -1;
    if (c < 0 || c >= Fp.Nc) return false;
    sc.component = static_cast<uint8_t>(c);
    // A component named twice would be decoded into itself twice over.
    for (int k = 0; k < i; ++k)
      if (sp.ScanComponent[k].component == c) return false;
    // Our lossless scans name DC tables 1 and 2 while their data is coded with tables 0 and 1.
    if (JIfo.CmprMthd == kLossless && !foreign_file()) sc.Tdn = sc.Tan = c ? 1 : 0;
  }
  return true;
}

}  // namespace

bool parse_scan_header(const BYTE* sos, tagScanParameterINFO& sp) {
  const int length = sos[2] << 8 | sos[3];
  const int ns = sos[4];
  if (ns < 1 || ns > 4 || ns > Fp.Nc || length != 6 + 2 * ns) return false;
  sp.Ns = static_cast<int16_t>(ns);
  for (int i = 0; i < ns; ++i) {
    tagScanComponentINFO& sc = sp.ScanComponent[i];
    sc = {};
    sc.Cn = sos[5 + 2 * i];
    sc.Tdn = sos[6 + 2 * i] >> 4;
    sc.Tan = sos[6 + 2 * i] & 0x0F;
  }
  sp.StartSpcSel = sos[5 + 2 * ns];
  sp.EndSpcSel = sos[6 + 2 * ns];
  sp.BitPos = sos[7 + 2 * ns];
  return name_components(sp);
}

bool read_scan_header() {
  ensure_code_bytes(5);
  const BYTE* p = Codep + CodeBufPoint;
  if (p[0] != 0xFF || p[1] != 0xDA) return false;
  const int length = p[2] << 8 | p[3];
  if (length < 8 || length > 6 + 2 * 4) return false;
  ensure_code_bytes(static_cast<WORD>(2 + length));
  p = Codep + CodeBufPoint;
  if (CodeBufPoint + 2 + length > code_window_filled() || !parse_scan_header(p, Sp)) return false;
  CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2 + length);
  return true;
}
