// Renders each of the six pages of the notebook window, filled with a little
// sample writing, to PNG files:
//
//     NoteloftSnapshots <folder>
//
// writes page-0-notes.png ... page-5-about.png at 768 x 1024 and the same
// names with a -538x717 suffix at the smallest window size.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"

#include <iostream>

namespace
{
    const char* const pageNames[] = { "notes", "checklist", "ideas", "lyrics", "drawing", "about" };

    void fillWithSampleWriting (NoteloftAudioProcessor& p)
    {
        const auto today = formatDate (juce::Time::getCurrentTime());
        p.currentDate = today;
        p.notes[today] = "Tracked the bass for the harbour song today. The second take had the better "
                         "feel, even with the slip in the last chorus.\n\nTomorrow: keys, then a rough mix.";
        p.sticky = "Call Sam about the mix\nRestring the acoustic";
        p.checklist = { { false, "Finish the bridge" }, { true, "Book the studio" }, { false, "Send stems to Sam" } };
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: NoteloftSnapshots <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The same prompt over the ideas page on every run.
    juce::Random::getSystemRandom().setSeed (7);

    PluginHarness harness;
    fillWithSampleWriting (harness.processor());
    auto& editor = harness.openEditor();

    for (const auto& [width, height, suffix] : { std::tuple { 768, 1024, "" }, std::tuple { 538, 717, "-538x717" } })
    {
        editor.setSize (width, height);

        for (int page = 0; page < 6; ++page)
        {
            NoteloftEditorTestAccess::setPage (editor, page);
            const auto file = folder.getChildFile ("page-" + juce::String (page) + "-" + pageNames[page] + suffix + ".png");

            if (! writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            std::cout << file.getFullPathName() << "\n";
        }
    }

    return 0;
}
