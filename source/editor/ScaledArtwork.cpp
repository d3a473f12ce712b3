// A picture kept resampled to the size it is shown at; see ScaledArtwork.h.
#include "editor/ScaledArtwork.h"

#include "processor/FreshMemory.h"

#include <pixman.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace
{
   #if JUCE_LINUX
    /** pixman builds its tables of routines once, when it is loaded, and never
        frees them. Were it unloaded with the plug-in, each later load would
        build them again and lose the old ones; so it stays loaded once the
        plug-in has brought it in.
    */
    [[maybe_unused]] const auto pixmanKeptLoaded = dlopen ("libpixman-1.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
   #endif

    /** A pixman view of an ARGB picture's pixels; both lay out premultiplied
        8-bit channels in a 32-bit word, alpha in the top byte.
    */
    pixman_image_t* pixmanView (const juce::Image::BitmapData& pixels)
    {
        return pixman_image_create_bits_no_clear (PIXMAN_a8r8g8b8, pixels.width, pixels.height,
                                                  reinterpret_cast<uint32_t*> (pixels.data), pixels.lineStride);
    }

    /** Draws `picture` into `target` through `transform` (from picture to
        target pixels), sampling bilinearly as JUCE's renderer does, its edge
        pixels standing in for samples that fall just outside it.
    */
    bool resample (const juce::Image& picture, juce::Image& target, const juce::AffineTransform& transform)
    {
        if (picture.getFormat() != juce::Image::ARGB || target.getFormat() != juce::Image::ARGB || transform.isSingularity())
            return false;

        const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

        if (from.pixelStride != 4 || to.pixelStride != 4 || from.lineStride % 4 != 0 || to.lineStride % 4 != 0)
            return false;

        auto* source = pixmanView (from);
        auto* destination = pixmanView (to);
        auto done = false;

        if (source != nullptr && destination != nullptr)
        {
            // pixman maps each target pixel back into the picture.
            const auto inverse = transform.inverted();
            pixman_f_transform toPicture;
            pixman_f_transform_init_identity (&toPicture);
            toPicture.m[0][0] = inverse.mat00;
            toPicture.m[0][1] = inverse.mat01;
            toPicture.m[0][2] = inverse.mat02;
            toPicture.m[1][0] = inverse.mat10;
            toPicture.m[1][1] = inverse.mat11;
            toPicture.m[1][2] = inverse.mat12;

            pixman_transform fixed;

            if (pixman_transform_from_pixman_f_transform (&fixed, &toPicture)
                && pixman_image_set_transform (source, &fixed)
                && pixman_image_set_filter (source, PIXMAN_FILTER_BILINEAR, nullptr, 0))
            {
                pixman_image_set_repeat (source, PIXMAN_REPEAT_PAD);
                pixman_image_composite32 (PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, to.width, to.height);
                done = true;
            }
        }

        if (source != nullptr)
            pixman_image_unref (source);

        if (destination != nullptr)
            pixman_image_unref (destination);

        return done;
    }
}

void ScaledArtwork::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area, juce::RectanglePlacement placement)
{
    if (! picture.isValid())
        return;

    const auto density = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto toArea = placement.getTransformToFit (picture.getBounds().toFloat(), area);

    const auto upToDate = scaled.isValid()
                          && source.getPixelData() == picture.getPixelData()
                          && scaledArea == area
                          && scaledPlacement == placement
                          && juce::exactlyEqual (scaledDensity, density);

    if (! upToDate)
    {
        // The picture's place in device pixels, widened to whole pixels.
        const auto toDevice = toArea.scaled (density);
        deviceBounds = picture.getBounds().toFloat().transformedBy (toDevice).getSmallestIntegerContainer();

        if (deviceBounds.isEmpty())
            return;

        // pixman writes every pixel, so the copy starts uncleared; JUCE's
        // renderer blends, so it gets a cleared one.
        scaled = juce::Image (juce::Image::ARGB, deviceBounds.getWidth(), deviceBounds.getHeight(), false);
        {
            const juce::Image::BitmapData pixels (scaled, juce::Image::BitmapData::writeOnly);
            FreshMemory::prefault (pixels.data, pixels.size);
        }
        const auto toScaled = toDevice.translated ((float) -deviceBounds.getX(), (float) -deviceBounds.getY());

        if (! resample (picture, scaled, toScaled))
        {
            scaled.clear (scaled.getBounds());
            juce::Graphics sg (scaled);
            sg.drawImageTransformed (picture, toScaled);
        }

        source = picture;
        scaledArea = area;
        scaledPlacement = placement;
        scaledDensity = density;
    }

    g.drawImageTransformed (scaled, juce::AffineTransform::translation ((float) deviceBounds.getX(), (float) deviceBounds.getY()).scaled (1.0f / density));
}
