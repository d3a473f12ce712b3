#include "PngFile.h"

#include "editor/PngWriter.h"

#include <vector>

namespace artwork
{
    juce::MemoryBlock encodeRgbaPng (const juce::Image& image)
    {
        const auto width = image.getWidth();
        const auto height = image.getHeight();

        if (width <= 0 || height <= 0)
            return {};

        // PNG keeps straight (not premultiplied) colour next to the alpha.
        std::vector<juce::uint8> pixels ((size_t) width * (size_t) height * 4);
        std::vector<const juce::uint8*> rows ((size_t) height);

        {
            const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < height; ++y)
            {
                auto* row = pixels.data() + (size_t) y * (size_t) width * 4;
                rows[(size_t) y] = row;

                for (int x = 0; x < width; ++x)
                {
                    const auto colour = bitmap.getPixelColour (x, y);
                    row[x * 4 + 0] = colour.getRed();
                    row[x * 4 + 1] = colour.getGreen();
                    row[x * 4 + 2] = colour.getBlue();
                    row[x * 4 + 3] = colour.getAlpha();
                }
            }
        }

        // Strongest compression. Rows are stored unfiltered: the flat artwork
        // compresses almost as well that way, and every editor that opens
        // skips the costly unfiltering (Paeth above all) when it decodes the
        // pictures.
        const PngWriter::Header header { (juce::uint32) width, (juce::uint32) height, false };
        const PngWriter::RowCompression compression { 9, 9, false };

        juce::MemoryOutputStream out;

        if (! PngWriter::writeRows (out, header, rows.data(), compression))
            return {};

        return out.getMemoryBlock();
    }

    bool writeRgbaPng (const juce::Image& image, const juce::File& file)
    {
        const auto bytes = encodeRgbaPng (image);
        return ! bytes.isEmpty() && file.replaceWithData (bytes.getData(), bytes.getSize());
    }
}
