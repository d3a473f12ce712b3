// The window's resources kept by the plug-in instance; see EditorResources.h.
#include "editor/EditorResources.h"

#include "editor/ArtworkDecoder.h"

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

juce::Image EditorResources::image (Lookup lookup, const char* name)
{
    return refresh (entryFor (images, name), lookup, name, [] (const char* data, int size) {
        return ArtworkDecoder::decode (data, (size_t) size);
    });
}

juce::Typeface::Ptr EditorResources::typeface (Lookup lookup, const char* name)
{
    return refresh (font, lookup, name, [] (const char* data, int size) {
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    });
}
