#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drives the real keyboard path of a window that is on the desktop: each key
    goes into the window's peer, and JUCE decides where it lands: with the
    component that has the keyboard focus, passed up to its parents while none
    of them uses it, and Tab moving the focus on when nobody uses it.
*/
class SyntheticKeyboard final
{
public:
    explicit SyntheticKeyboard (juce::Component& topLevel) : top (topLevel)
    {
        jassert (top.getPeer() != nullptr);
    }

    /** Types the characters of `text` one key at a time; a line feed is the
        return key.
    */
    void type (const juce::String& text)
    {
        for (const auto c : text)
            press (c == '\n' ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress ((int) c, {}, c));
    }

    void press (const juce::KeyPress& key)
    {
        if (auto* peer = top.getPeer())
            peer->handleKeyPress (key);
    }

    void tab (bool shift = false)
    {
        press (juce::KeyPress (juce::KeyPress::tabKey, shift ? juce::ModifierKeys::shiftModifier : 0, 0));
    }

private:
    juce::Component& top;

    JUCE_DECLARE_NON_COPYABLE (SyntheticKeyboard)
};
