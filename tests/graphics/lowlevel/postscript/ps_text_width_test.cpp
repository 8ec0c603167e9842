// Text widths in the PostScript fonts, checked against Ghostscript's own
// measure of the same strings in the same fonts at the file's text size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/postscript/ps_text_width.h"
#include "graphics/support/ghostscript.h"
#include "ps_test_fixture.h"

namespace talvo::test::ps_text_width_test {
namespace {

using PsTextWidth = PsTest;

// The text as a PostScript string literal.
std::string ps_literal(const std::string& text) {
  std::string out = "(";
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// Every printable character alone, and whole lines of help-like text.
std::vector<std::string> probe_texts() {
  std::vector<std::string> texts;
  for (char c = 32; c <= 126; ++c) texts.emplace_back(1, c);
  texts.emplace_back("detector image manipulation, peaked position fitting, powder integration");
  texts.emplace_back("INPUT: INPUT DATA FROM A FILE ON DISK; (OUTPUT) \\ {SAVE} ~100%");
  return texts;
}

TEST_F(PsTextWidth, EveryCharacterAsGhostscriptMeasuresIt) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "text_width.ps");
  PG_TEXTHEIGHT(0.02f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const PG_PS_STATE& ps = ps_state();
  ASSERT_GT(ps.text_size, 0);
  ASSERT_GT(ps.extent, 0);
  const std::vector<std::string> texts = probe_texts();
  const struct {
    int32_t font;
    const char* name;
  } fonts[] = {{1, "Times-Roman"}, {2, "Courier"}};

  const std::string probe = "text_width_probe.ps";
  {
    std::ofstream out(probe);
    for (const auto& f : fonts) {
      out << "/" << f.name << " findfont " << ps.text_size << " scalefont setfont\n";
      for (const std::string& t : texts) out << ps_literal(t) << " stringwidth pop =\n";
    }
  }
  std::string output;
  ASSERT_TRUE(ghostscript_runs(probe, output)) << output;
  std::istringstream in(output);
  for (const auto& f : fonts) {
    for (const std::string& t : texts) {
      double device_width = -1.0;
      ASSERT_TRUE(static_cast<bool>(in >> device_width)) << output;
      // A trailing blank is not measured: it draws nothing at a line's end.
      if (t == " ") continue;
      EXPECT_NEAR(ps_text_width(t, f.font), device_width / ps.extent, 1e-5 + 1e-4 * device_width / ps.extent)
          << f.name << " \"" << t << "\"";
    }
  }
  std::remove(probe.c_str());
  std::remove((probe + ".gs.log").c_str());
}

}  // namespace
}  // namespace talvo::test::ps_text_width_test
