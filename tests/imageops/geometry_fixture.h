// Fixture of the geometric and filter operation tests: a fresh run whose
// standard input is a text the test sets, the saved answers and the database
// back at their start, and small records made by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/records.h"
#include "image_record_fixture.h"
#include "imageops/imageops_state.h"
#include "dialogue/experiment_record.h"
#include "support/scripted_input.h"

namespace talvo::test {

class GeometryRun : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    database_reset_for_tests();
    imageops_state_reset_for_tests();
    current_experiment.pixel_sizes_defined = true;
    current_experiment.x_pixel_size = 1.0e-4f;
    current_experiment.y_pixel_size = 2.0e-4f;
  }

  // Runs body with these lines on standard input; returns what it wrote.
  std::string run(const std::string& answers, const std::function<void()>& body) {
    set_input(answers);
    ConsoleCapture console;
    body();
    return console.text();
  }

  // An nx x ny array, defined over its whole extent, axis values at the
  // pixel centres, element (x, y) = value(x, y).
  static IMAGE_RECORD image(int32_t nx, int32_t ny, bool variances,
                            const std::function<float(int32_t, int32_t)>& value) {
    IMAGE_RECORD r = make_image(nx, ny, variances);
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x) r.data[r.index(x, y)] = value(x, y);
    return r;
  }

  static IMAGE_RECORD filled(int32_t nx, int32_t ny, float v, bool variances = false) {
    return image(nx, ny, variances, [v](int32_t, int32_t) { return v; });
  }

  static float at(const IMAGE_RECORD& r, int32_t x, int32_t y) { return r.data[r.index(x, y)]; }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  EXPERIMENT_RECORD current_experiment;
  EXPERIMENT_RECORD memory_experiment;
};

}  // namespace talvo::test
