#pragma once
// A key pressed or released. The phone's back key arrives as KEY_BACK (6),
// the same code as the desktop's escape key.
#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_ENTER = 11,
        KEY_MENU = 12,
        KEY_SPACE = 13,
        KEY_LEFT_ARROW = 14,
        KEY_RIGHT_ARROW = 15,
        KEY_UP_ARROW = 16,
        KEY_DOWN_ARROW = 17,
        KEY_HOME = 18,
        KEY_END = 19,
        KEY_DELETE = 20,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

}  // namespace engine
