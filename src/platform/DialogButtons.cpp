/*
 * Makes the dialogs' two push buttons, with icons from the dialog's own style and the dialog as
 * their parent and owner.
 */
#include "platform/DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace tavora {

QPushButton* NewOkButton(QDialog* dialog, const QString& text) {
    auto* button =
        new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogOkButton), text, dialog);
    button->setDefault(true);
    return button;
}

QPushButton* NewCancelButton(QDialog* dialog, const QString& text) {
    auto* button =
        new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton), text, dialog);
    // Otherwise Cancel would take Enter over from OK while it has the focus.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

} // namespace tavora
