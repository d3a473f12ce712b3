#pragma once

#include <juce_core/juce_core.h>

/**
    The one place where PNG files are put together: 8-bit RGBA (colour type
    6), not interlaced, written through libpng, which writes the signature,
    the header, every chunk with its length and CRC, and the end marker.

    The image data comes one of two ways:
    - as rows of straight RGBA pixels, which libpng filters and compresses;
    - as a zlib stream that the caller compressed itself, split into pieces
      that become the IDAT chunks as they are.

    The drawing canvas uses the second way, the artwork generator the first.
    Nothing is logged: a failure is only the false result, and whatever was
    written to the stream until then is to be thrown away.
*/
namespace PngWriter
{
    struct Header
    {
        juce::uint32 width = 0, height = 0;

        /** Adds an sBIT chunk declaring all 8 bits of every channel
            significant, as juce::PNGImageFormat writes it.
        */
        bool significantBits = false;
    };

    /** How libpng compresses rows (zlib's level and memory level). */
    struct RowCompression
    {
        int level = 9;
        int memLevel = 9;
        bool filterRows = false; // false: every row unfiltered
    };

    /** Writes a PNG whose image data libpng compresses from `rows`: `height`
        pointers, each to 4 x width bytes of straight RGBA.
    */
    bool writeRows (juce::OutputStream& out, const Header& header, const juce::uint8* const* rows, const RowCompression& compression);

    /** One piece of already compressed image data. */
    struct Piece
    {
        const void* data = nullptr;
        size_t size = 0;
    };

    /** Writes a PNG whose IDAT chunks hold `pieces` in order, one chunk
        each. Together they must be the zlib stream of the filtered rows.
    */
    bool writeCompressed (juce::OutputStream& out, const Header& header, const Piece* pieces, size_t numPieces);
}
