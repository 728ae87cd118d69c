#pragma once
// The controls of an editor's faceplate as kelvo-editor --controls lists them, read from the
// view itself: each control's name (its accessibility label, which is the parameter's name for
// a dial or slider, else its title), its kind, the point where a click lands on it in view
// points at 100 % (the coordinates the actions take) and whether DETAIL shows it.

#include "editor_input.h"

#include <string>
#include <vector>

struct ListedControl {
    std::string name;
    std::string kind;  // dial, slider, button, pop-up
    NSPoint point;     // its centre, or where a click lands on it when the centre is another's
    std::string shown; // always, DETAIL off, DETAIL on
};

// The view's controls, those shown in both modes first, then those that DETAIL hides, then
// those it shows; within each, by kind, then row by row, left to right. Presses DETAIL twice to
// see them, leaving the view in the mode it was in. [main thread]
std::vector<ListedControl> listControls(EditorInput& input);

// What --controls prints for the unit of that product: a heading and the table.
std::string controlListing(const std::string& product, const std::vector<ListedControl>& controls);
