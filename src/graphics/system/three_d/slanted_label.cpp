#include "graphics/system/three_d/slanted_label.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace talvo {

namespace {

// The upright box round the label's cell starting `gap` across the axis.
GS_REGION label_box(const GS_SLANTED_AXIS& axis, const GS_TEXT_ROOM& label, float ux, float uy, float nx, float ny,
                    float gap) {
  const float mx = 0.5f * (axis.ax + axis.bx) + gap * nx;
  const float my = 0.5f * (axis.ay + axis.by) + gap * ny;
  GS_REGION box{mx, my, mx, my};
  for (const float along : {-0.5f * label.width, 0.5f * label.width})
    for (const float across : {0.0f, label.cell}) {
      const float x = mx + along * ux + across * nx;
      const float y = my + along * uy + across * ny;
      box.x_min = std::min(box.x_min, x);
      box.x_max = std::max(box.x_max, x);
      box.y_min = std::min(box.y_min, y);
      box.y_max = std::max(box.y_max, y);
    }
  return box;
}

}  // namespace

float gs_slanted_label_gap(const GS_SLANTED_AXIS& axis, const GS_SLANTED_AXIS_TEXTS& texts, float gap) {
  const float length = std::hypot(axis.bx - axis.ax, axis.by - axis.ay);
  if (!(length > 0.0f) || !(texts.label.width > 0.0f) || !(texts.label.cell > 0.0f)) return gap;
  std::vector<GS_REGION> numbers;
  for (std::size_t i = 0; i < texts.texts.size(); ++i)
    if (texts.texts[i].find_first_not_of(' ') != std::string::npos)
      numbers.push_back(gs_slanted_number_box(axis, texts, i));
  if (numbers.empty()) return gap;
  const float ux = (axis.bx - axis.ax) / length;
  const float uy = (axis.by - axis.ay) / length;
  const float side = axis.numbers_left ? -1.0f : 1.0f;
  const float nx = side * uy;
  const float ny = -side * ux;
  const float clear = 0.25f * texts.label.cell;
  // The label moves out in steps of a tenth of its cell; its box, beyond
  // every number across the axis, is clear of them all after as many steps
  // as the box is long.
  const float step = 0.1f * texts.label.cell;
  const int most = static_cast<int>(std::ceil((texts.label.width + texts.label.cell) / step)) + 1;
  for (int k = 0; k < most; ++k) {
    const GS_REGION box = label_box(axis, texts.label, ux, uy, nx, ny, gap);
    if (std::none_of(numbers.begin(), numbers.end(), [&](const GS_REGION& b) { return box.near(b, clear); }))
      break;
    gap += step;
  }
  return gap;
}

}  // namespace talvo
