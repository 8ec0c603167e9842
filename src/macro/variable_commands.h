// The keyboard commands that work with the internal variables: define or
// edit one by dialogue, remove one, list them all, and three small commands
// for macros (integer to text, joining two texts, the parts of a numbered
// file series). Each asks its questions through the typed prompts, so a
// macro can answer them, and keeps its answers as the next call's defaults.
#pragma once

#include <cstdint>

// "DEFINE VARIABLE", "VARIABLE", "SYMBOL".
void IO_VARIABLE(int32_t& status);
// "UN-DEFINE VARIABLE".
void TVO_UNDEFINE(int32_t& status);
// "LIST VARIABLES".
void TVO_LISTVARIABLES(int32_t& status);
// "I2C".
void TVO_I2C(int32_t& status);
// "CONCATENATION".
void TVO_CONCATENATION(int32_t& status);
// "DEDUCE FILE SEQUENCE": defines ##PREFIX, ##START, ##END, ##STEP,
// ##VARIABLE, ##NUM_CHARS, ##POSTFIX and ##EXTENSION.
void TVO_FILESEQUENCE(int32_t& status);
