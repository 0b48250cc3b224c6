#include "EditorFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "HostProcessData.h"

namespace EditorTests {

Image EditorFixture::snapshot(IPlugView* view, double scale)
{
    FUnknownPtr<VSTGUI::IEditorSnapshot> snapshotter(view);
    if (!snapshotter) {
        return nullptr;
    }
    char path[] = "/tmp/lumenfold-editor-XXXXXX.png";
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
        return nullptr;
    }
    close(fd);
    Image image;
    if (snapshotter->writeSnapshot(path, scale) == kResultOk) {
        image.reset(cairo_image_surface_create_from_png(path));
    }
    unlink(path);
    return image;
}

std::string EditorFixture::resourceDirectory() const
{
    // …/X.vst3/Contents/x86_64-linux/X.so → …/X.vst3/Contents/Resources
    std::string path = TestHost::testEffectModulePath("Effect");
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
    ProcessData data{};
    buffers.attach(data, 16);
    data.inputParameterChanges = &changes;
    ASSERT_EQ(instance.processor->process(data), kResultOk);
}

namespace {
uint32_t argbAt(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel;
}
} // namespace

::testing::AssertionResult showsStripFrame(cairo_surface_t* picture, int x, int y, cairo_surface_t* strip,
                                           int frameSize, int frame)
{
    if (!picture || !strip) {
        return ::testing::AssertionFailure() << "no picture or no strip";
    }
    // The panel behind shows through the strip's transparent corners, so
    // only the strip's opaque pixels are compared.
    int compared = 0;
    for (int row = 0; row < frameSize; ++row) {
        for (int column = 0; column < frameSize; ++column) {
            const uint32_t expected = argbAt(strip, column, frame * frameSize + row);
            if ((expected >> 24) != 0xff) {
                continue;
            }
            ++compared;
            const uint32_t found = argbAt(picture, x + column, y + row);
            if (found != expected) {
                char text[160];
                std::snprintf(text, sizeof text, "at (%d, %d) of frame %d: found %08x, the strip has %08x",
                              column, row, frame, found, expected);
                return ::testing::AssertionFailure() << text;
            }
        }
    }
    if (compared == 0) {
        return ::testing::AssertionFailure() << "frame " << frame << " has no opaque pixel to compare";
    }
    return ::testing::AssertionSuccess();
}

} // namespace EditorTests
