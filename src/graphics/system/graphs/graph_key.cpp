#include "graphics/system/graphs/graph_key.h"

#include <string>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/curves.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// Character height in page units of a key label of height scale 1.
constexpr float KEY_LABEL_HEIGHT = 0.0166667f;
// A key label is written as this many characters.
constexpr std::size_t KEY_LABEL_LENGTH = 132;

int32_t styled_curve(int32_t curve) { return (curve - 1) % GS_MAX_CURVES + 1; }

}  // namespace

void GS_KEY(int32_t num_curves, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_KEY ")) return;
  bool draw = false;
  bool frame = false;
  GS_REGION key{};
  GS_INQ_KEY(draw, key.x_min, key.y_min, key.x_max, key.y_max, frame, status);
  if (status != STATUS_GOOD || !draw) return;
  const float w = key.x_max - key.x_min;
  const float h = key.y_max - key.y_min;
  const float row = num_curves > 0 ? 0.8f * h / static_cast<float>(num_curves) : 0.0f;
  auto row_top = [&](int32_t i) { return key.y_max - 0.1f * h - static_cast<float>(i - 1) * row; };

  // Page coordinates serve as data coordinates inside the key.
  GS_REGION ddr{};
  GS_REGION dgpp{};
  GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);

  // Samples: a short falling line of three points across each row, with
  // error bars of a fixed fraction of the key's size.
  const float sample_x[3] = {key.x_min + 0.1f * w, key.x_min + 0.2f * w, key.x_min + 0.3f * w};
  const float x_error[3] = {0.04f * w, 0.04f * w, 0.04f * w};
  const float y_error[3] = {0.04f * h, 0.04f * h, 0.04f * h};
  for (int32_t i = 1; i <= num_curves && status == STATUS_GOOD; ++i) {
    const float t = row_top(i);
    const float sample_y[3] = {t - 0.25f * row, t - 0.5f * row, t - 0.75f * row};
    GS_XYCURVE(3, 1, 3, sample_x, sample_y, x_error, x_error, y_error, y_error, styled_curve(i), status);
  }

  int32_t font = 1, colour = 1, frame_type = 1, frame_colour = 1;
  float height = 1.0f, width = 1.0f, spacing = 0.0f, frame_width = 1.0f;
  GS_INQ_KEYSTYLE(font, colour, height, width, spacing, frame_type, frame_width, frame_colour, status);
  if (frame) {
    GS_LINESTYLE(frame_type, frame_width, frame_colour, status);
    GS_RECTANGLE(key, true, false, status);
  }

  GS_TEXTSTYLE(font, colour, KEY_LABEL_HEIGHT * height, width, spacing, 3, 1, 3, 0.0f, 1.0f, status);
  for (int32_t i = 1; i <= num_curves && status == STATUS_GOOD; ++i) {
    std::string label;
    GS_INQ_KEYLABEL(styled_curve(i), label, status);
    label.resize(KEY_LABEL_LENGTH, ' ');
    PG_TEXT(key.x_min + 0.4f * w, row_top(i) - 0.5f * row, label, status);
  }

  // Back to the transform of the graph, also after a failure above, so that
  // later drawing in data units lands on the graph.
  int32_t restore = STATUS_GOOD;
  PG_DATAWINDOW(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, restore);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
}
