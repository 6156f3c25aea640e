#pragma once

#include <QString>

namespace tavora {

// Error code of a film the control cannot open.
inline constexpr int OpenErrorCode = 613;

// What a play window tells the user when its control reports an error: the code and the
// description, and for a film that cannot be opened the likely causes.
QString MovieErrorMessage(int code, const QString& description);

} // namespace tavora
