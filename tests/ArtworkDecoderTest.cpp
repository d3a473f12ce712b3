// The window's picture reader gives exactly what JUCE's readers give for the
// same bytes: the embedded artwork, pictures it reads itself, pictures it
// leaves to JUCE, and bytes that are no picture at all. A damaged PNG gives a
// null picture (JUCE's reader would not survive it to compare with).
#include "EmbeddedResources.h"
#include "editor/ArtworkDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    // Validity is compared first, and two null pictures match with nothing more to check;
    // otherwise format, bounds, the presence and value of the originalImageHadAlpha property, then
    // every pixel's ARGB.
    void expectSamePicture (const juce::Image& actual, const juce::Image& expected)
    {
        ASSERT_EQ (actual.isValid(), expected.isValid());

        if (! expected.isValid())
            return;

        ASSERT_EQ (actual.getFormat(), expected.getFormat());
        ASSERT_EQ (actual.getBounds(), expected.getBounds());
        EXPECT_EQ (actual.getProperties()->getVarPointer ("originalImageHadAlpha") != nullptr,
                   expected.getProperties()->getVarPointer ("originalImageHadAlpha") != nullptr);
        EXPECT_EQ (actual.getProperties()->getWithDefault ("originalImageHadAlpha", {}),
                   expected.getProperties()->getWithDefault ("originalImageHadAlpha", {}));

        const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
        // Differing pixels are counted rather than asserted one by one, so a mismatch gives a
        // single failure with its count.
        int differing = 0;

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                if (a.getPixelColour (x, y).getARGB() != e.getPixelColour (x, y).getARGB())
                    ++differing;

        EXPECT_EQ (differing, 0);
    }

    void expectDecodedAsJuceDoes (const void* data, size_t size)
    {
        // The expected picture is JUCE's own loadFrom of the same bytes, so any difference from it
        // fails.
        expectSamePicture (ArtworkDecoder::decode (data, size), juce::ImageFileFormat::loadFrom (data, size));
    }

    juce::MemoryBlock writePng (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        // A failed write fails the test but still returns whatever bytes the stream holds.
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    /** Every alpha from opaque to clear, over colours that premultiplying
        changes, in both the format the reader takes itself and one it does not.
    */
    juce::Image gradientPicture (juce::Image::PixelFormat format)
    {
        // Cleared at first; x runs 0 to 255 and is the alpha, so each row holds every alpha. The
        // uint8 casts wrap: x = 7, y = 0 gives red 259, stored as 3.
        juce::Image image (format, 256, 7, true);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 37 + y), (juce::uint8) (255 - x), (juce::uint8) (y * 40 + x / 2), (juce::uint8) x));

        return image;
    }
}

TEST (ArtworkDecoder, DecodesTheEmbeddedPicturesAsJuceDoes)
{
    // Each embedded picture the editor draws, traced by name on failure.
    for (const auto* name : { "notebook_png", "Checklists_png", "About_png", "yellow_sticky_png" })
    {
        SCOPED_TRACE (name);
        int size = 0;
        const auto* data = EmbeddedResources::getNamedResource (name, size);
        ASSERT_NE (data, nullptr);
        expectDecodedAsJuceDoes (data, (size_t) size);
    }
}

TEST (ArtworkDecoder, DecodesOtherPicturesAsJuceDoes)
{
    const auto rgba = writePng (gradientPicture (juce::Image::ARGB));
    const auto rgb = writePng (gradientPicture (juce::Image::RGB));

    // The stream's scope ends before the block is used, so the block holds just the JPEG bytes
    // written.
    juce::MemoryBlock jpeg;
    {
        juce::MemoryOutputStream out (jpeg, false);
        juce::JPEGImageFormat().writeImageToStream (gradientPicture (juce::Image::RGB), out);
    }

    // Seventeen bytes, the literal without its NUL; no reader takes them as a picture, so both
    // sides must be null.
    const juce::MemoryBlock noPicture ("no picture at all", 17);

    const std::pair<const char*, const juce::MemoryBlock*> cases[] = {
        { "RGBA PNG", &rgba },
        { "RGB PNG", &rgb },
        { "JPEG", &jpeg },
        { "no picture", &noPicture },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        expectDecodedAsJuceDoes (bytes->getData(), bytes->getSize());
    }
}

TEST (ArtworkDecoder, ADamagedPngIsANullPicture)
{
    int size = 0;
    const auto* data = EmbeddedResources::getNamedResource ("yellow_sticky_png", size);
    ASSERT_NE (data, nullptr);
    const juce::MemoryBlock whole (data, (size_t) size);

    juce::MemoryBlock damagedPixels (whole);
    // XOR with 0x5a flips four bits of the byte halfway through the file, leaving its length
    // unchanged.
    static_cast<char*> (damagedPixels.getData())[size / 2] ^= 0x5a;

    // Eight bytes are the PNG signature alone, twenty end inside the header, and half the file
    // ends inside the pixel data.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "signature only", juce::MemoryBlock (data, 8) },
        { "cut inside the header", juce::MemoryBlock (data, 20) },
        { "cut inside the pixels", juce::MemoryBlock (data, (size_t) size / 2) },
        { "a damaged byte in the pixels", damagedPixels },
    };

    // The undamaged file decodes, so each null result below comes from the damage and not from the
    // resource.
    ASSERT_TRUE (ArtworkDecoder::decode (whole.getData(), whole.getSize()).isValid());

    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE (ArtworkDecoder::decode (bytes.getData(), bytes.getSize()).isValid()) << what;
}
