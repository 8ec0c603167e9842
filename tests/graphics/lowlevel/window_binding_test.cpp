// The layer reaches every routine of the window driver built with it.
#include <gtest/gtest.h>

#include "graphics/lowlevel/window_driver.h"

namespace talvo::test::window_binding_test {
namespace {

// One test serves both builds. TALVO_HAVE_WINDOW_DRIVER decides at compile time whether the listed
// pointers must all be set or all be null, so a table that is only partly filled fails in either
// build.
TEST(WindowBinding, EveryRoutineOfTheBuildIsBound) {
  const PG_X11_DRIVER d = pg_x11_of_build();
  // The routines differ in signature, so each pointer is cast to const void* and one loop can
  // check them all. The list is kept by hand: a routine added to PG_X11_DRIVER is checked only
  // once it also stands here.
  const void* entries[] = {
      reinterpret_cast<const void*>(d.open),          reinterpret_cast<const void*>(d.close),
      reinterpret_cast<const void*>(d.update),        reinterpret_cast<const void*>(d.clear),
      reinterpret_cast<const void*>(d.set_update),    reinterpret_cast<const void*>(d.title),
      reinterpret_cast<const void*>(d.inq_clientsize), reinterpret_cast<const void*>(d.event),
      reinterpret_cast<const void*>(d.set_rubberband), reinterpret_cast<const void*>(d.spyglass),
      reinterpret_cast<const void*>(d.transform),     reinterpret_cast<const void*>(d.clip),
      reinterpret_cast<const void*>(d.pl),            reinterpret_cast<const void*>(d.pm),
      reinterpret_cast<const void*>(d.fa),            reinterpret_cast<const void*>(d.text),
      reinterpret_cast<const void*>(d.inq_textwidth), reinterpret_cast<const void*>(d.line_colour),
      reinterpret_cast<const void*>(d.marker_colour), reinterpret_cast<const void*>(d.fill_colour),
      reinterpret_cast<const void*>(d.text_colour),   reinterpret_cast<const void*>(d.line_width),
      reinterpret_cast<const void*>(d.marker_width),  reinterpret_cast<const void*>(d.line_style),
      reinterpret_cast<const void*>(d.marker_type),   reinterpret_cast<const void*>(d.text_font),
      reinterpret_cast<const void*>(d.marker_scale),  reinterpret_cast<const void*>(d.text_height),
      reinterpret_cast<const void*>(d.text_angle),    reinterpret_cast<const void*>(d.text_alignment),
      reinterpret_cast<const void*>(d.ca),            reinterpret_cast<const void*>(d.rmca),
      reinterpret_cast<const void*>(d.set_imagemode), reinterpret_cast<const void*>(d.colours),
      reinterpret_cast<const void*>(d.inq_colours),   reinterpret_cast<const void*>(d.inq_colourmapping),
      reinterpret_cast<const void*>(d.inq_windowrect),
  };
  // EXPECT rather than ASSERT lets the loop run on after a failure, so one run reports every wrong
  // entry. The index counts from 0 in the order of the list: "entry 5" is d.title.
  for (std::size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i) {
#ifdef TALVO_HAVE_WINDOW_DRIVER
    EXPECT_NE(entries[i], nullptr) << "entry " << i;
#else
    EXPECT_EQ(entries[i], nullptr) << "entry " << i;
#endif
  }
}

}  // namespace
}  // namespace talvo::test::window_binding_test
