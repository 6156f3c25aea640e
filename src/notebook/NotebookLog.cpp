/*
 * Defines the logging category that the notebook's warnings are written under.
 */
#include "notebook/NotebookLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcNotebook, "tavora.notebook")
} // namespace tavora
