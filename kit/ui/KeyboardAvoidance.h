#pragma once
// kit::KeyboardAvoidance: keeps the text being edited above the keyboard, as the phone does. When
// the keyboard is up and a field inside a scroll view (a table, a form) edits, that scroll view
// gets room at its bottom for the part of it the keyboard covers and scrolls the field into view
// above the keyboard; when the keyboard goes down the room is taken back.

namespace kit {

class View;

class KeyboardAvoidance {
public:
    static void reveal(View& field);
    static void release();
    static void reset();  // forgets the scroll view without touching it (between tests)
};

}  // namespace kit
