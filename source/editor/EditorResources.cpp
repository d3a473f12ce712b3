// The window's resources kept by the plug-in instance; see EditorResources.h.
#include "editor/EditorResources.h"

#include <future>

namespace
{
    /** The entry that holds `name`, or else the first free one (the last
        one when none is free: there are never more names than entries).
    */
    template <typename Entries>
    auto& entryFor (Entries& entries, const char* name)
    {
        for (auto& entry : entries)
            if (entry.name == name)
                return entry;

        for (auto& entry : entries)
            if (entry.name.isEmpty())
                return entry;

        return entries.back();
    }

    /** Remakes `entry` with `make` unless it was made from the bytes the
        lookup now gives for `name`.
    */
    template <typename Entry, typename Lookup, typename Make>
    auto& refresh (Entry& entry, Lookup lookup, const char* name, Make&& make)
    {
        int size = 0;
        const auto* data = lookup (name, size);

        if (entry.name != name || entry.data != data || entry.size != size)
        {
            entry.name = name;
            entry.data = data;
            entry.size = size;
            entry.made = data != nullptr ? make (data, size) : decltype (entry.made) {};
        }

        return entry.made;
    }
}

std::array<juce::Image, 4> EditorResources::images (Lookup lookup, const std::array<const char*, 4>& names)
{
    const auto decode = [] (const char* data, int size) {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    };

    // Each picture that needs decoding goes to a worker of its own (or runs
    // here when no thread can be had); the pixel buffers are separate, and
    // the entries are written on this thread only.
    std::array<std::future<juce::Image>, 4> decoding;
    std::array<Entry<juce::Image>*, 4> entries {};

    for (size_t i = 0; i < names.size(); ++i)
    {
        auto& entry = entryFor (pictureEntries, names[i]);
        entries[i] = &entry;
        int size = 0;
        const auto* data = lookup (names[i], size);

        if (entry.name == names[i] && entry.data == data && entry.size == size)
            continue;

        entry.name = names[i];
        entry.data = data;
        entry.size = size;
        entry.made = {};

        if (data != nullptr)
            decoding[i] = std::async (std::launch::async | std::launch::deferred, decode, data, size);
    }

    std::array<juce::Image, 4> result;

    for (size_t i = 0; i < names.size(); ++i)
    {
        if (decoding[i].valid())
            entries[i]->made = decoding[i].get();

        result[i] = entries[i]->made;
    }

    return result;
}

juce::Typeface::Ptr EditorResources::typeface (Lookup lookup, const char* name)
{
    return refresh (font, lookup, name, [] (const char* data, int size) {
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    });
}
