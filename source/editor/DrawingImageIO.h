#pragma once

#include <juce_graphics/juce_graphics.h>

#include <limits>

/**
    Reading and writing the drawing's stored form.

    The drawing is written on every pencil or eraser step, so the PNG writer
    here is built for speed: the same kind of file as juce::PNGImageFormat
    writes for an ARGB image (8-bit RGBA, not interlaced, straight alpha,
    unpremultiplied the same way), compressed in bands of rows so that a step
    recompresses only the rows it changed. Decoding it gives the same pixels
    as decoding JUCE's file.

    Stored drawings come from project files that users share, so they are read
    by decoders that survive damaged data, bound their time and memory, and
    check every allocation. JUCE's own readers are not used: built against the
    system's libpng and libjpeg, and in its GIF decoder, they crash or overrun
    memory on damaged data, and they allocate whatever size a header declares.
*/
namespace DrawingImageIO
{
    /** The largest image, in pixels, that a stored drawing is decoded to:
        4096 x 4096, far above any canvas the editor can have. Larger ones are
        decoded at a reduced scale.
    */
    constexpr juce::uint64 maxDecodedPixels = (juce::uint64) 4096 * 4096;

    /** True for the image sizes that are decoded at full scale: at least
        1 x 1 and at most maxDecodedPixels pixels.
    */
    bool isAcceptableSize (juce::uint64 width, juce::uint64 height) noexcept;

    /** Writes an ARGB image as an 8-bit RGBA PNG with straight alpha.
        Returns false, having written nothing, only when the compressor cannot
        be set up or memory runs out. Safe to call from any thread.
    */
    bool writePng (const juce::Image& image, juce::OutputStream& out);

    /** The most scans a progressive JPEG may have; files with more are
        refused as unreadable.
    */
    constexpr int maxJpegScans = 100;

    /** The most work one decode may do, counted in source pixels visited
        (a progressive JPEG visits its pixels once per scan and once more for
        the output): a fixed multiple of maxDecodedPixels.
    */
    constexpr juce::uint64 maxDecodeWork = 16 * maxDecodedPixels;

    /** The most memory one decode may plan for: the decoded image plus the
        decoder's own buffers, such as a progressive JPEG's coefficients.
    */
    constexpr size_t maxDecodeBytes = (size_t) 16 * maxDecodedPixels;

    /** What reading a stored drawing came to. */
    enum class ReadStatus
    {
        shown, ///< the image holds the drawing, reduced to fit the pixel bound if it was larger
        unreadable, ///< not an image, damaged, hostile, or memory ran out: the drawing is lost
        notShown ///< an image too large to decode within the bounds even reduced: it stays stored, unshown
    };

    struct ReadResult
    {
        juce::Image image; ///< ARGB, valid only when shown
        ReadStatus status = ReadStatus::unreadable;
    };

    /** Limits a caller may tighten. The allocation budget is the number of
        bytes that the decode may allocate for the image and its buffers
        (libpng's and libjpeg's large ones included); an allocation beyond it
        fails as if the system had run out of memory.
    */
    struct ReadLimits
    {
        size_t allocationBudget = std::numeric_limits<size_t>::max();
    };

    /** Reads a stored drawing's bytes: PNG, JPEG or GIF, picked by the same
        tests as juce::ImageFileFormat::loadFrom uses, decoded to the pixels
        JUCE's readers give for sound files, as an ARGB image.

        An image larger than maxDecodedPixels is decoded at a reduced scale
        that fits (JPEG through libjpeg's scaled decode, PNG and GIF keeping
        every n-th pixel of every n-th row), and nothing is allocated for it at
        its declared size. When even that would take more than maxDecodeWork
        or maxDecodeBytes, the result is notShown.

        Damaged data, unknown formats, a JPEG of more than maxJpegScans scans
        or more than maxDecodeWork of work, and any failed allocation make the
        result unreadable. Nothing here throws.
    */
    ReadResult readDrawing (const void* data, size_t numBytes, const ReadLimits& limits = {});

    /** The image of readDrawing, or a null image when it is not shown. */
    juce::Image readImage (const void* data, size_t numBytes);
}
