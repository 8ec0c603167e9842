/*
 * Gives the editors access to their memory, which lives inside the attribute store.
 */
#include "graphics/system/editors/style_editors.h"

namespace talvo {

GS_EDITOR_MEMORY& gs_editor_memory() { return gs_store().editor_memory; }

}  // namespace talvo
