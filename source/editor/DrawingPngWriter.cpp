// The drawing's PNG writer: the rows in bands, each band compressed on its
// own and kept until its pixels change (see DrawingPngWriter.h).
//
// The image data: the zlib header, one run of deflate blocks per band, the
// final empty block and the Adler-32 of all rows, each in an IDAT chunk of
// its own. Rows are not filtered and the compressor looks for runs only: a
// drawing is mostly long runs of transparent pixels, and this is both the
// fastest and (measured on dense sketches) the smallest of zlib's fast
// settings for it.
#include "editor/DrawingPngWriter.h"

#include "editor/DrawingImageIO.h"
#include "editor/PngWriter.h"

namespace
{
    constexpr int rowsPerBand = 16;
    constexpr juce::uint8 noFilter = 0;

    /** The straight (unpremultiplied) RGBA bytes of a pixel, in memory order
        packed from the lowest byte up, unpremultiplied exactly as
        juce::PixelARGB::unpremultiply does it.
    */
    inline juce::uint32 straightRgba (const juce::uint8* pixel) noexcept
    {
        auto p = *reinterpret_cast<const juce::PixelARGB*> (pixel);
        const auto alpha = p.getAlpha();

        if (alpha == 0)
            return 0;

        p.unpremultiply();
        return (juce::uint32) p.getRed() | ((juce::uint32) p.getGreen() << 8)
               | ((juce::uint32) p.getBlue() << 16) | ((juce::uint32) alpha << 24);
    }

    /** Writes a row of ARGB pixels as a filter-type byte and the RGBA bytes. */
    void writeRow (const juce::uint8* src, int width, juce::uint8* out) noexcept
    {
        *out++ = noFilter;

        for (int x = 0; x < width; ++x, src += 4, out += 4)
        {
            const auto rgba = straightRgba (src);
            out[0] = (juce::uint8) rgba;
            out[1] = (juce::uint8) (rgba >> 8);
            out[2] = (juce::uint8) (rgba >> 16);
            out[3] = (juce::uint8) (rgba >> 24);
        }
    }
}

//==============================================================================
DrawingPngWriter::DrawingPngWriter() = default;

DrawingPngWriter::~DrawingPngWriter()
{
    if (ready)
        deflateEnd (&stream);
}

bool DrawingPngWriter::write (const juce::Image& image, juce::OutputStream& out)
{
    if (! image.isValid() || image.getFormat() != juce::Image::ARGB)
        return false;

    // Set up on first use, and again after a failed attempt: a moment short
    // of memory does not end the writing for good.
    if (! ready)
        ready = deflateInit2 (&stream, 1, Z_DEFLATED, -15, 9, Z_RLE) == Z_OK;

    try
    {
        if (ready && writeBands (image, out))
            return true;
    }
    catch (const std::bad_alloc&)
    {
    }

    // Some bands may hold new pixels without their compressed bytes.
    forgetBands();
    return false;
}

bool DrawingPngWriter::writeBands (const juce::Image& image, juce::OutputStream& out)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    jassert (pixels.pixelStride == 4);
    const auto pixelBytes = (size_t) pixels.width * 4;
    const auto rowBytes = pixelBytes + 1;
    const auto numBands = (size_t) ((pixels.height + rowsPerBand - 1) / rowsPerBand);

    if (pixels.width != width || pixels.height != height)
    {
        forgetBands();
        width = pixels.width;
        height = pixels.height;
    }

    bands.resize (numBands);
    numBandsCompressed = 0;
    uLong adler = adler32 (0, nullptr, 0);

    for (size_t b = 0; b < numBands; ++b)
    {
        const auto firstRow = (int) b * rowsPerBand;
        const auto numRows = (size_t) juce::jmin (rowsPerBand, pixels.height - firstRow);
        scratch.resize (pixelBytes * numRows);

        for (size_t r = 0; r < numRows; ++r)
            std::memcpy (scratch.data() + pixelBytes * r, pixels.getLinePointer (firstRow + (int) r), pixelBytes);

        auto& band = bands[b];

        if (band.pixels == nullptr || *band.pixels != scratch)
        {
            // A band like the one above it (a blank stretch of paper) shares
            // that band's pixels and takes its bytes, which depend on the
            // pixels alone.
            const auto* above = b > 0 ? &bands[b - 1] : nullptr;

            if (above != nullptr && *above->pixels == scratch)
            {
                band.pixels = above->pixels;
                band.deflated = above->deflated;
                band.adler = above->adler;
            }
            else
            {
                band.pixels = std::make_shared<const std::vector<juce::uint8>> (std::move (scratch));
                rows.resize (rowBytes * numRows);

                for (size_t r = 0; r < numRows; ++r)
                    writeRow (band.pixels->data() + pixelBytes * r, pixels.width, rows.data() + rowBytes * r);

                if (! compress (band))
                    return false;

                ++numBandsCompressed;
            }
        }

        adler = adler32_combine (adler, band.adler, (z_off_t) (rowBytes * numRows));
    }

    return writeFile (out, adler);
}

bool DrawingPngWriter::compress (Band& band)
{
    if (deflateReset (&stream) != Z_OK)
        return false;

    const auto bound = (size_t) deflateBound (&stream, (uLong) rows.size()) + 16;

    if (compressed.size() < bound)
        compressed.resize (bound);

    stream.next_in = rows.data();
    stream.avail_in = (uInt) rows.size();
    stream.next_out = compressed.data();
    stream.avail_out = (uInt) bound;

    // A sync flush ends the band on a byte boundary without marking the
    // stream's end, so bands can follow one another.
    if (deflate (&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_in != 0 || stream.avail_out == 0)
        return false;

    band.deflated.assign (compressed.data(), compressed.data() + (bound - stream.avail_out));
    band.adler = adler32 (adler32 (0, nullptr, 0), rows.data(), (uInt) rows.size());
    return true;
}

bool DrawingPngWriter::writeFile (juce::OutputStream& out, uLong adler)
{
    static constexpr juce::uint8 zlibHeader[] { 0x78, 0x01 };

    // An empty final block (fixed codes), then the checksum.
    const juce::uint8 end[] { 0x03, 0x00, (juce::uint8) (adler >> 24), (juce::uint8) (adler >> 16), (juce::uint8) (adler >> 8), (juce::uint8) adler };

    std::vector<PngWriter::Piece> pieces;
    pieces.reserve (bands.size() + 2);
    pieces.push_back ({ zlibHeader, sizeof (zlibHeader) });

    for (const auto& band : bands)
        pieces.push_back ({ band.deflated.data(), band.deflated.size() });

    pieces.push_back ({ end, sizeof (end) });

    const PngWriter::Header header { (juce::uint32) width, (juce::uint32) height, true };
    return PngWriter::writeCompressed (out, header, pieces.data(), pieces.size());
}

void DrawingPngWriter::forgetBands() noexcept
{
    bands.clear();
    width = height = 0;
}

//==============================================================================
bool DrawingImageIO::writePng (const juce::Image& image, juce::OutputStream& out)
{
    try
    {
        // A writer of its own for this one file; the canvas keeps one.
        DrawingPngWriter writer;
        juce::MemoryOutputStream file;
        return writer.write (image, file) && out.write (file.getData(), file.getDataSize());
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
