/*
 * Turns a Qt key code into a name by a chain of lookups in which the first match wins: keypad
 * names if the key is on the keypad, then the named keys, function keys, the key's own character
 * and last its code in hex. The order matters, because Return and Enter stand in both tables.
 */
#include "platform/KeyNames.h"

#include <QString>

#include <array>
#include <cstdio>

namespace velkor::platform {
namespace {

// One table row. Different keys may share a name, as Tab and Backtab do (Qt reports Shift+Tab as
// Backtab), so a name cannot always be turned back into one key.
struct Named
{
    int key;
    const char* name;
};

// Keys whose name is not simply their character.
constexpr std::array kNamedKeys{
    Named{Qt::Key_Space, "space"},
    Named{Qt::Key_Return, "enter"},
    Named{Qt::Key_Enter, "enter"},
    Named{Qt::Key_Escape, "escape"},
    Named{Qt::Key_Tab, "tab"},
    Named{Qt::Key_Backtab, "tab"},
    Named{Qt::Key_Backspace, "deleteBack"},
    Named{Qt::Key_Delete, "deleteForward"},
    Named{Qt::Key_Insert, "insert"},
    Named{Qt::Key_Home, "home"},
    Named{Qt::Key_End, "end"},
    Named{Qt::Key_PageUp, "pageUp"},
    Named{Qt::Key_PageDown, "pageDown"},
    Named{Qt::Key_Up, "up"},
    Named{Qt::Key_Down, "down"},
    Named{Qt::Key_Left, "left"},
    Named{Qt::Key_Right, "right"},
    Named{Qt::Key_Shift, "shift"},
    Named{Qt::Key_Control, "ctrl"},
    Named{Qt::Key_Alt, "alt"},
    Named{Qt::Key_AltGr, "altGr"},
    Named{Qt::Key_Meta, "meta"},
    Named{Qt::Key_CapsLock, "capsLock"},
    Named{Qt::Key_NumLock, "numLock"},
    Named{Qt::Key_ScrollLock, "scrollLock"},
    Named{Qt::Key_Pause, "pause"},
    Named{Qt::Key_Print, "printScreen"},
    Named{Qt::Key_Menu, "menu"},
    Named{Qt::Key_Back, "back"},
    Named{Qt::Key_MediaPlay, "mediaPlayPause"},
    Named{Qt::Key_MediaTogglePlayPause, "mediaPlayPause"},
    Named{Qt::Key_MediaStop, "mediaStop"},
    Named{Qt::Key_MediaNext, "mediaNext"},
    Named{Qt::Key_MediaPrevious, "mediaPrevious"},
    Named{Qt::Key_VolumeUp, "volumeUp"},
    Named{Qt::Key_VolumeDown, "volumeDown"},
    Named{Qt::Key_VolumeMute, "volumeMute"},
};

// Keypad keys that are not digits.
constexpr std::array kKeypadKeys{
    Named{Qt::Key_Plus, "numPad+"},  Named{Qt::Key_Minus, "numPad-"},     Named{Qt::Key_Asterisk, "numPad*"},
    Named{Qt::Key_Slash, "numPad/"}, Named{Qt::Key_Period, "numPad."},    Named{Qt::Key_Comma, "numPad,"},
    Named{Qt::Key_Equal, "numPad="}, Named{Qt::Key_Enter, "numPadEnter"}, Named{Qt::Key_Return, "numPadEnter"},
};

} // namespace

std::string keyName(int qtKey, bool keypad)
{
    // A keypad key found in neither step here falls through to the general lookups, so Home
    // pressed on the keypad is plain "home", while Enter there is "numPadEnter".
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return "numPad" + std::string(1, static_cast<char>('0' + (qtKey - Qt::Key_0)));
        for (const auto& k : kKeypadKeys) {
            if (k.key == qtKey)
                return k.name;
        }
    }
    for (const auto& k : kNamedKeys) {
        if (k.key == qtKey)
            return k.name;
    }
    // Relies on Qt numbering the function keys without gaps: Key_F1 + 8 gives "f9".
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return "f" + std::to_string(qtKey - Qt::Key_F1 + 1);
    // Below the special range Qt keys are the Unicode code point of the key's (upper-case) character.
    if (qtKey > 0x20 && qtKey < Qt::Key_Escape && !(qtKey >= 0xd800 && qtKey <= 0xdfff)) {
        // Key_A is 0x41, which becomes "A" and then "a". Surrogate codes are kept out by the
        // condition because they are not characters on their own.
        const char32_t c = static_cast<char32_t>(qtKey);
        return QString::fromUcs4(&c, 1).toLower().toStdString();
    }
    // "key", at most eight hex digits and the terminator take 12 bytes, so the name is not cut
    // short. A code of 0 ends up here as "key0".
    char buf[24];
    std::snprintf(buf, sizeof buf, "key%x", static_cast<unsigned>(qtKey));
    return buf;
}

} // namespace velkor::platform
