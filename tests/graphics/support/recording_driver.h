// A recording window driver for tests of everything above the window
// driver: it is installed in the driver table, notes each driver call, keeps
// every primitive with the output attributes in force when it was drawn, and
// hands out a scripted queue of events (presses at page coordinates, typed
// lines ended with Enter, Tab, resizes). When the queue runs dry a waiting
// read reports a failed window, so no wait of the code under test can run
// for ever.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace talvo::test {

// One event the recording window driver hands out.
struct FakeEvent {
  int32_t event = -1;
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
  int32_t client_width = 0;  // a new client size comes with the event when set
  int32_t client_height = 0;
};

// A press at a page position.
FakeEvent press_at(float x, float y);
// A typed line ended with Enter.
FakeEvent enter_line(const std::string& text);
// Tab.
FakeEvent tab_key();
// The window resized to a new client size in pixels.
FakeEvent resize_to(int32_t width, int32_t height);

// The output attributes of the low-level graphics when a primitive was drawn.
struct FakeAttributes {
  int32_t line_type = 0;
  float line_width = 0.0f;
  int32_t line_colour = 0;
  int32_t fill_colour = 0;
  int32_t marker_type = 0;
  float marker_scale = 0.0f;
  int32_t marker_colour = 0;
  int32_t text_font = 0;
  int32_t text_colour = 0;
  float text_height = 0.0f;
  int32_t text_h_align = 0;
  int32_t text_v_align = 0;
  float text_angle = 0.0f;  // degrees
};

// One primitive: "PL", "FA", "PM" or "TEXT", its points in world and in page
// coordinates, its text and the attributes in force.
struct FakePrimitive {
  std::string kind;
  std::vector<float> x;
  std::vector<float> y;
  std::vector<float> page_x;
  std::vector<float> page_y;
  std::string text;
  FakeAttributes attributes;
  bool taken_back = false;  // a restored page put back what was under it
  bool clipped = false;  // drawn with clipping on: only its part inside the clipping rectangle shows
};

// What the recording window driver saw and what it answers.
struct FakeX11 {
  std::vector<std::string> calls;        // routine names with their main arguments
  std::map<std::string, int32_t> codes;  // return code per routine name (default 0)
  std::vector<FakePrimitive> primitives;
  int32_t client_width = 500;
  int32_t client_height = 707;
  float text_width_per_character = 0.01f;  // page width of one character
  // When above 0, a character is this many current text heights wide, as a
  // font drawn at that height measures, in place of the fixed width above.
  float text_width_per_height = 0.0f;
  bool has_window = false;
  std::deque<FakeEvent> events;
  std::string last_prompt;
  std::string last_title;
  int32_t last_format = -1;
  int32_t last_width = 0;
  int32_t last_height = 0;
  int32_t event_calls = 0;
  int32_t text_box_calls = 0;  // event reads with an entry field
  int32_t last_start_with_text = -1;  // whether the entry field started with the text
  std::string last_start_text;        // the text the entry field was handed
  // The region of the last byte image shown, row by row from its first row.
  std::vector<uint8_t> last_bytes;
  // The scaling range the last real image was handed with.
  float last_image_range[2] = {0.0f, 0.0f};
  // Pages kept: the count of primitives when each was kept, innermost
  // last. A restore takes back every primitive drawn since.
  std::vector<std::size_t> saved_pages;
  // The transformation last handed to the driver.
  float window[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float viewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  bool clipping = false;
};

FakeX11& fake_x11();

// Installs the recording driver as the window driver.
void install_fake_x11();

// The recorded primitives of one kind ("PL", "FA", "PM", "TEXT").
std::vector<FakePrimitive> primitives_of(const std::string& kind);
// How many driver calls of that name were made.
int calls_named(const std::string& name);
// The texts written, in order.
std::vector<std::string> texts_written();
// The texts on the page now: those written, less those that a restored
// page took back.
std::vector<std::string> texts_on_page();
// The page width of a drawn text, trailing blanks left out, as the driver
// measures it at the text height it was drawn with.
float drawn_width(const FakePrimitive& text);

}  // namespace talvo::test
