// Any bytes given to the TGA decoder either decode or raise CERROR; the
// sanitizers catch every read or write outside the buffers.
#include "assets/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CImage image;
    try
    {
        image.DecodeTGA(data, size, "fuzz.tga");
    }
    catch (const CERROR&)
    {
        return 0;
    }
    // Touch every pixel byte that the record claims.
    const size_t count = static_cast<size_t>(image.width) * image.height * image.bytesPerPixel;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        sum = sum + image.pixels[i];
    }
    image.ReleasePixels();
    return 0;
}
