#pragma once

#include "vcdplayer/Options.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace lindel {

// The options dialog: shows the player's options, applies them to the console's set ("確定"),
// also writes them to the registry ("儲存"), or leaves everything as it was ("取消"). It is created
// for each use, so it always starts from the options in force.
class TfrmOption : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinScanSpeed = 1;
    static constexpr int MaxScanSpeed = 360;

    explicit TfrmOption(PlayerOptions& options, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QRadioButton* rbnOpenEvery;
    QRadioButton* rbnOpenFirstTime;
    QRadioButton* rbnOpenNo;
    QCheckBox* chkAutoOpen;
    QRadioButton* rbnAutoFirst;
    QRadioButton* rbnAutoBiggest;
    QRadioButton* rbnAutoUser;
    QRadioButton* rbnCaptureFile;
    QRadioButton* rbnCaptureScreen;
    QCheckBox* chkCaptureShow;
    QSpinBox* sedScanSpeed;
    QPushButton* bbnSave;
    QPushButton* bbnOk;
    QPushButton* bbnCancel;
    QPushButton* bbnDefault;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateOpenPage();
    QWidget* CreateOtherPage();
    void OptionsToForm(const PlayerOptions& options);
    void FormToOptions();
    void bbnSaveClick();

    PlayerOptions& options_;
    QButtonGroup* openStyle_;
    QButtonGroup* autoManyFile_;
    QButtonGroup* captureFrom_;
};

} // namespace lindel
