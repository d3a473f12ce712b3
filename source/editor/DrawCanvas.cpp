// The drawing surface: a bitmap of the component's own size, drawn on with a
// pencil (antialiased black lines) and an eraser (discs of transparent pixels).
#include "editor/PluginEditor.h"

#include "editor/DrawingImageIO.h"
#include "editor/DrawingPngWriter.h"
#include "processor/FreshMemory.h"

using DrawCanvas = NoteloftAudioProcessorEditor::DrawCanvas;

namespace
{
    /** Draws `source` over the whole of `destination`, scaled uniformly so
        that it covers it, centred, the overflow on one axis cut off.
    */
    void fitInto (juce::Image& destination, const juce::Image& source)
    {
        juce::Graphics g (destination);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (source, destination.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    }

    /** A copy of an ARGB picture, or a null image when memory runs out (JUCE's
        own copy would write through the null pointer it is then given).
    */
    juce::Image copyOf (const juce::Image& source)
    {
        try
        {
            juce::Image copy (juce::Image::ARGB, source.getWidth(), source.getHeight(), false);
            const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
            const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);

            if (to.data == nullptr || from.data == nullptr || to.pixelStride != from.pixelStride)
                return {};

            for (int y = 0; y < to.height; ++y)
                std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (to.width * to.pixelStride));

            return copy;
        }
        catch (const std::bad_alloc&)
        {
            return {};
        }
    }

    /** Whether two texts hold the same bytes; a text shared by both is not
        read through.
    */
    bool sameBytes (const juce::String& a, const juce::String& b) noexcept
    {
        const auto* x = a.toRawUTF8();
        const auto* y = b.toRawUTF8();

        if (x == y)
            return true;

        const auto length = std::strlen (x);
        return std::strlen (y) == length && std::memcmp (x, y, length) == 0;
    }
}

//==============================================================================
DrawCanvas::DrawCanvas()
    : pngWriter (std::make_unique<DrawingPngWriter>())
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (false);
}

DrawCanvas::~DrawCanvas() = default;

//==============================================================================
void DrawCanvas::ensureImage()
{
    if (image.isValid() && image.getWidth() == getWidth() && image.getHeight() == getHeight())
        return;

    makeBlankImage();
}

void DrawCanvas::makeBlankImage()
{
    // A new bitmap starts cleared. Every pixel of it is soon read or written
    // (stored as the blank drawing, or drawn into), so its pages are asked
    // for at once.
    image = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true, juce::NativeImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    FreshMemory::prefault (pixels.data, pixels.size);
}

void DrawCanvas::resized()
{
    // Without a bitmap yet, the first one is made at the size it is needed at.
    if (! image.isValid())
        return;

    const auto previous = image;
    ensureImage();

    // A new bitmap means the size changed: carry the drawing over.
    if (previous != image)
        showDrawing (previous);
}

void DrawCanvas::showDrawing (const juce::Image& fallback)
{
    // The bitmap shown before is only the source while nothing was drawn or
    // loaded yet.
    const auto& source = drawing.isValid() ? drawing : fallback;

    if (source.getBounds() == image.getBounds())
        image = source;
    else
        fitInto (image, source);
}

void DrawCanvas::drawingChanged()
{
    // The bitmap as it is now is what the user made, at this size.
    drawing = image;

    if (onChange)
        onChange();

    repaint();
}

void DrawCanvas::paint (juce::Graphics& g)
{
    ensureImage();
    g.drawImageAt (image, 0, 0);
}

//==============================================================================
void DrawCanvas::mouseDown (const juce::MouseEvent& e)
{
    ensureImage();
    lastPoint = e.getPosition();

    if (mode == eraserMode)
    {
        eraseAt (lastPoint);
        drawingChanged();
    }
}

void DrawCanvas::mouseDrag (const juce::MouseEvent& e)
{
    ensureImage();
    const auto p = e.getPosition();
    drawSegment (lastPoint, p, mode == eraserMode);
    lastPoint = p;
}

void DrawCanvas::drawSegment (juce::Point<int> from, juce::Point<int> to, bool erase)
{
    if (! image.isValid())
        return;

    if (erase)
    {
        // Discs about two pixels apart, both ends included.
        const auto d = from.getDistanceFrom (to);
        const auto n = juce::jmax (1, d / 2);

        for (int i = 0; i <= n; ++i)
        {
            const auto t = (float) i / (float) n;
            const auto x = (int) ((float) to.x * t + (float) from.x * (1.0f - t));
            const auto y = (int) ((float) to.y * t + (float) from.y * (1.0f - t));
            eraseAt ({ x, y });
        }
    }
    else
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.drawLine ((float) from.x, (float) from.y, (float) to.x, (float) to.y, brushSize);
    }

    drawingChanged();
}

void DrawCanvas::eraseAt (juce::Point<int> centre)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto r = juce::roundToInt (brushSize * 1.5f);

    for (int dy = -r; dy <= r; ++dy)
    {
        for (int dx = -r; dx <= r; ++dx)
        {
            const auto x = centre.x + dx;
            const auto y = centre.y + dy;

            if (dx * dx + dy * dy <= r * r
                && x >= 0 && x < pixels.width
                && y >= 0 && y < pixels.height)
            {
                pixels.setPixelColour (x, y, juce::Colours::transparentBlack);
            }
        }
    }
}

//==============================================================================
void DrawCanvas::clear()
{
    makeBlankImage();
    drawingChanged();
}

bool DrawCanvas::isBlank() const
{
    if (! image.isValid())
        return true;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < pixels.width; ++x)
            if (row[x].getAlpha() != 0)
                return false;
    }

    return true;
}

juce::String DrawCanvas::getImageAsBase64() const
{
    if (! image.isValid())
        return {};

    // Without the memory for the file or its text, the empty text: the
    // editor then keeps the drawing it stored last.
    try
    {
        juce::MemoryOutputStream png;

        if (! pngWriter->write (image, png))
            return {};

        return juce::Base64::toBase64 (png.getData(), png.getDataSize());
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

void DrawCanvas::loadFromBase64 (const juce::String& text)
{
    if (text.isEmpty())
    {
        clear();
        return;
    }

    // A window opened again on the drawing it showed before takes the picture
    // decoded then. The canvas draws into a copy, so the kept picture stays
    // as it was decoded.
    if (decodedDrawing != nullptr && decodedDrawing->picture.isValid() && sameBytes (decodedDrawing->text, text))
    {
        if (const auto copy = copyOf (decodedDrawing->picture); copy.isValid())
        {
            showLoadedPicture (copy);
            return;
        }
    }

    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, text))
    {
        clear();
        return;
    }

    // PNG, JPEG or GIF. Shared project files can hold anything: the readers
    // survive damaged files and bound their time and memory.
    const auto loaded = DrawingImageIO::readDrawing (decoded.getData(), decoded.getDataSize());

    if (loaded.status == DrawingImageIO::ReadStatus::notShown)
    {
        // An image too large to decode even reduced: the canvas shows blank,
        // and the stored text stays as it is until the user draws.
        drawing = {};
        image = {};
        ensureImage();
        repaint();
        return;
    }

    if (loaded.status != DrawingImageIO::ReadStatus::shown)
    {
        clear();
        return;
    }

    const auto picture = loaded.image.convertedToFormat (juce::Image::ARGB);

    if (decodedDrawing != nullptr)
    {
        const auto keep = (juce::int64) picture.getWidth() * picture.getHeight() <= EditorResources::maxKeptDrawingPixels;
        *decodedDrawing = { text, keep ? copyOf (picture) : juce::Image() };
    }

    showLoadedPicture (picture);
}

void DrawCanvas::showLoadedPicture (const juce::Image& picture)
{
    // The loaded picture at its own size is what later resizes fit from.
    drawing = picture;
    image = drawing;

    if (image.getWidth() != getWidth() || image.getHeight() != getHeight())
    {
        ensureImage();
        fitInto (image, drawing);
    }

    repaint();
}
