// Access to an image's info block shared by the image functions.
#pragma once

#include "imgbank.h"

// Reads the header of an image; the result is GET_IMGHEADER's (32 or an error, already reported).
LONG img_read_header(DWORD mhImg, tagImgHeader& header);
