#include "graphics/system/editors/style_editors.h"

namespace talvo {

GS_EDITOR_MEMORY& gs_editor_memory() {
  static GS_EDITOR_MEMORY memory;
  return memory;
}

void gs_editor_memory_reset_for_tests() { gs_editor_memory() = GS_EDITOR_MEMORY{}; }

}  // namespace talvo
