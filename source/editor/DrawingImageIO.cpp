// Reading stored drawings: PNG through libpng, JPEG through libjpeg and GIF
// through giflib, picked by the same tests as juce::ImageFileFormat uses and
// decoded to the same pixels as JUCE's readers give for sound files.
//
// Stored drawings come from shared project files, so every read is bounded:
// - an image over maxDecodedPixels is decoded at a reduced scale, and the
//   picture is allocated at that scale only once its first row has decoded;
// - the work (source pixels visited) is counted while decoding and stops at
//   maxDecodeWork, and a progressive JPEG stops at maxJpegScans scans;
// - every allocation is checked, and all of them (libpng's included) are
//   counted against the caller's allocation budget.
// Damaged or hostile files end the read with no image; none may crash.
#include "editor/DrawingImageIO.h"

#include "editor/PngMemorySource.h"

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

extern "C"
{
#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
}

namespace DrawingImageIO
{
    namespace
    {
        /** The bytes a decode may still allocate. Allocations through it
            carry their size in front, so that they can be given back.
        */
        class Allocations final
        {
        public:
            explicit Allocations (size_t budget) noexcept : left (budget) {}

            bool take (size_t bytes) noexcept
            {
                if (bytes > left)
                    return false;

                left -= bytes;
                return true;
            }

            void giveBack (size_t bytes) noexcept { left += bytes; }

            size_t remaining() const noexcept { return left; }

            /** Like malloc, or nullptr beyond the budget or when memory runs out. */
            void* allocate (size_t bytes) noexcept
            {
                if (bytes > std::numeric_limits<size_t>::max() - header || ! take (bytes + header))
                    return nullptr;

                auto* block = static_cast<unsigned char*> (std::malloc (bytes + header));

                if (block == nullptr)
                {
                    giveBack (bytes + header);
                    return nullptr;
                }

                std::memcpy (block, &bytes, sizeof (bytes));
                return block + header;
            }

            void release (void* p) noexcept
            {
                if (p == nullptr)
                    return;

                auto* block = static_cast<unsigned char*> (p) - header;
                size_t bytes = 0;
                std::memcpy (&bytes, block, sizeof (bytes));
                giveBack (bytes + header);
                std::free (block);
            }

        private:
            static constexpr size_t header = alignof (std::max_align_t);
            size_t left;

            JUCE_DECLARE_NON_COPYABLE (Allocations)
        };

        /** A byte buffer from the budget; check get() for nullptr. */
        class Buffer final
        {
        public:
            Buffer (Allocations& a, size_t bytes) noexcept
                : allocations (a), data (static_cast<juce::uint8*> (a.allocate (juce::jmax ((size_t) 1, bytes))))
            {
            }

            ~Buffer() { allocations.release (data); }

            juce::uint8* get() const noexcept { return data; }

        private:
            Allocations& allocations;
            juce::uint8* data;

            JUCE_DECLARE_NON_COPYABLE (Buffer)
        };

        //==============================================================================
        /** The decoded picture of a source image of any size: all its pixels
            when it is within maxDecodedPixels, otherwise every step-th pixel of
            every step-th row, for the smallest step that fits. The image is
            made when the first row arrives, so that a file whose data breaks
            off at once allocates nothing at the picture's size.
        */
        class Picture final
        {
        public:
            Picture (juce::uint64 sourceWidth, juce::uint64 sourceHeight, Allocations& a) noexcept
                : allocations (a)
            {
                if (sourceWidth == 0 || sourceHeight == 0)
                    return;

                const auto area = (double) sourceWidth * (double) sourceHeight;
                step = juce::jmax ((juce::uint64) 1, (juce::uint64) std::sqrt (area / (double) maxDecodedPixels));

                while (! isAcceptableSize (reduced (sourceWidth), reduced (sourceHeight)))
                    ++step;

                width = (int) reduced (sourceWidth);
                height = (int) reduced (sourceHeight);
            }

            bool isValidSize() const noexcept { return width > 0; }
            bool isReduced() const noexcept { return step > 1; }
            bool isStarted() const noexcept { return image.isValid(); }

            /** True when the source row or column at this position is one the
                picture keeps.
            */
            bool keeps (juce::uint64 position) const noexcept { return position % step == 0; }

            /** The pixel of a picture row for a kept source column x. */
            juce::PixelARGB& at (juce::PixelARGB* row, juce::uint64 x) const noexcept { return row[x / step]; }

            /** The picture's row for a kept source row, made at the first call;
                nullptr when memory runs out.
            */
            juce::PixelARGB* row (juce::uint64 sourceY)
            {
                if (! image.isValid() && ! create())
                    return nullptr;

                return reinterpret_cast<juce::PixelARGB*> (pixels->getLinePointer ((int) (sourceY / step)));
            }

            juce::Image take() { return std::exchange (image, {}); }

        private:
            juce::uint64 reduced (juce::uint64 size) const noexcept { return (size + step - 1) / step; }

            /** Called inside the decoders' setjmp stages, so nothing may throw
                out of it.
            */
            bool create() noexcept
            {
                // JUCE's image allocates lines of whole 32-bit pixels; it leaves
                // the pixels null, unchecked, when memory runs out.
                if (! allocations.take ((size_t) width * 4 * (size_t) height))
                    return false;

                try
                {
                    juce::Image created (juce::Image::ARGB, width, height, true);
                    pixels = std::make_unique<juce::Image::BitmapData> (created, juce::Image::BitmapData::writeOnly);

                    if (pixels->data != nullptr && pixels->pixelStride == 4)
                    {
                        image = created;
                        return true;
                    }
                }
                catch (...)
                {
                }

                pixels.reset();
                return false;
            }

            Allocations& allocations;
            juce::uint64 step = 1;
            int width = 0, height = 0;
            juce::Image image;
            std::unique_ptr<juce::Image::BitmapData> pixels;

            JUCE_DECLARE_NON_COPYABLE (Picture)
        };

        juce::PixelARGB premultiplied (juce::uint8 a, juce::uint8 r, juce::uint8 g, juce::uint8 b) noexcept
        {
            juce::PixelARGB p;
            p.setARGB (a, r, g, b);
            p.premultiply();
            return p;
        }

        /** What a decode that stopped comes to: out of bounds while reducing
            means the image cannot be shown; otherwise it is unreadable.
        */
        ReadResult stopped (bool overWork, const Picture& picture)
        {
            return { {}, overWork && picture.isReduced() ? ReadStatus::notShown : ReadStatus::unreadable };
        }

        ReadResult finished (Picture& picture)
        {
            if (! picture.isStarted())
                return {};

            return { picture.take(), ReadStatus::shown };
        }

        //==============================================================================
        // PNG, through libpng with the transformations of JUCE's reader, row by
        // row (an interlaced image pass by pass). libpng reports errors by
        // jumping back to the setjmp of the stage that runs, so nothing in
        // those stages has a destructor; its allocations go through the budget.

        void pngError (png_structp png, png_const_charp) { png_longjmp (png, 1); }
        void pngWarning (png_structp, png_const_charp) {}

        png_voidp pngAllocate (png_structp png, png_alloc_size_t size)
        {
            return static_cast<Allocations*> (png_get_mem_ptr (png))->allocate (size);
        }

        void pngRelease (png_structp png, png_voidp p) { static_cast<Allocations*> (png_get_mem_ptr (png))->release (p); }

        /** Reads the header and sets up the conversion of every colour type and
            bit depth to 8-bit RGBA (opaque where the file has no alpha).
        */
        bool readPngHeader (png_structp png, png_infop info)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_read_info (png, info);

            const auto bitDepth = png_get_bit_depth (png, info);
            const auto colourType = png_get_color_type (png, info);

            if (bitDepth == 16)
                png_set_strip_16 (png);

            if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
                png_set_expand (png);

            if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                png_set_gray_to_rgb (png);

            if (png_get_valid (png, info, PNG_INFO_tRNS) != 0)
                png_set_expand (png);

            png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
            png_read_update_info (png, info);
            return true;
        }

        /** A pass over the image: where it starts and how far apart its
            pixels are (Adam7's seven passes, or every pixel at once).
        */
        struct PngPass
        {
            juce::uint32 column, columnStep, row, rowStep;

            static constexpr juce::uint32 count (juce::uint32 size, juce::uint32 start, juce::uint32 step)
            {
                return size > start ? (size - start + step - 1) / step : 0;
            }
        };

        constexpr std::array<PngPass, 7> adam7 { { { 0, 8, 0, 8 }, { 4, 8, 0, 8 }, { 0, 4, 4, 8 }, { 2, 4, 0, 4 }, { 0, 2, 2, 4 }, { 1, 2, 0, 2 }, { 0, 1, 1, 2 } } };
        constexpr PngPass wholeImage { 0, 1, 0, 1 };

        struct PngRows
        {
            Picture& picture;
            png_bytep row;
            juce::uint32 width, height;
            bool interlaced;
            juce::uint64 work = 0;
            bool overWork = false, outOfMemory = false;
        };

        /** Reads every row (of every pass of an interlaced image) into one row
            buffer and keeps the picture's pixels from it.
        */
        bool readPngRows (png_structp png, png_infop info, PngRows& job)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            const auto numPasses = job.interlaced ? adam7.size() : 1;

            for (size_t n = 0; n < numPasses; ++n)
            {
                const auto& pass = job.interlaced ? adam7[n] : wholeImage;
                const auto columns = pass.count (job.width, pass.column, pass.columnStep);
                const auto rows = pass.count (job.height, pass.row, pass.rowStep);

                if (columns == 0)
                    continue;

                for (juce::uint32 r = 0; r < rows; ++r)
                {
                    job.work += columns;

                    if (job.work > maxDecodeWork)
                    {
                        job.overWork = true;
                        return false;
                    }

                    png_read_row (png, job.row, nullptr);

                    const auto y = (juce::uint64) pass.row + (juce::uint64) r * pass.rowStep;

                    if (! job.picture.keeps (y))
                        continue;

                    auto* dest = job.picture.row (y);

                    if (dest == nullptr)
                    {
                        job.outOfMemory = true;
                        return false;
                    }

                    for (juce::uint32 i = 0; i < columns; ++i)
                    {
                        const auto x = (juce::uint64) pass.column + (juce::uint64) i * pass.columnStep;

                        if (job.picture.keeps (x))
                        {
                            const auto* src = job.row + 4 * (size_t) i;
                            job.picture.at (dest, x) = premultiplied (src[3], src[0], src[1], src[2]);
                        }
                    }
                }
            }

            png_read_end (png, info);
            return true;
        }

        ReadResult readPng (const juce::uint8* data, size_t size, Allocations& allocations)
        {
            auto* png = png_create_read_struct_2 (PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, &allocations, pngAllocate, pngRelease);

            if (png == nullptr)
                return {};

            auto* info = png_create_info_struct (png);

            if (info == nullptr)
            {
                png_destroy_read_struct (&png, nullptr, nullptr);
                return {};
            }

            PngMemorySource source { data, size };
            png_set_read_fn (png, &source, PngMemorySource::read);

            ReadResult result;

            if (readPngHeader (png, info))
            {
                const auto width = png_get_image_width (png, info);
                const auto height = png_get_image_height (png, info);
                const auto rowBytes = (size_t) width * 4;
                Picture picture (width, height, allocations);

                if (picture.isValidSize() && png_get_rowbytes (png, info) == rowBytes)
                {
                    Buffer row (allocations, rowBytes);

                    if (row.get() != nullptr)
                    {
                        PngRows job { picture, row.get(), width, height, png_get_interlace_type (png, info) != PNG_INTERLACE_NONE };

                        result = readPngRows (png, info, job) ? finished (picture) : stopped (job.overWork, picture);
                    }
                }
            }

            png_destroy_read_struct (&png, &info, nullptr);
            return result;
        }

        //==============================================================================
        // JPEG, through libjpeg with RGB output like JUCE's reader, scaled down
        // by libjpeg when the image is over the bound. Errors jump back to the
        // stage that runs; warnings (damaged scan data, early end of data) are
        // silent and leave whatever could be decoded. A progress monitor counts
        // the scans and the work while libjpeg reads a multi-scan file.

        struct JpegErrors
        {
            jpeg_error_mgr manager;
            std::jmp_buf jump;
            bool dataEnded = false;
        };

        struct JpegProgress
        {
            jpeg_progress_mgr manager;
            juce::uint64 work = 0;
            bool counting = false, overWork = false;
        };

        void jpegErrorExit (j_common_ptr info) { std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1); }
        void jpegOutputMessage (j_common_ptr) {}

        /** Warnings are silent; the end of the data is noted, since libjpeg
            goes on to make up every row after it. Without restart markers, a
            marker met inside the scan data (often the end-of-image marker of
            a cut-short file) ends the data just the same; with them, libjpeg
            picks the data up again at the next restart marker.
        */
        void jpegEmitMessage (j_common_ptr info, int level)
        {
            auto& errors = *reinterpret_cast<JpegErrors*> (info->err);

            if (level >= 0)
                return;

            const auto code = errors.manager.msg_code;
            const auto hitMarker = code == JWRN_HIT_MARKER && info->is_decompressor
                                   && reinterpret_cast<j_decompress_ptr> (info)->restart_interval == 0;

            if (code == JWRN_JPEG_EOF || hitMarker)
                errors.dataEnded = true;
        }

        /** Called before each row of blocks (or marker) that libjpeg reads
            into its coefficient buffer: stops the read past maxJpegScans scans
            or maxDecodeWork.
        */
        void jpegProgress (j_common_ptr common)
        {
            auto* info = reinterpret_cast<j_decompress_ptr> (common);
            auto& progress = *reinterpret_cast<JpegProgress*> (info->progress);

            if (! progress.counting)
                return;

            if (info->input_scan_number > maxJpegScans)
                jpegErrorExit (common);

            for (int i = 0; i < info->comps_in_scan; ++i)
                if (const auto* component = info->cur_comp_info[i])
                    progress.work += (juce::uint64) component->width_in_blocks * (juce::uint64) component->v_samp_factor * DCTSIZE2;

            if (progress.work > maxDecodeWork)
            {
                progress.overWork = true;
                jpegErrorExit (common);
            }
        }

        bool createJpeg (jpeg_decompress_struct& info, JpegErrors& errors, JpegProgress& progress)
        {
            info.err = jpeg_std_error (&errors.manager);
            errors.manager.error_exit = jpegErrorExit;
            errors.manager.output_message = jpegOutputMessage;
            errors.manager.emit_message = jpegEmitMessage;

            if (setjmp (errors.jump) != 0)
                return false;

            jpeg_create_decompress (&info);
            progress.manager.progress_monitor = jpegProgress;
            info.progress = &progress.manager;
            return true;
        }

        /** The memory that libjpeg's coefficient buffer takes for a file of
            several scans (progressive, or one component per scan); nothing
            for a single-scan file, which is decoded row by row.
        */
        juce::uint64 jpegCoefficientBytes (const jpeg_decompress_struct& info)
        {
            if (! info.progressive_mode && info.comps_in_scan >= info.num_components)
                return 0;

            juce::uint64 bytes = 0;

            for (int i = 0; i < info.num_components; ++i)
            {
                const auto& c = info.comp_info[i];
                const auto columns = (juce::uint64) c.width_in_blocks + (juce::uint64) c.h_samp_factor;
                const auto rows = (juce::uint64) c.height_in_blocks + (juce::uint64) c.v_samp_factor;
                bytes += columns * rows * DCTSIZE2 * sizeof (JCOEF);
            }

            return bytes;
        }

        enum class JpegHeader
        {
            readable,
            unreadable,
            tooLarge
        };

        /** Reads the header and picks the largest of libjpeg's scales 8/8 .. 1/8
            whose output is within the bound.
        */
        JpegHeader readJpegHeader (jpeg_decompress_struct& info, JpegErrors& errors, const juce::uint8* data, size_t size)
        {
            if (setjmp (errors.jump) != 0)
                return JpegHeader::unreadable;

            jpeg_mem_src (&info, data, (unsigned long) size);
            jpeg_read_header (&info, TRUE);
            info.out_color_space = JCS_RGB;

            for (int eighths = 8; eighths > 0; --eighths)
            {
                info.scale_num = (unsigned int) eighths;
                info.scale_denom = 8;
                jpeg_calc_output_dimensions (&info);

                if (isAcceptableSize (info.output_width, info.output_height))
                    return JpegHeader::readable;
            }

            return JpegHeader::tooLarge;
        }

        bool startJpeg (jpeg_decompress_struct& info, JpegErrors& errors, JpegProgress& progress)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            progress.counting = true;
            jpeg_start_decompress (&info);
            progress.counting = false;
            return info.output_components == 3;
        }

        struct JpegRows
        {
            Picture& picture;
            JSAMPROW row;
            JpegProgress& progress;
            const JpegErrors& errors;
            bool outOfMemory = false;
        };

        bool readJpegRows (jpeg_decompress_struct& info, JpegErrors& errors, JpegRows& job)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            // Each output row stands for its share of the source's pixels.
            const auto workPerRow = (juce::uint64) info.image_width * info.image_height / info.output_height + 1;

            // libjpeg reads a row of blocks ahead of the rows it hands out, so
            // the rows up to two block rows past the point where the data was
            // seen to end may still hold decoded data.
            const auto rowsAfterEnd = (JDIMENSION) (2 * info.max_v_samp_factor * DCTSIZE);
            std::optional<JDIMENSION> lastRow;

            while (info.output_scanline < info.output_height)
            {
                const auto y = (juce::uint64) info.output_scanline;
                job.progress.work += workPerRow;

                if (job.progress.work > maxDecodeWork)
                {
                    job.progress.overWork = true;
                    return false;
                }

                if (jpeg_read_scanlines (&info, &job.row, 1) != 1)
                    return false;

                auto* dest = job.picture.row (y);

                if (dest == nullptr)
                {
                    job.outOfMemory = true;
                    return false;
                }

                const auto* src = job.row;

                for (juce::uint32 x = 0; x < info.output_width; ++x, src += 3)
                    dest[x] = premultiplied (0xff, src[0], src[1], src[2]);

                // A single-scan file decodes as it reads: once its data has
                // ended, the rows decoded so far are all there is (the rest
                // stay transparent), and a tiny file declaring a large image
                // costs little more than its data.
                if (job.errors.dataEnded && ! jpeg_has_multiple_scans (&info))
                {
                    if (! lastRow.has_value())
                        lastRow = info.output_scanline + rowsAfterEnd;

                    if (info.output_scanline >= *lastRow)
                        break;
                }
            }

            return true;
        }

        ReadResult readJpeg (const juce::uint8* data, size_t size, Allocations& allocations)
        {
            jpeg_decompress_struct info {};
            JpegErrors errors {};
            JpegProgress progress {};

            if (! createJpeg (info, errors, progress))
                return {};

            ReadResult result;
            const auto header = readJpegHeader (info, errors, data, size);

            if (header == JpegHeader::tooLarge)
            {
                result.status = ReadStatus::notShown;
            }
            else if (header == JpegHeader::readable)
            {
                // The scaled output is within the bound, so the picture keeps
                // every row and column of it.
                Picture picture (info.output_width, info.output_height, allocations);
                const auto reduced = ! isAcceptableSize (info.image_width, info.image_height);
                const auto rowBytes = (size_t) info.output_width * 3;
                const auto planned = jpegCoefficientBytes (info) + (juce::uint64) info.output_width * info.output_height * 4 + rowBytes;

                if (planned > maxDecodeBytes)
                {
                    result.status = ReadStatus::notShown;
                }
                else if (Buffer row (allocations, rowBytes); row.get() != nullptr)
                {
                    // libjpeg refuses a coefficient buffer beyond this (it has no
                    // backing store); the picture's own bytes are kept free for it.
                    const auto pictureBytes = (size_t) info.output_width * 4 * info.output_height;
                    const auto forLibjpeg = allocations.remaining() > pictureBytes ? allocations.remaining() - pictureBytes : 0;
                    info.mem->max_memory_to_use = (long) juce::jmin (forLibjpeg, maxDecodeBytes);

                    JpegRows job { picture, row.get(), progress, errors };

                    if (startJpeg (info, errors, progress) && readJpegRows (info, errors, job))
                        result = finished (picture);
                    else if (progress.overWork && reduced)
                        result.status = ReadStatus::notShown;
                }
            }

            jpeg_destroy_decompress (&info);
            return result;
        }

        //==============================================================================
        // GIF, through giflib: the first image of the file, as JUCE's reader
        // finds it (the header's palette with the image's own over it, a
        // transparent colour from a graphic control extension before the
        // image, interlacing). Only that image is read, line by line; the rest
        // of the file is never looked at.

        struct GifSource
        {
            const juce::uint8* data;
            size_t size;
            size_t position = 0;
        };

        int gifRead (GifFileType* gif, GifByteType* dest, int length)
        {
            auto& source = *static_cast<GifSource*> (gif->UserData);
            const auto n = juce::jmin ((size_t) juce::jmax (0, length), source.size - source.position);
            std::memcpy (dest, source.data + source.position, n);
            source.position += n;
            return (int) n;
        }

        struct GifCloser
        {
            void operator() (GifFileType* gif) const
            {
                int error = 0;
                DGifCloseFile (gif, &error);
            }
        };

        using GifPalette = std::array<juce::PixelARGB, 256>;

        void applyPalette (GifPalette& palette, const ColorMapObject* map)
        {
            if (map == nullptr)
                return;

            for (int i = 0; i < juce::jmin (map->ColorCount, (int) palette.size()); ++i)
                palette[(size_t) i] = juce::PixelARGB (0xff, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        }

        ReadResult readGifImage (GifFileType& gif, GifPalette& palette, int transparent, Allocations& allocations)
        {
            if (DGifGetImageDesc (&gif) == GIF_ERROR)
                return {};

            const auto& desc = gif.Image;
            Picture picture ((juce::uint64) juce::jmax (0, desc.Width), (juce::uint64) juce::jmax (0, desc.Height), allocations);

            if (! picture.isValidSize())
                return {};

            applyPalette (palette, desc.ColorMap);

            if (transparent >= 0)
                palette[(size_t) transparent] = juce::PixelARGB (0, 0, 0, 0);

            Buffer line (allocations, (size_t) desc.Width);

            if (line.get() == nullptr)
                return {};

            // Rows in the order the file holds them: the four passes of an
            // interlaced image, or top to bottom.
            static constexpr std::array<std::pair<int, int>, 4> interlacedPasses { { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } } };
            static constexpr std::array<std::pair<int, int>, 1> plainPass { { { 0, 1 } } };
            const auto* passes = desc.Interlace ? interlacedPasses.data() : plainPass.data();
            const auto numPasses = desc.Interlace ? interlacedPasses.size() : plainPass.size();
            juce::uint64 work = 0;

            for (size_t pass = 0; pass < numPasses; ++pass)
            {
                for (int y = passes[pass].first; y < desc.Height; y += passes[pass].second)
                {
                    work += (juce::uint64) desc.Width;

                    if (work > maxDecodeWork)
                        return stopped (true, picture);

                    // Data that breaks off or goes wrong leaves the rows
                    // decoded so far, as JUCE's reader does.
                    if (DGifGetLine (&gif, line.get(), desc.Width) == GIF_ERROR)
                        return finished (picture);

                    if (! picture.keeps ((juce::uint64) y))
                        continue;

                    auto* dest = picture.row ((juce::uint64) y);

                    if (dest == nullptr)
                        return {};

                    for (int x = 0; x < desc.Width; ++x)
                        if (picture.keeps ((juce::uint64) x))
                            picture.at (dest, (juce::uint64) x) = palette[line.get()[x]];
                }
            }

            return finished (picture);
        }

        ReadResult readGif (const juce::uint8* data, size_t size, Allocations& allocations)
        {
            // giflib checks only "GIF"; JUCE's reader wants a known version.
            if (size < 6 || (std::memcmp (data, "GIF87a", 6) != 0 && std::memcmp (data, "GIF89a", 6) != 0))
                return {};

            GifSource source { data, size };
            int error = 0;
            std::unique_ptr<GifFileType, GifCloser> gif (DGifOpen (&source, gifRead, &error));

            if (gif == nullptr || gif->SWidth == 0 || gif->SHeight == 0)
                return {};

            GifPalette palette {};
            applyPalette (palette, gif->SColorMap);
            int transparent = -1;

            for (;;)
            {
                GifRecordType type = UNDEFINED_RECORD_TYPE;

                if (DGifGetRecordType (gif.get(), &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
                    return {};

                if (type == IMAGE_DESC_RECORD_TYPE)
                    return readGifImage (*gif, palette, transparent, allocations);

                if (type == EXTENSION_RECORD_TYPE)
                {
                    int code = 0;
                    GifByteType* block = nullptr;

                    if (DGifGetExtension (gif.get(), &code, &block) == GIF_ERROR)
                        return {};

                    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0)
                        transparent = block[4];

                    while (block != nullptr)
                        if (DGifGetExtensionNext (gif.get(), &block) == GIF_ERROR)
                            return {};
                }
            }
        }
    }

    //==============================================================================
    bool isAcceptableSize (juce::uint64 width, juce::uint64 height) noexcept
    {
        return width > 0 && height > 0 && width <= maxDecodedPixels && height <= maxDecodedPixels / width;
    }

    ReadResult readDrawing (const void* data, size_t numBytes, const ReadLimits& limits)
    {
        const auto* d = static_cast<const juce::uint8*> (data);

        if (d == nullptr || numBytes < 4)
            return {};

        Allocations allocations (limits.allocationBudget);

        try
        {
            // The order and tests by which JUCE picks a reader.
            if (d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
                return readPng (d, numBytes, allocations);

            if (numBytes >= 24 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
                return readJpeg (d, numBytes, allocations);

            if (d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
                return readGif (d, numBytes, allocations);
        }
        catch (...)
        {
            // Only small bookkeeping allocations can throw (std::bad_alloc).
        }

        return {};
    }

    juce::Image readImage (const void* data, size_t numBytes) { return readDrawing (data, numBytes).image; }
}
