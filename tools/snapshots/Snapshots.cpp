// Renders each of the six pages of the notebook window, filled with a little
// sample writing and a sketch on the drawing page, to PNG files:
//
//     NoteloftSnapshots <folder>
//
// writes page-0-notes.png ... page-5-about.png at 768 x 1024 and the same
// names with a -538x717 suffix at the smallest window size.
#include "helpers/CanvasHelpers.h"
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"

#include <cmath>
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

    /** A sketch drawn with the pencil as a user would: a sound wave and two
        beamed eighth notes, in fractions of the canvas's size.
    */
    void drawSampleSketch (NoteloftAudioProcessorEditor::DrawCanvas& canvas)
    {
        const auto w = (float) canvas.getWidth(), h = (float) canvas.getHeight();
        const auto at = [&] (float x, float y) { return juce::Point<int> (juce::roundToInt (x * w), juce::roundToInt (y * h)); };
        const auto pi = juce::MathConstants<float>::pi;

        // The wave: swelling, then fading out.
        CanvasHelpers::press (canvas, at (0.1f, 0.3f));

        for (int i = 1; i <= 80; ++i)
        {
            const auto t = (float) i / 80.0f;
            CanvasHelpers::dragTo (canvas, at (0.1f + 0.8f * t, 0.3f - 0.09f * std::sin (t * pi) * std::sin (t * 9.0f * pi)));
        }

        // The note heads, each a small filled-in loop, then the stems and the beam.
        for (const auto centre : { juce::Point<float> { 0.38f, 0.66f }, juce::Point<float> { 0.62f, 0.62f } })
        {
            for (const auto radius : { 0.045f, 0.03f, 0.015f })
            {
                CanvasHelpers::press (canvas, at (centre.x + radius, centre.y));

                for (int i = 1; i <= 24; ++i)
                {
                    const auto angle = 2.0f * pi * (float) i / 24.0f;
                    CanvasHelpers::dragTo (canvas, at (centre.x + radius * std::cos (angle), centre.y + 0.6f * radius * std::sin (angle)));
                }
            }

            CanvasHelpers::press (canvas, at (centre.x + 0.044f, centre.y - 0.005f));
            CanvasHelpers::dragTo (canvas, at (centre.x + 0.044f, centre.y - 0.2f));
        }

        for (int i = 0; i < 5; ++i)
        {
            const auto dy = 0.004f * (float) i;
            CanvasHelpers::press (canvas, at (0.424f, 0.46f + dy));
            CanvasHelpers::dragTo (canvas, at (0.664f, 0.42f + dy));
        }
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
    drawSampleSketch (NoteloftEditorTestAccess::canvas (editor));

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
