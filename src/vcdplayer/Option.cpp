/*
 * Builds the options dialog in code and moves values between its controls and the caller's
 * PlayerOptions. Showing the dialog fills the controls from the options; the save and OK buttons
 * write them back, and only save also stores them in the registry. Radio groups carry their
 * option's value as the button id, so one pair of helpers loads and reads all three groups. The
 * scan speed goes through its own spin box, which corrects a typed number late rather than
 * refusing it.
 */
#include "vcdplayer/Option.h"

#include "platform/DialogButtons.h"
#include "platform/ErrorReport.h"
#include "platform/Registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace lindel {

using tavora::Guarded;

namespace {

// Also caps what can be typed: a MaxScanSpeed above 999 would need more digits here.
constexpr int ScanSpeedDigits = 3;

// The scan speed a typed text settles on: an empty or unreadable text gives the lowest speed, a
// number is pulled into the range.
int ScanSpeedFromText(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return TfrmOption::MinScanSpeed;
    // The limits are the same ones the spin box gets as its range, so the result is acceptable to
    // validate.
    return std::clamp(value, TfrmOption::MinScanSpeed, TfrmOption::MaxScanSpeed);
}

// A spin edit that lets any number of up to three digits be typed and settles it when the field
// is left: out-of-range numbers are pulled back into range instead of being refused keystroke by
// keystroke or thrown away.
class ScanSpeedEdit : public QSpinBox {
public:
    explicit ScanSpeedEdit(QWidget* parent) : QSpinBox(parent) {
        setRange(TfrmOption::MinScanSpeed, TfrmOption::MaxScanSpeed);
        lineEdit()->setMaxLength(ScanSpeedDigits);
    }

    // Intermediate lets a text stay while it is being edited, and Qt calls fixup when editing
    // ends. An emptied field passes the digit test, as there is no character to fail it, and so
    // can be typed into again. A minus sign or a letter is refused at once.
    QValidator::State validate(QString& input, int&) const override {
        if (!std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); }))
            return QValidator::Invalid;
        const int value = input.toInt();
        return !input.isEmpty() && value >= minimum() && value <= maximum()
                   ? QValidator::Acceptable
                   : QValidator::Intermediate;
    }

    void fixup(QString& input) const override { input = QString::number(ScanSpeedFromText(input)); }
};

QRadioButton* NewRadio(QWidget* parent, QButtonGroup* group, int value, const char* name,
                       const QString& caption, const QString& hint, int y) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->setToolTip(hint);
    radio->setGeometry(12, y, 276, 24);
    // The id is the option's value, which SelectValue looks up and TakeValue reads back. Keep it
    // in step with the meaning of the option, and never use -1, which Qt takes as "no id".
    group->addButton(radio, value);
    return radio;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    int x, int y) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setToolTip(hint);
    check->setGeometry(x, y, 284, 24);
    return check;
}

QGroupBox* NewGroup(QWidget* page, const char* name, const QString& caption, int y, int height) {
    auto* group = new QGroupBox(caption, page);
    group->setObjectName(name);
    group->setGeometry(8, y, 296, height);
    return group;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(x, y);
    return label;
}

// Checks the radio of the value. The dialog starts with no radio checked, so a value no radio
// stands for leaves its group that way.
// A stored value that no radio stands for shows the radio the dialog was designed with.
void SelectValue(QButtonGroup* group, int value, int designed) {
    // With radios 0 to 2, a stored 7 finds no button and the designed value's radio is checked
    // instead. The designed value must therefore have a radio of its own. The groups are
    // exclusive, so checking one clears the others.
    QAbstractButton* radio = group->button(value);
    (radio ? radio : group->button(designed))->setChecked(true);
}

// The value of the checked radio; with none checked the option keeps its value.
void TakeValue(const QButtonGroup* group, int& option) {
    // checkedId gives -1 when nothing is checked; storing that would put a value into the option
    // that no radio has.
    if (group->checkedId() != -1)
        option = group->checkedId();
}

QPushButton* Place(QPushButton* button, const char* name, const QString& hint, int y) {
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(336, y, 87, 33);
    return button;
}

} // namespace

// Keeps a reference to the options, so they must outlive the dialog. The button groups are made
// first because the page builders add radios to them. The controls get their values only in
// showEvent.
TfrmOption::TfrmOption(PlayerOptions& options, QWidget* parent)
    : QDialog(parent), options_(options), openStyle_(new QButtonGroup(this)),
      autoManyFile_(new QButtonGroup(this)), captureFrom_(new QButtonGroup(this)) {
    setObjectName("TfrmOption");
    setWindowTitle("選項設定");
    // The size must be fixed before the move below, which takes half of it off the screen's
    // centre: on a free area of 1920 by 1080 at the origin, (959, 539) less (215, 152) puts the
    // corner at (744, 387).
    setFixedSize(431, 306);
    // Centred on the screen rather than over the console.
    move(screen()->availableGeometry().center() - rect().center());
    QFont font("MS Sans Serif");
    // A size in pixels goes with the controls' fixed pixel geometry; a size in points would grow
    // with the screen's resolution setting and could overrun them.
    font.setPixelSize(16);
    setFont(font);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(8, 8, 320, 290);
    PageControl1->addTab(CreateOpenPage(), "開啟");
    PageControl1->addTab(CreateOtherPage(), "其它");

    bbnSave = Place(new QPushButton("儲存", this), "bbnSave", "儲存設定值並且應用", 16);
    bbnOk = Place(tavora::NewOkButton(this, "確定"), "bbnOk", "應用設定值但不儲存", 58);
    bbnCancel =
        Place(tavora::NewCancelButton(this, "取消"), "bbnCancel", "關閉視窗不儲存設定值", 100);
    bbnDefault = Place(new QPushButton("預設值", this), "bbnDefault", "將設定值設為預設值", 142);
    // Enter saves; the OK button only applies.
    bbnSave->setDefault(true);
    // Buttons in a dialog are auto-default, so this one would otherwise take Enter over from the
    // save button while it has the focus.
    bbnDefault->setAutoDefault(false);

    connect(bbnSave, &QPushButton::clicked, this, Guarded([this](bool) { bbnSaveClick(); }));
    // The changes reach the caller's options but not the registry, so they are not stored for a
    // later start.
    connect(bbnOk, &QPushButton::clicked, this, Guarded([this](bool) {
                FormToOptions();
                accept();
            }));
    // Fills only the controls. The caller's options stay as they are until OK or save is pressed,
    // so the defaults can still be cancelled.
    connect(bbnDefault, &QPushButton::clicked, this,
            Guarded([this](bool) { OptionsToForm(PlayerOptions{}); }));
}

QWidget* TfrmOption::CreateOpenPage() {
    // Made without a parent, as addTab hands the page to the tab widget, which then owns it.
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    QGroupBox* GroupBox1 = NewGroup(page, "GroupBox1", "開啟影片檔", 6, 100);
    rbnOpenEvery = NewRadio(GroupBox1, openStyle_, 0, "rbnOpenEvery", "每次都尋找光碟機",
                            "在按下開啟影片檔時每次都將目錄指到光碟機上", 22);
    rbnOpenFirstTime =
        NewRadio(GroupBox1, openStyle_, 1, "rbnOpenFirstTime", "僅在啟動後第一次時尋找光碟機",
                 "僅在第一次按下開啟影片檔時每次都將目錄指到光碟機上", 46);
    rbnOpenNo = NewRadio(GroupBox1, openStyle_, 2, "rbnOpenNo", "不要尋找光碟機",
                         "在按下開啟檔案時不將目錄指到光碟機", 70);

    // The radios are 24 high and the last starts at 118, so they end at 142 in a group 144 high:
    // another row needs a taller group.
    QGroupBox* GroupBox2 = NewGroup(page, "GroupBox2", "自動開啟影片", 112, 144);
    chkAutoOpen = NewCheck(GroupBox2, "chkAutoOpen", "程式執行時啟動自動開啟影片功能",
                           "在本程式被執行時啟動自動開啟影片功能", 8, 22);
    NewLabel(GroupBox2, "Label1", "找到多個檔案時(.dat檔)", 12, 50);
    rbnAutoFirst = NewRadio(GroupBox2, autoManyFile_, 0, "rbnAutoFirst", "開啟第一個檔案",
                            "當找到多個檔案時自動開啟第一個檔案", 70);
    rbnAutoBiggest = NewRadio(GroupBox2, autoManyFile_, 1, "rbnAutoBiggest", "開啟最大的檔案",
                              "當找到多個檔案時自動開啟檔案大小最大的檔案", 94);
    rbnAutoUser = NewRadio(GroupBox2, autoManyFile_, 2, "rbnAutoUser", "顯示檔案選取對話盒",
                           "當找到多個檔案時顯示檔案選取對話盒, 讓使用者自行選取", 118);
    return page;
}

QWidget* TfrmOption::CreateOtherPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    QGroupBox* GroupBox3 = NewGroup(page, "GroupBox3", "截取目前畫面", 6, 110);
    rbnCaptureFile = NewRadio(GroupBox3, captureFrom_, 0, "rbnCaptureFile", "從檔案截取",
                              "從影片檔中截取畫面, 所得的畫面大小和顏色依檔案內容而定", 22);
    rbnCaptureScreen =
        NewRadio(GroupBox3, captureFrom_, 1, "rbnCaptureScreen", "從螢幕截取",
                 "從螢幕上截取畫面, 所得的畫面大小和顏色依螢幕的解析度和顏色設定而定", 46);
    chkCaptureShow =
        NewCheck(GroupBox3, "chkCaptureShow", "顯示截取的畫面", "畫面截取後顯示截取的畫面", 8, 76);

    NewLabel(page, "Label2", "往後數秒和往前數秒的速度", 12, 128);
    sedScanSpeed = new ScanSpeedEdit(page);
    sedScanSpeed->setObjectName("sedScanSpeed");
    sedScanSpeed->setToolTip("設定倒轉和快轉按鈕每次按下時更改的畫面秒數");
    sedScanSpeed->setGeometry(12, 152, 64, 26);
    NewLabel(page, "Label3", "秒", 84, 156);
    return page;
}

// Refilling at the show drops edits left in the controls by an earlier cancelled round, should the
// same dialog be shown again.
void TfrmOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    OptionsToForm(options_);
}

// Takes the options as a parameter because it serves both the caller's options and a fresh set of
// defaults.
void TfrmOption::OptionsToForm(const PlayerOptions& options) {
    const PlayerOptions designed;
    SelectValue(openStyle_, options.OpenStyle, designed.OpenStyle);
    chkAutoOpen->setChecked(options.AutoOpen);
    SelectValue(autoManyFile_, options.AutoManyFile, designed.AutoManyFile);
    SelectValue(captureFrom_, options.CaptureFrom, designed.CaptureFrom);
    chkCaptureShow->setChecked(options.CaptureShow);
    // The spin box pulls a stored speed outside its range to the nearest limit, and OK or save
    // then writes that limit back.
    sedScanSpeed->setValue(options.ScanSpeed);
}

// Writes straight into the caller's object, so the new values count as soon as this returns. The
// text must be interpreted before value() is read, or a half-typed number could be missed.
void TfrmOption::FormToOptions() {
    // A number still being typed is settled as if the field had been left.
    sedScanSpeed->interpretText();
    TakeValue(openStyle_, options_.OpenStyle);
    options_.AutoOpen = chkAutoOpen->isChecked();
    TakeValue(autoManyFile_, options_.AutoManyFile);
    TakeValue(captureFrom_, options_.CaptureFrom);
    options_.CaptureShow = chkCaptureShow->isChecked();
    options_.ScanSpeed = sedScanSpeed->value();
}

void TfrmOption::bbnSaveClick() {
    // Must come before SaveOptions, which writes options_ and not the controls.
    FormToOptions();
    tavora::Registry registry;
    SaveOptions(registry, options_);
    // Comes last, so the dialog closes only once SaveOptions has returned; an exception there
    // would skip it, with the new values already applied.
    accept();
}

} // namespace lindel
