// PngWriter.h: WritePng, a 24-bit PNG file from 32-bit pixels, for the preview's pictures
#pragma once

#include <windows.h>

// Writes the pixels (top row first, each pixel blue, green, red, unused) as an RGB PNG; the image
// data is stored without compression (deflate's stored blocks). FALSE when the file cannot be written.
BOOL WritePng(LPCWSTR lpszPath, int nWidth, int nHeight, const BYTE* pbPixels);
