// The sequential scan: encoder, decoder and the scan-header and restart-marker writers that every process uses.
#pragma once

#include <cstdint>

#include "JPEG.h"
#include "windows.h"

extern tagFrameParameterINFO Fp;
extern tagScanParameterINFO Sp;

WORD Encode_Scan();
WORD Decode_Scan();

// Writers into Codep at CodeBufPoint (the spare room behind the window takes a marker that starts near its end).
WORD Put_SOS_Marker_Code();
WORD Put_Scan_Parameter(int Ss, int Se, int Ns, int first_selector);
WORD Put_RSTm_Marker_Code(int m);

// Blocks that a scan of one component of sampling `factor` codes across a side of `size` pixels, where the
// frame's largest factor is `max`: ceil(ceil(size * factor / max) / 8).
int component_blocks(DWORD size, int factor, int max);

// Parses the scan header whose SOS marker is at `sos` (the whole header in hand) into `sp`, each component named by
// its index in the frame Fp; false when it is malformed or names a component that the frame lacks, or one twice.
bool parse_scan_header(const BYTE* sos, tagScanParameterINFO& sp);
// Reads the scan header at CodeBufPoint (on its SOS marker) into Sp and steps over it; false as above, or when it
// is cut short.
bool read_scan_header();
