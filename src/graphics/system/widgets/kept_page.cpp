#include "graphics/system/widgets/kept_page.h"

#include <cstdint>

#include "dialogue/status.h"
#include "graphics/lowlevel/page_saving.h"
#include "graphics/lowlevel/workstations.h"

namespace talvo {

// The keeper has a status of its own: the page comes back whatever status
// the box ended with.
GsKeptPage::GsKeptPage() {
  int32_t status = STATUS_GOOD;
  if (PG_INQ_OPEN(status)) PG_SAVE_PAGE(saved_, status);
}

GsKeptPage::~GsKeptPage() {
  if (!saved_) return;
  int32_t status = STATUS_GOOD;
  bool restored = false;
  PG_RESTORE_PAGE(restored, status);
}

}  // namespace talvo
