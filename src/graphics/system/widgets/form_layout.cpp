#include "graphics/system/widgets/form_layout.h"

#include <algorithm>
#include <functional>

#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/text_block.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace {

constexpr std::size_t MAX_LINE = 80;
constexpr std::size_t MAX_PART = 256;
constexpr int32_t BLUE = 5;
// The mark of a value shortened from its start: three full stops, which
// every font of the window and of the PostScript file has.
const std::string kEllipsis = "...";
// The smallest text height of a value, as a part of the page's height:
// about the smallest font the window has at its usual size.
constexpr float SMALLEST_VALUE_HEIGHT = 0.012f;

std::string line_of(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos) {
  if (from >= text.size()) return std::string();
  return std::string(text.substr(from, count).substr(0, MAX_LINE));
}

// Lines of c characters, the last holding the rest of the text to its end:
// the number of lines is the smallest of 1..max_lines that holds the text's
// n characters (to its last non-blank), else max_lines.
void fixed_lines(std::string_view text, std::size_t n, std::size_t c, std::size_t max_lines,
                 std::vector<std::string>& out) {
  std::size_t k = 1;
  while (k < max_lines && n > k * c) ++k;
  for (std::size_t j = 0; j + 1 < k; ++j) out.push_back(line_of(text, j * c, c));
  out.push_back(line_of(text, (k - 1) * c));
}

// Word wrap into at most four lines: a line ends at the last blank from its
// fifth to its c-th character (the blank is dropped), else after c
// characters; the fourth line takes what is left.
void word_lines(std::string_view text, std::size_t n, std::size_t c, std::vector<std::string>& out) {
  if (n <= c) {
    out.push_back(line_of(text, 0));
    return;
  }
  std::size_t s = 0;
  for (int line = 1; line <= 3 && s < n; ++line) {
    if (line > 1 && n - s <= c) {
      out.push_back(line_of(text, s, n - s));
      return;
    }
    std::size_t cut = std::string_view::npos;
    if (c >= 4) {
      const std::size_t last = std::min(s + c - 1, text.size() - 1);
      for (std::size_t p = last + 1; p-- > s + 3;) {
        if (text[p] == ' ') {
          cut = p;
          break;
        }
      }
    }
    if (cut != std::string_view::npos) {
      out.push_back(line_of(text, s, cut - s));
      s = cut + 1;
    } else {
      out.push_back(line_of(text, s, c));
      s += c;
    }
  }
  if (s < n) out.push_back(line_of(text, s));
}

}  // namespace

namespace talvo {

GS_FORM_LAYOUT gs_form_layout(const GS_REGION& region, int32_t num_items) {
  const float x0 = region.x_min;
  const float y0 = region.y_min;
  const float w = region.x_max - region.x_min;
  const float h = region.y_max - region.y_min;
  const float dx = w / 150.0f;
  const float dy = h / 150.0f;
  GS_FORM_LAYOUT l;
  l.dy = dy;
  l.rows = num_items;
  l.title = GS_REGION{x0 + dx, y0 + 0.85f * h, region.x_max - dx, region.y_max - dy};
  l.buttons = GS_REGION{x0 + dx, y0 + 0.8f * h, region.x_max - dx, y0 + 0.85f * h - dy};
  const float bottom = y0 + 0.15f * h + dy;
  const float top = y0 + 0.75f * h - dy;
  l.descriptions = GS_REGION{x0 + dx, bottom, x0 + 0.5f * w - dx, top};
  l.values = GS_REGION{x0 + 0.5f * w, bottom, x0 + 0.75f * w, top};
  l.change = GS_REGION{x0 + 0.75f * w + dx, bottom, region.x_max - dx, top};
  const GS_REGION* columns[3] = {&l.descriptions, &l.values, &l.change};
  for (std::size_t k = 0; k < 3; ++k) {
    l.headings[k] = GS_REGION{columns[k]->x_min, y0 + 0.75f * h, columns[k]->x_max, y0 + 0.8f * h - dy};
  }
  l.prompt = GS_REGION{x0 + dx, y0 + dy, region.x_max - dx, y0 + 0.15f * h};
  return l;
}

GS_REGION gs_form_row(const GS_FORM_LAYOUT& layout, const GS_REGION& column, int32_t i) {
  const float rows = static_cast<float>(std::max(1, layout.rows));
  const float r = (column.y_max - column.y_min) / rows;
  const float top = column.y_max;
  const float fi = static_cast<float>(i);
  return GS_REGION{column.x_min, (top - fi * r) + layout.dy / 3.0f, column.x_max,
                   (top - (fi - 1.0f) * r) - layout.dy / 3.0f};
}

std::vector<std::string> gs_split_prompt(int32_t line_chars, int32_t mode, std::string_view text) {
  std::vector<std::string> out;
  const std::size_t c = static_cast<std::size_t>(std::max(1, line_chars));
  const std::size_t n = static_cast<std::size_t>(gs_trimmed_length(text));
  switch (mode) {
    case GS_SPLIT_FIXED:
      fixed_lines(text, n, c, 5, out);
      break;
    case GS_SPLIT_WORDS:
      word_lines(text, n, c, out);
      break;
    case GS_SPLIT_FILE_NAME: {
      // Only "/" separates the directory from the file name.
      const std::size_t slash = text.substr(0, n).rfind('/');
      std::string_view directory;
      std::string_view file = text;
      if (slash != std::string_view::npos) {
        directory = text.substr(0, slash + 1);
        file = text.substr(slash + 1);
      }
      for (std::string_view part : {directory, file}) {
        part = part.substr(0, MAX_PART);
        const std::size_t m = static_cast<std::size_t>(gs_trimmed_length(part));
        if (m > 0) fixed_lines(part, m, c, 4, out);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

std::string gs_value_line(std::string_view text, float width, const std::function<float(std::string_view)>& measure,
                          std::size_t kept) {
  const std::string whole(text.substr(0, static_cast<std::size_t>(gs_trimmed_length(text))));
  if (measure(whole) <= width) return whole;
  if (whole.size() <= kept) return whole;
  const std::string head = whole.substr(0, kept) + kEllipsis;
  // The line grows narrower with each character dropped: the fewest
  // dropped that fit are found by halving, down to the last character,
  // which is shown whatever its width.
  std::size_t from = kept + 1;
  std::size_t last = whole.size() - 1;
  while (from < last) {
    const std::size_t middle = from + (last - from) / 2;
    if (measure(head + whole.substr(middle)) <= width) {
      last = middle;
    } else {
      from = middle + 1;
    }
  }
  return head + whole.substr(std::min(from, whole.size() - 1));
}

}  // namespace talvo

void GS_SPROMPT(bool button, int32_t num_lines, int32_t line_chars, int32_t mode, std::string_view text,
                const GS_REGION& region, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SPROMPT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!PG_INQ_OPEN(status)) return;
  if (num_lines < 1 || num_lines > 5 || line_chars < 1 || line_chars > 80) {
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  const std::vector<std::string> lines = gs_split_prompt(line_chars, mode, text);
  // A blank file name gives no lines and an empty box is not drawn.
  if (lines.empty()) return;
  const auto count = static_cast<int32_t>(lines.size());
  GS_PROMPT(button, count, count, lines, region, status);
}

namespace talvo {

float gs_line_height(std::size_t length, const GS_REGION& row, std::size_t characters) {
  const float width = row.x_max - row.x_min;
  const float k = gs_text_width_factor(1, gs_store().reference_text_width);
  const std::size_t counted = std::clamp<std::size_t>(length, 1, std::max<std::size_t>(characters, 1)) + 2;
  return std::min(k * width / static_cast<float>(std::max<std::size_t>(3, counted)), 0.8f * (row.y_max - row.y_min));
}

void gs_line_in_box(std::string_view text, const GS_REGION& row, std::size_t characters, float smallest,
                    std::size_t kept, int32_t& status) {
  PG_UNITYTRANSFORM(true, status);
  GS_LINESTYLE(1, 1.0f, 5, status);
  GS_FILLSTYLE(1, 2, status);
  GS_RECTANGLE(row, true, true, status);
  const std::string whole(text.substr(0, static_cast<std::size_t>(gs_trimmed_length(text))));
  if (!whole.empty()) {
    const float room = 0.94f * (row.x_max - row.x_min);
    float height = gs_line_height(whole.size(), row, characters);
    GS_TEXTSTYLE(1, 1, height, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
    height = gs_fitted_text_height(1, {whole}, height, room, status);
    std::string shown = whole;
    if (height < smallest) {
      height = std::min(smallest, 0.8f * (row.y_max - row.y_min));
      PG_TEXTHEIGHT(height, status);
      shown = gs_value_line(whole, room, [&status](std::string_view t) { return pg_drawn_text_width(t, status); }, kept);
    }
    PG_TEXTHEIGHT(height, status);
    PG_TEXT((row.x_min + row.x_max) / 2.0f, (row.y_min + row.y_max) / 2.0f, shown, status);
  }
  PG_UNITYTRANSFORM(false, status);
}

}  // namespace talvo

void GS_FORM_VALUE(std::string_view text, const GS_REGION& row, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_FORM_VALUE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!PG_INQ_OPEN(status)) return;
  if (!gs_rectangle_ok(row, POSITION, status)) return;
  // The height of a one-line prompt of at most 15 characters in the row,
  // lowered down to the form's smallest.
  float x_extent = 0.0f;
  float y_extent = 0.0f;
  PG_INQ_MAXPC(GS_WINDOW_WORKSTATION, x_extent, y_extent, status);
  gs_line_in_box(text, row, 15, SMALLEST_VALUE_HEIGHT * y_extent, 0, status);
}

void GS_DRAW_FORM(int32_t longest, int32_t max_title, int32_t num_title, const std::vector<std::string>& title,
                  int32_t max_items, int32_t num_items, const std::vector<std::string>& labels,
                  const std::vector<int32_t>& types, const std::vector<std::string>& value_texts,
                  const std::vector<std::string>& descriptions, const std::vector<bool>& /*ranges*/,
                  const std::vector<int32_t>& /*int_lower*/, const std::vector<int32_t>& /*int_upper*/,
                  const std::vector<double>& /*real_lower*/, const std::vector<double>& /*real_upper*/,
                  const std::vector<int32_t>& /*int_values*/, const std::vector<bool>& /*log_values*/,
                  const std::vector<double>& /*real_values*/, const std::vector<std::string>& /*strings*/,
                  int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_FORM ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (max_items < 1 || max_title < 1) return status_fail(status, GS_BASE + 1, POSITION);
  const auto n = static_cast<std::size_t>(num_items);
  if (num_items < 0 || num_items > max_items || labels.size() < n + GS_FORM_BUTTONS || types.size() < n ||
      value_texts.size() < n || descriptions.size() < n) {
    return status_fail(status, GS_BASE + 5, POSITION);
  }

  GS_REGION region{};
  GS_INQ_MESSAGE(region.x_min, region.y_min, region.x_max, region.y_max, status);
  GS_FORM_LAYOUT& layout = gs_store().form_layout;
  layout = gs_form_layout(region, num_items);
  GS_SET_GUIREGION(layout.prompt.x_min, layout.prompt.y_min, layout.prompt.x_max, layout.prompt.y_max, status);
  if (status != STATUS_GOOD || !PG_INQ_OPEN(status)) return;

  GS_FILLSTYLE(1, BLUE, status);
  GS_RECTANGLE(region, false, true, status);
  GS_PROMPT(false, max_title, num_title, title, layout.title, status);

  // The five form buttons in one row; the menu puts them into boxes 1..5 and
  // they move to the entries after the variables. The highest entry is
  // copied first, so with fewer than five variables no box is overwritten
  // before it is moved.
  const std::vector<std::string> no_titles{" "};
  const std::vector<std::string> buttons(labels.begin() + static_cast<std::ptrdiff_t>(n), labels.end());
  GS_SET_MENULAYOUT(0, GS_FORM_BUTTONS, 6, 6, status);
  GS_MENU(1, 0, no_titles, max_items - num_items, GS_FORM_BUTTONS, buttons, layout.buttons, status);
  if (status != STATUS_GOOD) return;
  GS_MENU_BOXES& table = gs_store().menu_boxes;
  for (std::size_t k = GS_FORM_BUTTONS; k-- > 0;) table.boxes[n + k] = table.boxes[k];

  const char* headings[3] = {"DESCRIPTIONS", "VALUES", "CHANGE"};
  for (std::size_t k = 0; k < 3; ++k) {
    GS_PROMPT(false, 1, 1, std::vector<std::string>{headings[k]}, layout.headings[k], status);
  }

  // Long descriptions are word-wrapped unless the page is wide enough to
  // show them on one line.
  int32_t format = 0;
  float x_extent = 1.0f;
  float y_extent = 1.0f;
  GS_INQ_WINDOWFORMAT(format, x_extent, y_extent, status);
  const bool narrow = x_extent <= 1.2f * y_extent;
  for (int32_t i = 1; i <= num_items; ++i) {
    const std::string& description = descriptions[static_cast<std::size_t>(i - 1)];
    const GS_REGION row = gs_form_row(layout, layout.descriptions, i);
    if (gs_trimmed_length(description) > 24 && narrow) {
      GS_SPROMPT(false, 3, 24, GS_SPLIT_WORDS, description, row, status);
    } else {
      GS_PROMPT(false, 1, 1, std::vector<std::string>{description}, row, status);
    }
  }
  for (int32_t i = 1; i <= num_items; ++i) {
    GS_FORM_VALUE(value_texts[static_cast<std::size_t>(i - 1)], gs_form_row(layout, layout.values, i), status);
  }

  if (num_items > 0) {
    GS_SET_MENULAYOUT(1, 1, 12, std::max(1, longest), status);
    GS_MENU(1, 0, no_titles, max_items, num_items, labels, layout.change, status);
    if (status != STATUS_GOOD) return;
  }
  table.region = GS_REGION{0.0f, 0.0f, 1.0f, 1.0f};
  table.count = num_items + GS_FORM_BUTTONS;

  GS_FPROMPT(1, 1, std::vector<std::string>{"Click on variable to change, or 'O.K.'"}, status);
}
