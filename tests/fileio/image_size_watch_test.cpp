// The size of the image in a file as every graphical reader gives it from
// the header, before it reads the data: the file's own size even where the
// arrays hold only a cut of it, and a file whose image a watching caller
// does not take is not read at all (record, mask and title as they were,
// no box), whatever its format.
#include "fileio/stream/image_size_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "fileio/commands/gui_input.h"
#include "fileio_fixture.h"
#include "fileio/fileio_state.h"
#include "gui_script.h"
#include "records/input_options.h"
#include "script_files.h"
#include "support/capture.h"

namespace talvo::test::image_size_watch_test {
namespace {

class ImageSizeWatch : public FileioRun {
 protected:
  // The files of 9 x 7 in the formats the program writes.
  void write_own_files() {
    const IMAGE_RECORD source = make_record(9, 7, false);
    int32_t s = STATUS_GOOD;
    write_image_in_three_formats(source, s);
    ASSERT_EQ(s, STATUS_GOOD);
  }

  // The named file read through the graphical input into a record of the
  // given dimensions, filled with 42 and a mask, under a watch of the rule.
  struct outcome {
    IMAGE_RECORD data;
    bool refused = false;
    std::optional<image_file_size> found;
    std::string console;
  };
  outcome read(const std::string& file, const std::string& answers, DIM_RECORD dim, image_size_rule rule,
               image_file_size size) {
    outcome o;
    int32_t s = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(dim.x, dim.y, false, o.data, s);
    for (float& v : o.data.data) v = 42.0f;
    o.data.mask[0] = 1;
    o.data.mask_defined = true;
    o.data.title = "old title";
    EXPERIMENT_RECORD experiment;
    std::string name = path(file);
    input(answers);
    ConsoleCapture out;
    {
      const image_size_watch watch(rule, size);
      FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, INPUT_OPTIONS_BLOCK{}, name, o.data, experiment, s);
      o.refused = watch.refused();
      o.found = watch.found();
    }
    o.console = out.text();
    EXPECT_EQ(s, STATUS_GOOD) << o.console;
    return o;
  }

  // The files of every format the graphical input reads; false when the
  // scripts that write some of them cannot run.
  bool write_every_format() {
    write_own_files();
    for (const char* script : {"make_detector_files.py", "make_fuji_files.py", "make_gas2d_files.py",
                               "make_hamamatsu_files.py", "make_pilatus_files.py", "make_princeton_files.py",
                               "make_vasko_files.py", "make_bsl_files.py"})
      if (!copy_script_files(script, dir_)) return false;
    return true;
  }

  GuiScript gui;
};

struct Case {
  const char* file;
  const char* pixels;   // the file that holds the pixels
  const char* answers;  // to the questions of readers that ask some
  const char* format;   // as detection finds it
  int64_t x, y;         // the image in the file
};
const Case kCases[] = {
    {"image.tvo", "image.tvo", "", "TALVO STANDARD FORMAT", 9, 7},
    {"image.tif", "image.tif", "", "TIFF", 9, 7},
    {"image.cbf", "image.cbf", "", "CBF", 9, 7},
    {"image_le.mar2300", "image_le.mar2300", "", "MAR FORMAT", 16, 16},
    {"old_le.image", "old_le.image", "", "MAR FORMAT", 1200, 4},
    {"old_packed_le.pck", "old_packed_le.pck", "", "MAR-PCK", 1200, 4},
    {"adsc_le.img", "adsc_le.img", "", "ADSC", 32, 64},
    {"frame100_2byte.sfrm", "frame100_2byte.sfrm", "", "BRUKER", 16, 16},
    {"scan8.inf", "scan8.img", "", "FUJI BAS-2000", 4, 2},
    {"three", "threehm", "\n\n\n\n", "GAS 2-D DETECTOR (MIRN)", 3, 2},
    {"plain.img", "plain.img", "", "HAMAMATSU PHOTONICS", 5, 3},
    {"pilatus_small.cbf", "pilatus_small.cbf", "", "PILATUS", 487, 195},
    {"type3.spe", "type3.spe", "", "PRINCETON CCD FORMAT", 4, 3},
    {"block.mdf", "block.mdf", "", "VASKO", 3, 2},
    {"B01000.BSL", "B01001.BSL", "1\n1\n", "BSL/OTOKO", 3, 2},
};

TEST_F(ImageSizeWatch, EveryReaderGivesTheFilesOwnSizeAndReadsNothingOfAnImageNotTaken) {
  if (!write_every_format()) GTEST_SKIP() << "python3 is not installed";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const image_file_size own{c.x, c.y};
    // Arrays one row short of the image: the record holds a cut of it.
    const DIM_RECORD cut{static_cast<int32_t>(c.x), static_cast<int32_t>(c.y) - 1};

    // Taken: read cut, the size found is the file's.
    gui.warnings.clear();
    const outcome taken = read(c.file, c.answers, cut, image_size_rule::equal, own);
    EXPECT_FALSE(taken.refused) << taken.console;
    EXPECT_EQ(fileio_state().gui_input.last_format, c.format);
    ASSERT_TRUE(taken.found.has_value()) << taken.console;
    EXPECT_EQ(taken.found->x, c.x);
    EXPECT_EQ(taken.found->y, c.y);

    // Not taken, for another height or width, or as larger than wanted:
    // nothing read, nothing shown.
    struct Refusal {
      image_size_rule rule;
      image_file_size size;
    };
    for (const Refusal& r : {Refusal{image_size_rule::equal, {c.x, c.y + 1}},
                             Refusal{image_size_rule::equal, {c.x + 1, c.y}},
                             Refusal{image_size_rule::within, {c.x, c.y - 1}}}) {
      gui.warnings.clear();
      const outcome refused = read(c.file, c.answers, cut, r.rule, r.size);
      EXPECT_TRUE(refused.refused) << refused.console;
      ASSERT_TRUE(refused.found.has_value());
      EXPECT_EQ(refused.found->x, c.x);
      EXPECT_EQ(refused.found->y, c.y);
      EXPECT_FALSE(refused.data.defined);
      EXPECT_EQ(refused.data.title, "old title");
      EXPECT_EQ(std::count(refused.data.data.begin(), refused.data.data.end(), 42.0f),
                static_cast<std::ptrdiff_t>(refused.data.data.size()));
      EXPECT_TRUE(refused.data.mask_defined);
      EXPECT_EQ(refused.data.mask[0], 1);
      EXPECT_TRUE(gui.warnings.empty()) << refused.console;
    }
  }
}

// Without a watch nothing changes: an image larger than the arrays is read
// cut, as always.
TEST_F(ImageSizeWatch, AnImageIsReadAsAlwaysWithoutAWatch) {
  write_own_files();
  EXPECT_TRUE(image_size_accepted(9, 7));
  EXPECT_FALSE(image_size_refused());
  IMAGE_RECORD data;
  int32_t s = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(5, 5, false, data, s);
  EXPERIMENT_RECORD experiment;
  std::string name = path("image.tvo");
  ConsoleCapture quiet;
  FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, INPUT_OPTIONS_BLOCK{}, name, data, experiment, s);
  ASSERT_EQ(s, STATUS_GOOD);
  EXPECT_TRUE(data.defined);
  EXPECT_EQ(data.size.x, 5);
  EXPECT_EQ(data.size.y, 5);
}

// A file cut short in its pixels, of a size the watching caller does not
// take, is refused for that size, which its header gives, before its length
// is checked: the caller can name the size, whatever the format.
TEST_F(ImageSizeWatch, AFileCutShortIsRefusedForTheSizeItsHeaderGives) {
  if (!write_every_format()) GTEST_SKIP() << "python3 is not installed";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string pixels = path(c.pixels);
    std::filesystem::resize_file(pixels, std::filesystem::file_size(pixels) - 4);
    const outcome o = read(c.file, c.answers, DIM_RECORD{2000, 300}, image_size_rule::equal, {c.x + 1, c.y});
    EXPECT_TRUE(o.refused) << o.console;
    ASSERT_TRUE(o.found.has_value()) << o.console;
    EXPECT_EQ(o.found->x, c.x);
    EXPECT_EQ(o.found->y, c.y);
    EXPECT_EQ(o.console.find("shorter than"), std::string::npos) << o.console;
  }
}

// A watch inside another suspends it, and the outer one goes on after it.
TEST_F(ImageSizeWatch, AnInnerWatchSuspendsTheOuterOne) {
  const image_size_watch outer(image_size_rule::equal, {4, 4});
  EXPECT_FALSE(image_size_accepted(5, 4));
  {
    const image_size_watch inner;
    EXPECT_TRUE(image_size_accepted(5, 4));
    EXPECT_FALSE(inner.refused());
  }
  EXPECT_TRUE(outer.refused());
  EXPECT_EQ(outer.found()->x, 5);
}

}  // namespace
}  // namespace talvo::test::image_size_watch_test
