#pragma once

#include <QImage>
#include <QMainWindow>

class QAction;
class QLabel;

namespace tavora {

// Offers the save dialog of captured pictures (bitmaps) with the proposed file name, then writes
// the picture as a 24-bit bitmap file; a file that cannot be written is named in a message.
// False when nothing was saved.
bool SavePictureDialog(QWidget* parent, const QImage& image, const QString& proposedName);

// Shows a captured picture unscaled from its top-left corner, and opens and saves pictures.
// Created once and kept.
class TfrmShowPicture : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int FirstSize = 105; // the image area before the first capture

    explicit TfrmShowPicture(QWidget* parent = nullptr);

    // The image area and the client area take the picture's size; shown without waiting.
    void ShowCapture(const QImage& image);
    // Loads the picture into the image area, which keeps its size; false (after a message) when
    // the file cannot be read.
    bool LoadPicture(const QString& fileName);
    QImage Picture() const { return picture_; }

    void mnuOpenClick();
    void mnuSaveClick();

    QLabel* Image1;
    QAction* mnuOpen;
    QAction* mnuSave;
    QAction* mnuClose;

private:
    void FitClientArea();

    QImage picture_;
};

} // namespace tavora
