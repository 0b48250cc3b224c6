// The test's own X client. Input goes through XTest, so the server turns it
// into the same events a person's mouse and keyboard would give, with its
// own timestamps and focus rules.
#include "XTestInput.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>

namespace GuiTest {

namespace {

// Reply structures from xcb are allocated with malloc, and the caller must free them.
struct FreeReply
{
    void operator()(void* reply) const { free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// This returns the shift of the mask's lowest set bit: 0x00ff0000 gives 16, and a zero mask gives
// 0.
int lowestBit(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// This searches the visual lists of every allowed depth of the screen and returns nullptr when the
// id is in none of them.
xcb_visualtype_t* findVisual(xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == id) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

} // namespace

XTestInput::XTestInput()
{
    // A null display name makes xcb use $DISPLAY. xcb returns a connection object even on failure,
    // which is why the destructor disconnects unconditionally.
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        return;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    // A null reply means the server has no XTest, so open stays false and no other method may be
    // used.
    Reply<xcb_test_get_version_reply_t> version(
        xcb_test_get_version_reply(conn, xcb_test_get_version(conn, 2, 2), nullptr));
    open = screen != nullptr && version != nullptr;
}

XTestInput::~XTestInput()
{
    if (open) {
        for (xcb_window_t window : windows) {
            xcb_destroy_window(conn, window);
        }
        // The flush sends the destroy requests before the connection closes.
        xcb_flush(conn);
    }
    xcb_disconnect(conn);
}

xcb_window_t XTestInput::createParentWindow(int width, int height)
{
    const xcb_window_t window = xcb_generate_id(conn);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    xcb_map_window(conn, window);
    windows.push_back(window);
    // The round trip makes sure the map request has been handled before the caller looks for the
    // window.
    sync();
    return window;
}

void XTestInput::fake(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
    // The event is placed on the root window with the current server time. For motion, detail 0
    // makes rootX and rootY absolute root coordinates.
    xcb_test_fake_input(conn, type, detail, XCB_CURRENT_TIME, screen->root, rootX, rootY, 0);
    sync();
}

void XTestInput::movePointer(xcb_window_t window, int x, int y)
{
    // Fake motion takes root coordinates, so the window point is translated first. A window at
    // root (100, 50) and point (10, 20) gives (110, 70).
    Reply<xcb_translate_coordinates_reply_t> onRoot(xcb_translate_coordinates_reply(
        conn,
        xcb_translate_coordinates(conn, window, screen->root, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr));
    // Without a reply, for example when the window is gone, no motion is sent.
    if (onRoot) {
        fake(XCB_MOTION_NOTIFY, 0, onRoot->dst_x, onRoot->dst_y);
    }
}

void XTestInput::pressButton(uint8_t button) { fake(XCB_BUTTON_PRESS, button); }

void XTestInput::releaseButton(uint8_t button) { fake(XCB_BUTTON_RELEASE, button); }

void XTestInput::click(uint8_t button)
{
    pressButton(button);
    releaseButton(button);
}

bool XTestInput::findKey(uint32_t keysym, xcb_keycode_t& keycode, bool& shifted)
{
    const xcb_setup_t* setup = xcb_get_setup(conn);
    // This counts every keycode in the server's range; a range of 8 to 255 gives 248.
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, setup->min_keycode, count), nullptr));
    if (!mapping) {
        return false;
    }
    // Keysyms form one row of perKey columns per keycode. Keycode min+i at level L is syms[i *
    // perKey + L].
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    // The first two columns are the plain and the shifted level of group 1.
    for (int level = 0; level < 2 && level < perKey; ++level) {
        for (int i = 0; i < count; ++i) {
            if (syms[i * perKey + level] == keysym) {
                keycode = static_cast<xcb_keycode_t>(setup->min_keycode + i);
                shifted = level == 1;
                return true;
            }
        }
    }
    return false;
}

void XTestInput::pressKeysym(uint32_t keysym)
{
    // Unlike typeKeysym, only the found key is sent, without shift.
    xcb_keycode_t keycode = 0;
    bool shifted = false;
    if (findKey(keysym, keycode, shifted)) {
        fake(XCB_KEY_PRESS, keycode);
    }
}

void XTestInput::releaseKeysym(uint32_t keysym)
{
    xcb_keycode_t keycode = 0;
    bool shifted = false;
    if (findKey(keysym, keycode, shifted)) {
        fake(XCB_KEY_RELEASE, keycode);
    }
}

bool XTestInput::typeKeysym(uint32_t keysym)
{
    xcb_keycode_t keycode = 0;
    bool shifted = false;
    if (!findKey(keysym, keycode, shifted)) {
        return false;
    }
    // Shift is held around the key so the server reports the shifted-level keysym.
    if (shifted) {
        pressKeysym(XKB_KEY_Shift_L);
    }
    fake(XCB_KEY_PRESS, keycode);
    fake(XCB_KEY_RELEASE, keycode);
    if (shifted) {
        releaseKeysym(XKB_KEY_Shift_L);
    }
    return true;
}

bool XTestInput::typeText(const std::string& text)
{
    for (char c : text) {
        // Printable ASCII is its own keysym.
        if (!typeKeysym(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::vector<xcb_window_t> XTestInput::children(xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, xcb_query_tree(conn, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    // The children are copied out before the reply is freed at scope end.
    return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

xcb_window_t XTestInput::parentOf(xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, xcb_query_tree(conn, window), nullptr));
    return tree ? tree->parent : XCB_NONE;
}

bool XTestInput::size(xcb_window_t window, int& width, int& height)
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr));
    if (!geometry) {
        return false;
    }
    width = geometry->width;
    height = geometry->height;
    return true;
}

bool XTestInput::isViewable(xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr));
    // Viewable means the window and all its ancestors are mapped. A failed request counts as not
    // viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t XTestInput::inputFocus()
{
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    return focus ? focus->focus : XCB_NONE;
}

bool XTestInput::pixel(xcb_window_t window, int x, int y, VSTGUI::CColor& colour)
{
    // The window's visual is needed to know which bits of the pixel hold which channel.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr));
    // This requests a one-pixel ZPixmap image with every plane. The request fails, giving a null
    // reply, for a point outside the window.
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(conn,
                            xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                                          static_cast<int16_t>(y), 1, 1, UINT32_MAX),
                            nullptr));
    if (!attributes || !image) {
        return false;
    }
    const xcb_visualtype_t* visual = findVisual(screen, attributes->visual);
    const uint8_t* data = xcb_get_image_data(image.get());
    // Only TrueColor visuals are decoded, and at least four bytes are read as one pixel value.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR ||
        xcb_get_image_data_length(image.get()) < 4) {
        return false;
    }
    const bool lsbFirst = xcb_get_setup(conn)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The bytes are assembled by the server's byte order. LSB-first bytes 10 20 30 00 give
        // 0x00302010.
        value |= static_cast<uint32_t>(data[lsbFirst ? i : 3 - i]) << (8 * i);
    }
    // Each channel is masked and then shifted down. With red_mask 0x00ff0000, the value 0x00302010
    // gives red 0x30.
    auto channel = [&](uint32_t mask) { return static_cast<uint8_t>((value & mask) >> lowestBit(mask)); };
    colour =
        VSTGUI::CColor(channel(visual->red_mask), channel(visual->green_mask), channel(visual->blue_mask));
    return true;
}

// GetInputFocus serves only as a round trip. Its reply is freed unread.
void XTestInput::sync() { free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr)); }

} // namespace GuiTest
