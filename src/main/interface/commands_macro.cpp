// The keyboard commands of the macro language: variables, questions,
// messages, pauses and sequences.
#include "macro/question_message_sleep.h"
#include "macro/sequence_command.h"
#include "macro/variable_commands.h"
#include "main/interface/command_actions.h"
#include "main/interface/interface_state.h"
#include "records/main_state.h"

namespace talvo::command {

void define_variable(command_context&, int32_t& status) { IO_VARIABLE(status); }
void undefine_variable(command_context&, int32_t& status) { TVO_UNDEFINE(status); }
void list_variables(command_context&, int32_t& status) { TVO_LISTVARIABLES(status); }
void i2c(command_context&, int32_t& status) { TVO_I2C(status); }
void concatenation(command_context&, int32_t& status) { TVO_CONCATENATION(status); }
void deduce_file_sequence(command_context&, int32_t& status) { TVO_FILESEQUENCE(status); }
void message(command_context&, int32_t& status) { TVO_MESSAGE(status); }
void sleep(command_context&, int32_t& status) { TVO_SLEEP(status); }
// The pointer is followed at the time of the call, so the current data record must have been set
// up before this command can run.
void question(command_context&, int32_t& status) { TVO_QUESTION(*record_pointers().current_data, status); }
// The name is the one shared with run_macro and stop_macro, so after a recording has been stopped
// the sequence command is handed the name of the recorded macro.
void sequence(command_context&, int32_t& status) { TVO_SEQUENCE(interface_state().input_macro_file, status); }

}  // namespace talvo::command
