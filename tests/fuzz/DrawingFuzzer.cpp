// Feeds arbitrary bytes to the drawing readers, both as the decoded bytes of
// a "draw" text and as a "draw" text itself (Base64 first), and checks what
// comes out: a shown drawing is a valid premultiplied ARGB image within the
// pixel bound, anything else is no image. A second read with a small
// allocation budget, taken from the input, walks the out-of-memory paths.
#include "editor/DrawingImageIO.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "Drawing fuzzer: %s\n", what);
            std::abort();
        }
    }

    void check (const DrawingImageIO::ReadResult& result)
    {
        if (result.status != DrawingImageIO::ReadStatus::shown)
        {
            require (! result.image.isValid(), "an image that is not shown");
            return;
        }

        const auto& image = result.image;
        require (image.isValid() && image.getFormat() == juce::Image::ARGB, "a shown drawing that is not ARGB");
        require (DrawingImageIO::isAcceptableSize ((juce::uint64) image.getWidth(), (juce::uint64) image.getHeight()),
                 "a shown drawing over the pixel bound");

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));

            for (int x = 0; x < pixels.width; ++x, ++p)
                require (p->getRed() <= p->getAlpha() && p->getGreen() <= p->getAlpha() && p->getBlue() <= p->getAlpha(),
                         "a pixel that is not premultiplied");
        }
    }

    void read (const void* data, size_t size)
    {
        check (DrawingImageIO::readDrawing (data, size));

        if (size >= 2)
        {
            const auto* bytes = static_cast<const juce::uint8*> (data);
            DrawingImageIO::ReadLimits tight;
            tight.allocationBudget = (size_t) ((bytes[size - 1] << 8) | bytes[size - 2]) * 64;
            check (DrawingImageIO::readDrawing (data, size, tight));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    read (data, size);

    juce::MemoryOutputStream decoded;

    if (juce::Base64::convertFromBase64 (decoded, juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size)))
        read (decoded.getData(), decoded.getDataSize());

    return 0;
}
