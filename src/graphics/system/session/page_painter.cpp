#include "graphics/system/session/page_painter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstation_table.h"

namespace talvo {

namespace {

// The painter that serves now, the innermost one.
page_painter* g_innermost = nullptr;

}  // namespace

bool page_painter::paint_innermost() {
  page_painter* painter = g_innermost;
  if (painter == nullptr || painter->painting_) return false;
  painter->painting_ = true;
  const std::string position = io_state().IO_ERROR_POSITION;
  int32_t status = STATUS_GOOD;
  bool drawn = false;
  const std::optional<std::size_t> drawings = pg_page_drawings();
  {
    const message_capture held_back;
    drawn = painter->paint_(status);
  }
  io_state().IO_ERROR_POSITION = position;
  painter->painting_ = false;
  // A painter whose display and menu drew nothing this time (a menu whose
  // page its caller drew) would leave the window blank.
  return drawn && status == STATUS_GOOD && (!drawings || pg_page_drawings() != drawings);
}

page_painter::page_painter(std::function<bool(int32_t&)> paint) : paint_(std::move(paint)), outer_(g_innermost) {
  g_innermost = this;
  pg_set_page_painter(paint_innermost);
}

page_painter::~page_painter() {
  g_innermost = outer_;
  if (g_innermost == nullptr) pg_set_page_painter(nullptr);
}

}  // namespace talvo
