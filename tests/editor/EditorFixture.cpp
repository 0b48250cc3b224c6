/*
 * Gives the editor tests their raw material: an editor's offscreen picture, image files from the
 * module's bundle, and pixel checks that compare the two. snapshot asks the view to write a PNG to
 * a unique temporary file, loads it with cairo and deletes the file. resourceImage finds the
 * bundle's Resources directory from modulePath, so the effect's own artwork is read without going
 * through the editor. pressTap runs one 16-frame process block that carries only the Tap change.
 * showsImageRows and showsStripFrame compare only the opaque pixels of a source image with the
 * picture.
 */
#include "EditorFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "HostProcessData.h"

namespace EditorTests {

Image EditorFixture::snapshot(IPlugView* view, double scale)
{
    // Without the snapshot interface the view cannot draw offscreen, so the result is a null
    // Image.
    FUnknownPtr<VSTGUI::IEditorSnapshot> snapshotter(view);
    if (!snapshotter) {
        return nullptr;
    }
    char path[] = "/tmp/lumenfold-editor-XXXXXX.png";
    // The 4 keeps the ".png" suffix, and only the XXXXXX part is replaced; the file is created so
    // the name stays unique, then closed because writeSnapshot writes by path.
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
        return nullptr;
    }
    close(fd);
    Image image;
    if (snapshotter->writeSnapshot(path, scale) == kResultOk) {
        // If the PNG cannot be read, cairo returns a surface in an error state rather than null,
        // which is why showsImageRows checks the image's status.
        image.reset(cairo_image_surface_create_from_png(path));
    }
    // The file is removed whether or not the write succeeded; on failure the Image stays null.
    unlink(path);
    return image;
}

std::string EditorFixture::resourceDirectory() const
{
    // …/X.vst3/Contents/x86_64-linux/X.so → …/X.vst3/Contents/Resources
    std::string path = modulePath;
    // Each erase drops one trailing path component, first the file name and then the architecture
    // directory, so modulePath needs at least two slashes.
    path.erase(path.find_last_of('/'));
    path.erase(path.find_last_of('/'));
    return path + "/Resources";
}

Image EditorFixture::resourceImage(const std::string& fileName) const
{
    return Image(cairo_image_surface_create_from_png((resourceDirectory() + "/" + fileName).c_str()));
}

void EditorFixture::pressTap()
{
    TestHost::AudioBuffers buffers(2, 16);
    TestHost::ParameterChanges changes;
    changes.add(kTap, 1.0);
    // Zero-initialised so every field that attach and the parameter changes do not set stays
    // empty.
    ProcessData data{};
    buffers.attach(data, 16);
    data.inputParameterChanges = &changes;
    // In a void function ASSERT_EQ only returns from pressTap, so callers must check
    // HasFatalFailure themselves.
    ASSERT_EQ(instance.processor->process(data), kResultOk);
}

namespace {
uint32_t argbAt(cairo_surface_t* s, int x, int y)
{
    // Flushing makes any pending drawing land in memory before the raw bytes are read; in
    // CAIRO_FORMAT_ARGB32 the native 32-bit word holds alpha in its top byte.
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel;
}
} // namespace

::testing::AssertionResult showsImageRows(cairo_surface_t* picture, int x, int y, cairo_surface_t* image,
                                          int sourceTop, int height)
{
    if (!picture || !image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        return ::testing::AssertionFailure() << "no picture or no image";
    }
    const int width = cairo_image_surface_get_width(image);
    // The picture and the image must both hold the whole compared area, so argbAt never reads past
    // either surface.
    if (sourceTop < 0 || sourceTop + height > cairo_image_surface_get_height(image) ||
        x + width > cairo_image_surface_get_width(picture) ||
        y + height > cairo_image_surface_get_height(picture)) {
        return ::testing::AssertionFailure() << "rows outside the image or the picture";
    }
    int compared = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const uint32_t expected = argbAt(image, column, sourceTop + row);
            // Translucent image pixels are skipped because the panel blends through them.
            if ((expected >> 24) != 0xff) {
                continue;
            }
            ++compared;
            const uint32_t found = argbAt(picture, x + column, y + row);
            if (found != expected) {
                char text[160];
                std::snprintf(text, sizeof text, "at (%d, %d) of row %d: found %08x, the image has %08x",
                              column, row, sourceTop + row, found, expected);
                return ::testing::AssertionFailure() << text;
            }
        }
    }
    // A fully transparent region would otherwise pass without checking anything.
    if (compared == 0) {
        return ::testing::AssertionFailure() << "no opaque pixel to compare";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsStripFrame(cairo_surface_t* picture, int x, int y, cairo_surface_t* strip,
                                           int frameSize, int frame)
{
    // Frame n begins at row n × frameSize; for example, frame 50 of a 64-pixel knob strip covers
    // rows 3200 to 3263.
    return showsImageRows(picture, x, y, strip, frame * frameSize, frameSize);
}

} // namespace EditorTests
