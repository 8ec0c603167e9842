// Graphs and images with their colour scale bars stay clear of the menu
// strip: at the right of a landscape page, at the foot of a portrait one.
// Drawn through the recording window driver; every point drawn and every
// text's extent, as the driver measures it, is checked against the strip.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::menu_strip_clearance_test {
namespace {

IMAGE_RECORD image_of(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] = 1000.0f * static_cast<float>(i % 97);
  for (int32_t x = 0; x < nx; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < ny; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.title = "Detector image";
  image.x_axis_label = "X pixels";
  image.y_axis_label = "Y pixels";
  image.z_axis_label = "Intensity (counts)";
  return image;
}

// The page extent along x of a text as drawn with its alignment.
void text_extent(const FakePrimitive& t, float& low, float& high) {
  const float w = drawn_width(t);
  const float x = t.page_x[0];
  low = t.attributes.text_h_align == 2 ? x - 0.5f * w : t.attributes.text_h_align == 3 ? x - w : x;
  high = low + w;
}

bool whole_page(const FakePrimitive& p) {
  const auto [x_low, x_high] = std::minmax_element(p.page_x.begin(), p.page_x.end());
  const auto [y_low, y_high] = std::minmax_element(p.page_y.begin(), p.page_y.end());
  return *x_low <= 1e-6f && *y_low <= 1e-6f && *x_high >= 0.7f && *y_high >= 0.7f;
}

class MenuStripClearance : public GsDrawingTest {
 protected:
  // Reopens the graphics on a landscape or portrait page.
  void open(bool landscape) {
    GS_CLOSE_GRAPHICS(status);
    set_program_arguments(landscape ? std::vector<std::string>{"talvo", "-land"}
                                    : std::vector<std::string>{"talvo"});
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
    fake_x11().primitives.clear();
  }
  // Every primitive drawn since the last open keeps out of the menu strip.
  void expect_clear(bool landscape, const std::string& what) {
    int checked = 0;
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind == "TEXT") {
        float low = 0.0f;
        float high = 0.0f;
        text_extent(p, low, high);
        if (landscape) {
          EXPECT_LT(high, menu.x_min) << what << ": \"" << p.text << "\"";
        } else {
          EXPECT_GT(p.page_y[0], menu.y_max) << what << ": \"" << p.text << "\"";
        }
        ++checked;
        continue;
      }
      // The background fills the whole page, menu strip and all.
      if (p.kind == "FA" && whole_page(p)) continue;
      for (std::size_t i = 0; i < p.page_x.size(); ++i) {
        if (landscape) {
          EXPECT_LT(p.page_x[i], menu.x_min) << what << ": " << p.kind << " " << p.page_x[0] << "," << p.page_y[0] << " " << p.page_x[2] << "," << p.page_y[2];
        } else {
          EXPECT_GT(p.page_y[i], menu.y_max) << what << ": " << p.kind << " " << p.page_x[0] << "," << p.page_y[0] << " " << p.page_x[2] << "," << p.page_y[2];
        }
      }
      ++checked;
    }
    EXPECT_GT(checked, 10) << what;
  }
  GS_REGION menu{};
};

TEST_F(MenuStripClearance, ImagesWithTheirBarsAndScans) {
  struct Page {
    bool landscape;
    bool program_page;  // the graph page the program sets at start-up
    GS_REGION gpp;
  };
  const Page pages[] = {
      {true, false, {}},
      {true, true, {0.08f, 0.15f, 0.75f, 0.6271f}},
      {false, false, {}},
      {false, true, {0.08f, 0.3529f, 0.6271f, 0.92f}},
  };
  const std::pair<int32_t, int32_t> shapes[] = {{100, 100}, {400, 100}, {100, 400}, {758, 3}};
  for (const Page& page : pages) {
    for (const auto& [nx, ny] : shapes) {
      const std::string what = std::string(page.landscape ? "landscape" : "portrait") +
                               (page.program_page ? " program page " : " default page ") + std::to_string(nx) +
                               " x " + std::to_string(ny);
      open(page.landscape);
      if (page.program_page) GS_SET_GPP(page.gpp.x_min, page.gpp.y_min, page.gpp.x_max, page.gpp.y_max, status);
      GS_2DMIMAGE(image_of(nx, ny), status);
      ASSERT_EQ(status, STATUS_GOOD) << what;
      expect_clear(page.landscape, what);
    }
    // A scan over the whole graph page.
    open(page.landscape);
    if (page.program_page) GS_SET_GPP(page.gpp.x_min, page.gpp.y_min, page.gpp.x_max, page.gpp.y_max, status);
    std::vector<float> x;
    std::vector<float> y;
    for (int i = 0; i < 758; ++i) {
      x.push_back(5.0f + 0.01f * static_cast<float>(i));
      y.push_back(100000.0f * static_cast<float>(i % 50));
    }
    GS_XYSGRAPH(758, 1, 758, x.data(), y.data(), "Scan", "2-theta (degrees)", "Intensity", status);
    ASSERT_EQ(status, STATUS_GOOD);
    expect_clear(page.landscape, std::string(page.landscape ? "landscape" : "portrait") + " scan");
  }
}

}  // namespace
}  // namespace talvo::test::menu_strip_clearance_test
