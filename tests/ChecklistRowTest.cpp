// A checklist row on its own: construction, geometry, painting, hover, the
// delete click and the two callbacks.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticMouse.h"

#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using Row = Access::Row;
    using juce::Rectangle;

    // The colour checked for the tick box and for the pixels of the delete mark.
    constexpr juce::uint32 deepPink = 0xffff1493;

    juce::Typeface::Ptr loadTypewriter()
    {
        int size = 0;
        // getNamedResource fills in size, and returns null when no resource has that name. A null
        // typeface then fails the test that needs it.
        const auto* data = EmbeddedResources::getNamedResource ("ELEGANT_TYPEWRITER_Regular_ttf", size);
        return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
    }

    // The row is built but not put on the desktop, so only direct calls and snapshots reach it. It
    // defaults to 34 high, number 1 and no typeface.
    std::unique_ptr<Row> makeRow (int width, int height = 34, int number = 1, juce::Typeface::Ptr typeface = nullptr)
    {
        auto row = std::make_unique<Row> (typeface, number);
        row->setBounds (0, 0, width, height);
        return row;
    }

    // Rendering a snapshot runs the row's paint, which is also the only thing that places the
    // delete zone.
    juce::Image paint (Row& row)
    {
        return row.createComponentSnapshot (row.getLocalBounds());
    }

    // The ARGB value must match exactly, so a blended edge pixel does not count as pink.
    bool isPink (juce::Colour c) { return c.getARGB() == deepPink; }

    // The area is half-open: its right and bottom edges are not counted.
    int countPinkPixels (const juce::Image& image, Rectangle<int> area)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += isPink (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    }

    juce::MouseEvent eventAt (Row& row, juce::Point<int> p)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        // The event is built at p in row coordinates, with the row as both the event component and
        // the originator, one click, the default pressure and tilt, and the current time for both
        // the event and the press.
        return { source, p.toFloat(), {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &row, &row, juce::Time::getCurrentTime(), p.toFloat(), juce::Time::getCurrentTime(), 1, false };
    }

    /** A row of 600 x 34 as a window of its own, so that the real mouse path
        (enter, exit, which component gets a press) applies to it.
    */
    struct RowOnDesktop
    {
        // The row becomes its own top-level window at 40, 40. The pointer is then moved off it, so
        // no hover is left over from where the synthetic mouse started.
        RowOnDesktop()
        {
            row->setBounds (40, 40, 600, 34);
            row->addToDesktop (0);
            row->setVisible (true);
            mouse = std::make_unique<SyntheticMouse> (*row);
            mouse->leave();
        }

        ~RowOnDesktop()
        {
            // The mouse was built on the row, so it is let go and destroyed before the row.
            mouse->leave();
            mouse.reset();
            row.reset();
        }

        std::unique_ptr<Row> row = std::make_unique<Row> (nullptr, 1);
        std::unique_ptr<SyntheticMouse> mouse;

        // Places on the row of 600 x 34.
        static constexpr juce::Point<int> inDeleteZone { 588, 17 };
        // x = 574 lies between the text area's right edge at 572 and the zone's left edge at 576.
        static constexpr juce::Point<int> stripBeforeZone { 574, 17 }; // the row's own strip right of the text area
        static constexpr juce::Point<int> onText { 300, 17 };
        static constexpr juce::Point<int> onTickBox { 14, 17 };
        // This is below the row's 34-pixel height, so it is outside the row.
        static constexpr juce::Point<int> belowRow { 588, 60 };
    };
}

//==============================================================================
TEST (ChecklistRow, NewRowWithoutTypefaceIsBlankAndUsesCourierNew)
{
    // Number 3 gives the placeholder "Item 3.". A null typeface falls back to Courier New at 24.
    Row row (nullptr, 3);
    auto& text = Access::textEditor (row);
    auto& tick = Access::checkbox (row);

    EXPECT_TRUE (row.getText().isEmpty());
    EXPECT_FALSE (row.isChecked());
    EXPECT_FALSE (tick.getToggleState());
    EXPECT_TRUE (tick.getButtonText().isEmpty());
    EXPECT_EQ (Access::itemNumber (row), 3);
    // The delete zone is empty until the first paint.
    EXPECT_EQ (Access::deleteBounds (row), Rectangle<int>());
    EXPECT_FALSE (Access::deleteHover (row));
    EXPECT_EQ (Access::typeface (row), nullptr);

    EXPECT_EQ (text.getTextToShowWhenEmpty(), "Item 3.");
    EXPECT_EQ (text.getFont().getTypefaceName(), "Courier New");
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 24.0f);
    EXPECT_EQ (text.getFont().getStyleFlags(), juce::Font::plain);

    EXPECT_TRUE (text.getName().isEmpty());
    EXPECT_EQ (text.getPasswordCharacter(), 0);
    EXPECT_TRUE (text.isMultiLine());
    EXPECT_TRUE (text.getReturnKeyStartsNewLine());
    EXPECT_FALSE (text.areScrollbarsShown());

    // The background and both outlines are transparent, so only the row's own painting shows
    // around the text.
    EXPECT_EQ (text.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0x00ffffffu);
    EXPECT_EQ (text.findColour (juce::TextEditor::outlineColourId).getARGB(), 0x00000000u);
    EXPECT_EQ (text.findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0x00000000u);
    EXPECT_EQ (text.findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (tick.findColour (juce::ToggleButton::tickDisabledColourId).getARGB(), deepPink);
    EXPECT_EQ (tick.findColour (juce::ToggleButton::tickColourId).getARGB(), deepPink);

    // The tick box is the first child and the text editor the second.
    EXPECT_EQ (row.getChildComponent (0), &tick);
    EXPECT_EQ (row.getChildComponent (1), &text);
    EXPECT_TRUE (tick.isVisible());
    EXPECT_TRUE (text.isVisible());

    bool self = false, children = false;
    // The row takes clicks on its own area as well as passing them to its children. That is how
    // the strip and the delete zone receive presses.
    row.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}

TEST (ChecklistRow, HintIsGreyAtSixtyPercent)
{
    // The brightest hint pixels are fully covered ones: grey at alpha 0x99.
    auto row = makeRow (600);
    const auto image = paint (*row);
    const auto area = Access::textEditor (*row).getBounds();

    // Starts from a fully transparent pixel and keeps the most opaque one found. Only the first
    // 150 pixels of the text area are searched, where the placeholder is drawn.
    juce::Colour strongest { 0x00000000 };

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getX() + 150; ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > strongest.getAlpha())
                strongest = c;

    // The 0x99 alpha is the 60 percent in the test's name.
    EXPECT_EQ (strongest.getAlpha(), 0x99);
    EXPECT_NEAR (strongest.getRed(), 0x80, 2);
    EXPECT_NEAR (strongest.getGreen(), 0x80, 2);
    EXPECT_NEAR (strongest.getBlue(), 0x80, 2);
}

TEST (ChecklistRow, KeepsTheTypefaceItIsGivenThroughEveryHeightChange)
{
    const auto typewriter = loadTypewriter();
    ASSERT_NE (typewriter, nullptr);

    auto row = makeRow (600, 34, 1, typewriter);
    auto& text = Access::textEditor (*row);
    row->setText ("A line of text");

    // The counter shows that changing the font height does not fire onChange, even after the
    // message loop runs.
    int changes = 0;
    row->onChange = [&] { ++changes; };

    EXPECT_EQ (Access::typeface (*row), typewriter);
    EXPECT_EQ (text.getFont().getTypefacePtr(), typewriter);
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 24.0f);
    // The text height at 24 is taken so that the later growth of the existing text can be compared
    // with it.
    const auto heightAt24 = text.getTextHeight();

    row->setFontHeight (36.0f);
    EXPECT_EQ (text.getFont().getTypefacePtr(), typewriter);
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 36.0f);
    EXPECT_GT (text.getTextHeight(), heightAt24); // the existing text took the new font

    row->setFontHeight (0.0f);
    // A height of zero is raised to 0.1 instead of being applied.
    EXPECT_FLOAT_EQ (text.getFont().getHeight(), 0.1f);

    PluginHarness::pumpMessages();
    EXPECT_EQ (changes, 0);
}

//==============================================================================
TEST (ChecklistRow, LayoutAndDeleteZoneAtEveryWidth)
{
    struct Case
    {
        int width;
        Rectangle<int> tickBox, textArea, deleteBoundsAfterPaint;
    };

    // The tick box is min (24, width - 4) wide at 2, 2, so at width 20 it is 16. The text starts 6
    // pixels after the tick box and ends 28 pixels before the right edge, so at 600 it is 540
    // wide, and at 52 the width of -8 becomes 0. The zone is the last 24 pixels, at width - 24,
    // which is -4 at width 20.
    const Case cases[] = {
        { 600, { 2, 2, 24, 30 }, { 32, 0, 540, 34 }, { 576, 0, 24, 34 } },
        { 52, { 2, 2, 24, 30 }, { 32, 0, 0, 34 }, { 28, 0, 24, 34 } },
        { 40, { 2, 2, 24, 30 }, { 32, 0, 0, 34 }, { 16, 0, 24, 34 } },
        { 20, { 2, 2, 16, 30 }, { 24, 0, 0, 34 }, { -4, 0, 24, 34 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + std::to_string (c.width));
        auto row = makeRow (c.width);

        EXPECT_EQ (Access::checkbox (*row).getBounds(), c.tickBox);
        EXPECT_EQ (Access::textEditor (*row).getBounds(), c.textArea);
        EXPECT_EQ (Access::deleteBounds (*row), Rectangle<int>()) << "only a paint places the delete zone";

        paint (*row);
        EXPECT_EQ (Access::deleteBounds (*row), c.deleteBoundsAfterPaint);

        // A later layout leaves the zone where the last paint put it.
        row->setSize (c.width + 100, 34);
        EXPECT_EQ (Access::deleteBounds (*row), c.deleteBoundsAfterPaint);
    }
}

TEST (ChecklistRow, TinyHeightsFloorAtZero)
{
    auto row = makeRow (600, 3);
    // The tick box's height, 3 - 4, is floored at 0. The text area keeps the full height of 3.
    EXPECT_EQ (Access::checkbox (*row).getBounds(), Rectangle<int> (2, 2, 24, 0));
    EXPECT_EQ (Access::textEditor (*row).getBounds(), Rectangle<int> (32, 0, 540, 3));
}

TEST (ChecklistRow, CheckedRowIsStruckThroughAcrossTheTextArea)
{
    auto row = makeRow (600);
    row->setText ("milk");

    auto image = paint (*row);
    // Before the tick, no line is drawn, and the text is drawn in opaque black.
    EXPECT_EQ (image.getPixelAt (300, 16).getAlpha(), 0) << "no line while unticked";
    EXPECT_EQ (Access::textEditor (*row).findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);

    row->setChecked (true);
    image = paint (*row);

    // A 2-pixel line of black at 0.7 centred on y = 17, from x = 32 to 572.
    for (const auto x : { 32, 100, 300, 571 })
        for (const auto y : { 16, 17 })
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0xb2000000u) << x << ", " << y;

    // The columns just outside the text area, 31 and 572, stay clear.
    for (const auto x : { 31, 572 })
        EXPECT_EQ (image.getPixelAt (x, 16).getAlpha(), 0) << x;

    EXPECT_EQ (image.getPixelAt (300, 15).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (300, 18).getAlpha(), 0);
    // A ticked row also dims its text colour, to alpha 0x99.
    EXPECT_EQ (Access::textEditor (*row).findColour (juce::TextEditor::textColourId).getARGB(), 0x99000000u);

    row->setChecked (false);
    image = paint (*row);
    EXPECT_EQ (image.getPixelAt (300, 16).getAlpha(), 0);
    EXPECT_EQ (Access::textEditor (*row).findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);
}

TEST (ChecklistRow, StrikeThroughFollowsAnOddTextAreaHeight)
{
    // h / 2 is taken in integers: a 35-high row strikes at y = 17, covering 16 and 17.
    auto row = makeRow (600, 35);
    row->setChecked (true);
    const auto image = paint (*row);

    EXPECT_EQ (image.getPixelAt (300, 16).getARGB(), 0xb2000000u);
    EXPECT_EQ (image.getPixelAt (300, 17).getARGB(), 0xb2000000u);
    EXPECT_EQ (image.getPixelAt (300, 18).getAlpha(), 0);
}

//==============================================================================
TEST (ChecklistRow, RestoringStateRunsNoCallbackThenOrLater)
{
    auto row = makeRow (600);
    int changes = 0, deletes = 0;
    row->onChange = [&] { ++changes; };
    row->onDelete = [&] (Row*) { ++deletes; };

    // These setters restore state without reporting it, so neither callback runs now or after the
    // message loop.
    row->setChecked (true);
    row->setText ("  eggs  ");

    EXPECT_TRUE (row->isChecked());
    EXPECT_TRUE (Access::checkbox (*row).getToggleState());
    EXPECT_EQ (row->getText(), "  eggs  ");

    PluginHarness::pumpMessages (50);
    EXPECT_EQ (changes, 0);

    row->setChecked (false);
    EXPECT_FALSE (Access::checkbox (*row).getToggleState());
    PluginHarness::pumpMessages (50);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (deletes, 0);
}

TEST (ChecklistRow, TypingReportsEachChangeOnceTheLoopDeliversIt)
{
    auto row = makeRow (600);
    auto& text = Access::textEditor (*row);
    int changes = 0;
    row->onChange = [&] { ++changes; };

    // The key press goes straight to the text editor. The row's text changes at once, but the
    // report waits for the message loop.
    text.keyPressed (juce::KeyPress ('a', {}, 'a'));
    EXPECT_EQ (row->getText(), "a");
    EXPECT_EQ (changes, 0) << "the text editor reports through the message loop";

    PluginHarness::pumpMessages();
    EXPECT_EQ (changes, 1);

    // The return key adds a line break, because the editor is multi-line and return starts a new
    // line. No scrollbars appear.
    text.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    PluginHarness::pumpMessages();
    EXPECT_EQ (row->getText(), "a\n");
    EXPECT_EQ (changes, 2);
    EXPECT_FALSE (text.areScrollbarsShown());

    // A further pass of the loop brings no second report of the same change.
    PluginHarness::pumpMessages();
    EXPECT_EQ (changes, 2);
}

TEST (ChecklistRow, MissingCallbacksAreSkipped)
{
    RowOnDesktop fixture;
    auto& row = *fixture.row;
    paint (row);

    // No onChange or onDelete is set on this row. The tick, the typing and the delete click must
    // all go through regardless.
    fixture.mouse->click (RowOnDesktop::onTickBox);
    EXPECT_TRUE (row.isChecked());

    Access::textEditor (row).keyPressed (juce::KeyPress ('a', {}, 'a'));
    PluginHarness::pumpMessages();

    fixture.mouse->click (RowOnDesktop::inDeleteZone);
    // The row is still there with its text after the delete click, because no onDelete was set.
    EXPECT_EQ (row.getText(), "a");
}

//==============================================================================
TEST (ChecklistRow, TickCallsOnChangeOnceWithinTheClickBeforeTheRepaint)
{
    RowOnDesktop fixture;
    auto& row = *fixture.row;
    // Counts the repaints of the whole row. It is read inside the callback to see whether the
    // repaint has already happened.
    auto& repaints = RepaintCounter::installOn (row);

    int changes = 0;
    bool checkedInCallback = false;
    int repaintsBeforeCallback = -1;

    row.onChange = [&] {
        ++changes;
        checkedInCallback = row.isChecked();
        repaintsBeforeCallback = repaints.wholeRepaints;
    };

    fixture.mouse->click (RowOnDesktop::onTickBox);

    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (checkedInCallback);
    // No repaint has happened when onChange runs, and exactly one follows after it.
    EXPECT_EQ (repaintsBeforeCallback, 0);
    EXPECT_EQ (repaints.wholeRepaints, 1);
    EXPECT_TRUE (row.isChecked());
    EXPECT_TRUE (Access::checkbox (row).getToggleState());

    // A second click unticks the row and reports once more, also inside the click.
    fixture.mouse->click (RowOnDesktop::onTickBox);
    EXPECT_EQ (changes, 2);
    EXPECT_FALSE (row.isChecked());
    EXPECT_FALSE (Access::checkbox (row).getToggleState());

    PluginHarness::pumpMessages();
    EXPECT_EQ (changes, 2);
}

TEST (ChecklistRow, HoverRepaintsOnlyWhenItChanges)
{
    RowOnDesktop fixture;
    auto& row = *fixture.row;
    auto& repaints = RepaintCounter::installOn (row);

    // Before the first paint the delete zone is empty: nothing counts as inside.
    fixture.mouse->moveTo (RowOnDesktop::inDeleteZone);
    EXPECT_FALSE (Access::deleteHover (row));
    EXPECT_EQ (repaints.wholeRepaints, 0);
    // The pointer is moved off before the paint, so the next move counts as a fresh entry.
    fixture.mouse->leave();

    paint (row);

    struct Step
    {
        const char* what;
        juce::Point<int> to;
        bool hover;
        int repaintsSoFar;
    };

    // The repaint count is cumulative. It rises only when the hover flag changes, so moving within
    // the zone, the text area or the strip adds nothing. Moving onto the text editor, a child
    // component, ends the hover.
    const Step steps[] = {
        { "onto the strip left of the zone", RowOnDesktop::stripBeforeZone, false, 0 },
        { "into the zone", RowOnDesktop::inDeleteZone, true, 1 },
        { "within the zone", { 598, 1 }, true, 1 },
        { "to the zone's left edge", { 576, 33 }, true, 1 },
        { "back onto the strip", { 575, 17 }, false, 2 },
        { "into the zone again", RowOnDesktop::inDeleteZone, true, 3 },
        { "onto the text area", RowOnDesktop::onText, false, 4 },
        { "within the text area", { 200, 10 }, false, 4 },
        { "into the zone from the text", RowOnDesktop::inDeleteZone, true, 5 },
        { "off the row", { 900, 300 }, false, 6 },
        { "onto the strip from outside", RowOnDesktop::stripBeforeZone, false, 6 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        fixture.mouse->moveTo (step.to);
        EXPECT_EQ (Access::deleteHover (row), step.hover);
        EXPECT_EQ (repaints.wholeRepaints, step.repaintsSoFar);
    }
}

TEST (ChecklistRow, DeleteMarkShowsWhilePointerIsOverTheRow)
{
    RowOnDesktop fixture;
    auto& row = *fixture.row;
    paint (row);

    const Rectangle<int> zone { 576, 0, 24, 34 };

    struct Case
    {
        const char* where;
        juce::Point<int> pointer;
        bool mark, frame;
    };

    const Case cases[] = {
        { "off the row", { 900, 300 }, false, false },
        { "over the text", RowOnDesktop::onText, true, false },
        { "over the tick", RowOnDesktop::onTickBox, true, false },
        { "over the zone", RowOnDesktop::inDeleteZone, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        // Each case paints after the move, so the image shows the hover state at that pointer.
        fixture.mouse->moveTo (c.pointer);
        const auto image = paint (row);

        // The mark shows while the pointer is anywhere over the row, including its children. Only
        // the zone itself adds the frame.
        EXPECT_EQ (countPinkPixels (image, zone) > 0, c.mark);

        // The frame is the zone reduced by 6: (582, 6, 12, 22). Its top edge
        // lies above the "x", its corners outside it.
        for (const auto corner : { juce::Point<int> { 582, 6 }, { 593, 6 }, { 582, 27 }, { 593, 27 } })
            EXPECT_EQ (isPink (image.getPixelAt (corner.x, corner.y)), c.frame) << corner.toString();

        EXPECT_FALSE (isPink (image.getPixelAt (581, 6)));
        EXPECT_FALSE (isPink (image.getPixelAt (582, 5)));
        // The strip from 28 to 576 holds the tick box and the text area. No mark is drawn there.
        EXPECT_EQ (countPinkPixels (image, { 28, 0, 548, 34 }), 0) << "only the zone shows the mark";
    }
}

TEST (ChecklistRow, ReleaseOverTheDeleteZoneAsksToDelete)
{
    struct Case
    {
        const char* what;
        juce::Point<int> pressAt, releaseAt;
        int deletes;
    };

    // A delete needs the press to start on the row's own area, either the zone or the strip, and
    // the release to land in the zone. Presses on the text or the tick box go to those children,
    // so their releases never reach the row.
    const Case cases[] = {
        { "press and release in the zone", RowOnDesktop::inDeleteZone, RowOnDesktop::inDeleteZone, 1 },
        { "press on the strip, release in the zone", RowOnDesktop::stripBeforeZone, RowOnDesktop::inDeleteZone, 1 },
        { "press in the zone, release on the strip", RowOnDesktop::inDeleteZone, RowOnDesktop::stripBeforeZone, 0 },
        { "press in the zone, release off the row", RowOnDesktop::inDeleteZone, RowOnDesktop::belowRow, 0 },
        { "press on the text, release in the zone", RowOnDesktop::onText, RowOnDesktop::inDeleteZone, 0 },
        { "press on the tick, release in the zone", RowOnDesktop::onTickBox, RowOnDesktop::inDeleteZone, 0 },
        { "press and release on the strip", RowOnDesktop::stripBeforeZone, RowOnDesktop::stripBeforeZone, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case builds a new row on the desktop and paints it, so that it starts with a placed
        // zone and no hover.
        RowOnDesktop fixture;
        auto& row = *fixture.row;
        paint (row);

        int deletes = 0, changes = 0;
        Row* deleted = nullptr;
        row.onDelete = [&] (Row* r) { ++deletes; deleted = r; };
        row.onChange = [&] { ++changes; };

        fixture.mouse->press (c.pressAt);
        EXPECT_EQ (deletes, 0) << "a press alone deletes nothing";
        fixture.mouse->release (c.releaseAt);

        EXPECT_EQ (deletes, c.deletes);
        EXPECT_EQ (deleted, c.deletes > 0 ? &row : nullptr);
        EXPECT_EQ (changes, 0);
        // This covers every case. A press on the tick box that is released in the zone does not
        // tick the row.
        EXPECT_FALSE (row.isChecked()) << "a press on the tick box released elsewhere does not tick it";
    }
}

TEST (ChecklistRow, ReleaseTestUsesTheZoneOfTheLastPaint)
{
    // Called straight, as JUCE does for a release on the row's own area.
    struct Case
    {
        juce::Point<int> at;
        bool inside;
    };

    // The zone is inclusive from x = 576 to 599 and from y = 0 to 33. Its neighbours at 575, at
    // 600, at y = 34 and at y = -1 are outside.
    const Case cases[] = { { { 576, 0 }, true }, { { 599, 33 }, true }, { { 575, 17 }, false }, { { 600, 17 }, false }, { { 590, 34 }, false }, { { 590, -1 }, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString().toStdString());
        auto row = makeRow (600);
        int deletes = 0;
        row->onDelete = [&] (Row*) { ++deletes; };

        row->mouseUp (eventAt (*row, c.at));
        EXPECT_EQ (deletes, 0) << "no zone before the first paint";

        paint (*row);
        // After the paint the zone exists, and the same direct release is tested against it.
        row->mouseUp (eventAt (*row, c.at));
        EXPECT_EQ (deletes, c.inside ? 1 : 0);
    }
}

TEST (ChecklistRow, NarrowRowZoneReachesUnderTheTickBox)
{
    // At width 40 the zone (16, 0, 24, H) overlaps the tick box, which keeps
    // the clicks on its own bounds: a click there ticks and deletes nothing.
    auto row = std::make_unique<Row> (nullptr, 1);
    // The row is 40 wide, so the zone starts at 16, under the tick box, which spans 2 to 26.
    row->setBounds (40, 40, 40, 34);
    row->addToDesktop (0);
    row->setVisible (true);
    paint (*row);

    int deletes = 0;
    row->onDelete = [&] (Row*) { ++deletes; };

    {
        // The mouse lives in its own block, so it is destroyed before the row.
        SyntheticMouse mouse (*row);
        // x = 20 is inside both the tick box and the zone. The tick box takes the click.
        mouse.click ({ 20, 17 });
        EXPECT_EQ (deletes, 0);
        EXPECT_TRUE (row->isChecked());

        // x = 30 is right of the tick box but inside the zone, so the row gets the click and asks
        // to delete.
        mouse.click ({ 30, 17 });
        EXPECT_EQ (deletes, 1);
        mouse.leave();
    }
}
