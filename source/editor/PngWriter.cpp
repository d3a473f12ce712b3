// PNG files through libpng. libpng reports errors by a long jump back to the
// setjmp of the function that called it, so the functions that call libpng
// hold no objects with destructors, and the stream callback turns every
// failure, exceptions included, into such a jump.
#include "editor/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace PngWriter
{
    namespace
    {
        void writeToStream (png_structp png, png_bytep data, size_t size)
        {
            auto& out = *static_cast<juce::OutputStream*> (png_get_io_ptr (png));
            bool written = false;

            try
            {
                written = out.write (data, size);
            }
            catch (...)
            {
            }

            if (! written)
                png_error (png, "write failed");
        }

        void noFlush (png_structp) {}

        [[noreturn]] void silentError (png_structp png, png_const_charp)
        {
            png_longjmp (png, 1);
        }

        void silentWarning (png_structp, png_const_charp) {}

        /** Creates libpng's write structures for `out`; false when memory
            runs out.
        */
        bool create (png_structp& png, png_infop& info, juce::OutputStream& out)
        {
            png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);

            if (png == nullptr)
                return false;

            info = png_create_info_struct (png);

            if (info == nullptr)
            {
                png_destroy_write_struct (&png, nullptr);
                return false;
            }

            png_set_write_fn (png, &out, writeToStream, noFlush);
            return true;
        }

        /** Sets up the header chunks; png_write_info then writes them. */
        void setHeader (png_structp png, png_infop info, const Header& header)
        {
            png_set_IHDR (png, info, header.width, header.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

            if (header.significantBits)
            {
                png_color_8 bits {};
                bits.red = bits.green = bits.blue = bits.alpha = 8;
                png_set_sBIT (png, info, &bits);
            }
        }
    }

    /** Runs `write` on a libpng writer into `out` that has `header` set;
        false when libpng reports an error on the way.
    */
    template <typename Write>
    bool writeWithHeader (juce::OutputStream& out, const Header& header, Write&& write)
    {
        png_structp png = nullptr;
        png_infop info = nullptr;

        if (! create (png, info, out))
            return false;

        if (setjmp (png_jmpbuf (png)))
        {
            png_destroy_write_struct (&png, &info);
            return false;
        }

        setHeader (png, info, header);
        write (png, info);
        png_destroy_write_struct (&png, &info);
        return true;
    }

    bool writeRows (juce::OutputStream& out, const Header& header, const juce::uint8* const* rows, const RowCompression& compression)
    {
        return writeWithHeader (out, header, [&] (png_structp png, png_infop info) {
            png_set_compression_level (png, compression.level);
            png_set_compression_mem_level (png, compression.memLevel);

            if (! compression.filterRows)
                png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);

            png_write_info (png, info);
            png_write_image (png, const_cast<png_bytepp> (rows)); // libpng only reads them
            png_write_end (png, info);
        });
    }

    bool writeCompressed (juce::OutputStream& out, const Header& header, const Piece* pieces, size_t numPieces)
    {
        static constexpr png_byte idat[] { 'I', 'D', 'A', 'T', 0 };
        static constexpr png_byte iend[] { 'I', 'E', 'N', 'D', 0 };

        return writeWithHeader (out, header, [&] (png_structp png, png_infop info) {
            png_write_info (png, info);

            for (size_t i = 0; i < numPieces; ++i)
                png_write_chunk (png, idat, static_cast<png_const_bytep> (pieces[i].data), pieces[i].size);

            png_write_chunk (png, iend, nullptr, 0);
        });
    }
}
