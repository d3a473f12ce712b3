#pragma once

#include "processor/PluginProcessor.h"
#include "processor/StateJsonReader.h"

#include <cstring>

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

    /** A parsed value as the juce::var tree juce::JSON::parse builds. */
    inline juce::var toVar (const StateJson::Value& value)
    {
        if (const auto* items = value.getItems())
        {
            juce::Array<juce::var> array;

            for (const auto& item : *items)
                array.add (toVar (item));

            return array;
        }

        if (const auto* members = value.getMembers())
        {
            auto object = std::make_unique<juce::DynamicObject>();

            for (const auto& member : *members)
                object->setProperty (member.name, toVar (member.value));

            return juce::var (object.release());
        }

        return value.getScalar();
    }

    /** Whether two scalars are equal in type and value: strings byte for
        byte, doubles bit for bit.
    */
    inline bool identicalScalars (const juce::var& a, const juce::var& b)
    {
        if (a.isVoid() || b.isVoid())
            return a.isVoid() && b.isVoid();
        if (a.isBool() || b.isBool())
            return a.isBool() && b.isBool() && (bool) a == (bool) b;
        if (a.isInt() || b.isInt())
            return a.isInt() && b.isInt() && (int) a == (int) b;
        if (a.isInt64() || b.isInt64())
            return a.isInt64() && b.isInt64() && (juce::int64) a == (juce::int64) b;

        if (a.isString() || b.isString())
            return a.isString() && b.isString()
                   && std::strcmp (a.toString().toRawUTF8(), b.toString().toRawUTF8()) == 0;

        if (a.isDouble() && b.isDouble())
        {
            const auto x = (double) a, y = (double) b;
            return std::memcmp (&x, &y, sizeof (double)) == 0;
        }

        return false;
    }

    /** Whether a parsed value equals the tree juce::JSON::parse built, in
        types, values and names (byte for byte), and order.
    */
    inline bool identical (const StateJson::Value& ours, const juce::var& theirs)
    {
        if (const auto* items = ours.getItems())
        {
            const auto* array = theirs.getArray();

            if (array == nullptr || (size_t) array->size() != items->size())
                return false;

            for (size_t i = 0; i < items->size(); ++i)
                if (! identical ((*items)[i], array->getReference ((int) i)))
                    return false;

            return true;
        }

        if (const auto* members = ours.getMembers())
        {
            auto* object = theirs.isArray() ? nullptr : theirs.getDynamicObject();

            if (object == nullptr || (size_t) object->getProperties().size() != members->size())
                return false;

            const auto& properties = object->getProperties();

            for (size_t i = 0; i < members->size(); ++i)
            {
                const auto& member = (*members)[i];

                if (std::strcmp (member.name.toRawUTF8(), properties.getName ((int) i).toString().toRawUTF8()) != 0
                    || ! identical (member.value, properties.getValueAt ((int) i)))
                    return false;
            }

            return true;
        }

        return ! theirs.isArray() && ! theirs.isObject() && identicalScalars (ours.getScalar(), theirs);
    }
}
