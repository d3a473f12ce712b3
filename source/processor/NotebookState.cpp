#include "processor/NotebookState.h"

#include "processor/DayKey.h"
#include "processor/PluginProcessor.h"
#include "processor/StateJsonReader.h"
#include "processor/StateJsonWriter.h"

#include <cstring>

namespace NotebookState
{
    namespace
    {
        /** The document's size: the strings exactly, the rest generously. */
        size_t expectedDocumentSize (const NoteloftAudioProcessor& p)
        {
            const auto bytes = [] (const juce::String& s) { return StateJson::TextWriter::measureString (s); };

            auto total = bytes (p.currentDate) + bytes (p.sticky) + bytes (p.ideas) + bytes (p.lyrics) + bytes (p.draw) + 256;

            for (const auto& [day, text] : p.notes)
                total += bytes (day) + bytes (text) + 16;

            for (const auto& item : p.checklist)
                total += bytes (item.text) + 64;

            return total;
        }

        void property (StateJson::TextWriter& out, int indent, const char* name)
        {
            out.spaces (indent);
            out.raw ("\"");
            out.raw (name, std::strlen (name));
            out.raw ("\": ");
        }

        void endProperty (StateJson::TextWriter& out, bool isLast)
        {
            if (isLast)
                out.newLine();
            else
                out.raw (",\r\n");
        }

        juce::String textOf (const StateJson::Value& object, const char* name)
        {
            if (const auto* value = object.getProperty (name))
                return value->toText();

            return {};
        }
    }

    //==============================================================================
    // The layout below is the one juce::JSON::toString gives the same tree of
    // juce::var values with its default options: CRLF line ends, two spaces
    // per level, an empty object as "{", a line end and its indented "}", an
    // empty array as "[]".
    void write (const NoteloftAudioProcessor& p, juce::MemoryBlock& dest)
    {
        StateJson::TextWriter out (dest, expectedDocumentSize (p));

        out.raw ("{\r\n");

        const std::pair<const char*, const juce::String*> texts[] = {
            { "currentDate", &p.currentDate },
            { "sticky", &p.sticky },
            { "ideas", &p.ideas },
            { "lyrics", &p.lyrics },
            { "draw", &p.draw },
        };

        for (const auto& [name, text] : texts)
        {
            property (out, 2, name);
            out.string (*text);
            endProperty (out, false);
        }

        property (out, 2, "editorW");
        out.integer (p.editorW);
        endProperty (out, false);

        property (out, 2, "editorH");
        out.integer (p.editorH);
        endProperty (out, false);

        property (out, 2, "notes");
        out.raw ("{\r\n");

        for (auto entry = p.notes.begin(); entry != p.notes.end(); ++entry)
        {
            out.spaces (4);
            out.string (entry->first);
            out.raw (": ");
            out.string (entry->second);
            endProperty (out, std::next (entry) == p.notes.end());
        }

        out.spaces (2);
        out.raw ("}");
        endProperty (out, false);

        property (out, 2, "checklist");
        out.raw ("[");

        if (! p.checklist.empty())
        {
            out.newLine();

            for (size_t i = 0; i < p.checklist.size(); ++i)
            {
                out.spaces (4);
                out.raw ("{\r\n");
                property (out, 6, "checked");
                out.boolean (p.checklist[i].checked);
                endProperty (out, false);
                property (out, 6, "text");
                out.string (p.checklist[i].text);
                endProperty (out, true);
                out.spaces (4);
                out.raw ("}");
                endProperty (out, i + 1 == p.checklist.size());
            }

            out.spaces (2);
        }

        out.raw ("]");
        endProperty (out, true);
        out.raw ("}");
        out.finish();
    }

    //==============================================================================
    bool read (NoteloftAudioProcessor& p, const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 0)
            return false;

        // A NUL byte inside the block ends the text there.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (data), sizeInBytes);
        const auto parsed = StateJson::parse (text);

        if (! parsed.has_value() || ! parsed->isObject())
            return false;

        const auto& root = *parsed;

        p.currentDate = textOf (root, "currentDate");
        p.sticky = textOf (root, "sticky");
        p.ideas = textOf (root, "ideas");
        p.lyrics = textOf (root, "lyrics");
        p.draw = textOf (root, "draw");

        if (const auto* width = root.getProperty ("editorW"))
            p.editorW = width->toInt();

        if (const auto* height = root.getProperty ("editorH"))
            p.editorH = height->toInt();

        p.notes.clear();

        if (const auto* notes = root.getProperty ("notes"))
            if (const auto* entries = notes->getMembers())
                for (const auto& entry : *entries)
                    p.notes.insert_or_assign (p.notes.end(), entry.name, entry.value.toText());

        p.checklist.clear();

        if (const auto* checklist = root.getProperty ("checklist"))
        {
            if (const auto* elements = checklist->getItems())
            {
                for (const auto& element : *elements)
                {
                    if (! element.isObject())
                        continue;

                    ChecklistItem item;

                    if (const auto* checked = element.getProperty ("checked"))
                        item.checked = checked->toBool();

                    item.text = textOf (element, "text");
                    p.checklist.push_back (std::move (item));
                }
            }
        }

        p.currentDate = correctedDay (p.currentDate, p.notes, DayKey::today());
        return true;
    }

    juce::String correctedDay (const juce::String& currentDate,
                               const std::map<juce::String, juce::String>& notes,
                               const juce::String& today)
    {
        if (currentDate.isNotEmpty())
            return currentDate.compare (today) <= 0 ? currentDate : today;

        // The greatest key not after today, even when that key is itself an
        // empty text; today when every key lies after it or there is none.
        return DayKey::latestNotAfter (notes, today).value_or (today);
    }
}
