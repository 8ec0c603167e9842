/*
 * Passes the size found in a file's header between a reader and its caller through one block in
 * the shared fileio state. A watch installs the block, image_size_accepted records the size and
 * the verdict in it, and the caller must ask for them before the watch is destroyed.
 */
#include "fileio/stream/image_size_watch.h"

#include <utility>

#include "fileio/fileio_state.h"

namespace talvo {

bool image_size_taken(image_size_rule rule, const image_file_size& size, const image_file_size& file) {
  switch (rule) {
    case image_size_rule::equal:
      return file.x == size.x && file.y == size.y;
    case image_size_rule::within:
      return file.x <= size.x && file.y <= size.y;
    case image_size_rule::any:
      break;
  }
  return true;
}

// The exchange installs the new block and keeps the previous one for the destructor to put back,
// so nested watches must end in reverse order.
image_size_watch::image_size_watch(image_size_rule rule, const image_file_size& size)
    : outer_(std::exchange(fileio_state().size_watch, image_size_watch_block{true, rule, size, {}, false})) {}

image_size_watch::~image_size_watch() { fileio_state().size_watch = outer_; }

std::optional<image_file_size> image_size_watch::found() const { return fileio_state().size_watch.found; }

bool image_size_watch::refused() const { return fileio_state().size_watch.refused; }

bool image_size_accepted(int64_t width, int64_t height) {
  image_size_watch_block& watch = fileio_state().size_watch;
  if (!watch.active) return true;
  watch.found = image_file_size{width, height};
  watch.refused = !image_size_taken(watch.rule, watch.size, *watch.found);
  return !watch.refused;
}

bool image_size_refused() {
  const image_size_watch_block& watch = fileio_state().size_watch;
  return watch.active && watch.refused;
}

}  // namespace talvo
