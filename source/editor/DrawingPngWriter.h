#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

extern "C"
{
#include <zlib.h>
}

/**
    The drawing's PNG writer.

    The whole drawing is written after every pencil or eraser step, and a step
    changes only a few rows. So the image data is compressed in bands of rows,
    each band a run of deflate blocks that starts from an empty dictionary and
    ends on a byte boundary; the bands' pixels and compressed bytes are kept,
    and a band whose pixels are byte for byte the same as last time is neither
    converted nor compressed again; nor is one whose pixels are those of the
    band above it, as on blank paper. The file is the same whatever was
    written before: the bytes of a band depend on its pixels alone.

    Each canvas owns a writer of its own, so the kept bands are always those
    of its own drawing: two open notebooks neither evict each other's bands
    nor share a lock.

    The file is what juce::PNGImageFormat writes for an ARGB image: 8-bit
    RGBA, not interlaced, straight alpha unpremultiplied the same way, with an
    sBIT chunk. Its chunks are written by PngWriter.
*/
class DrawingPngWriter final
{
public:
    DrawingPngWriter();
    ~DrawingPngWriter();

    /** Writes an ARGB image. Returns false when the compressor cannot be set
        up or memory runs out; the kept bands are then dropped, so the next
        write starts afresh, and what reached `out` is to be thrown away.
    */
    bool write (const juce::Image& image, juce::OutputStream& out);

    /** How many bands the last successful write compressed; the others it
        took as kept from the write before.
    */
    int getNumBandsCompressed() const noexcept { return numBandsCompressed; }

private:
    struct Band
    {
        std::shared_ptr<const std::vector<juce::uint8>> pixels; // the band's ARGB pixels as last written, shared by alike bands in a row
        std::vector<juce::uint8> deflated; // deflate blocks ending on a byte boundary
        uLong adler = 0;
    };

    bool writeBands (const juce::Image& image, juce::OutputStream& out);
    bool compress (Band& band);
    bool writeFile (juce::OutputStream& out, uLong adler);
    void forgetBands() noexcept;

    bool ready = false;
    z_stream stream {};
    int width = 0, height = 0;
    int numBandsCompressed = 0;
    std::vector<Band> bands;
    std::vector<juce::uint8> scratch; // a band's pixels as they are now
    std::vector<juce::uint8> rows; // a band's rows as compressed, each after its filter-type byte
    std::vector<juce::uint8> compressed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingPngWriter)
};
