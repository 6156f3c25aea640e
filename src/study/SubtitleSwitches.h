#pragma once

#include <QObject>

class QAction;

namespace tavora {

// The classroom's subtitle switches, kept for the whole run and followed by every play window:
// English sentence shown, Chinese band left to the film's own subtitles, words partly hidden.
class SubtitleSwitches : public QObject {
    Q_OBJECT
public:
    explicit SubtitleSwitches(QObject* parent = nullptr);

    QAction* mnuShowEngText;
    QAction* mnuShowChiText;
    QAction* mnuHideWord;
};

} // namespace tavora
