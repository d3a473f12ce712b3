#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives the real mouse path of a component that is on the desktop: events
    go into its peer, and JUCE decides which component gets them (enter and
    exit, the press going to the component under the pointer, the release to
    the component that took the press). Positions are in the top-level
    component's own coordinates.

    The system pointer is moved along with every event, because JUCE asks the
    system where the pointer is when a component checks isMouseOver(). Nothing
    is pumped in between, so no event from the display server can slip between
    the steps of a sequence.
*/
class SyntheticMouse final
{
public:
    explicit SyntheticMouse (juce::Component& topLevel) : top (topLevel)
    {
        jassert (top.getPeer() != nullptr);
    }

    void moveTo (juce::Point<int> p) { send (p, {}); }
    void press (juce::Point<int> p)
    {
        moveTo (p);
        send (p, leftButton());
    }
    /** With the button held since press: a drag step to `p`. */
    void dragTo (juce::Point<int> p) { send (p, leftButton()); }
    void release (juce::Point<int> p)
    {
        send (p, leftButton());
        send (p, {});
    }
    void click (juce::Point<int> p)
    {
        press (p);
        release (p);
    }

    /** Moves the pointer to the screen's far corner, off the test windows. */
    void leave()
    {
        const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight() - juce::Point<int> (1, 1);
        moveTo (top.getLocalPoint (nullptr, corner));
    }

    /** The centre of `c` in the top-level component's coordinates. */
    juce::Point<int> centreOf (const juce::Component& c) const
    {
        return top.getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    /** A point given in `c`'s coordinates, in the top-level component's. */
    juce::Point<int> pointIn (const juce::Component& c, juce::Point<int> p) const
    {
        return top.getLocalPoint (&c, p);
    }

private:
    static juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    void send (juce::Point<int> p, juce::ModifierKeys mods)
    {
        // Spaced out in time so that presses never count as double clicks.
        time += 1000;

        // Test processes may share one display server and its pointer, so
        // make sure the pointer really is where this event says it is.
        const auto onScreen = top.localPointToGlobal (p);

        for (int attempt = 0; attempt < 5 && juce::Desktop::getMousePosition() != onScreen; ++attempt)
            juce::Desktop::setMousePosition (onScreen);

        if (auto* peer = top.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& top;
    juce::int64 time = juce::Time::currentTimeMillis();

    JUCE_DECLARE_NON_COPYABLE (SyntheticMouse)
};

/** Counts the whole-component repaints that a component asks for: every
    repaint() of the component itself reaches invalidateAll() once, while a
    child's repaint arrives as a partial invalidate(). The component owns the
    counter once it is installed.
*/
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    static RepaintCounter& installOn (juce::Component& c)
    {
        auto* counter = new RepaintCounter (c);
        c.setCachedComponentImage (counter);
        counter->wholeRepaints = 0; // installing it repaints once
        return *counter;
    }

    int wholeRepaints = 0;

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    explicit RepaintCounter (juce::Component& c) : owner (c) {}

    juce::Component& owner;
};
