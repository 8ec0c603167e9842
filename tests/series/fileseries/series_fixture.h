// What the file series tests share: a graphics binding that answers the
// series questions from queues and keeps the boxes shown, synthetic images
// written to disk in two formats (16-bit TIFF and the native format), and a
// fixture with program arrays of a given size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fileio/native/native_format.h"
#include "graphics/system/session/macro_graphics.h"
#include "records/main_state.h"
#include "series/fileseries/fileseries_state.h"
#include "support/capture.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "support/tiff_file.h"

namespace talvo::test {

// File selections, yes/no answers, integers and texts taken in order; an
// empty queue keeps the value offered.
class SeriesAnswers : public MacroGraphics {
 public:
  // Registers this object as the graphics binding, so the program's questions arrive at the
  // overrides below for as long as it lives.
  SeriesAnswers() { set_macro_graphics(this); }
  ~SeriesAnswers() override { set_macro_graphics(nullptr); }
  // The binding is held by address, and a copy's destructor would unregister the original, so
  // copying is ruled out.
  SeriesAnswers(const SeriesAnswers&) = delete;
  SeriesAnswers& operator=(const SeriesAnswers&) = delete;

  // An empty queue cancels the selection, and so does an empty string, which is also taken off the
  // queue. A test can therefore cancel one selection and still answer the next: with "" and
  // "a.tif" queued, the first call cancels and the second returns "a.tif". A cancelled call leaves
  // file_name as it was.
  void GS_FILESELECTION(const std::vector<std::string>&, const std::vector<std::string>&, int, bool& cancelled,
                        std::string& file_name, int32_t&) override {
    cancelled = files.empty() || files.front().empty();
    if (!files.empty()) {
      if (!cancelled) file_name = files.front();
      files.pop_front();
    }
  }
  // The first prompt line is recorded before the answer is taken, so the question is kept even
  // when the queue is empty and the offered value stands.
  void GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>&, bool& value,
               int32_t&) override {
    questions.push_back(prompt.empty() ? std::string() : prompt.front());
    if (!yes_no.empty()) {
      value = yes_no.front();
      yes_no.pop_front();
    }
  }
  // The limits are recorded but not applied to the queued integer, so an answer outside them is
  // passed on unchanged.
  void GS_INPI(bool, int32_t lower, int32_t upper, bool, std::string_view prompt, const std::vector<std::string>&,
               const std::vector<std::string>&, int32_t& value, int32_t&) override {
    questions.push_back(std::string(prompt));
    ranges.push_back({lower, upper});
    if (!integers.empty()) {
      value = integers.front();
      integers.pop_front();
    }
  }
  void GS_INPC(bool, std::string_view prompt, const std::vector<std::string>&, const std::vector<std::string>&,
               std::string& text, int32_t&) override {
    questions.push_back(std::string(prompt));
    if (!texts.empty()) {
      text = texts.front();
      texts.pop_front();
    }
  }
  void GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t&) override {
    format = 0;
    width = 1.0f;
    height = 1.0f;
  }
  void GS_SET_MENULAYOUT(int, int, int, int, int32_t&) override {}
  void GS_FMENU(const std::vector<std::string>&, const std::vector<std::string>&, int32_t&) override {}
  // With no choice left the status becomes a user escape, so a menu loop that checks it can end
  // instead of asking again. Otherwise the front command is returned as a typed menu choice and
  // the coordinates stay untouched.
  void GS_INP_MENUCHOICE(const std::vector<std::string>&, int, int& input_type, std::string& command, float&,
                         float&, int32_t& status) override {
    if (choices.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    input_type = GS_INPUT_CHOICE;
    command = choices.front();
    choices.pop_front();
  }
  // Both kinds of prompt go into one list, in the order they were shown.
  void GS_FPROMPT(const std::vector<std::string>& lines, int32_t&) override { prompts.push_back(lines); }
  void GS_PPROMPT(const std::vector<std::string>& lines, int32_t&) override { prompts.push_back(lines); }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override { warnings.push_back(lines); }
  void GS_MESSAGE(const std::vector<std::string>& lines, int32_t&) override { messages.push_back(lines); }
  void GS_UPDATE(int32_t&) override {}
  void GS_BACKGROUND(int32_t&) override {}

  // The answers in these queues are used up from the front, whereas the records that follow keep
  // growing until a test clears them.
  std::deque<std::string> files;
  std::deque<bool> yes_no;
  std::deque<int32_t> integers;
  std::deque<std::string> texts;
  std::deque<std::string> choices;
  // Yes/no, integer and text questions share this list in the order asked; file selections and
  // menu choices are not entered.
  std::vector<std::string> questions;
  // One pair for each integer question, lower limit first, so the second integer asked has its
  // limits at ranges[1].
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<std::vector<std::string>> prompts;
  std::vector<std::vector<std::string>> warnings;
  std::vector<std::vector<std::string>> messages;
};

using pixel_values = std::function<float(int32_t k, int32_t x, int32_t y)>;
// Whether pixel (x, y) of image k is masked.
using pixel_mask = std::function<bool(int32_t k, int32_t x, int32_t y)>;

// The function f is called with coordinates from 1, as index() expects, while the axis arrays
// count from 0. Pixel 1 therefore has the axis value 0.5, its centre, and pixel 8 has 7.5.
inline IMAGE_RECORD synthetic_image(int32_t nx, int32_t ny, int32_t k, const pixel_values& f) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x) image.data[image.index(x, y)] = f(k, x, y);
  image.defined = true;
  image.size = DIM_RECORD{nx, ny};
  // The region is inclusive and counts from 1, so it covers the whole image.
  image.roi = REGION_RECORD{1, 1, nx, ny};
  for (int32_t x = 0; x < nx; ++x) image.XAXIS[static_cast<std::size_t>(x)] = static_cast<float>(x) + 0.5f;
  for (int32_t y = 0; y < ny; ++y) image.YAXIS[static_cast<std::size_t>(y)] = static_cast<float>(y) + 0.5f;
  image.title = "synthetic";
  return image;
}

class SeriesTest : public ScriptedInput {
 protected:
  // The base class is set up first, then the program and series states are reset, and only then
  // are the arrays allocated, because they belong to the state just reset.
  void SetUp() override {
    ScriptedInput::SetUp();
    main_state_reset_for_tests();
    fileseries_state_reset_for_tests();
    // The pause between images does nothing here, so a series runs without waiting.
    fileseries_state().pause = [](float, int32_t&) {};
    for (IMAGE_RECORD& r : main_state().data_records) {
      IO_IMAGE_ALLOCATE(64, 64, false, r, status);
    }
    RESULTS_VECTORS_RECORD& results = main_state().results;
    results.max_values = RESULTS_MAX_VALUES;
    results.num_vectors = 10;
    results.values.assign(static_cast<std::size_t>(results.max_values) * 10, 0.0f);
    // A first index beyond the last one (0) gives every result vector an empty range until
    // something is stored in it.
    results.first_index.assign(10, results.max_values + 1);
    results.last_index.assign(10, 0);
    results.titles.assign(10, std::string());
  }
  // The pointer is looked up at each call, so after a command has run these accessors follow
  // whichever record is then current. A reference kept from before the command may not.
  IMAGE_RECORD& current() { return *record_pointers().current_data; }
  IMAGE_RECORD& memory() { return *record_pointers().memory_data; }
  EXPERIMENT_RECORD& current_experiment() { return *record_pointers().current_experiment; }
  EXPERIMENT_RECORD& memory_experiment() { return *record_pointers().memory_experiment; }

  // Writes images 1 to n of the function as <stem>_NNN.<ext>; the format
  // follows the extension ("tif" or "tvo"). A native-format file carries
  // the mask given, if any.
  std::vector<std::string> write_series(const std::string& stem, const std::string& ext, int32_t n, int32_t nx,
                                        int32_t ny, const pixel_values& f, const EXPERIMENT_RECORD& e = {},
                                        const pixel_mask& masked = nullptr) {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= n; ++k) {
      char number[16];
      // Three padded digits keep the names equal in length: image 7 becomes 007. The numbers start
      // at 1, so names[0] is image 1.
      std::snprintf(number, sizeof number, "%03d", k);
      const std::string name = folder.path(stem + "_" + number + "." + ext);
      IMAGE_RECORD image = synthetic_image(nx, ny, k, f);
      // An empty function means no mask, and mask_defined is then left as the synthetic image has
      // it.
      if (masked) {
        for (int32_t y = 1; y <= ny; ++y)
          for (int32_t x = 1; x <= nx; ++x) image.mask[image.index(x, y)] = masked(k, x, y) ? 1 : 0;
        image.mask_defined = true;
      }
      write_image(name, ext, image, e);
      names.push_back(name);
    }
    return names;
  }

  // Writes the image to the named file in the format of the extension.
  void write_image(const std::string& name, const std::string& ext, const IMAGE_RECORD& image,
                   const EXPERIMENT_RECORD& e = {}) {
    // Only "tif" selects TIFF, and the experiment record is not passed to it; every other
    // extension is written in the native format.
    if (ext == "tif") {
      write_tiff16(name, image);
      return;
    }
    // The native writer takes its file name from the scripted input, so a test sets the input for
    // its own command after its images are written.
    set_input(name + "\n");
    ConsoleCapture quiet;
    // Starting from -1 makes the check below fail if the writer never sets a return code.
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", image, e, rc, status);
    EXPECT_EQ(rc, 0);
  }

  ScratchFolder folder{"file_series"};
  // Being a member, it is registered before SetUp runs and stays so through TearDown. It is
  // destroyed before the folder, which is declared first.
  SeriesAnswers answers;
};

}  // namespace talvo::test
