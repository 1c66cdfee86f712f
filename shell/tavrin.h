// The compression command: the option dialog of a process, the job record, the coding with the hourglass and the
// clock running, the result, and on request the new file opened as a document.
#pragma once

#include "imgbank.h"
#include "windows.h"

// Compresses the picture of document `window` (hwndActive) by the process of `command`: 10225 sequential,
// 10226 progressive, 10227 lossless; any other command does nothing. Without a document, with a picture that
// cannot be compressed, or while a job runs already, the command only beeps.
void JPEG_Entry(HWND window, WORD command);

// Only gray pictures and pictures of more than 8 bits per pixel can be compressed.
bool picture_can_be_compressed(const IMGHEADER& header);
