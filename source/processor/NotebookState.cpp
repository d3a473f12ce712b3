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

        // The layout below is the one juce::JSON::toString gives the same
        // tree of juce::var values with its default options: CRLF line ends,
        // two spaces per level, an empty object as "{", a line end and its
        // indented "}", an empty array as "[]".
        void writeDocument (const NoteloftAudioProcessor& p, StateJson::TextWriter& out)
        {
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
        }
    }

    //==============================================================================
    void write (const NoteloftAudioProcessor& p, juce::MemoryBlock& dest)
    {
        // Measured first, then written into a block allocated once at its
        // exact size, instead of a block that grows by copying itself into
        // ever larger ones as it is written.
        StateJson::TextWriter counter;
        writeDocument (p, counter);

        StateJson::TextWriter out (dest, counter.getNumBytes());
        writeDocument (p, out);
        out.finish();
    }

    //==============================================================================
    bool read (NoteloftAudioProcessor& p, const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 0)
            return false;

        auto document = StateJson::read (static_cast<const char*> (data), (size_t) sizeInBytes);

        if (! document.has_value())
            return false;

        p.currentDate = std::move (document->currentDate);
        p.sticky = std::move (document->sticky);
        p.ideas = std::move (document->ideas);
        p.lyrics = std::move (document->lyrics);
        p.draw = std::move (document->draw);

        if (document->editorW.has_value())
            p.editorW = *document->editorW;

        if (document->editorH.has_value())
            p.editorH = *document->editorH;

        p.notes = std::move (document->notes);
        p.checklist = std::move (document->checklist);
        p.currentDate = correctedDay (p.currentDate, p.notes, p.today());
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
