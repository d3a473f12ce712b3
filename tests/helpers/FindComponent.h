#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

/** The child of `parent` whose component ID is `id`, as the type it has; a
    missing or differently typed child fails the test that asked for it.
*/
template <typename ComponentType = juce::Component>
ComponentType& findById (juce::Component& parent, const juce::String& id)
{
    if (auto* found = dynamic_cast<ComponentType*> (parent.findChildWithID (id)))
        return *found;

    throw std::logic_error ("no component with the ID " + id.toStdString());
}
