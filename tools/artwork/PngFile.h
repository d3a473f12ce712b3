#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    /** Encodes an image as an 8-bit RGBA PNG (colour type 6, not interlaced,
        unfiltered rows, strongest compression). The file holds nothing but the header, the pixels
        and the end marker, so the same image always gives the same bytes.
        JUCE's own PNG writer drops the alpha channel of opaque images, which is
        why this one goes through the plug-in's PngWriter (libpng).
    */
    juce::MemoryBlock encodeRgbaPng (const juce::Image& image);

    /** Writes encodeRgbaPng (image) to the file; false when the file cannot be
        written or the image cannot be encoded. */
    bool writeRgbaPng (const juce::Image& image, const juce::File& file);
}
