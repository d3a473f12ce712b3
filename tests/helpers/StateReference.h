#pragma once

#include "processor/PluginProcessor.h"
#include "processor/SaturatingInt.h"
#include "processor/StateJsonReader.h"

#include <cstring>
#include <optional>

/** Reference forms used to check the state document: the document as
    juce::JSON::toString writes the processor's fields, and parsed values as
    juce::var trees.
*/
namespace StateReference
{
    /** The fields as a tree of juce::var, in the document's key order. */
    inline juce::var documentTree (const NoteloftAudioProcessor& p)
    {
        auto root = std::make_unique<juce::DynamicObject>();
        root->setProperty ("currentDate", p.currentDate);
        root->setProperty ("sticky", p.sticky);
        root->setProperty ("ideas", p.ideas);
        root->setProperty ("lyrics", p.lyrics);
        root->setProperty ("draw", p.draw);
        root->setProperty ("editorW", p.editorW);
        root->setProperty ("editorH", p.editorH);

        auto notes = std::make_unique<juce::DynamicObject>();

        for (const auto& [day, text] : p.notes)
            notes->setProperty (day, text);

        root->setProperty ("notes", juce::var (notes.release()));

        juce::Array<juce::var> items;

        for (const auto& item : p.checklist)
        {
            auto entry = std::make_unique<juce::DynamicObject>();
            entry->setProperty ("checked", item.checked);
            entry->setProperty ("text", item.text);
            items.add (juce::var (entry.release()));
        }

        root->setProperty ("checklist", items);
        return juce::var (root.release());
    }

    /** The bytes juce::JSON::toString gives for the fields. */
    inline juce::MemoryBlock document (const NoteloftAudioProcessor& p)
    {
        const auto text = juce::JSON::toString (documentTree (p));
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    /** The fields juce::JSON::parse and juce::var's conversions give for a
        text, applying the document's reading rules to the tree JUCE builds;
        nothing when JUCE rejects the text or its root is no object. An object
        where a text belongs reads as StateJson::objectText. Meant for
        documents whose numbers fit the int range where an int is read.
    */
    inline std::optional<StateJson::Notebook> readWithJuce (const juce::String& text)
    {
        juce::var root;

        if (! juce::JSON::parse (text, root).wasOk() || root.isArray() || root.getDynamicObject() == nullptr)
            return std::nullopt;

        const auto textOf = [] (const juce::var& value) -> juce::String {
            if (! value.isArray() && value.getDynamicObject() != nullptr)
                return StateJson::objectText;

            return value.toString();
        };

        const auto& object = *root.getDynamicObject();
        StateJson::Notebook result;
        result.currentDate = textOf (object.getProperty ("currentDate"));
        result.sticky = textOf (object.getProperty ("sticky"));
        result.ideas = textOf (object.getProperty ("ideas"));
        result.lyrics = textOf (object.getProperty ("lyrics"));
        result.draw = textOf (object.getProperty ("draw"));

        // juce::var's conversion of a double beyond the int range is
        // undefined; the reader saturates.
        const auto toInt = [] (const juce::var& value) {
            return value.isDouble() ? SaturatingInt::fromDouble ((double) value) : (int) value;
        };

        if (object.hasProperty ("editorW"))
            result.editorW = toInt (object.getProperty ("editorW"));

        if (object.hasProperty ("editorH"))
            result.editorH = toInt (object.getProperty ("editorH"));

        const auto notes = object.getProperty ("notes");

        if (auto* entries = notes.isArray() ? nullptr : notes.getDynamicObject())
            for (const auto& entry : entries->getProperties())
                result.notes[entry.name.toString()] = textOf (entry.value);

        if (const auto* items = object.getProperty ("checklist").getArray())
        {
            for (const auto& element : *items)
            {
                auto* item = element.isArray() ? nullptr : element.getDynamicObject();

                if (item == nullptr)
                    continue;

                result.checklist.push_back ({ item->hasProperty ("checked") && (bool) item->getProperty ("checked"),
                                              textOf (item->getProperty ("text")) });
            }
        }

        return result;
    }

    /** Whether two readings agree field by field, texts byte for byte. */
    inline bool identical (const StateJson::Notebook& a, const StateJson::Notebook& b)
    {
        const auto same = [] (const juce::String& x, const juce::String& y) {
            return std::strcmp (x.toRawUTF8(), y.toRawUTF8()) == 0;
        };

        if (! (same (a.currentDate, b.currentDate) && same (a.sticky, b.sticky) && same (a.ideas, b.ideas)
               && same (a.lyrics, b.lyrics) && same (a.draw, b.draw) && a.editorW == b.editorW
               && a.editorH == b.editorH && a.notes.size() == b.notes.size()
               && a.checklist.size() == b.checklist.size()))
            return false;

        for (auto x = a.notes.begin(), y = b.notes.begin(); x != a.notes.end(); ++x, ++y)
            if (! same (x->first, y->first) || ! same (x->second, y->second))
                return false;

        for (size_t i = 0; i < a.checklist.size(); ++i)
            if (a.checklist[i].checked != b.checklist[i].checked || ! same (a.checklist[i].text, b.checklist[i].text))
                return false;

        return true;
    }

    /** A reading as JSON text, for failure messages. */
    inline juce::String describe (const std::optional<StateJson::Notebook>& n)
    {
        if (! n.has_value())
            return "(rejected)";

        NoteloftAudioProcessor p;
        p.currentDate = n->currentDate;
        p.sticky = n->sticky;
        p.ideas = n->ideas;
        p.lyrics = n->lyrics;
        p.draw = n->draw;
        p.editorW = n->editorW.value_or (-1);
        p.editorH = n->editorH.value_or (-1);
        p.notes = n->notes;
        p.checklist = n->checklist;
        return juce::JSON::toString (documentTree (p), true);
    }
}
