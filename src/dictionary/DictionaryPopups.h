#pragma once

class QWidget;

namespace tavora {

// Creates the pop-up meaning window and the lookup history, each once for the whole run, owned by
// the parent (the console). Run at start-up.
void CreateDictionaryPopups(QWidget* parent);

} // namespace tavora
