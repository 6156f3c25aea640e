/*
 * Builds three checkable actions, each owned through Qt's parent link by the SubtitleSwitches
 * object; both subtitle languages start switched on and word hiding starts off.
 */
#include "study/SubtitleSwitches.h"

#include <QAction>

namespace tavora {

namespace {

QAction* NewSwitch(QObject* parent, const QString& text, bool checked) {
    auto* action = new QAction(text, parent);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

SubtitleSwitches::SubtitleSwitches(QObject* parent)
    : QObject(parent), mnuShowEngText(NewSwitch(this, "顯示英文字幕(&E)", true)),
      mnuShowChiText(NewSwitch(this, "顯示中文字幕(&C)", true)),
      mnuHideWord(NewSwitch(this, "部份隱藏單字(&H)", false)) {}

} // namespace tavora
