#pragma once

#include "helpers/EditorAccess.h"
#include "helpers/TestImageFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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
