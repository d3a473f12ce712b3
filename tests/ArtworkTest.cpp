// The embedded pictures, decoded as the editor decodes them: the pages are
// opaque, their tabs lie under the editor's tab hot-spots and the notes page's
// arrows under its day buttons; the sticky note stands on a transparent ground.
#include "EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    juce::Image decodeResource (const char* name)
    {
        int size = 0;
        const auto* data = EmbeddedResources::getNamedResource (name, size);
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }

    // The editor stretches a page over its window; its tab hot-spots are placed
    // in a 768 x 1152 frame over the page, i.e. the page's pixels times 3/4.
    constexpr float frameToPage = 4.0f / 3.0f;
    constexpr float tabColumnLeft = 694.0f * frameToPage;

    struct TabSpot
    {
        float frameY, frameHeight;
    };

    constexpr TabSpot tabSpots[] = { { 100, 118 }, { 240, 118 }, { 385, 118 }, { 507, 118 }, { 637, 118 }, { 750, 128 } };

    // Rows (in page pixels) between the hot-spots, above the first and below the last.
    constexpr float rowsWithoutTab[] = { 60.0f, (218 + 240) * 0.5f * frameToPage, (625 + 637) * 0.5f * frameToPage, 1250.0f };

    // Previous-day and next-day buttons at 768 x 1024 window pixels, in page pixels.
    juce::Rectangle<int> windowToPage (int x, int y, int w, int h)
    {
        return juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h)
            .transformedBy (juce::AffineTransform::scale (1024.0f / 768.0f, 1536.0f / 1024.0f))
            .getSmallestIntegerContainer();
    }

    const juce::Rectangle<int> dayButtons[] = { windowToPage (130, 285, 40, 35), windowToPage (200, 285, 40, 35) };

    bool isTabColoured (juce::Colour c) { return c.getSaturation() > 0.3f && c.getBrightness() > 0.45f; }
    bool isPaper (juce::Colour c) { return c.getBrightness() > 0.8f && c.getSaturation() < 0.3f; }

    // The tab-coloured pixels of one row across the tab column (short of the
    // cover's rim at the right edge), and their mean hue.
    struct RowColour
    {
        int count = 0;
        float meanHue = 0.0f;
    };

    RowColour tabColourInRow (const juce::Image& page, int y)
    {
        RowColour row;
        float sinSum = 0.0f, cosSum = 0.0f;

        for (int x = (int) std::ceil (tabColumnLeft); x < page.getWidth() - 18; ++x)
        {
            const auto c = page.getPixelAt (x, y);

            if (isTabColoured (c))
            {
                ++row.count;
                const auto angle = c.getHue() * juce::MathConstants<float>::twoPi;
                sinSum += std::sin (angle);
                cosSum += std::cos (angle);
            }
        }

        row.meanHue = std::atan2 (sinSum, cosSum) / juce::MathConstants<float>::twoPi;
        return row;
    }

    float hueDistance (float a, float b)
    {
        const auto d = std::abs (a - b);
        return juce::jmin (d, 1.0f - d);
    }
}

TEST (Artwork, PagesAreOpaqueAndTheStickyNoteHasSoftEdges)
{
    for (const auto* name : { "notebook_png", "Checklists_png", "About_png" })
    {
        SCOPED_TRACE (name);
        const auto page = decodeResource (name);
        ASSERT_TRUE (page.isValid());
        ASSERT_EQ (page.getWidth(), 1024);
        ASSERT_EQ (page.getHeight(), 1536);

        const juce::Image::BitmapData pixels (page, juce::Image::BitmapData::readOnly);
        int translucent = 0;

        for (int y = 0; y < page.getHeight(); ++y)
            for (int x = 0; x < page.getWidth(); ++x)
                translucent += pixels.getPixelColour (x, y).getAlpha() != 255 ? 1 : 0;

        EXPECT_EQ (translucent, 0);
    }

    const auto sticky = decodeResource ("yellow_sticky_png");
    ASSERT_TRUE (sticky.isValid());
    ASSERT_EQ (sticky.getWidth(), 452);
    ASSERT_EQ (sticky.getHeight(), 423);

    const auto w = sticky.getWidth(), h = sticky.getHeight();

    for (const auto& corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_EQ (sticky.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

    const auto centre = sticky.getPixelAt (w / 2, h / 2);
    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_GT (centre.getRed(), 200);
    EXPECT_GT (centre.getGreen(), 180);
    EXPECT_LT (centre.getBlue(), 160) << "the note is yellow";

    // Between the opaque note and the clear ground the edge fades.
    int softEdge = 0;

    for (int y = 0; y < h; ++y)
    {
        const auto alpha = sticky.getPixelAt (w - 8, y).getAlpha();
        softEdge += alpha > 0 && alpha < 255 ? 1 : 0;
    }

    EXPECT_GT (softEdge, 20);
}

TEST (Artwork, TabsLieUnderTheTabHotSpots)
{
    for (const auto* name : { "notebook_png", "Checklists_png", "About_png" })
    {
        SCOPED_TRACE (name);
        const auto page = decodeResource (name);
        ASSERT_TRUE (page.isValid());

        juce::Array<float> hues;

        for (const auto& spot : tabSpots)
        {
            const auto centreY = (int) ((spot.frameY + spot.frameHeight * 0.5f) * frameToPage);
            SCOPED_TRACE ("hot-spot row " + juce::String (centreY));

            // Across the middle of the hot-spot runs a coloured tab...
            const auto row = tabColourInRow (page, centreY);
            EXPECT_GE (row.count, 20);
            hues.add (row.meanHue);

            // ...and just left of the tab column lies the page.
            for (int x = (int) tabColumnLeft - 24; x < (int) tabColumnLeft - 6; x += 3)
                EXPECT_TRUE (isPaper (page.getPixelAt (x, centreY))) << "x " << x;
        }

        // Each tab has a colour of its own.
        for (int i = 0; i < hues.size(); ++i)
            for (int j = i + 1; j < hues.size(); ++j)
                EXPECT_GT (hueDistance (hues[i], hues[j]), 0.03f) << "tabs " << i << " and " << j;

        // Where no hot-spot is, no tab is drawn either.
        for (const auto y : rowsWithoutTab)
            EXPECT_EQ (tabColourInRow (page, (int) y).count, 0) << "row " << y;
    }
}

TEST (Artwork, TheNotesPageAddsArrowsUnderTheDayButtonsOnly)
{
    const auto notebook = decodeResource ("notebook_png");
    const auto checklists = decodeResource ("Checklists_png");
    ASSERT_TRUE (notebook.isValid());
    ASSERT_TRUE (checklists.isValid());

    int changedOutside = 0;
    int changedInside[2] = {};

    const juce::Image::BitmapData withArrows (notebook, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData plain (checklists, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < notebook.getHeight(); ++y)
    {
        for (int x = 0; x < notebook.getWidth(); ++x)
        {
            if (withArrows.getPixelColour (x, y) == plain.getPixelColour (x, y))
                continue;

            if (dayButtons[0].contains (x, y))
                ++changedInside[0];
            else if (dayButtons[1].contains (x, y))
                ++changedInside[1];
            else
                ++changedOutside;
        }
    }

    EXPECT_EQ (changedOutside, 0);

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i == 0 ? "previous day" : "next day");
        const auto& button = dayButtons[i];
        EXPECT_GT (changedInside[i], button.getWidth() * button.getHeight() / 3);

        // The arrow covers the button's centre; the plain page is bare paper there.
        EXPECT_FALSE (isPaper (notebook.getPixelAt (button.getCentreX(), button.getCentreY())));
        EXPECT_TRUE (isPaper (checklists.getPixelAt (button.getCentreX(), button.getCentreY())));
    }
}
