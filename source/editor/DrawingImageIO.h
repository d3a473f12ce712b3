#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Reading and writing the drawing's stored form.

    The drawing is written on every pencil or eraser step, so the PNG writer
    here is built for speed: the same kind of file as juce::PNGImageFormat
    writes for an ARGB image (8-bit RGBA, not interlaced, straight alpha,
    unpremultiplied the same way), compressed in bands of rows so that a step
    recompresses only the rows it changed. Decoding it gives the same pixels
    as decoding JUCE's file.

    Stored drawings come from project files that users share, so before image
    data reaches JUCE's decoders its declared size is read from the header and
    absurd sizes are refused.
*/
namespace DrawingImageIO
{
    /** The largest image, in pixels, that a stored drawing may declare:
        4096 x 4096, far above any canvas the editor can have.
    */
    constexpr juce::uint64 maxDecodedPixels = (juce::uint64) 4096 * 4096;

    /** Writes an ARGB image as an 8-bit RGBA PNG with straight alpha.
        Returns false, having written nothing, only when the compressor cannot
        be set up or memory runs out. Safe to call from any thread.
    */
    bool writePng (const juce::Image& image, juce::OutputStream& out);

    /** Reads image data as juce::ImageFileFormat::loadFrom would (PNG, JPEG
        or GIF, chosen by the same tests), but refuses whatever
        isSafeToDecode refuses. PNG data is read here through libpng with
        the same transformations as JUCE's reader, giving the same pixels,
        because JUCE's reader crashes on damaged PNG data when built against
        the system's libpng. Returns a null image when nothing can be read.
    */
    juce::Image readImage (const void* data, size_t numBytes);

    /** True when JUCE's image decoders may be given these bytes: the format
        that JUCE would pick for them (PNG, JPEG or GIF) declares an image of
        at least 1 x 1 and at most maxDecodedPixels pixels in a header that
        its decoder can get through. Everything else is refused unread; none
        of it would have given an image anyway, except the oversized ones.
    */
    bool isSafeToDecode (const void* data, size_t numBytes);
}
