#pragma once

#include <QLoggingCategory>

// Each source folder logs through a category of its own ("tavora.<folder>"), declared in its
// <Folder>Log.h, so a user can turn one part's messages on or off with QT_LOGGING_RULES. What a
// part catches and does not pass on is logged there: a warning when something is lost (a setting
// not kept, a library not loaded), a debug message when the program goes on as intended; debug
// messages are off unless asked for ("tavora.*.debug=true").
namespace tavora {
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
} // namespace tavora
