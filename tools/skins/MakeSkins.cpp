// mivex-skins: draws the editor's whole art set (skin images, window buttons, padlocks, SVG
// icons) into a folder, deterministically, and optionally a labelled contact sheet of it all.
//
//   mivex-skins --fonts DIR --out DIR [--source FILE.cpp] [--contact-sheet FILE.png]
//
// --source also writes every file as a byte array behind toolkit/EmbeddedArt.h's look-up.
//
// DIR of --fonts holds OpenSans-Regular.ttf and OpenSans-Bold.ttf, the typefaces of the
// printed legends.
#include "SkinPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // Stacks the frames of a picture from top to bottom in one image. A strip of 129 frames and
    // 15480 pixels gives a frameHeight of 120, so frame 2 is painted at y = 240. The height must
    // be a multiple of frames, or the integer division leaves rows at the bottom unpainted.
    juce::Image render (const skins::PngArt& art)
    {
        // The software image type keeps drawing away from the platform's own renderer, which could
        // give other pixels. The image starts transparent.
        juce::Image image (juce::Image::ARGB, art.width, art.height, true, juce::SoftwareImageType());
        const int frameHeight = art.height / art.frames;
        for (int f = 0; f < art.frames; ++f)
        {
            // A new context for each frame drops the clip and colours of the previous one, and the
            // clip keeps a painter from spilling into the neighbouring frames.
            juce::Graphics g (image);
            g.reduceClipRegion (0, f * frameHeight, art.width, frameHeight);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            art.paint (g, f, juce::Rectangle<float> (0.0f, (float) (f * frameHeight), (float) art.width, (float) frameHeight));
        }
        return image;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // FileOutputStream appends to an existing file, so the old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // The written files as byte arrays.
    bool writeSource (const juce::File& dir, const std::vector<skins::PngArt>& pngs, const std::vector<skins::SvgArt>& svgs,
                      const juce::File& source)
    {
        // The position in this list becomes the array's number in the generated source, so the
        // table below must walk it in the same order.
        juce::StringArray names;
        for (auto& p : pngs) names.add (p.fileName);
        for (auto& s : svgs) names.add (s.fileName);

        juce::MemoryOutputStream text;
        text << "// Written by tools/skins (mivex-skins --source): the drawn art, one array per file.\n"
             << "#include \"toolkit/EmbeddedArt.h\"\n\n#include <cstring>\n\nnamespace\n{\n";
        for (int i = 0; i < names.size(); ++i)
        {
            // The bytes come from the files on disk, so the pictures and icons must be written
            // before this runs.
            juce::MemoryBlock data;
            if (! dir.getChildFile (names[i]).loadFileAsData (data))
                return false;
            text << "const unsigned char file" << i << "[] = {";
            auto* bytes = static_cast<const unsigned char*> (data.getData());
            for (size_t k = 0; k < data.getSize(); ++k)
            {
                if (k % 32 == 0) text << "\n";
                text << (int) bytes[k] << ",";
            }
            // The closing 0 follows the last comma and keeps the initialiser valid for an empty
            // file. The table takes its size from the data, so bytes 1 and 2 give "1,2,0 };" with
            // size 2.
            text << "0 };\n";
        }
        text << "\nconst vantle::EmbeddedArtFile files[] = {\n";
        for (int i = 0; i < names.size(); ++i)
        {
            juce::MemoryBlock data;
            dir.getChildFile (names[i]).loadFileAsData (data);
            // The name goes into a string literal unescaped, so it must hold no quotes or
            // backslashes.
            text << "    { \"" << names[i] << "\", file" << i << ", " << (int) data.getSize() << " },\n";
        }
        text << "};\n}\n\nnamespace vantle\n{\n"
             << "const EmbeddedArtFile* findEmbeddedArt (const char* fileName) noexcept\n{\n"
             << "    for (auto& f : files)\n        if (std::strcmp (f.fileName, fileName) == 0)\n            return &f;\n"
             << "    return nullptr;\n}\n\n"
             << "const EmbeddedArtFile* getEmbeddedArt (std::size_t& count) noexcept\n{\n"
             << "    count = sizeof (files) / sizeof (files[0]);\n    return files;\n}\n}\n";

        // No byte order mark and plain newline endings, so the output does not vary with the
        // platform.
        return source.replaceWithText (text.toString(), false, false, "\n");
    }

    // Builds the typeface from the file's bytes, so the font need not be installed; a file that
    // cannot be read gives nullptr, which main reports.
    juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data))
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // One cell per picture (filmstrips show a few frames side by side), labelled with its name,
    // size and frame count, grouped under headings.
    juce::Image contactSheet (const std::vector<skins::PngArt>& pngs, const std::vector<juce::Image>& images,
                              const std::vector<skins::SvgArt>& svgs)
    {
        // Cells are collected first, then sorted and placed, and drawn last, because the sheet's
        // height is known only after placement. labelH is the strip kept below each picture for
        // its text.
        const int sheetWidth = 2400, margin = 24, gap = 18, labelH = 34;
        struct Cell { juce::String group, label; std::function<void (juce::Graphics&, juce::Rectangle<int>)> draw; int w, h; };
        std::vector<Cell> cells;

        auto showImage = [] (const juce::Image& img, juce::Rectangle<int> sub)
        {
            // img is captured by value, but a juce::Image is a counted handle, so the pixels are
            // shared and live as long as the cell.
            return [img, sub] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                g.drawImage (img.getClippedImage (sub), r.toFloat(), juce::RectanglePlacement::centred);
            };
        };

        for (size_t i = 0; i < pngs.size(); ++i)
        {
            const auto& art = pngs[i];
            const auto& img = images[i];
            auto label = art.fileName.upToLastOccurrenceOf (".", false, false) + "  " + juce::String (art.width) + " x "
                       + juce::String (art.height) + (art.frames > 1 ? "  (" + juce::String (art.frames) + " frames)" : juce::String());
            // Wide pictures are shown at half size: the 2060 x 1220 background takes 1030 x 610.
            // The scale applies to single pictures, not to strips.
            const float scale = art.width > 1000 ? 0.5f : 1.0f;
            if (art.frames > 1)
            {
                const int frameH = art.height / art.frames;
                std::vector<int> shown;
                // Up to 10 frames are all shown. A longer strip shows its start, quarters and end,
                // and these indices need at least 129 frames.
                if (art.frames <= 10)
                    for (int f = 0; f < art.frames; ++f) shown.push_back (f);
                else
                    shown = { 0, 32, 64, 96, 128 };
                const int n = (int) shown.size();
                cells.push_back ({ art.group, label,
                    [img, shown, frameH, w = art.width] (juce::Graphics& g, juce::Rectangle<int> r)
                    {
                        // The cell was made (width + 8) * n wide, so a 120 pixel knob with 5
                        // frames shown gets 640 in all and 128 per frame. A cell narrowed by the
                        // layout shrinks its frames.
                        const int cellW = r.getWidth() / (int) shown.size();
                        for (size_t k = 0; k < shown.size(); ++k)
                        {
                            auto fr = juce::Rectangle<int> (r.getX() + (int) k * cellW, r.getY(), cellW, r.getHeight());
                            g.drawImage (img.getClippedImage ({ 0, shown[k] * frameH, w, frameH }), fr.reduced (2).toFloat(),
                                         juce::RectanglePlacement::centred);
                            g.setColour (juce::Colour (0xff9a9a9a));
                            g.setFont (skins::regularFont (13.0f));
                            // The caption lies in the 14 pixels below the area handed in, at the
                            // top of the label strip; the picture's name starts 16 below it, so
                            // the two do not collide.
                            g.drawText ("frame " + juce::String (shown[k]), fr.withTop (fr.getBottom() - 14).translated (0, 14),
                                        juce::Justification::centred);
                        }
                    }, (art.width + 8) * n, frameH + 14 });
            }
            else
            {
                cells.push_back ({ art.group, label, showImage (img, img.getBounds()),
                                   (int) ((float) art.width * scale), (int) ((float) art.height * scale) });
            }
        }

        for (auto& s : svgs)
        {
            // std::function needs a copyable closure, so the drawing is held by shared_ptr. If the
            // SVG text does not parse, it is null and the plate alone is drawn.
            std::shared_ptr<juce::Drawable> drawable (juce::Drawable::createFromImageData (s.text.toRawUTF8(), s.text.getNumBytesAsUTF8()).release());
            cells.push_back ({ s.group, s.fileName.upToLastOccurrenceOf (".", false, false) + "  (svg)",
                               [drawable] (juce::Graphics& g, juce::Rectangle<int> r)
                               {
                                   g.setColour (juce::Colour (0xffe8e8e8));
                                   g.fillRoundedRectangle (r.toFloat(), 6.0f);
                                   if (drawable != nullptr)
                                       drawable->drawWithin (g, r.reduced (10).toFloat(), juce::RectanglePlacement::centred, 1.0f);
                               }, 96, 96 });
        }

        // Each group once, in the order groups first appear.
        juce::StringArray groupOrder;
        for (auto& c : cells)
            groupOrder.addIfNotAlreadyThere (c.group);
        // The catalogue mixes filmstrips among the store images, and sorting brings each group
        // together so that it gets one heading. A stable sort keeps the catalogue order inside a
        // group.
        std::stable_sort (cells.begin(), cells.end(), [&] (const Cell& a, const Cell& b)
                          { return groupOrder.indexOf (a.group) < groupOrder.indexOf (b.group); });

        // Flow layout, a new row at each group change.
        struct Placed { size_t cell; juce::Rectangle<int> box; };
        std::vector<Placed> placed;
        std::vector<std::pair<juce::String, int>> headings;
        int x = margin, y = margin, rowH = 0;
        juce::String group;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            auto& c = cells[i];
            const int w = juce::jmin (c.w, sheetWidth - 2 * margin), h = c.h + labelH;
            if (c.group != group)
            {
                // A group change closes the row with 36 pixels of space, except before the first
                // group, then 40 go to the heading, so the first pictures start at y = 24 + 40 =
                // 64.
                y += rowH + (placed.empty() ? 0 : gap * 2);
                headings.push_back ({ c.group, y });
                y += 40;
                x = margin;
                rowH = 0;
                group = c.group;
            }
            else if (x + w > sheetWidth - margin)
            {
                // w was limited to the space between the margins, so a cell at the start of a row
                // fits and does not wrap again.
                x = margin;
                y += rowH + gap;
                rowH = 0;
            }
            placed.push_back ({ i, { x, y, w, h } });
            x += w + gap;
            rowH = juce::jmax (rowH, h);
        }
        const int sheetHeight = y + rowH + margin;

        juce::Image sheet (juce::Image::ARGB, sheetWidth, sheetHeight, true, juce::SoftwareImageType());
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff5a5c60));
        for (auto& [name, hy] : headings)
        {
            g.setColour (juce::Colour (0xfff0f0f0));
            g.setFont (skins::boldFont (26.0f));
            g.drawText (name, margin, hy, sheetWidth - 2 * margin, 34, juce::Justification::centredLeft);
            g.setColour (juce::Colour (0x40ffffff));
            g.fillRect (margin, hy + 36, sheetWidth - 2 * margin, 1);
        }
        for (auto& p : placed)
        {
            auto& c = cells[p.cell];
            auto box = p.box;
            // drawImage uses the opacity of the current colour, which the heading rule left at a
            // quarter; an opaque colour restores full strength.
            g.setColour (juce::Colours::black);
            c.draw (g, box.withHeight (box.getHeight() - labelH));
            g.setColour (juce::Colour (0xffe0e0e0));
            g.setFont (skins::regularFont (14.0f));
            g.drawFittedText (c.label, box.withTop (box.getBottom() - labelH + 16), juce::Justification::centredLeft, 1, 0.7f);
        }
        return sheet;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::File outDir, fontDir, sheetFile, sourceFile;
    // Options come in pairs, and the condition makes sure argv[i + 1] exists.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String key (argv[i]);
        // A relative path is taken from the working directory; getChildFile returns an absolute
        // one unchanged.
        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);
        if (key == "--out") outDir = value;
        else if (key == "--fonts") fontDir = value;
        else if (key == "--contact-sheet") sheetFile = value;
        else if (key == "--source") sourceFile = value;
        else { std::cerr << "unknown option " << key << "\n"; return 2; }
    }
    if (outDir == juce::File() || fontDir == juce::File())
    {
        std::cerr << "usage: mivex-skins --fonts DIR --out DIR [--contact-sheet FILE.png]\n";
        return 2;
    }

    auto regular = loadTypeface (fontDir.getChildFile ("OpenSans-Regular.ttf"));
    auto bold = loadTypeface (fontDir.getChildFile ("OpenSans-Bold.ttf"));
    if (regular == nullptr || bold == nullptr)
    {
        std::cerr << "mivex-skins: Open Sans not found in " << fontDir.getFullPathName() << "\n";
        return 1;
    }
    // The fonts must be set before painting, because legends and sheet labels use them.
    skins::setTypefaces (regular, bold);

    if (! outDir.createDirectory())
    {
        std::cerr << "mivex-skins: cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    const auto pngs = skins::pngCatalogue();
    const auto svgs = skins::svgCatalogue();
    // images runs parallel to pngs; contactSheet pairs them by index.
    std::vector<juce::Image> images;
    for (auto& art : pngs)
    {
        images.push_back (render (art));
        if (! writePng (images.back(), outDir.getChildFile (art.fileName)))
        {
            std::cerr << "mivex-skins: cannot write " << art.fileName << "\n";
            return 1;
        }
    }
    for (auto& s : svgs)
        if (! outDir.getChildFile (s.fileName).replaceWithText (s.text, false, false, "\n"))
        {
            std::cerr << "mivex-skins: cannot write " << s.fileName << "\n";
            return 1;
        }

    if (sourceFile != juce::File() && ! writeSource (outDir, pngs, svgs, sourceFile))
    {
        std::cerr << "mivex-skins: cannot write " << sourceFile.getFullPathName() << "\n";
        return 1;
    }

    if (sheetFile != juce::File())
    {
        if (! writePng (contactSheet (pngs, images, svgs), sheetFile))
        {
            std::cerr << "mivex-skins: cannot write " << sheetFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "contact sheet: " << sheetFile.getFullPathName() << "\n";
    }
    return 0;
}
