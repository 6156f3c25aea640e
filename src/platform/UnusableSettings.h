#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tavora {

// What the user is told when the settings file cannot be used, naming the file, the reason and
// how to start afresh; nothing when the file can be used. Opens the file as the programs do.
std::optional<QString> UnusableSettingsMessage();

// Shows that message at start, once, in a message box titled `title`, so that a learner who
// starts from the desktop menu learns why no film of theirs is listed; the program goes on
// without settings.
void ReportUnusableSettings(const QString& title);

} // namespace tavora
