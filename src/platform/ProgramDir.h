#pragma once

#include <QString>

namespace tavora {

// The program folder, ending in "/": where the executable lies, unless $TAVORA_PROGRAM_DIR names
// another (tests run from their own folders but use the program folder's data).
QString ProgramDir();

} // namespace tavora
