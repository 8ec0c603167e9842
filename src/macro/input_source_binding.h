// The macro language's side of the dialogue's input source.
#pragma once

namespace talvo {

// Fills the dialogue's input source with the macro language's routines; the
// program calls it at start-up, before the dialogue reads its options.
void install_macro_input_source();

}  // namespace talvo
