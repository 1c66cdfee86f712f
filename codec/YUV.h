// Colour conversion between image objects and the working images, with fixed-point tables in the limited range
// 16...235. Chroma is point-sampled; the inverse repeats samples. Must be bit-exact to the table rules.
#pragma once

#include <cstdint>

#include "windows.h"

// How the colour working images of the job stand for the pixels: the system's own YUV model, the standard JFIF
// YCbCr of files from other encoders (full range, ITU-R BT.601), or the red, green and blue samples themselves
// (lossless colour, marked by an Adobe segment with transform 0).
enum class ColourModel { Jif, Jfif, Rgb };
extern ColourModel colour_model;

extern int16_t lutRY[256], lutGY[256], lutBY[256], lutRU[256], lutGU[256], lutBU[256], lutRV[256], lutGV[256];
extern int16_t lutUR[256], lutUG[256], lutVG[256], lutVB[256];

// Working-image sizes of the job in JIfo: width and height of Y, U or V (component 0, 1, 2).
void working_size(int component, DWORD* width, DWORD* height);

// Fills "__Y" (and "__U", "__V") from the image of the document window; frees them again on failure.
WORD RGBtoYUV(HWND hwnd);
// The same from an image handle.
WORD image_to_yuv(LONG image);
// Writes the working images into *image, creating an image object when *image is 0.
WORD YUVtoRGB(LONG* image);
