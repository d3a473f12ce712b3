// The drawing's PNG writer.
//
// The whole drawing is written after every pencil or eraser step, and a step
// changes only a few rows. So the image data is compressed in bands of rows,
// each band a run of deflate blocks that starts from an empty dictionary and
// ends on a byte boundary; the bands' pixels and compressed bytes are kept,
// and a band whose pixels are byte for byte the same as last time is neither
// converted nor compressed again. The file is the same whatever was written
// before: the bytes of a band depend on its pixels alone.
//
// The file: signature, IHDR (8-bit RGBA, not interlaced), sBIT, one IDAT
// chunk with the zlib header, one per band, one with the final empty block
// and the Adler-32 of all rows, then IEND. Rows are not filtered and the
// compressor looks for runs only: a drawing is mostly long runs of
// transparent pixels, and this is both the fastest and (measured on dense
// sketches) the smallest of zlib's fast settings for it.
#include "editor/DrawingImageIO.h"

#include <mutex>
#include <vector>

extern "C"
{
#include <zlib.h>
}

namespace DrawingImageIO
{
    namespace
    {
        constexpr int rowsPerBand = 16;
        constexpr juce::uint8 noFilter = 0;

        //==============================================================================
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

        void writeBigEndian32 (juce::uint8* dest, juce::uint32 value) noexcept
        {
            dest[0] = (juce::uint8) (value >> 24);
            dest[1] = (juce::uint8) (value >> 16);
            dest[2] = (juce::uint8) (value >> 8);
            dest[3] = (juce::uint8) value;
        }

        /** Writes a chunk whose CRC over its data is already known. */
        void writeChunk (juce::OutputStream& out, const char* type, const void* data, size_t size, uLong dataCrc)
        {
            juce::uint8 header[8];
            writeBigEndian32 (header, (juce::uint32) size);
            std::memcpy (header + 4, type, 4);

            const auto typeCrc = crc32 (0, header + 4, 4);
            juce::uint8 trailer[4];
            writeBigEndian32 (trailer, (juce::uint32) crc32_combine (typeCrc, dataCrc, (z_off_t) size));

            out.write (header, sizeof (header));

            if (size > 0)
                out.write (data, size);

            out.write (trailer, sizeof (trailer));
        }

        void writeChunk (juce::OutputStream& out, const char* type, const void* data, size_t size)
        {
            writeChunk (out, type, data, size, crc32 (0, static_cast<const Bytef*> (data), (uInt) size));
        }

        //==============================================================================
        class BandedPngWriter final
        {
        public:
            BandedPngWriter()
            {
                ready = deflateInit2 (&stream, 1, Z_DEFLATED, -15, 9, Z_RLE) == Z_OK;
            }

            ~BandedPngWriter()
            {
                if (ready)
                    deflateEnd (&stream);
            }

            bool write (const juce::Image& image, juce::OutputStream& out)
            {
                if (! ready)
                    return false;

                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
                jassert (pixels.pixelStride == 4);
                const auto pixelBytes = (size_t) pixels.width * 4;
                const auto rowBytes = pixelBytes + 1;
                const auto numBands = (size_t) ((pixels.height + rowsPerBand - 1) / rowsPerBand);

                if (pixels.width != width || pixels.height != height)
                {
                    width = pixels.width;
                    height = pixels.height;
                    bands.clear();
                }

                bands.resize (numBands);
                uLong adler = adler32 (0, nullptr, 0);

                for (size_t b = 0; b < numBands; ++b)
                {
                    const auto firstRow = (int) b * rowsPerBand;
                    const auto numRows = (size_t) juce::jmin (rowsPerBand, pixels.height - firstRow);
                    scratch.resize (pixelBytes * numRows);

                    for (size_t r = 0; r < numRows; ++r)
                        std::memcpy (scratch.data() + pixelBytes * r, pixels.getLinePointer (firstRow + (int) r), pixelBytes);

                    auto& band = bands[b];

                    if (band.pixels != scratch)
                    {
                        std::swap (band.pixels, scratch);
                        rows.resize (rowBytes * numRows);

                        for (size_t r = 0; r < numRows; ++r)
                            writeRow (band.pixels.data() + pixelBytes * r, pixels.width, rows.data() + rowBytes * r);

                        if (! compress (band))
                        {
                            bands.clear();
                            return false;
                        }
                    }

                    adler = adler32_combine (adler, band.adler, (z_off_t) (rowBytes * numRows));
                }

                writeFile (out, adler);
                return true;
            }

        private:
            struct Band
            {
                std::vector<juce::uint8> pixels; // the band's ARGB pixels as last written
                std::vector<juce::uint8> deflated; // deflate blocks ending on a byte boundary
                uLong adler = 0, crc = 0;
            };

            /** Compresses `rows` as the band's deflate blocks. */
            bool compress (Band& band)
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

                // A sync flush ends the band on a byte boundary without marking
                // the stream's end, so bands can follow one another.
                if (deflate (&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_in != 0 || stream.avail_out == 0)
                    return false;

                band.deflated.assign (compressed.data(), compressed.data() + (bound - stream.avail_out));
                band.adler = adler32 (adler32 (0, nullptr, 0), rows.data(), (uInt) rows.size());
                band.crc = crc32 (0, band.deflated.data(), (uInt) band.deflated.size());
                return true;
            }

            void writeFile (juce::OutputStream& out, uLong adler) const
            {
                static constexpr juce::uint8 signature[] { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
                out.write (signature, sizeof (signature));

                juce::uint8 header[13] {};
                writeBigEndian32 (header, (juce::uint32) width);
                writeBigEndian32 (header + 4, (juce::uint32) height);
                header[8] = 8; // bits per channel
                header[9] = 6; // RGBA
                writeChunk (out, "IHDR", header, sizeof (header));

                static constexpr juce::uint8 significantBits[] { 8, 8, 8, 8 };
                writeChunk (out, "sBIT", significantBits, sizeof (significantBits));

                static constexpr juce::uint8 zlibHeader[] { 0x78, 0x01 };
                writeChunk (out, "IDAT", zlibHeader, sizeof (zlibHeader));

                for (const auto& band : bands)
                    writeChunk (out, "IDAT", band.deflated.data(), band.deflated.size(), band.crc);

                // An empty final block (fixed codes), then the checksum.
                juce::uint8 end[6] { 0x03, 0x00 };
                writeBigEndian32 (end + 2, (juce::uint32) adler);
                writeChunk (out, "IDAT", end, sizeof (end));

                writeChunk (out, "IEND", nullptr, 0);
            }

            bool ready = false;
            z_stream stream {};
            int width = 0, height = 0;
            std::vector<Band> bands;
            std::vector<juce::uint8> scratch; // a band's pixels as they are now
            std::vector<juce::uint8> rows; // a band's rows as compressed, each after its filter-type byte
            std::vector<juce::uint8> compressed;

            JUCE_DECLARE_NON_COPYABLE (BandedPngWriter)
        };
    }

    //==============================================================================
    bool writePng (const juce::Image& image, juce::OutputStream& out)
    {
        if (! image.isValid() || image.getFormat() != juce::Image::ARGB)
            return false;

        // One writer, and so one set of kept bands, for the whole process: it
        // serves whichever drawing was written last, and any other drawing is
        // simply compressed in full.
        static std::mutex lock;
        static BandedPngWriter writer;

        const std::scoped_lock scoped (lock);

        try
        {
            return writer.write (image, out);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
}
