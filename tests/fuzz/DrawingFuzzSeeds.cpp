// Writes the drawing fuzzer's seed corpus into the folder given as the only
// argument: small valid files of each format and kind the readers handle,
// truncated and damaged ones, and crafted ones (a progressive JPEG of many
// scans, headers declaring sizes over the pixel bound).
#include "helpers/TestImageFiles.h"

#include <cstdio>

namespace
{

    // Keeps the first two thirds of the bytes, rounded down: a 300-byte file gives 200, so the
    // reader meets a file that stops partway through its data.
    juce::MemoryBlock truncated (const juce::MemoryBlock& file) { return { file.getData(), file.getSize() * 2 / 3 }; }

    // Takes its own copy of the file, so the valid original stays usable for other seeds, and XORs
    // bytes with 0x5a only in the middle of the file, leaving the start of the file unchanged.
    juce::MemoryBlock damaged (juce::MemoryBlock file)
    {
        auto* d = static_cast<juce::uint8*> (file.getData());

        // Every seventh byte from half the size up to three fifths: for 1000 bytes that is 500,
        // 507, …, 598, fifteen bytes in all; a file under five bytes has an empty range and comes
        // back unchanged.
        for (auto i = file.getSize() / 2; i < file.getSize() * 3 / 5; i += 7)
            d[i] ^= 0x5a;

        return file;
    }
}

int main (int argc, char** argv)
{
    // Exit code 2 is for wrong usage and 1 for a folder or file that could not be written, so a
    // script can tell the two apart.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // Failing to create the folder ends the run before any seed is built.
    if (! folder.createDirectory())
        return 1;

    using namespace TestImageFiles;
    // Channel value wrapped into 0..255 for 8-bit samples, e.g. x 3, y 2, channel 1 gives (21 + 26
    // + 50) % 256 = 97.
    const auto stripes = [] (int x, int y, int c) { return (x * 7 + y * 13 + c * 50) % 256; };
    // All zeros, for the large 5000x4000 image where only the declared size matters.
    const auto blank = [] (int, int, int) { return 0; };

    std::vector<juce::Colour> paletteColours;
    std::vector<juce::uint8> paletteAlphas;

    // Sixteen entries, matching the 4-bit palette PNG; alphas run 0, 17, …, 255 (15 * 17), so the
    // tRNS chunk holds every step from clear to opaque.
    for (int i = 0; i < 16; ++i)
    {
        paletteColours.push_back (juce::Colour ((juce::uint8) (i * 16), (juce::uint8) (255 - i * 16), (juce::uint8) (i * 5)));
        paletteAlphas.push_back ((juce::uint8) (i * 17));
    }

    std::array<juce::Colour, 256> gifPalette;

    // The uint8 casts wrap: entry 100 has green 300 % 256 = 44 and blue 155.
    for (size_t i = 0; i < gifPalette.size(); ++i)
        gifPalette[i] = juce::Colour ((juce::uint8) i, (juce::uint8) (i * 3), (juce::uint8) (255 - i));

    // Indices stay in 0..15, e.g. (7, 5) gives 2 + 2 = 4.
    const auto gifIndices = [] (int x, int y) { return (juce::uint8) ((x / 3 + y / 2) % 16); };

    const auto pngGrey = libpngFile (24, 16, PNG_COLOR_TYPE_GRAY, 8, false, stripes);
    const auto pngPalette = libpngFile (24, 16, PNG_COLOR_TYPE_PALETTE, 4, false, stripes, paletteColours, paletteAlphas);
    // Sixteen-bit samples wrap at 65536 rather than 256.
    const auto png16 = libpngFile (12, 10, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, [] (int x, int y, int c) { return (x * 4099 + y * 257 + c * 9000) % 65536; });
    const auto pngInterlaced = libpngFile (19, 23, PNG_COLOR_TYPE_RGB, 8, true, stripes);
    const auto jpegBaseline = libjpegFile (24, 16, 3, false, stripes);
    const auto jpegProgressive = libjpegFile (24, 16, 3, true, stripes);
    const auto jpegCmyk = libjpegFile (16, 16, 4, false, stripes);
    const auto gifTransparent = makeGif (20, 12, gifIndices, gifPalette, { 4, false, 3, false });
    const auto gifInterlaced = makeGif (20, 19, gifIndices, gifPalette, { 8, true, -1, true });
    const auto gifPlain = makeGif (20, 12, gifIndices, gifPalette);

    // Each entry pairs a file name with its bytes; the truncated, damaged and oversized seeds are
    // built from the valid files above.
    const std::pair<const char*, juce::MemoryBlock> seeds[] {
        { "png-grey.png", pngGrey },
        { "png-palette-trns.png", pngPalette },
        { "png-16bit.png", png16 },
        { "png-interlaced.png", pngInterlaced },
        { "png-truncated.png", truncated (pngInterlaced) },
        { "png-damaged.png", damaged (pngPalette) },
        { "png-5000x4000-1bit.png", libpngFile (5000, 4000, PNG_COLOR_TYPE_GRAY, 1, false, blank) },
        { "png-declares-60000x60000.png", TestImageFiles::withDeclaredPngSize (pngGrey, 60000, 60000) },
        { "jpeg-baseline.jpg", jpegBaseline },
        { "jpeg-progressive.jpg", jpegProgressive },
        { "jpeg-cmyk.jpg", jpegCmyk },
        { "jpeg-grey.jpg", libjpegFile (16, 8, 1, false, stripes) },
        { "jpeg-truncated.jpg", truncated (jpegProgressive) },
        { "jpeg-damaged.jpg", damaged (jpegBaseline) },
        { "jpeg-300-scans.jpg", manyScanJpeg (256, 256, 300) },
        { "jpeg-declares-5000x4000.jpg", TestImageFiles::withDeclaredJpegSize (jpegBaseline, 5000, 4000) },
        { "jpeg-declares-60000x60000.jpg", TestImageFiles::withDeclaredJpegSize (jpegProgressive, 60000, 60000) },
        { "gif-transparent.gif", gifTransparent },
        { "gif-interlaced-local.gif", gifInterlaced },
        { "gif-animated.gif", animatedGif ({ gifPlain, makeGif (
                                                           20, 12, [] (int x, int) { return (juce::uint8) x; }, gifPalette) }) },
        { "gif-truncated.gif", truncated (gifPlain) },
        { "gif-damaged.gif", damaged (gifPlain) },
        { "gif-declares-65535x65535.gif", TestImageFiles::withDeclaredGifSize (gifPlain, 65535, 65535) },
    };

    // The first write that fails ends the run with 1, and the files already written stay in the
    // folder.
    for (const auto& [name, file] : seeds)
        if (! folder.getChildFile (name).replaceWithData (file.getData(), file.getSize()))
            return 1;

    // The same files as "draw" texts.
    if (! folder.getChildFile ("text-png.txt").replaceWithText (toBase64 (pngPalette))
        || ! folder.getChildFile ("text-gif.txt").replaceWithText (toBase64 (gifTransparent)))
        return 1;

    // Zero only after every seed and both text files were written.
    return 0;
}
