// Fuzz target for the BMP decoder.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(data, size,
                     [](CImage& image, const uint8_t* bytes, size_t length)
                     { image.DecodeBMP(bytes, length, "fuzz.bmp"); });
}
