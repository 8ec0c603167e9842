// The size of the image a file holds, as its reader finds it in the header
// before it reads the data: an image larger than the record's arrays is read
// cut to them, so the record's size after a read does not always tell the
// file's. A caller that must know the file's own size, or that takes only
// images of a given size (each member of a file series is compared with the
// first file of the series), watches one input; a reader that finds an
// image the caller does not take stops before it reads the data and leaves
// the record as it was.
#pragma once

#include <cstdint>
#include <optional>

namespace talvo {

// Which sizes the watching caller takes: any, exactly the given one, or
// none wider or taller than it.
enum class image_size_rule { any, equal, within };

// The width and height of an image in a file.
struct image_file_size {
  int64_t x = 0;
  int64_t y = 0;
};

// Whether the rule takes an image of the file's size.
bool image_size_taken(image_size_rule rule, const image_file_size& size, const image_file_size& file);

// What a watch holds while it lives: kept in the subsystem's state, where
// the readers find it.
struct image_size_watch_block {
  bool active = false;
  image_size_rule rule = image_size_rule::any;
  image_file_size size;
  std::optional<image_file_size> found;
  bool refused = false;
};

// Watches the input made while it lives (one input: the size found and the
// refusal are those of the last reader that gave its size). Watches do not
// overlap: a watch made inside another suspends it until it ends.
class image_size_watch {
 public:
  image_size_watch() : image_size_watch(image_size_rule::any, image_file_size{}) {}
  image_size_watch(image_size_rule rule, const image_file_size& size);
  ~image_size_watch();
  image_size_watch(const image_size_watch&) = delete;
  image_size_watch& operator=(const image_size_watch&) = delete;

  // The size the reader found in the file's header, when it gave one.
  std::optional<image_file_size> found() const;
  // Whether the reader stopped because the rule does not take the size.
  bool refused() const;

 private:
  image_size_watch_block outer_;
};

// A reader's word on the size of the image its file's header gives, said
// before the data are read: false when a watching caller does not take an
// image of that size, and the reader must then stop without reading the
// data or touching the record. True whenever no caller watches.
bool image_size_accepted(int64_t width, int64_t height);

// Whether the input under way was stopped by image_size_accepted.
bool image_size_refused();

}  // namespace talvo
