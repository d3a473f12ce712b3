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

    Stored drawings come from project files that users share, so they are read
    by decoders that survive damaged data and refuse absurd image sizes.
*/
namespace DrawingImageIO
{
    /** The largest image, in pixels, that a stored drawing may declare:
        4096 x 4096, far above any canvas the editor can have.
    */
    constexpr juce::uint64 maxDecodedPixels = (juce::uint64) 4096 * 4096;

    /** True for the image sizes that stored drawings may declare: at least
        1 x 1 and at most maxDecodedPixels pixels.
    */
    bool isAcceptableSize (juce::uint64 width, juce::uint64 height) noexcept;

    /** Writes an ARGB image as an 8-bit RGBA PNG with straight alpha.
        Returns false, having written nothing, only when the compressor cannot
        be set up or memory runs out. Safe to call from any thread.
    */
    bool writePng (const juce::Image& image, juce::OutputStream& out);

    /** Reads a stored drawing's bytes: PNG, JPEG or GIF, picked by the same
        tests as juce::ImageFileFormat::loadFrom uses, decoded to the pixels
        JUCE's readers give for sound files, as an ARGB image. Returns a null
        image for anything else, for damaged files whose header or data
        cannot be read, and for images declaring more than maxDecodedPixels
        pixels (refused before anything is allocated for them).

        JUCE's own readers are not used: built against the system's libpng
        and libjpeg, and in its GIF decoder, they crash or overrun memory on
        damaged data, and they allocate whatever size a header declares.
    */
    juce::Image readImage (const void* data, size_t numBytes);
}
