/*
 * Paints the notebook artwork with JUCE graphics: drawPage stacks the same layers for every page
 * kind (cover, sheets beneath, tabs, paper, ruling and rings), then adds the day arrows on the
 * notes page or the typed text and stamp on the about page. drawStickyNote paints the separate
 * note image. Positions are kept in step with the editor by converting its window and tab-frame
 * coordinates into artwork pixels with the constants below. Each layer paints over the ones before
 * it, so the call order in drawPage decides what covers what.
 */
#include "NotebookArtwork.h"

#include <array>
#include <cmath>

namespace artwork
{
    namespace
    {
        using juce::Colour;
        using juce::Rectangle;

        //======================================================================
        // Where things sit. The editor stretches a page over its window, which at
        // full size is 768 x 1024: window x maps to artwork x * 4/3 and window y to
        // artwork y * 1.5. The tab hot-spots are placed in a 768 x 1152 frame,
        // which maps to the artwork by 4/3 in both directions.
        constexpr float windowToArtX = 4.0f / 3.0f;
        constexpr float windowToArtY = 1.5f;
        constexpr float frameToArt = 4.0f / 3.0f;

        // Scales a window rectangle into artwork pixels; the previous-day button at 130, 285, 40 x
        // 35 becomes about 173.3, 427.5, 53.3 x 52.5.
        Rectangle<float> windowToArt (float x, float y, float w, float h)
        {
            return { x * windowToArtX, y * windowToArtY, w * windowToArtX, h * windowToArtY };
        }

        struct Tab
        {
            // Position and height in the 768 x 1152 frame, not in artwork pixels; drawTabs scales
            // them by frameToArt.
            float frameY, frameHeight;
            const char* label;
            // Packed ARGB, handed to juce::Colour as it stands.
            juce::uint32 colour;
        };

        // Top to bottom: notes, checklists, ideas, lyrics, draw, about. The last two
        // overlap a little; the about tab lies on top.
        constexpr std::array<Tab, 6> tabs { {
            { 100.0f, 118.0f, "notes", 0xffd0574a },
            { 240.0f, 118.0f, "checklists", 0xffe8913a },
            { 385.0f, 118.0f, "ideas", 0xffe9c443 },
            { 507.0f, 118.0f, "lyrics", 0xff6aa85f },
            { 637.0f, 118.0f, "draw", 0xff4d8fc4 },
            { 750.0f, 128.0f, "about", 0xff8c6bb8 },
        } };

        // Font height in artwork pixels shared by every tab label.
        constexpr float tabLabelHeight = 27.0f;

        const Rectangle<float> cover { 0.0f, 0.0f, (float) NotebookArtwork::pageWidth, (float) NotebookArtwork::pageHeight };
        // The top sheet, from 40, 56 to 928, 1476; tabs, ruling, rings and the shadows beneath are
        // all placed relative to it.
        const Rectangle<float> paper { 40.0f, 56.0f, 888.0f, 1420.0f };

        // The notes, ideas and lyrics editors write lines 27 window pixels apart,
        // the first baseline 26.6 pixels below their top edge at window y 320.
        // The rules lie a little under the baselines, so typed text stands on them.
        constexpr float linePitch = 27.0f * windowToArtY;
        // Worked through: linePitch is 40.5, firstBaseline 519.9 and firstRule 482.4, so the
        // heading rule lies one pitch above the rule under the first typed line.
        constexpr float firstBaseline = (320.0f + 26.6f) * windowToArtY;
        constexpr float firstRule = firstBaseline + 3.0f - linePitch; // the heading rule over the text area
        // The margin is drawn as two thin red lines, two pixels either side of this x.
        constexpr float marginLineX = 98.0f;

        constexpr float spineX = 15.0f;
        constexpr float holeCentreX = 66.0f;
        constexpr int numRings = 12;
        // Ring centres run evenly between these two y values, about 117.1 pixels apart over the
        // twelve rings.
        constexpr float firstRingY = 122.0f, lastRingY = 1410.0f;

        // Previous-day and next-day buttons of the notes page, in window pixels.
        const Rectangle<float> previousDayArea = windowToArt (130.0f, 285.0f, 40.0f, 35.0f);
        const Rectangle<float> nextDayArea = windowToArt (200.0f, 285.0f, 40.0f, 35.0f);

        // Colours.
        const Colour leatherLight { 0xff5b3b2a }, leatherDark { 0xff2b1a12 };
        const Colour stitching { 0xffc8a36f };
        const Colour paperLight { 0xfffdf9ef }, paperEdge { 0xfff3e9d3 };
        const Colour ruleBlue { 0xffa9c6e0 }, headingBlue { 0xff7fa6cc };
        const Colour marginRed { 0xffe3908c };
        const Colour ink { 0xff2b2a33 };
        const Colour arrowInk { 0xff35507a };

        juce::Image newImage (int width, int height)
        {
            // Cleared to transparent, so whatever no layer paints stays see-through in the image.
            return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        }

        juce::Path roundedRightTab (Rectangle<float> r, float radius)
        {
            juce::Path p;
            // Only the two right-hand corners are rounded; the square left end lies under the
            // paper.
            p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, false, true, false, true);
            return p;
        }
    }

    //==========================================================================
    NotebookArtwork::NotebookArtwork (juce::Typeface::Ptr typewriterTypeface)
        : typeface (std::move (typewriterTypeface))
    {
    }

    juce::Font NotebookArtwork::typewriter (float height) const
    {
        // Every piece of text uses the one typeface passed to the constructor, at the given
        // height.
        return juce::Font (juce::FontOptions (typeface).withHeight (height));
    }

    juce::Image NotebookArtwork::drawPage (PageKind kind) const
    {
        auto image = newImage (pageWidth, pageHeight);
        juce::Graphics g (image);

        // Order matters: the tabs go before the paper so their left ends are covered by it, and
        // the rings after the paper so they arch over its edge.
        drawCover (g);
        drawSheetsBelow (g);
        drawTabs (g);
        drawPaper (g);
        drawRuling (g);
        drawRings (g);

        if (kind == PageKind::notes)
            drawDayArrows (g);
        else if (kind == PageKind::about)
            drawAboutText (g);

        return image;
    }

    //==========================================================================
    void NotebookArtwork::drawCover (juce::Graphics& g) const
    {
        // Radial: the light centre sits a little above the middle of the cover and darkens out to
        // the corner at 0, 0.
        g.setGradientFill (juce::ColourGradient (leatherLight, cover.getCentreX(), cover.getCentreY() * 0.8f, leatherDark, 0.0f, 0.0f, true));
        g.fillRect (cover);

        // Soft mottling of the leather.
        juce::Random random (0x4e6f74);

        for (int i = 0; i < 90; ++i)
        {
            // One draw from the generator per statement keeps the sequence fixed.
            const auto x = random.nextFloat() * cover.getWidth();
            const auto y = random.nextFloat() * cover.getHeight();
            const auto radius = 40.0f + random.nextFloat() * 160.0f;
            const auto tone = random.nextBool() ? Colour (0x0cffe0c0) : Colour (0x10000000);
            const juce::Point<float> centre { x, y };
            // Each blot fades from its tone at the centre to fully transparent at its radius, so
            // overlapping blots blend without edges.
            g.setGradientFill (juce::ColourGradient (tone, centre, tone.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
            g.fillEllipse (Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
        }

        // A darker rim and a stitched seam round the edge of the cover.
        g.setColour (Colour (0x40000000));
        g.drawRoundedRectangle (cover.reduced (3.0f), 10.0f, 6.0f);

        juce::Path seam;
        seam.addRoundedRectangle (cover.reduced (15.0f), 12.0f);
        juce::Path dashed;
        const float dashes[] = { 11.0f, 7.0f };
        // Dashes of 11 and gaps of 7 along the seam line, stroked 2 pixels wide.
        juce::PathStrokeType (2.0f).createDashedStroke (dashed, seam, dashes, 2);

        g.setColour (Colour (0x66000000));
        // The seam is filled twice: dark and 1.5 pixels lower as its shadow, then in the thread
        // colour on top.
        g.fillPath (dashed, juce::AffineTransform::translation (0.0f, 1.5f));
        g.setColour (stitching.withAlpha (0.55f));
        g.fillPath (dashed);
    }

    void NotebookArtwork::drawSheetsBelow (juce::Graphics& g) const
    {
        // The shadow of the whole block of paper on the cover.
        juce::Path block;
        // Enlarged by 6 and 8 so the shadow also spans the sheets shifted out below the paper.
        block.addRectangle (paper.withSize (paper.getWidth() + 6.0f, paper.getHeight() + 8.0f));
        juce::DropShadow (Colour (0x90000000), 22, { 4, 8 }).drawForPath (g, block);

        const Colour sheetTones[] = { Colour (0xffe2d6bd), Colour (0xffebe1cb), Colour (0xfff2eadb) };

        for (int i = 0; i < 3; ++i)
        {
            // i = 0, 1, 2 give offsets 6, 4 and 2, with half that to the right: the darkest sheet
            // lies lowest, the lighter ones cover it in turn, and drawPaper later puts the top
            // sheet at offset 0.
            const auto offset = (float) (3 - i) * 2.0f;
            const auto sheet = paper.translated (offset * 0.5f, offset);
            g.setColour (sheetTones[i]);
            g.fillRect (sheet);
            g.setColour (Colour (0x30000000));
            g.drawRect (sheet, 1.0f);
        }
    }

    void NotebookArtwork::drawTabs (juce::Graphics& g) const
    {
        const auto tabRight = (float) pageWidth - 9.0f;
        // With the paper's right edge at 928 this is 898, so 30 pixels of each tab lie under the
        // page.
        const auto tabLeft = paper.getRight() - 30.0f; // the rest hides under the page

        for (const auto& tab : tabs)
        {
            const auto top = tab.frameY * frameToArt + 3.0f;
            // The 3-pixel insets leave gaps between neighbours: the notes tab runs from about
            // 136.3 to 287.7, while the draw tab ends at about 1003.7 and the about tab starts at
            // 1003, the overlap the table mentions.
            const auto bottom = (tab.frameY + tab.frameHeight) * frameToArt - 3.0f;
            const Rectangle<float> body { tabLeft, top, tabRight - tabLeft, bottom - top };
            const auto shape = roundedRightTab (body, 14.0f);
            const Colour colour (tab.colour);

            juce::DropShadow (Colour (0x80000000), 10, { 3, 4 }).drawForPath (g, shape);

            g.setGradientFill (juce::ColourGradient (colour.brighter (0.18f), body.getX(), body.getY(), colour.darker (0.22f), body.getX(), body.getBottom(), false));
            g.fillPath (shape);

            g.setColour (colour.darker (0.55f).withAlpha (0.9f));
            g.strokePath (shape, juce::PathStrokeType (1.5f));

            // Only the part right of the paper is seen, so the highlight and the label card are
            // placed within it.
            const auto visible = body.withLeft (paper.getRight());
            g.setColour (Colour (0x50ffffff));
            g.drawLine (visible.getX() + 2.0f, top + 2.0f, tabRight - 12.0f, top + 2.0f, 1.5f);

            // A paper label slipped into the tab's window.
            const auto card = visible.withTrimmedLeft (15.0f).withTrimmedRight (17.0f).reduced (0.0f, 13.0f);
            g.setColour (colour.darker (0.45f));
            g.fillRoundedRectangle (card.expanded (1.5f), 6.0f);
            g.setGradientFill (juce::ColourGradient (Colour (0xfffbf7ea).interpolatedWith (colour, 0.12f), card.getX(), card.getY(), Colour (0xffede4cd).interpolatedWith (colour, 0.12f), card.getRight(), card.getBottom(), false));
            g.fillRoundedRectangle (card, 5.0f);
            g.setColour (Colour (0x22000000));
            g.drawLine (card.getX() + 3.0f, card.getY() + 1.0f, card.getRight() - 3.0f, card.getY() + 1.0f, 1.5f);

            // The page name, reading downwards along the label. All names share one
            // size; a name too long for its label is set a little narrower.
            auto font = typewriter (tabLabelHeight).withExtraKerningFactor (-0.04f);
            const auto maxLength = card.getHeight() - 10.0f;
            const auto length = juce::GlyphArrangement::getStringWidth (font, tab.label);

            // The room along the label is the card's height less 10, since after the rotation the
            // text runs down the card.
            if (length > maxLength)
                font = font.withHorizontalScale (maxLength / length);

            juce::GlyphArrangement label;
            label.addLineOfText (font, tab.label, 0.0f, 0.0f);
            const auto bounds = label.getBoundingBox (0, -1, true);
            // Centres the text's bounding box on the origin, turns it a quarter turn clockwise on
            // screen so it reads downwards, then moves it to the card's centre.
            const auto labelTransform = juce::AffineTransform::translation (-bounds.getCentreX(), -bounds.getCentreY())
                                            .rotated (juce::MathConstants<float>::halfPi)
                                            .translated (card.getCentre());

            g.setColour (ink);
            label.draw (g, labelTransform);
        }
    }

    void NotebookArtwork::drawPaper (juce::Graphics& g) const
    {
        juce::Path sheet;
        sheet.addRectangle (paper);
        juce::DropShadow (Colour (0x50000000), 6, { 1, 2 }).drawForPath (g, sheet);

        // Radial, lightest a little above the centre and reaching the edge tone at the top-left
        // corner.
        g.setGradientFill (juce::ColourGradient (paperLight, paper.getCentreX(), paper.getCentreY() * 0.85f, paperEdge, paper.getX(), paper.getY(), true));
        g.fillRect (paper);

        // Shade where the sheet curves towards the rings.
        g.setGradientFill (juce::ColourGradient (Colour (0x1c3a2a10), paper.getX(), 0.0f, Colour (0x003a2a10), paper.getX() + 70.0f, 0.0f, false));
        // A 70-pixel band from the paper's left edge, darkest at the edge and clear at its right
        // end.
        g.fillRect (paper.withWidth (70.0f));

        g.setColour (Colour (0x26000000));
        g.drawRect (paper, 1.0f);
    }

    void NotebookArtwork::drawRuling (juce::Graphics& g) const
    {
        const auto left = paper.getX() + 1.0f;
        const auto width = paper.getWidth() - 2.0f;

        // The heading rule, doubled, closes the head of the page.
        const auto heading = std::round (firstRule);
        g.setColour (headingBlue);
        g.fillRect (left, heading - 1.0f, width, 2.0f);
        g.fillRect (left, heading + 3.0f, width, 1.0f);

        g.setColour (ruleBlue);

        // Rules follow every 40.5 pixels from about 522.9, each rounded, stopping before 1452, 24
        // pixels above the paper's bottom.
        for (auto y = firstRule + linePitch; y < paper.getBottom() - 24.0f; y += linePitch)
            g.fillRect (left, std::round (y) - 1.0f, width, 2.0f);

        g.setColour (marginRed);
        g.fillRect (marginLineX - 2.0f, paper.getY() + 1.0f, 1.5f, paper.getHeight() - 2.0f);
        g.fillRect (marginLineX + 2.0f, paper.getY() + 1.0f, 1.5f, paper.getHeight() - 2.0f);
    }

    void NotebookArtwork::drawRings (juce::Graphics& g) const
    {
        // The binder's spine: a chrome rod on the cover that carries the rings.
        const Rectangle<float> rod { spineX - 9.0f, firstRingY - 40.0f, 18.0f, lastRingY - firstRingY + 80.0f };
        juce::Path rodShape;
        rodShape.addRoundedRectangle (rod, 9.0f);
        juce::DropShadow (Colour (0xb0000000), 10, { 4, 6 }).drawForPath (g, rodShape);

        juce::ColourGradient chrome (Colour (0xff4a4d52), rod.getX(), 0.0f, Colour (0xff3a3c40), rod.getRight(), 0.0f, false);
        chrome.addColour (0.3, Colour (0xffe9ebee));
        chrome.addColour (0.55, Colour (0xffa9adb4));
        g.setGradientFill (chrome);
        g.fillPath (rodShape);
        g.setColour (Colour (0xa02a2c30));
        g.strokePath (rodShape, juce::PathStrokeType (1.0f));

        for (int i = 0; i < numRings; ++i)
        {
            // With 12 rings the divisor is 11: i = 0 gives 122 and i = 11 gives 1410.
            const auto y = firstRingY + (lastRingY - firstRingY) * (float) i / (float) (numRings - 1);

            // The punched hole shows the cover beneath, with a sliver of shade on the paper.
            const auto hole = Rectangle<float> (19.0f, 19.0f).withCentre ({ holeCentreX, y });
            g.setColour (Colour (0x2a000000));
            g.fillEllipse (hole.expanded (2.0f).translated (0.0f, -1.0f));
            g.setColour (leatherDark.darker (0.4f));
            g.fillEllipse (hole);

            // The ring leaves the spine, arches over the page edge and drops into the hole.
            const auto ringCentreX = (spineX + holeCentreX - 3.0f) * 0.5f;
            const auto ringRadius = (holeCentreX - 3.0f - spineX) * 0.5f;
            juce::Path arc;
            // JUCE measures these angles clockwise from twelve o'clock, so -halfPi to halfPi is
            // the upper half of an ellipse with radii 24 and 13, traced left to right.
            arc.addCentredArc (ringCentreX, y + 1.0f, ringRadius, 13.0f, 0.0f, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
            juce::Path ring;
            // Butt ends keep the stroked wire from running past the spine and the hole.
            juce::PathStrokeType (12.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (ring, arc);

            juce::DropShadow (Colour (0xa0000000), 7, { 3, 7 }).drawForPath (g, ring);

            juce::ColourGradient metal (Colour (0xff5d6066), 0.0f, y - 18.0f, Colour (0xff3f4247), 0.0f, y + 8.0f, false);
            metal.addColour (0.22, Colour (0xfff6f7f9));
            metal.addColour (0.45, Colour (0xffc7cbd1));
            metal.addColour (0.75, Colour (0xff7d8188));
            g.setGradientFill (metal);
            g.fillPath (ring);

            g.setColour (Colour (0xa02a2c30));
            g.strokePath (ring, juce::PathStrokeType (1.0f));

            // A glint along the top of the wire.
            juce::Path glint;
            // A slightly taller arc than the wire's, from -0.9 to 0.5 radians around the top, so
            // the highlight lies along the upper edge and more to the left.
            glint.addCentredArc (ringCentreX, y + 1.0f, ringRadius, 15.0f, 0.0f, -0.9f, 0.5f, true);
            g.setColour (Colour (0xccffffff));
            g.strokePath (glint, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    void NotebookArtwork::drawDayArrows (juce::Graphics& g) const
    {
        const auto drawArrow = [&] (Rectangle<float> area, bool pointsRight) {
            // 42 pixels across, centred on the button area: about 200, 453.8 for the previous
            // button and 293.3, 453.8 for the next.
            const auto disc = Rectangle<float> (42.0f, 42.0f).withCentre (area.getCentre());

            g.setColour (Colour (0x33000000));
            g.fillEllipse (disc.translated (0.0f, 1.5f));
            g.setColour (arrowInk);
            g.fillEllipse (disc);

            const auto c = disc.getCentre();
            // dir mirrors the chevron: its tip lies 6 pixels toward the arrow's direction and its
            // arms 5 pixels back.
            const auto dir = pointsRight ? 1.0f : -1.0f;
            juce::Path chevron;
            chevron.startNewSubPath (c.x - 5.0f * dir, c.y - 10.0f);
            chevron.lineTo (c.x + 6.0f * dir, c.y);
            chevron.lineTo (c.x - 5.0f * dir, c.y + 10.0f);

            g.setColour (paperLight);
            g.strokePath (chevron, juce::PathStrokeType (4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        };

        drawArrow (previousDayArea, false);
        drawArrow (nextDayArea, true);
    }

    void NotebookArtwork::drawAboutText (juce::Graphics& g) const
    {
        // The head of the page, left of the sticky note.
        const auto textLeft = 118.0f;
        const auto headWidth = 300.0f;

        auto title = typewriter (80.0f);
        // The title keeps height 80 while it fits in headWidth and is scaled down otherwise; text
        // 400 wide at 80 becomes 80 * 300 / 400 = 60 high.
        title = title.withHeight (80.0f * juce::jmin (1.0f, headWidth / juce::GlyphArrangement::getStringWidth (title, "Noteloft")));

        g.setColour (ink);
        g.setFont (title);
        g.drawSingleLineText ("Noteloft", (int) textLeft, 214);

        g.setColour (marginRed);
        g.fillRect (textLeft, 232.0f, headWidth, 2.0f);
        g.fillRect (textLeft, 237.0f, headWidth * 0.6f, 1.0f);

        g.setColour (ink.withAlpha (0.88f));
        g.setFont (typewriter (30.0f));
        g.drawSingleLineText ("Emberwick Works", (int) textLeft, 292);
        g.drawSingleLineText ("version 1.0.0", (int) textLeft, 336);

        // Typed on the rules of the page.
        const char* lines[] = {
            "A notebook that lives inside",
            "your DAW project.",
            "",
            "Dated notes, a checklist, ideas,",
            "lyrics and drawings, with a",
            "sticky note on every page.",
            "",
            "All of it is saved with the",
            "project and comes back with it.",
        };

        g.setFont (typewriter (34.0f));
        g.setColour (ink);
        // Starts one pitch below the first baseline, at about 560.4; empty entries still move down
        // a line, leaving a blank rule between paragraphs.
        auto baseline = firstBaseline + linePitch;

        for (const auto* line : lines)
        {
            g.drawSingleLineText (line, (int) textLeft, (int) std::round (baseline));
            baseline += linePitch;
        }

        // The maker's rubber stamp, pressed a little askew.
        const juce::Point<float> centre { 700.0f, 1208.0f };
        const auto radius = 112.0f;
        const auto stampInk = Colour (0xc8b8322b);

        g.saveState();
        // The rotation of -0.21 radians about the stamp's centre applies to everything up to
        // restoreState, rings and letters alike.
        g.addTransform (juce::AffineTransform::rotation (-0.21f, centre.x, centre.y));

        g.setColour (stampInk);
        g.drawEllipse (Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 5.0f);
        // The inner ring's radius is 0.71 of the outer, about 79.5 against 112; the rim text sits
        // between them.
        g.drawEllipse (Rectangle<float> (radius * 1.42f, radius * 1.42f).withCentre (centre), 2.0f);

        const auto stampFont = typewriter (24.0f);
        // The width of an M spaces every letter on the rim, whatever its own width.
        const auto letterAdvance = juce::GlyphArrangement::getStringWidth (stampFont, "M");

        // Letters round the rim between the two rings, upright at the top and at the bottom.
        const auto typeAround = [&] (const juce::String& text, bool alongTheTop) {
            const auto baselineRadius = alongTheTop ? radius * 0.76f : radius * 0.93f;
            // An angle: the advance divided by the radius at the letters' middle, about 9 pixels
            // outside the baseline for the upright top text and 9 inside it for the text at the
            // bottom.
            const auto step = letterAdvance / (alongTheTop ? baselineRadius + 9.0f : baselineRadius - 9.0f);
            const auto span = step * (float) (text.length() - 1);
            // Centres the run on the top or bottom of the circle; the top run moves clockwise from
            // -span/2 and the bottom run counter-clockwise from pi + span/2, so both read left to
            // right.
            auto angle = alongTheTop ? -span * 0.5f : juce::MathConstants<float>::pi + span * 0.5f;

            for (int i = 0; i < text.length(); ++i)
            {
                juce::GlyphArrangement letter;
                letter.addLineOfText (stampFont, juce::String::charToString (text[i]), 0.0f, 0.0f);
                const auto middle = letter.getBoundingBox (0, -1, true).getCentreX();
                const auto place = alongTheTop
                                       ? juce::AffineTransform::translation (-middle, -baselineRadius).rotated (angle)
                                       : juce::AffineTransform::translation (-middle, baselineRadius).rotated (angle - juce::MathConstants<float>::pi);
                letter.draw (g, place.translated (centre));
                angle += alongTheTop ? step : -step;
            }
        };

        typeAround ("EMBERWICK WORKS", true);
        typeAround ("VERSION 1.0.0", false);

        g.setFont (typewriter (30.0f));
        g.drawText ("Noteloft", Rectangle<float> (radius * 1.4f, 40.0f).withCentre (centre), juce::Justification::centred, false);
        // Two 90-pixel bars 26 pixels above and below the centre frame the name.
        g.fillRect (Rectangle<float> (90.0f, 2.0f).withCentre (centre.translated (0.0f, -26.0f)));
        g.fillRect (Rectangle<float> (90.0f, 2.0f).withCentre (centre.translated (0.0f, 26.0f)));
        g.restoreState();
    }

    //==========================================================================
    juce::Image NotebookArtwork::drawStickyNote() const
    {
        auto image = newImage (stickyWidth, stickyHeight);
        juce::Graphics g (image);

        // The note spans x 16 to 434 and y 10 to 398 in the image, leaving room round it for its
        // shadows.
        const Rectangle<float> body { 16.0f, 10.0f, 418.0f, 388.0f };
        const auto curl = 34.0f; // the bottom-right corner lifts off the page

        juce::Path note;
        note.startNewSubPath (body.getX(), body.getY());
        note.lineTo (body.getRight(), body.getY());
        note.lineTo (body.getRight(), body.getBottom() - curl);
        // The right edge stops 34 above the bottom and a curve past the corner meets the bottom
        // edge 44.2 to the left, cutting off the lifted corner.
        note.quadraticTo (body.getRight() - 4.0f, body.getBottom() - 4.0f, body.getRight() - curl * 1.3f, body.getBottom());
        note.lineTo (body.getX(), body.getBottom());
        note.closeSubPath();

        juce::DropShadow (Colour (0x55000000), 14, { 2, 6 }).drawForPath (g, note);

        // A deeper shadow under the lifted corner.
        juce::Path lifted;
        lifted.addEllipse (body.getRight() - 70.0f, body.getBottom() - 40.0f, 64.0f, 34.0f);
        juce::DropShadow (Colour (0x50000000), 12, { 4, 6 }).drawForPath (g, lifted);

        g.setGradientFill (juce::ColourGradient (Colour (0xfffff27d), body.getX(), body.getY(), Colour (0xfff9df55), body.getX(), body.getBottom(), false));
        g.fillPath (note);

        // The gummed strip along the top is a touch deeper in colour.
        g.saveState();
        // Clipping to the note keeps the tint, curl shading and sheen off the shadows round it;
        // restoreState drops the clip before the outline is stroked.
        g.reduceClipRegion (note);
        g.setGradientFill (juce::ColourGradient (Colour (0x1a9c7a00), body.getX(), body.getY(), Colour (0x009c7a00), body.getX(), body.getY() + 58.0f, false));
        g.fillRect (body.withHeight (58.0f));

        // The lifted corner bends away from the light; a thin highlight runs along its edge.
        const auto corner = body.getBottomRight();
        // Radial from the bottom-right corner, fading to clear 96 pixels away.
        g.setGradientFill (juce::ColourGradient (Colour (0x34705000), corner, Colour (0x00705000), corner.translated (-96.0f, 0.0f), true));
        g.fillRect (body);

        // A soft sheen down the left and along the top edge.
        g.setGradientFill (juce::ColourGradient (Colour (0x30ffffff), body.getX(), 0.0f, Colour (0x00ffffff), body.getX() + 40.0f, 0.0f, false));
        g.fillRect (body.withWidth (40.0f));
        g.restoreState();

        g.setColour (Colour (0x30a07800));
        g.strokePath (note, juce::PathStrokeType (1.2f));

        juce::Path curlEdge;
        curlEdge.startNewSubPath (body.getRight() - 1.5f, body.getBottom() - curl);
        // Inset 1.5 from the outline and bent a little further in, so the highlight sits just
        // inside the curled edge.
        curlEdge.quadraticTo (body.getRight() - 5.5f, body.getBottom() - 5.5f, body.getRight() - curl * 1.3f, body.getBottom() - 1.5f);
        g.setColour (Colour (0x60ffffff));
        g.strokePath (curlEdge, juce::PathStrokeType (1.5f));

        return image;
    }
}
