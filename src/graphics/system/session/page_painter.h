// The page shown drawn afresh after the user resized the window while the
// program waited for something else than the window: a typed line, the
// next line of a macro, a macro's pause. The window alone can only draw the
// page again from the calls that drew it, scaled to the new size but laid
// out for the old shape; an interface that knows how its page was drawn
// draws it again through a painter, and its layout follows the new shape.
#pragma once

#include <cstdint>
#include <functional>

namespace talvo {

// While it lives, a resize met during a wait draws the page with `paint`,
// which returns whether it drew the page shown (false: the window draws
// its page record again, as it does without a painter, and so it does when
// the status `paint` leaves is not good, or when `paint` drew nothing).
//
// An interface sets one around its own wait for its next command only,
// where the page shown is the one `paint` draws; a question asked in the
// middle of a command, over a page the command drew, has none. The
// innermost painter serves; one resized again while it draws is not run
// again (the page record serves). `paint` runs with a status of its own:
// the caller's status and its error position stay as they were, and its
// message lines are held back, so that nothing is written twice.
class page_painter {
 public:
  explicit page_painter(std::function<bool(int32_t&)> paint);
  ~page_painter();
  page_painter(const page_painter&) = delete;
  page_painter& operator=(const page_painter&) = delete;

 private:
  // The window's painter: the innermost one draws; true when it drew.
  static bool paint_innermost();
  std::function<bool(int32_t&)> paint_;
  page_painter* outer_;
  bool painting_ = false;
};

}  // namespace talvo
