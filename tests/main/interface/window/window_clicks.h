// A second client of the virtual X server that acts as the person at the
// program's graphics window: it waits until a point of the window shows a
// colour, then presses and releases the left button there; or it looks at
// what the window shows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace talvo::test {

// Waits (at most timeout_ms) for the window of that title to show a yellow
// button face at pixel (x, y), then clicks there; true when it clicked.
// When the time runs out the window is asked to close twice (the second
// close confirms the end of the run), so that a program waiting on it ends.
bool click_on_yellow(const std::string& title, int x, int y, int timeout_ms);

// The same, clicking at pixel (x, y) once pixel (yellow_x, yellow_y) shows
// a yellow button face: a click on a drawing beside the buttons.
bool click_when_yellow(const std::string& title, int yellow_x, int yellow_y, int x, int y, int timeout_ms);

// Waits (at most timeout_ms) until every pixel (x, y) of the window shows a
// yellow button face (yellow true), or until none does (yellow false); true
// when that came. When the time runs out the window is asked to close.
bool wait_for_yellow(const std::string& title, const std::vector<std::pair<int, int>>& pixels, bool yellow,
                     int timeout_ms);

// The picture of the window of that title as 0xRRGGBB values, row by row
// from the top left; waits (at most timeout_ms) for the window to be shown.
// False when it never was.
bool capture_window(const std::string& title, int& width, int& height, std::vector<unsigned long>& rgb,
                    int timeout_ms);

// Clears the whole window of that title and has the server send it an
// expose, as when a window laid over it goes away; true when it was found.
bool expose_window(const std::string& title, int timeout_ms);

// Gives the window of that title a drawing area of width x height, as the
// user does by dragging its frame; true when it was found.
bool resize_window(const std::string& title, int width, int height, int timeout_ms);

// Gives the window of that title each of the sizes (width, height) in turn,
// back to back or `apart_ms` apart, as a quick drag of its frame does; true
// when it was found. `just_before` (where given) runs once the window is
// found, right before the first resize is sent.
bool resize_window_in_turn(const std::string& title, const std::vector<std::pair<int, int>>& sizes,
                           int timeout_ms, const std::function<void()>& just_before = {}, int apart_ms = 0);

// Asks the window of that title to close, as the window manager's close
// button does; true when it was found.
bool close_window(const std::string& title, int timeout_ms);

}  // namespace talvo::test
