// Routines that write into another array give the same result when the
// caller passes one array as both input and output.
#include <random>

#include "array_fixture.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/reflect.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate90.h"
#include "maths/arrays/translate.h"

namespace talvo::test::overlap_test {
namespace {

using Overlap = ArraysTest;

// The generator is seeded by the caller, so a failing comparison repeats with the same values, all
// drawn from 0 up to 10. The 12 by 10 size matches `dim` in the test below.
Image random_image(unsigned seed) {
  Image a(12, 10);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> v(0.0f, 10.0f);
  for (float& f : a.v) f = v(gen);
  return a;
}

TEST_F(Overlap, InPlaceEqualsSeparateArrays) {
  using Run = void (*)(const Image& in, float* out, int32_t& status);
  struct Case {
    const char* name;
    Run run;
  };
  // The regions and `dim` are static because the lambdas capture nothing, which is what lets them
  // convert to the plain function pointer `Run`.
  static const REGION_RECORD in_region{2, 2, 9, 8};
  static const REGION_RECORD out_region{1, 1, 12, 10};
  static const DIM_RECORD dim{12, 10};
  const Case cases[] = {
      {"translate", [](const Image& in, float* out, int32_t& s) {
         MA_2DTRANSLATE(in.dim, in_region, in.data(), 1.5f, -0.25f, 1, 1, dim, out_region, out, s);
       }},
      {"whole translate", [](const Image& in, float* out, int32_t& s) {
         MA_2DTRANSLATE(in.dim, in_region, in.data(), 2.0f, 1.0f, 1, 1, dim, out_region, out, s);
       }},
      {"quarter turn", [](const Image& in, float* out, int32_t& s) {
         MA_2DROTATE90(in.dim, in_region, in.data(), 6.0f, 5.0f, 1.5707964f, 0, 0, 1, 1, dim, out_region, out, s);
       }},
      {"rotation", [](const Image& in, float* out, int32_t& s) {
         MA_2DROTATE(in.dim, in_region, in.data(), 6.0f, 5.0f, 0.4f, 0, 0, 1, 1, dim, out_region, out, s);
       }},
      {"reflection", [](const Image& in, float* out, int32_t& s) {
         MA_RREFLECT(in.dim, in_region, in.data(), 6, 0, 7, 10, 0, 0, dim, out_region, out, s);
       }},
      {"rebin", [](const Image& in, float* out, int32_t& s) {
         // Eight columns by seven rows in bins of 2 give 4 by 3 output elements, and the seventh
         // row is left over. The routine fills in the end of `o`.
         REGION_RECORD o{1, 1, 0, 0};
         MA_RREBIN(in.dim, in_region, in.data(), 2, 2, true, dim, o, out, s);
       }},
      {"scale", [](const Image& in, float* out, int32_t& s) {
         REGION_RECORD o{1, 1, 0, 0};
         MA_RSCALE(in.dim, in_region, in.data(), 1.3f, 0.7f, 3.0f, 2.0f, dim, o, out, s);
       }},
      {"transpose", [](const Image& in, float* out, int32_t& s) {
         REGION_RECORD o{};
         MA_RTRANSPOSE(in.dim, REGION_RECORD{1, 1, 9, 8}, in.data(), dim, o, out, s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image source = random_image(5);
    // The separate output starts as a copy of the source, not as zeros. Elements that a routine
    // leaves unwritten then hold the same values in both runs, and the whole arrays can be
    // compared.
    Image separate = source;
    c.run(source, separate.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    Image same = source;
    c.run(same, same.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    // The comparison is exact, since both runs should do the same arithmetic on the same input.
    EXPECT_EQ(same.v, separate.v);
  }
}

}  // namespace
}  // namespace talvo::test::overlap_test
