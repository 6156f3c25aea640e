#pragma once

#include <QString>

class QDialog;
class QPushButton;

namespace tavora {

// The OK and Cancel bitmap buttons of the dialogs: OK is the default button (Enter), Cancel
// rejects the dialog (Esc does too). The caller connects OK to its own check and places both.
QPushButton* NewOkButton(QDialog* dialog, const QString& text = QStringLiteral("OK"));
QPushButton* NewCancelButton(QDialog* dialog, const QString& text = QStringLiteral("Cancel"));

} // namespace tavora
