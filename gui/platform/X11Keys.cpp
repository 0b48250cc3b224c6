// Key events to VstKeyCodes through xkbcommon. The layout is read once per
// connection and again when the server announces a new one; the modifiers
// come with each event, so no key state is tracked between events.
#include "X11Keys.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace VSTGUI {

namespace {

uint8_t virtualKeyFromKeysym(xkb_keysym_t sym)
{
    switch (sym) {
    case XKB_KEY_BackSpace:
        return VKEY_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: // shift+tab
        return VKEY_TAB;
    case XKB_KEY_Return:
        return VKEY_RETURN;
    case XKB_KEY_Escape:
        return VKEY_ESCAPE;
    case XKB_KEY_space:
        return VKEY_SPACE;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
        return VKEY_END;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
        return VKEY_HOME;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
        return VKEY_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
        return VKEY_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
        return VKEY_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
        return VKEY_DOWN;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
        return VKEY_DELETE;
    case XKB_KEY_KP_Enter:
        return VKEY_ENTER;
    default:
        return 0;
    }
}

bool isControlCharacter(uint32_t c) { return c < 0x20 || c == 0x7f; }

uint8_t modifiersFromState(uint16_t state)
{
    uint8_t result = 0;
    if (state & XCB_MOD_MASK_SHIFT) {
        result |= MODIFIER_SHIFT;
    }
    if (state & XCB_MOD_MASK_CONTROL) {
        result |= MODIFIER_CONTROL;
    }
    if (state & XCB_MOD_MASK_1) {
        result |= MODIFIER_ALTERNATE;
    }
    return result;
}

} // namespace

X11Keyboard::X11Keyboard(xcb_connection_t* connection) : connection(connection)
{
    // A layout from the server needs no include paths from the environment.
    context = xkb_context_new(
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    reload();
}

X11Keyboard::~X11Keyboard()
{
    release();
    xkb_context_unref(context);
}

void X11Keyboard::release()
{
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    state = nullptr;
    keymap = nullptr;
}

void X11Keyboard::reload()
{
    release();
    if (!context || !xkb_x11_setup_xkb_extension(
                        connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        return;
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) {
        return;
    }
    keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap) {
        state = xkb_x11_state_new_from_device(keymap, connection, device);
    }
}

bool X11Keyboard::translate(xcb_keycode_t keycode, uint16_t modifierState, VstKeyCode& key)
{
    if (!state) {
        return false;
    }
    // The core state field holds the eight real modifiers in XKB's own
    // order and the group in bits 13 and 14.
    constexpr uint16_t kRealModifiers = 0xff;
    constexpr int kGroupShift = 13;
    constexpr uint16_t kGroupBits = 3;
    xkb_state_update_mask(state, modifierState & kRealModifiers, 0, 0, 0, 0,
                          (modifierState >> kGroupShift) & kGroupBits);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);

    key = VstKeyCode();
    key.modifier = modifiersFromState(modifierState);
    key.virt = virtualKeyFromKeysym(sym);
    if (key.virt == VKEY_SPACE) {
        // Text fields insert it, other views read it as a named key.
        key.character = ' ';
    } else if (key.virt == 0) {
        uint32_t c = xkb_state_key_get_utf32(state, keycode);
        if (isControlCharacter(c)) {
            // Control turns letters into control codes; views want the letter.
            c = xkb_keysym_to_utf32(sym);
        }
        key.character = isControlCharacter(c) ? 0 : static_cast<int32_t>(c);
    }
    return key.virt != 0 || key.character != 0;
}

} // namespace VSTGUI
