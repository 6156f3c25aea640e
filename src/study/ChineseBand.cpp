/*
 * Shows decoded Big5 sentences on an opaque black frame through one child label, which takes its
 * text colour from the frame's palette and its size from the frame.
 */
#include "study/ChineseBand.h"

#include "platform/Big5.h"

#include <QLabel>

namespace tavora {

namespace {

// 新細明體 where it is installed; the Traditional Chinese Noto faces elsewhere.
const QStringList ChineseFamilies{QStringLiteral("PMingLiU"), QStringLiteral("新細明體"),
                                  QStringLiteral("Noto Serif CJK TC"),
                                  QStringLiteral("Noto Sans CJK TC")};
const QColor Olive(0x80, 0x80, 0x00);

} // namespace

TChineseBand::TChineseBand(QWidget* parent) : QFrame(parent), lblChiText(new QLabel(this)) {
    setObjectName(QStringLiteral("pnlChiText"));
    // Without this the frame would not paint the black Window colour set below.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    colors.setColor(QPalette::WindowText, Olive);
    setPalette(colors);

    lblChiText->setObjectName(QStringLiteral("lblChiText"));
    lblChiText->setAttribute(Qt::WA_TranslucentBackground);
    lblChiText->setAlignment(Qt::AlignCenter);
    lblChiText->setWordWrap(true);
    // Characters such as < are shown as they stand instead of being read as markup.
    lblChiText->setTextFormat(Qt::PlainText);
    QFont font;
    font.setFamilies(ChineseFamilies);
    font.setBold(true);
    lblChiText->setFont(font);
}

void TChineseBand::ShowText(const QByteArray& big5) {
    lblChiText->setText(Big5ToUnicode(big5));
}

// Starts from the label's current font, so the families and the bold weight survive a change of
// size.
void TChineseBand::SetFontSize(int points) {
    QFont font = lblChiText->font();
    font.setPointSize(points);
    lblChiText->setFont(font);
}

// No layout manages the label, so its geometry has to follow the frame here.
void TChineseBand::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    lblChiText->setGeometry(rect());
}

} // namespace tavora
