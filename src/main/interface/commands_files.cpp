// The keyboard commands that read and write files through the file formats:
// INPUT DATA, OUTPUT DATA and LOAD MASK.
#include "fileio/commands/input_command.h"
#include "fileio/native/mask_files.h"
#include "fileio/commands/output_command.h"
#include "graphics/system/graphs/page_regions.h"
#include "main/interface/command_actions.h"
#include "main/interface/interface_state.h"
#include "records/main_state.h"

namespace talvo::command {

void input_data(command_context& c, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  FIO_INPUT(c.input_options, c.current_file_name, *p.current_data, *p.current_experiment, status);
  // The image display region follows the new data's defined size.
  if (c.graphics_on)
    GS_SET_IDR(0.0f, 0.0f, static_cast<float>(p.current_data->size.x), static_cast<float>(p.current_data->size.y),
               status);
}

void output_data(command_context& c, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  FIO_OUTPUT(c.current_file_name, *p.current_data, *p.current_experiment, status);
}

void load_mask(command_context& c, int32_t& status) {
  int32_t returned = 0;
  FIO_IN_MASK(false, interface_state().mask_file, *record_pointers().current_data, returned, status);
}

}  // namespace talvo::command
