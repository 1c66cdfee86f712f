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

// Reads a scan header at CodeBufPoint (on its SOS marker) into Sp; false when it is cut short or malformed
// (a component named twice included).
bool read_scan_header();
