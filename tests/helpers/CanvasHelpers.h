#pragma once

#include "helpers/EditorAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

/** Mouse events, drawings and pixel checks for the drawing canvas. */
namespace CanvasHelpers
{
    using Canvas = NoteloftAudioProcessorEditor::DrawCanvas;

    /** A left-button mouse event at `position` in the canvas's coordinates. */
    inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<int> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position.toFloat(),
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &target,
                 &target,
                 now,
                 position.toFloat(),
                 now,
                 1,
                 false };
    }

    inline void press (Canvas& canvas, juce::Point<int> p) { canvas.mouseDown (mouseAt (canvas, p)); }
    inline void dragTo (Canvas& canvas, juce::Point<int> p) { canvas.mouseDrag (mouseAt (canvas, p)); }

    /** A press at the first point, then one drag step to each further point. */
    inline void stroke (Canvas& canvas, std::initializer_list<juce::Point<int>> points)
    {
        auto it = points.begin();
        press (canvas, *it);

        while (++it != points.end())
            dragTo (canvas, *it);
    }

    /** Draws `count` long pencil strokes of many drag steps each straight into
        the bitmap, the way a user's sketch builds up (no storing per step).
    */
    inline void sketch (Canvas& canvas, int count, juce::int64 seed = 1)
    {
        const juce::ScopedValueSetter<std::function<void()>> unreported (canvas.onChange, {});
        juce::Random random (seed);
        const auto w = canvas.getWidth(), h = canvas.getHeight();

        for (int s = 0; s < count; ++s)
        {
            juce::Point<int> p (random.nextInt (w), random.nextInt (h));
            auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;

            for (int step = 0; step < 40; ++step)
            {
                angle += (random.nextFloat() - 0.5f) * 0.6f;
                const juce::Point<int> next (juce::jlimit (0, w - 1, p.x + juce::roundToInt (6.0f * std::cos (angle))),
                                             juce::jlimit (0, h - 1, p.y + juce::roundToInt (6.0f * std::sin (angle))));
                NoteloftEditorTestAccess::drawSegment (canvas, p, next, false);
                p = next;
            }
        }
    }

    /** Decodes a "draw" text with JUCE's own reader, as ARGB. */
    inline juce::Image decode (const juce::String& base64)
    {
        juce::MemoryOutputStream bytes;

        if (! juce::Base64::convertFromBase64 (bytes, base64))
            return {};

        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getDataSize())
            .convertedToFormat (juce::Image::ARGB);
    }

    /** The raw premultiplied ARGB value of a pixel of an ARGB image. */
    inline juce::uint32 rawPixel (const juce::Image::BitmapData& d, int x, int y)
    {
        return reinterpret_cast<const juce::PixelARGB*> (d.getPixelPointer (x, y))->getNativeARGB();
    }

    inline juce::uint32 rawPixel (const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
        return rawPixel (d, x, y);
    }

    /** True when both ARGB images have the same size and the same
        premultiplied value in every pixel.
    */
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds()
            || a.getFormat() != juce::Image::ARGB || b.getFormat() != juce::Image::ARGB)
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (rawPixel (da, x, y) != rawPixel (db, x, y))
                    return false;

        return true;
    }

    inline bool isFullyTransparent (const juce::Image& image)
    {
        const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (d.getPixelColour (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** The "draw" text of a fully transparent bitmap of the given size, as
        the canvas writes it.
    */
    inline juce::String blankDrawingText (int width, int height)
    {
        Canvas canvas;
        canvas.setSize (width, height);
        NoteloftEditorTestAccess::ensureImage (canvas);
        return canvas.getImageAsBase64();
    }
}

/** Image files in the three formats that the canvas reads, made for tests. */
namespace TestImageFiles
{
    inline juce::Image makeImage (int width, int height, const std::function<juce::Colour (int, int)>& colourAt)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, colourAt (x, y));

        return image;
    }

    inline juce::MemoryBlock toPng (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock toJpeg (const juce::Image& image)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (1.0f);
        juce::MemoryOutputStream out;
        jpeg.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    struct GifOptions
    {
        int minCodeSize = 8; // pixel indices must stay below 1 << minCodeSize
        bool interlaced = false;
        int transparentIndex = -1; // written in a graphic control extension
        bool localPalette = false; // the palette after the image descriptor, not in the header
    };

    /** A GIF whose pixel (x, y) is palette[indexAt (x, y)], LZW-compressed
        the usual way (a dictionary of strings, reset when it is full).
    */
    inline juce::MemoryBlock makeGif (int width, int height, const std::function<juce::uint8 (int, int)>& indexAt, const std::array<juce::Colour, 256>& palette, const GifOptions& options = {})
    {
        juce::MemoryOutputStream out;
        const auto writePalette = [&] {
            for (auto c : palette)
            {
                out.writeByte ((char) c.getRed());
                out.writeByte ((char) c.getGreen());
                out.writeByte ((char) c.getBlue());
            }
        };

        out.write ("GIF89a", 6);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte ((char) (options.localPalette ? 0x07 : 0xf7));
        out.writeByte (0);
        out.writeByte (0);

        if (! options.localPalette)
            writePalette();

        if (options.transparentIndex >= 0)
        {
            const char control[] { '!', (char) 0xf9, 4, 1, 0, 0, (char) options.transparentIndex, 0 };
            out.write (control, sizeof (control));
        }

        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte ((char) ((options.localPalette ? 0x87 : 0) | (options.interlaced ? 0x40 : 0)));

        if (options.localPalette)
            writePalette();

        out.writeByte ((char) options.minCodeSize);

        // Pixels in stream order.
        std::vector<int> rows;

        if (options.interlaced)
        {
            for (const auto& [start, step] : std::initializer_list<std::pair<int, int>> { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int y = start; y < height; y += step)
                    rows.push_back (y);
        }
        else
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);
        }

        std::vector<int> pixels;

        for (auto y : rows)
            for (int x = 0; x < width; ++x)
                pixels.push_back (indexAt (x, y));

        juce::MemoryOutputStream codes;
        juce::uint32 bits = 0;
        int numBits = 0, codeSize = options.minCodeSize + 1;

        const auto put = [&] (int code) {
            bits |= (juce::uint32) code << numBits;

            for (numBits += codeSize; numBits >= 8; numBits -= 8, bits >>= 8)
                codes.writeByte ((char) (bits & 0xff));
        };

        const int clearCode = 1 << options.minCodeSize;
        std::map<int, int> dictionary;
        int nextCode = clearCode + 2;
        put (clearCode);

        int prefix = pixels.front();

        for (size_t i = 1; i < pixels.size(); ++i)
        {
            const auto key = (prefix << 8) | pixels[i];

            if (const auto found = dictionary.find (key); found != dictionary.end())
            {
                prefix = found->second;
                continue;
            }

            put (prefix);
            dictionary[key] = nextCode++;

            if (nextCode > (1 << codeSize) && codeSize < 12)
                ++codeSize;

            if (nextCode == 4096)
            {
                put (clearCode);
                dictionary.clear();
                nextCode = clearCode + 2;
                codeSize = options.minCodeSize + 1;
            }

            prefix = pixels[i];
        }

        put (prefix);

        if (nextCode == (1 << codeSize) && codeSize < 12)
            ++codeSize;

        put (clearCode + 1);

        if (numBits > 0)
            codes.writeByte ((char) (bits & 0xff));

        const auto* data = static_cast<const char*> (codes.getData());

        for (size_t pos = 0; pos < codes.getDataSize(); pos += 255)
        {
            const auto n = juce::jmin ((size_t) 255, codes.getDataSize() - pos);
            out.writeByte ((char) n);
            out.write (data + pos, n);
        }

        out.writeByte (0);
        out.writeByte (';');
        return out.getMemoryBlock();
    }

    inline juce::String toBase64 (const juce::MemoryBlock& bytes)
    {
        return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
    }
}
