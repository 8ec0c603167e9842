#include "main/interface/graphics_interims.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"

namespace talvo::interim {


}  // namespace talvo::interim
