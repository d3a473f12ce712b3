// Draws the plug-in's artwork into a folder:
//
//   NoteloftArtwork <output folder> [typewriter font .ttf] [--preview]
//
// writes notebook.png, Checklists.png, About.png and yellow_sticky.png. With
// --preview it also writes preview-*.png: each page as the editor shows it at
// 768 x 1024, with the sticky note in place and the editor's hot-spots outlined.
#include "NotebookArtwork.h"
#include "PngFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // Null when the file is missing, unreadable or empty, which main reports as a failure;
    // otherwise the typeface is made from the bytes held in memory.
    juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data) || data.isEmpty())
            return {};

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // One preview at the editor's full window size: the page stretched over 768 x 1024, the sticky
    // note filling a 220 x 206 box at 328, 60, and magenta outlines over the hot-spots.
    juce::Image composeWindow (const juce::Image& page, const juce::Image& sticky)
    {
        juce::Image window (juce::Image::ARGB, 768, 1024, true, juce::SoftwareImageType());
        juce::Graphics g (window);

        g.drawImage (page, window.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        g.drawImageWithin (sticky, 328, 60, 220, 206, juce::RectanglePlacement::fillDestination);

        // The invisible controls that must sit on the artwork.
        g.setColour (juce::Colours::magenta.withAlpha (0.8f));

        // Each pair is a tab's y and height in the 768 x 1152 frame, as in the artwork's tab
        // table; scaling by 1024/1152 brings them into the window, so 100 and 118 become about
        // 88.9 and 104.9.
        const float tabFrames[][2] = { { 100, 118 }, { 240, 118 }, { 385, 118 }, { 507, 118 }, { 637, 118 }, { 750, 128 } };

        for (const auto& tab : tabFrames)
            g.drawRect (juce::Rectangle<float> (694.0f, tab[0], 74.0f, tab[1]).transformedBy (juce::AffineTransform::scale (1.0f, 1024.0f / 1152.0f)), 1.0f);

        // The text area from window y 320 down; the two 40 x 35 boxes below are the previous-day
        // and next-day buttons the notes page draws its arrows into.
        g.drawRect (80, 320, 588, 604, 1);
        g.drawRect (107, 220, 160, 28, 1);
        g.drawRect (130, 285, 40, 35, 1);
        g.drawRect (200, 285, 40, 35, 1);
        g.drawRect (346, 78, 184, 170, 1);
        return window;
    }
}

int main (int argc, char* argv[])
{
    // Kept alive for all of main, so JUCE is set up before any typeface or image is made.
    const juce::ScopedJuceInitialiser_GUI juceSupport;

    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto preview = args.contains ("--preview");
    // The flag may stand anywhere among the arguments; what remains is the folder and an optional
    // font path.
    args.removeString ("--preview");

    // Exit code 2 is for wrong usage; each failure after this returns 1.
    if (args.isEmpty() || args.size() > 2)
    {
        std::cerr << "usage: NoteloftArtwork <output folder> [typewriter font .ttf] [--preview]\n";
        return 2;
    }

    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
    // Relative paths are taken from the working directory; without a second argument the font path
    // built in as NOTELOFT_ARTWORK_FONT is used.
    const juce::File fontFile (args.size() > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (args[1])
                                               : juce::File (NOTELOFT_ARTWORK_FONT));

    auto typeface = loadTypeface (fontFile);

    if (typeface == nullptr)
    {
        std::cerr << "cannot load the typewriter font " << fontFile.getFullPathName() << "\n";
        return 1;
    }

    if (! outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    const artwork::NotebookArtwork artwork (typeface);

    // Drawn once and used both for its own file and in every preview.
    const auto sticky = artwork.drawStickyNote();
    const std::pair<const char*, juce::Image> pictures[] = {
        { "notebook", artwork.drawPage (artwork::PageKind::notes) },
        { "Checklists", artwork.drawPage (artwork::PageKind::plain) },
        { "About", artwork.drawPage (artwork::PageKind::about) },
        { "yellow_sticky", sticky },
    };

    for (const auto& [name, image] : pictures)
    {
        const auto file = outputFolder.getChildFile (juce::String (name) + ".png");

        if (! artwork::writeRgbaPng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        // Only images as wide as a page get a preview, and its write result is not checked, so the
        // exit code depends only on the four main files.
        if (preview && image.getWidth() == artwork::NotebookArtwork::pageWidth)
            artwork::writeRgbaPng (composeWindow (image, sticky),
                                   outputFolder.getChildFile ("preview-" + juce::String (name) + ".png"));
    }

    return 0;
}
