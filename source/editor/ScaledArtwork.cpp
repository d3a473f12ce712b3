// A picture kept resampled to the size it is shown at; see ScaledArtwork.h.
#include "editor/ScaledArtwork.h"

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

        scaled = juce::Image (juce::Image::ARGB, deviceBounds.getWidth(), deviceBounds.getHeight(), true);
        {
            juce::Graphics sg (scaled);
            sg.drawImageTransformed (picture, toDevice.translated ((float) -deviceBounds.getX(), (float) -deviceBounds.getY()));
        }

        source = picture;
        scaledArea = area;
        scaledPlacement = placement;
        scaledDensity = density;
    }

    g.drawImageTransformed (scaled, juce::AffineTransform::translation ((float) deviceBounds.getX(), (float) deviceBounds.getY()).scaled (1.0f / density));
}
