// The commit of a read image: the scratch array becomes the record's, the
// record's values beyond the image stay, and the record's other parts follow
// the image.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileio/detector/adsc_input.h"
#include "fileio/detector/binary_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/dip2000_input.h"
#include "fileio/detector/fuji_input.h"
#include "fileio/detector/hamamatsu_input.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/detector/princeton_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/image_result.h"
#include "fileio/text/curvo.h"
#include "fileio_fixture.h"

namespace talvo::test::image_result_test {
namespace {

// Checks commit_image, record_arrays_hold and the readers against records built by make_record.
// The first two tests share one order of calls: build the record, copy it as the expected state,
// fill the scratch, describe the image in an image_result, commit, then compare with the copy. The
// copy has to come before the commit, which changes the record in place. The last two tests commit
// nothing themselves and work on records whose arrays are too short or whose width is zero.
class ImageCommit : public FileioRun {};

TEST_F(ImageCommit, ValuesBeyondTheImageStayAndTheRecordFollowsTheImage) {
  struct Case {
    int32_t nx;
    int32_t ny;
    bool variances;
    bool region_to_image;
  };
  // All cases use a 7 x 5 record: an image that fills it, then one that is narrower, one with
  // fewer rows, a single pixel, and one smaller both ways. The two flags occur in all four
  // combinations.
  const Case cases[] = {{7, 5, false, false}, {3, 5, true, true}, {7, 2, true, false}, {1, 1, false, true},
                        {4, 3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    IMAGE_RECORD data = make_record(7, 5, c.variances);
    // Columns and rows 2 to 3, so a region moved to the image can be told from one left alone.
    data.roi = {2, 2, 3, 3};
    data.overload_value = 9.0f;
    const IMAGE_RECORD before = data;
    // The scratch holds an earlier image's values everywhere.
    image_array<float>& scratch = image_scratch(data);
    // The scratch is addressed with data.index below and later becomes the record's array, so it
    // needs the same number of elements.
    ASSERT_EQ(scratch.size(), data.data.size());
    // The value -77 marks every element the image does not write. If one reached the record, the
    // comparison beyond the image would fail.
    std::fill(scratch.begin(), scratch.end(), -77.0f);
    for (int32_t y = 1; y <= c.ny; ++y)
      for (int32_t x = 1; x <= c.nx; ++x) scratch[data.index(x, y)] = static_cast<float>(100 * y + x);
    image_result found;
    found.size = {c.nx, c.ny};
    found.title = "new";
    found.region_to_image = c.region_to_image;
    // Only the x pixel size is given here, and only the y pixel size is preset in the experiment.
    // The checks at the end thus show that a given value arrives and an absent one leaves the
    // experiment's own.
    found.x_pixel_size = 2.0e-4f;
    EXPERIMENT_RECORD experiment;
    experiment.y_pixel_size = 5.0f;
    commit_image(found, data, experiment);

    for (int32_t y = 1; y <= 5; ++y)
      for (int32_t x = 1; x <= 7; ++x) {
        // Pixels count from 1. In the 3 x 5 case, (3, 2) must hold 203 from the scratch, while (4,
        // 2) must hold the record's earlier value and not -77.
        const bool inside = x <= c.nx && y <= c.ny;
        EXPECT_EQ(data.data[data.index(x, y)], inside ? static_cast<float>(100 * y + x) : before.data[data.index(x, y)])
            << x << ", " << y;
        if (c.variances) {
          // Inside the image the variance equals the intensity; beyond it the record's earlier
          // variance stays.
          EXPECT_EQ(data.variances[data.index(x, y)],
                    inside ? data.data[data.index(x, y)] : before.variances[data.index(x, y)]);
        }
      }
    EXPECT_EQ(data.size.x, c.nx);
    EXPECT_EQ(data.size.y, c.ny);
    // Axis values are pixel centres, held from index 0: column 7 is at XAXIS[6] with 6.5.
    EXPECT_EQ(data.XAXIS[static_cast<std::size_t>(c.nx - 1)], static_cast<float>(c.nx) - 0.5f);
    EXPECT_EQ(data.YAXIS[0], 0.5f);
    EXPECT_EQ(data.title, "new");
    EXPECT_EQ(data.x_axis_label, "Columns");
    EXPECT_EQ(data.y_axis_label, "Rows");
    EXPECT_EQ(data.z_axis_label, "Intensity");
    EXPECT_EQ(data.image_type, 1);
    EXPECT_EQ(data.overload_value, 9.0f);  // none found
    EXPECT_EQ(experiment.x_pixel_size, 2.0e-4f);
    EXPECT_EQ(experiment.y_pixel_size, 5.0f);
    // The region follows only when the record has variances and the result asks for it. For 3 x 5
    // only y_end can show the move, from 3 to 5; for 4 x 3 only x_end can, from 3 to 4. The 1 x 1
    // case asks without variances, and its region stays.
    if (c.variances && c.region_to_image) {
      EXPECT_EQ(data.roi.x_end, c.nx);
      EXPECT_EQ(data.roi.y_end, c.ny);
    } else {
      EXPECT_EQ(data.roi.x_end, 3);
    }
    // The record's old array is the scratch of the next read.
    EXPECT_EQ(fileio_state().image_scratch, before.data);
  }
}

// What a reader can ask of the commit: values beyond the image zeroed, a
// curve's abscissas and labels, the Y axis, the variances and the region
// left alone or set, and the experiment values the file gave.
TEST_F(ImageCommit, ResultOptionsReachTheRecord) {
  IMAGE_RECORD data = make_record(5, 3, true);
  data.roi = {2, 2, 3, 3};
  // Values unlike the pixel centres 0.5, 1.5 and 2.5, so a Y axis written despite keep_y_axis
  // would show.
  data.YAXIS = {10.0f, 20.0f, 30.0f};
  data.image_type = 7;
  const IMAGE_RECORD before = data;
  image_array<float>& scratch = image_scratch(data);
  std::fill(scratch.begin(), scratch.end(), -77.0f);
  for (int32_t x = 1; x <= 3; ++x) scratch[data.index(x, 1)] = static_cast<float>(x);
  image_result found;
  found.size = {3, 1};
  found.x_axis = {0.25f, 0.5f, 1.0f};
  // The empty label must arrive as empty; it does not mean that the record falls back to "Rows".
  found.labels = {"2-theta", "", "Counts"};
  // Without a value the record keeps its own type, here 7.
  found.image_type = std::nullopt;
  found.keep_y_axis = true;
  found.zero_beyond_image = true;
  found.image_variances = false;
  // Moves the region even though image_variances is false here, unlike region_to_image, which has
  // no effect on a record without variances.
  found.region_to_image_always = true;
  found.wavelength = 1.0e-10f;
  found.sample_distance = 0.3f;
  EXPERIMENT_RECORD experiment;
  commit_image(found, data, experiment);

  // Only (1, 1) to (3, 1) carry image values. (4, 1) and all of rows 2 and 3 must be 0, neither
  // -77 nor the record's earlier values.
  for (int32_t y = 1; y <= 3; ++y)
    for (int32_t x = 1; x <= 5; ++x)
      EXPECT_EQ(data.data[data.index(x, y)], y == 1 && x <= 3 ? static_cast<float>(x) : 0.0f) << x << ", " << y;
  EXPECT_EQ(data.variances, before.variances);
  // The record's axis keeps its full length, so only the three abscissas of the image are
  // compared; the fourth must be the old one.
  EXPECT_EQ(std::vector<float>(data.XAXIS.begin(), data.XAXIS.begin() + 3), found.x_axis);
  EXPECT_EQ(data.XAXIS[3], before.XAXIS[3]);
  EXPECT_EQ(data.YAXIS, before.YAXIS);
  EXPECT_EQ(data.x_axis_label, "2-theta");
  EXPECT_EQ(data.y_axis_label, "");
  EXPECT_EQ(data.z_axis_label, "Counts");
  EXPECT_EQ(data.image_type, 7);
  EXPECT_EQ(data.roi.x_start, 1);
  EXPECT_EQ(data.roi.x_end, 3);
  EXPECT_EQ(data.roi.y_end, 1);
  EXPECT_EQ(experiment.wavelength, 1.0e-10f);
  EXPECT_EQ(experiment.sample_distance, 0.3f);
}

TEST_F(ImageCommit, RecordArraysAreChecked) {
  IMAGE_RECORD data = make_record(4, 3, true);
  EXPECT_TRUE(record_arrays_hold(data));
  IMAGE_RECORD short_axis = data;
  // Each broken copy has a single defect: 2 of 3 Y values here, then 11 of 12 variances.
  short_axis.YAXIS.resize(2);
  IMAGE_RECORD short_variances = data;
  short_variances.variances.resize(11);
  IMAGE_RECORD no_width = data;
  // The arrays still have their full length, so this record fails for its zero dimension alone.
  no_width.dim.x = 0;
  for (const IMAGE_RECORD* r : {&short_axis, &short_variances, &no_width}) EXPECT_FALSE(record_arrays_hold(*r));
}

// A record whose arrays do not hold its dimensions is refused before any
// file is asked for or read, by every reader that commits through the one
// commit.
TEST_F(ImageCommit, ReadersRefuseRecordsWhoseArraysAreShort) {
  using Reader = void (*)(IMAGE_RECORD&, int32_t&);
  // The readers differ in their parameters, so each is wrapped in a lambda without captures, which
  // converts to the plain function pointer Reader. The files named are not created by this test,
  // and the separate return codes are dropped: only the status and the record are judged.
  const std::pair<const char*, Reader> readers[] = {
      {"ADSC",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.img";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_ADSC(true, name, d, e, rc, s);
       }},
      {"Bruker",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.gfrm";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_BRUKER(true, name, d, e, rc, s);
       }},
      {"Binary",
       [](IMAGE_RECORD& d, int32_t& s) {
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_BINARY(false, false, "none.raw", rc, d, e, s);
       }},
      {"BSL",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.bsl";
         int32_t rc = 0;
         FIO_IN_BSL(true, name, rc, d, s);
       }},
      {"CURVO",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.cvo";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_CURVO(true, name, d, e, rc, s);
       }},
      {"DIP-2000", [](IMAGE_RECORD& d, int32_t& s) { FIO_IN_DIP2000(d, s); }},
      {"Fuji",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.img";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_BAS2000(false, name, d, e, rc, s);
       }},
      {"Hamamatsu",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.img";
         int32_t rc = 0;
         FIO_IN_HAMAMATSU(false, name, d, rc, s);
       }},
      {"Pilatus",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.cbf";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_PILATUS(true, name, d, e, rc, s);
       }},
      {"Princeton",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.spe";
         int32_t rc = 0;
         FIO_IN_PRINCETON(true, name, rc, d, s);
       }},
      {"TIFF",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.tif";
         int32_t failed = 0;
         FIO_IN_IQ(true, false, false, name, failed, d, s);
       }},
      {"VASKO",
       [](IMAGE_RECORD& d, int32_t& s) {
         std::string name = "none.mdf";
         EXPERIMENT_RECORD e;
         int32_t rc = 0;
         FIO_IN_VASKO(true, name, d, e, rc, s);
       }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    IMAGE_RECORD data = make_record(6, 4, false);
    // One Y value short of the 4 rows while the pixel array is complete, so a check of the pixels
    // alone would let this record through.
    data.YAXIS.resize(3);
    const IMAGE_RECORD before = data;
    int32_t s = STATUS_GOOD;
    read(data, s);
    // The same status is expected from every reader, whatever its format.
    EXPECT_EQ(s, FIO_BASE + 1);
    EXPECT_EQ(data.data, before.data);
    // This is not the local s, which starts afresh in each pass; it is set back to good so that
    // one reader's refusal cannot affect the next.
    status = STATUS_GOOD;
  }
}

}  // namespace
}  // namespace talvo::test::image_result_test
