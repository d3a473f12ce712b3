#include "processor/NotebookState.h"

#include "processor/DayKey.h"
#include "processor/PluginProcessor.h"

namespace NotebookState
{
    void write (const NoteloftAudioProcessor& p, juce::MemoryBlock& dest)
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

        const auto text = juce::JSON::toString (juce::var (root.release()));
        dest.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    bool read (NoteloftAudioProcessor& p, const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 0)
            return false;

        const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (data), sizeInBytes));
        auto* root = parsed.getDynamicObject();

        if (root == nullptr)
            return false;

        p.currentDate = root->getProperty ("currentDate").toString();
        p.sticky = root->getProperty ("sticky").toString();
        p.ideas = root->getProperty ("ideas").toString();
        p.lyrics = root->getProperty ("lyrics").toString();
        p.draw = root->getProperty ("draw").toString();

        if (root->hasProperty ("editorW"))
            p.editorW = (int) root->getProperty ("editorW");

        if (root->hasProperty ("editorH"))
            p.editorH = (int) root->getProperty ("editorH");

        p.notes.clear();

        if (auto* notes = root->getProperty ("notes").getDynamicObject())
            for (const auto& property : notes->getProperties())
                p.notes[property.name.toString()] = property.value.toString();

        p.checklist.clear();

        if (auto* items = root->getProperty ("checklist").getArray())
            for (const auto& element : *items)
                if (auto* object = element.getDynamicObject())
                    p.checklist.push_back ({ (bool) object->getProperty ("checked"), object->getProperty ("text").toString() });

        p.currentDate = correctedDay (p.currentDate, p.notes, DayKey::today());
        return true;
    }

    juce::String correctedDay (const juce::String& currentDate,
                               const std::map<juce::String, juce::String>& notes,
                               const juce::String& today)
    {
        if (currentDate.isNotEmpty())
            return currentDate.compare (today) <= 0 ? currentDate : today;

        return DayKey::latestNotAfter (notes, today).value_or (today);
    }
}
