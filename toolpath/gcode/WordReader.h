#pragma once
// The program's readers of G-code words read through libcutsim's word
// reader, the one its own program reader uses: one scanner, each reader
// stating its rules.
#include "cutsim/WordReader.h"

namespace gcode {

using cutsim::ownWriterRules;
using cutsim::Word;
using cutsim::WordError;
using cutsim::wordErrorText;
using cutsim::WordReader;
using cutsim::WordRules;

} // namespace gcode
