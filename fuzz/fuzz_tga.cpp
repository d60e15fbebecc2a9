// Fuzz target for the TGA decoder.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(data, size,
                     [](CImage& image, const uint8_t* bytes, size_t length)
                     { image.DecodeTGA(bytes, length, "fuzz.tga"); });
}
