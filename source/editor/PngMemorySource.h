#pragma once

#include <cstddef>
#include <cstring>

extern "C"
{
#include <png.h>
}

/** Bytes in memory that libpng reads a PNG from: hand one to png_set_read_fn
    with `read` as the function. Reading past the end is a libpng error.
*/
struct PngMemorySource
{
    const png_byte* data;
    size_t size;
    size_t position = 0;

    static void read (png_structp png, png_bytep dest, size_t length)
    {
        auto& source = *static_cast<PngMemorySource*> (png_get_io_ptr (png));

        if (source.size - source.position < length)
            png_error (png, "unexpected end of data");

        std::memcpy (dest, source.data + source.position, length);
        source.position += length;
    }
};
