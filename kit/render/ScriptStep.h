#pragma once
// kit::ScriptStep: one line of a script that drives the application as a person would.
//
//   tap "text" [SECONDS]  taps the frontmost visible view showing the text, else one whose text
//                         contains it (waiting a while for it, or up to SECONDS)
//   tap-at X Y            taps the window point
//   type "text"           types into the first responder ("\n" presses return)
//   type-file FILE        types the last word of the file's last line (a path not starting with
//                         "/" is taken from the application's home): a code a server wrote there
//   drag X1 Y1 X2 Y2      drags a finger from one window point to another
//   drag up|down|left|right N   drags the finger N points that way from the middle of the screen
//   drag "text" up|down|left|right N   drags the finger N points that way from the middle of the
//                         frontmost visible view showing the text (a row swiped to its delete button)
//   back                  goes back (the navigation bar's back button, or closes a presented screen)
//   tab N                 picks the Nth tab, counted from 1 at the left
//   wait SECONDS          lets the application run for that long (replies arrive, timers fire)
//   shake                 shakes the phone
//   turn N                holds the phone another way (1 portrait, 3 and 4 landscape left and right)
//   shot NAME             writes a picture of the screen, NAME.png, into the shots folder
//   expect "text" [SECONDS]  fails the run unless a visible view shows (or contains) the text
//   run NAME              runs an action the application offers its scripts under that name
//   open SCENE [KEY=VALUE ...]  opens the storyboard scene of that name with those inputs (texts,
//                         handed over by key as an opener does) on the navigation stack that shows,
//                         as its openers push it: for screens no other screen leads to
//   # ...                 a comment; blank lines are skipped
//
// Texts are in double quotes with \" \\ and \n escapes; a text without quotes is the rest of the line.

#include <string>
#include <utility>
#include <vector>

namespace kit {

struct ScriptStep {
    enum class Kind { Tap, TapAt, Type, TypeFile, Drag, DragBy, DragText, Back, Tab, Wait, Shake, Turn, Shot, Expect, Run, Open };

    Kind kind = Kind::Wait;
    std::string text;             // tap, type, expect, drag-text, type-file's file; the direction of drag-by; shot's, run's and open's name
    std::string direction;        // drag-text's direction
    std::vector<double> numbers;  // points, seconds, the tab's number
    std::vector<std::pair<std::string, std::string>> inputs;  // open's keys and values, in order
    int line = 0;                 // in the script, from 1
    std::string source;           // the line as written

    std::string description() const;  // "line 3: tap \"登录\""
};

}  // namespace kit
