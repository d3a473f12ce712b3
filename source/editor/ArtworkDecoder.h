#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Decodes the window's embedded pictures.

    The result is always the picture juce::ImageFileFormat::loadFrom makes of
    the same bytes: the same pixel format, the same premultiplied pixels and
    the same properties, and a null image for bytes it cannot read. The
    pictures the window ships with (8-bit RGBA PNG, not interlaced) are read
    by libpng straight into the picture's own rows, in the byte order of
    juce::PixelARGB, with no intermediate copy of the whole picture and no
    separate conversion pass; every other file is left to JUCE's readers.

    No state is kept between calls.
*/
namespace ArtworkDecoder
{
    juce::Image decode (const void* data, size_t size);
}
