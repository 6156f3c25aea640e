#pragma once

#include <QFrame>

class QLabel;

namespace tavora {

// The black band laid over the bottom of the picture: it masks the film's own Chinese subtitles
// and carries the program's Chinese sentence, centred and wrapped, in bold olive.
class TChineseBand : public QFrame {
    Q_OBJECT
public:
    explicit TChineseBand(QWidget* parent = nullptr);

    // Big5 text; empty clears the band.
    void ShowText(const QByteArray& big5);
    void SetFontSize(int points);

    QLabel* lblChiText;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tavora
