// Lindel's options dialog: what it shows, what each button applies and what it writes.
#include "vcdplayer/Option.h"

#include "TestSupport.h"
#include "WidgetLookup.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "vcdplayer/Console.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace lindel;
using tavora::Registry;

// Lets a whole set of options travel through a test table column and QFETCH.
Q_DECLARE_METATYPE(lindel::PlayerOptions)

namespace {

// Each of the six values differs from its default (0, true, 2, 1, true and 15 for the scan speed),
// so a control that was never filled shows up in the comparison.
PlayerOptions Changed() {
    PlayerOptions options;
    options.OpenStyle = 1;
    options.AutoOpen = false;
    options.AutoManyFile = 0;
    options.CaptureFrom = 0;
    options.CaptureShow = false;
    options.ScanSpeed = 42;
    return options;
}

// The option key's values as name=value lines, in the registry's order; empty without the key.
QStringList StoredOptions() {
    // Opened without creating, so looking at the key cannot itself make it exist and spoil the
    // tests that expect no key.
    Registry registry;
    QStringList lines;
    if (!registry.OpenKey(OptionKey, false))
        return lines;
    for (const QString& name : registry.GetValueNames()) {
        // A value of another type gets a line of its own, so the comparison fails with its name
        // instead of reading it as a number.
        if (registry.GetDataType(name) != tavora::RegistryType::DWord)
            lines << name + " is not a DWORD";
        else
            lines << name + "=" + QString::number(registry.ReadInteger(name));
    }
    registry.CloseKey();
    return lines;
}

} // namespace

// The tests build the dialog on a local PlayerOptions, work its controls and then compare three
// things: what the controls show, what the options variable holds and what the registry holds. The
// dialog changes the variable it was given, so a test reads the outcome there after a button was
// pressed.
class LindelOptionTest : public QObject {
    Q_OBJECT

    // Which radio of each group shows as checked: its value, or nothing.
    struct Shown {
        // Empty when no radio of the group is checked, and -1 when more than one is.
        std::optional<int> openStyle, autoManyFile, captureFrom;
        bool autoOpen, captureShow;
        int scanSpeed;
        // Kept beside the number, because the field's text can differ from its value while
        // something is being typed.
        QString scanText;
    };

    // A radio's value is its place in the list: with only the second of three checked the result
    // is 1. The lists therefore have to be given in the order of the stored values.
    static std::optional<int> CheckedOf(std::initializer_list<QRadioButton*> radios) {
        std::optional<int> checked;
        int value = 0;
        for (QRadioButton* radio : radios) {
            if (radio->isChecked()) {
                if (checked)
                    return -1; // two at once: never a valid display
                checked = value;
            }
            ++value;
        }
        return checked;
    }

    static Shown ShownBy(const TfrmOption& d) {
        return {CheckedOf({d.rbnOpenEvery, d.rbnOpenFirstTime, d.rbnOpenNo}),
                CheckedOf({d.rbnAutoFirst, d.rbnAutoBiggest, d.rbnAutoUser}),
                CheckedOf({d.rbnCaptureFile, d.rbnCaptureScreen}),
                d.chkAutoOpen->isChecked(),
                d.chkCaptureShow->isChecked(),
                d.sedScanSpeed->value(),
                d.sedScanSpeed->text()};
    }

    static void Show(TfrmOption& dialog) {
        dialog.show();
        // Focus changes and keys reach the controls only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // Types the text into the emptied scan speed field.
    static void TypeScanSpeed(TfrmOption& dialog, const QString& text) {
        // The field lies on the second page, and a control on a hidden page does not take the
        // focus.
        dialog.PageControl1->setCurrentIndex(1);
        dialog.sedScanSpeed->setFocus();
        // Keys go to the line edit inside the spin box, so its input check sees each character as
        // if typed. With an empty text the field simply stays empty after the Delete.
        QLineEdit* edit = dialog.sedScanSpeed->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

private slots:
    void initTestCase() { tavora::test::UseCLocale(); }
    // Every test starts without stored options, so a key found afterwards was written by that
    // test.
    void init() { Registry().DeleteKey("Software\\Tavora"); }

    void showsTheOptionsInForce_data() {
        QTest::addColumn<PlayerOptions>("options");
        QTest::addColumn<std::optional<int>>("openStyle");
        QTest::addColumn<std::optional<int>>("autoManyFile");
        QTest::addColumn<std::optional<int>>("captureFrom");
        QTest::addColumn<int>("scanSpeed");

        QTest::newRow("defaults") << PlayerOptions{} << std::optional(0) << std::optional(2)
                                  << std::optional(1) << 15;
        QTest::newRow("every other choice")
            << Changed() << std::optional(1) << std::optional(0) << std::optional(0) << 42;
        // Together with the two rows above, each radio of each group has been shown once.
        PlayerOptions last = Changed();
        last.OpenStyle = 2;
        last.AutoManyFile = 1;
        last.ScanSpeed = 360;
        QTest::newRow("last choices")
            << last << std::optional(2) << std::optional(1) << std::optional(0) << 360;
        // Stored values no radio stands for show the radios the dialog was designed with, which
        // OK then stores; the spin edit shows what it can.
        PlayerOptions outside{7, true, -1, 3, true, 0};
        QTest::newRow("outside the lists, scan 0")
            << outside << std::optional(0) << std::optional(2) << std::optional(1) << 1;
        outside.ScanSpeed = 1000;
        QTest::newRow("scan above the range")
            << outside << std::optional(0) << std::optional(2) << std::optional(1) << 360;
        // In these three rows one group holds an unknown value and the others hold 0 or 1, which
        // shows that a bad value in one group does not reset its neighbours.
        QTest::newRow("each group outside on its own (open style)")
            << PlayerOptions{3, true, 0, 0, true, 15} << std::optional(0) << std::optional(0)
            << std::optional(0) << 15;
        QTest::newRow("each group outside on its own (several files)")
            << PlayerOptions{1, true, 9, 0, true, 15} << std::optional(1) << std::optional(2)
            << std::optional(0) << 15;
        QTest::newRow("each group outside on its own (capture)")
            << PlayerOptions{1, true, 0, -4, true, 15} << std::optional(1) << std::optional(0)
            << std::optional(1) << 15;
    }

    void showsTheOptionsInForce() {
        QFETCH(PlayerOptions, options);
        QFETCH(std::optional<int>, openStyle);
        QFETCH(std::optional<int>, autoManyFile);
        QFETCH(std::optional<int>, captureFrom);
        QFETCH(int, scanSpeed);
        TfrmOption dialog(options);
        Show(dialog);
        const Shown shown = ShownBy(dialog);
        QCOMPARE(shown.openStyle, openStyle);
        QCOMPARE(shown.autoManyFile, autoManyFile);
        QCOMPARE(shown.captureFrom, captureFrom);
        QCOMPARE(shown.autoOpen, options.AutoOpen);
        QCOMPARE(shown.captureShow, options.CaptureShow);
        QCOMPARE(shown.scanSpeed, scanSpeed);

        // OK with no radio chosen keeps the stored value of that group.
        const PlayerOptions before = options;
        dialog.bbnOk->click();
        // An unknown stored value is replaced by what the dialog showed: 7 becomes 0 here.
        QCOMPARE(options.OpenStyle, openStyle ? *openStyle : before.OpenStyle);
        QCOMPARE(options.AutoManyFile, autoManyFile ? *autoManyFile : before.AutoManyFile);
        QCOMPARE(options.CaptureFrom, captureFrom ? *captureFrom : before.CaptureFrom);
        QCOMPARE(options.ScanSpeed, scanSpeed);
    }

    void captionsAndHints() {
        PlayerOptions options;
        QWidget console;
        // Stands in for the console at its usual place in the corner, so centring on the parent
        // would miss the middle of the screen by far.
        console.setGeometry(0, 0, 518, 95);
        console.show();
        TfrmOption dialog(options, &console);
        QCOMPARE(dialog.windowTitle(), QString("選項設定"));
        QCOMPARE(dialog.size(), QSize(431, 306));
        // Centred on the screen, not over the console in its corner.
        Show(dialog);
        // Window frames and rounding may shift the dialog a little, so the horizontal and vertical
        // distance may add up to 8 pixels.
        const QPoint offCentre =
            dialog.geometry().center() - dialog.screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 8, qPrintable(QString::number(offCentre.x())));
        QCOMPARE(dialog.PageControl1->count(), 2);
        QCOMPARE(dialog.PageControl1->tabText(0), QString("開啟"));
        QCOMPARE(dialog.PageControl1->tabText(1), QString("其它"));
        // The common base class lets radios and push buttons share one table.
        const QList<std::tuple<QAbstractButton*, QString, QString>> captions = {
            {dialog.rbnOpenFirstTime, "僅在啟動後第一次時尋找光碟機",
             "僅在第一次按下開啟影片檔時每次都將目錄指到光碟機上"},
            {dialog.rbnAutoUser, "顯示檔案選取對話盒",
             "當找到多個檔案時顯示檔案選取對話盒, 讓使用者自行選取"},
            {dialog.rbnCaptureScreen, "從螢幕截取",
             "從螢幕上截取畫面, 所得的畫面大小和顏色依螢幕的解析度和顏色設定而定"},
            {dialog.bbnSave, "儲存", "儲存設定值並且應用"},
            {dialog.bbnOk, "確定", "應用設定值但不儲存"},
            {dialog.bbnCancel, "取消", "關閉視窗不儲存設定值"},
            {dialog.bbnDefault, "預設值", "將設定值設為預設值"}};
        for (const auto& [control, caption, hint] : captions) {
            QCOMPARE(control->text(), caption);
            QCOMPARE(control->toolTip(), hint);
        }
        QCOMPARE(dialog.sedScanSpeed->minimum(), 1);
        QCOMPARE(dialog.sedScanSpeed->maximum(), 360);
    }

    void scanSpeedSettlesWhenTheFieldIsLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("settled");
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("above 360") << "400" << 360;
        QTest::newRow("largest three digits") << "999" << 360;
        // The field holds three digits at most, so the last 0 is refused and 100 remains; it is
        // not cut down from 1000 to 360.
        QTest::newRow("fourth digit not taken") << "1000" << 100;
        // The letter is dropped and the digits around it join: 2 and 5 become 25.
        QTest::newRow("letters refused") << "2x5" << 25;
        QTest::newRow("in range") << "360" << 360;
        QTest::newRow("leading zero") << "07" << 7;
    }

    void scanSpeedSettlesWhenTheFieldIsLeft() {
        QFETCH(QString, typed);
        QFETCH(int, settled);
        PlayerOptions options;
        TfrmOption dialog(options);
        Show(dialog);
        TypeScanSpeed(dialog, typed);
        // Moving the focus away is what settles the field; until then it may hold an empty or too
        // large text.
        dialog.chkCaptureShow->setFocus();
        QCOMPARE(dialog.sedScanSpeed->text(), QString::number(settled));

        // Saved straight from the field, without leaving it first.
        TypeScanSpeed(dialog, typed);
        // click() does not move the focus, so the field has not been left and saving has to settle
        // the typed text on its own.
        dialog.bbnSave->click();
        QCOMPARE(options.ScanSpeed, settled);
        QVERIFY(StoredOptions().contains("ScanSpeed=" + QString::number(settled)));
    }

    void saveAppliesAndWritesExactlyTheSixValues() {
        // A stored 5 reads as on and goes back as 1; other values of the key stay untouched.
        Registry registry;
        // Creates the key with only this one value in it, so saving has to add the other five and
        // overwrite this one.
        QVERIFY(registry.OpenKey(OptionKey, true));
        registry.WriteInteger("AutoOpen", 5);
        registry.CloseKey();
        PlayerOptions options;
        // The form in which the stored 5 is held once it has been read as a flag.
        options.AutoOpen = true;
        TfrmOption dialog(options);
        Show(dialog);
        dialog.rbnOpenNo->click();
        dialog.rbnAutoBiggest->click();
        dialog.rbnCaptureFile->click();
        dialog.chkCaptureShow->click();
        TypeScanSpeed(dialog, "30");
        dialog.bbnSave->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(options, (PlayerOptions{2, true, 1, 0, false, 30}));
        // The whole list is compared, so an extra value fails the test as surely as a missing one.
        QCOMPARE(StoredOptions(), QStringList({"AutoManyFile=1", "AutoOpen=1", "CaptureFrom=0",
                                               "CaptureShow=0", "OpenStyle=2", "ScanSpeed=30"}));
        QCOMPARE(registry.GetKeyNames("Software\\Tavora"), QStringList{"Option"});
        // Reading back must give the same options, which ties the names used for writing to those
        // used for reading.
        QCOMPARE(LoadOptions(registry), options);

        // The exported key says the same.
        const tavora::test::ToolRun exported =
            tavora::test::RunTool("tavora-reg", {"export", "Software\\Tavora\\Option"});
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.out.contains("\"OpenStyle\"=dword:00000002"), exported.out);
        // The export writes numbers in hexadecimal: 30 is 1e.
        QVERIFY2(exported.out.contains("\"ScanSpeed\"=dword:0000001e"), exported.out);
    }

    // A registry that cannot be written: the error is shown, the dialog stays open and the
    // options already applied stay.
    void failedSaveIsReportedAndKeepsTheAppliedOptions() {
        const QByteArray registryFile = qgetenv("TAVORA_REGISTRY");
        // Puts the variable back even when a check fails and returns early; otherwise the tests
        // after this one would work on the unusable path.
        const auto restore = qScopeGuard([&] { qputenv("TAVORA_REGISTRY", registryFile); });
        // No folder can be created under /proc, so writing fails there even for root.
        qputenv("TAVORA_REGISTRY", "/proc/no-such-folder/registry.db");
        PlayerOptions options;
        TfrmOption dialog(options);
        Show(dialog);
        QStringList errors;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                errors << box->text();
                box->accept();
            }
        });
        watch.start(20);
        dialog.rbnOpenNo->click();
        dialog.bbnSave->click();
        // Exactly one message is expected, not one for each value that could not be written.
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY(dialog.isVisible());
        // The third open style radio was applied before the write was tried, and the failure does
        // not take it back.
        QCOMPARE(options.OpenStyle, 2);
    }

    void enterSaves() {
        PlayerOptions options;
        TfrmOption dialog(options);
        Show(dialog);
        dialog.rbnOpenFirstTime->click();
        // The key goes to whichever control has the focus. Radios and check boxes do not use
        // Enter, so it reaches the dialog, whose default button must be Save and not OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(options.OpenStyle, 1);
        QVERIFY(StoredOptions().contains("OpenStyle=1"));
    }

    void okAppliesWithoutWriting() {
        PlayerOptions options;
        TfrmOption dialog(options);
        Show(dialog);
        dialog.rbnOpenNo->click();
        dialog.chkAutoOpen->click();
        dialog.rbnAutoFirst->click();
        TypeScanSpeed(dialog, "5");
        dialog.bbnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only the four controls that were touched differ from the defaults; capture source 1 and
        // showing the capture stay as they were.
        QCOMPARE(options, (PlayerOptions{2, false, 0, 1, true, 5}));
        // The key was deleted before the test, so finding it would mean that OK had written.
        QVERIFY(!Registry().KeyExists(OptionKey));
    }

    void defaultsFillTheControlsAndCancelKeepsEverything() {
        PlayerOptions options = Changed();
        TfrmOption dialog(options);
        Show(dialog);
        // Fills the controls and nothing else: the dialog stays open and the options keep their
        // old values until OK or Save.
        dialog.bbnDefault->click();
        const Shown shown = ShownBy(dialog);
        QCOMPARE(shown.openStyle, std::optional(0));
        QCOMPARE(shown.autoManyFile, std::optional(2));
        QCOMPARE(shown.captureFrom, std::optional(1));
        QVERIFY(shown.autoOpen);
        QVERIFY(shown.captureShow);
        QCOMPARE(shown.scanText, QString("15"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(options, Changed());

        // Cancelling after the defaults were filled in must leave the changed options as they were
        // and store nothing.
        dialog.bbnCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(options, Changed());
        QVERIFY(!Registry().KeyExists(OptionKey));
    }

    void escapeKeepsEverything() {
        PlayerOptions options;
        TfrmOption dialog(options);
        Show(dialog);
        dialog.rbnOpenNo->click();
        // Escape has to act as Cancel from any control, so it is sent to the one that has the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(options, PlayerOptions{});
        QVERIFY(!Registry().KeyExists(OptionKey));
    }

    // The console's option button opens a fresh dialog on the console's own options.
    void consoleButtonChangesTheConsolesOptions() {
        // No automatic opening: the console starts without a film.
        PlayerOptions stored;
        stored.AutoOpen = false;
        Registry registry;
        // Must be stored before the console is built, since it takes its options from there.
        SaveOptions(registry, stored);
        TfrmConsole console;
        console.show();
        QCOMPARE(console.Options().ScanSpeed, 15);
        bool answered = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            // The dialog is modal and runs inside the button's click, so the timer has to find it
            // and work it from there.
            if (auto* dialog = qobject_cast<TfrmOption*>(QApplication::activeModalWidget())) {
                answered = true;
                dialog->sedScanSpeed->setValue(90);
                dialog->rbnCaptureFile->click();
                dialog->bbnOk->click();
            }
        });
        watch.start(20);
        tavora::test::Child<QToolButton>(&console, "sbnOption")->click();
        // The click returns only after the dialog has closed, so no wait is needed and a false
        // here means that no dialog came up.
        QVERIFY(answered);
        QCOMPARE(console.Options().ScanSpeed, 90);
        QCOMPARE(console.Options().CaptureFrom, 0);
        QCOMPARE(LoadOptions(registry), stored); // applied, not written
        tavora::PumpMessages();
        // The closed dialog has to be gone once pending messages have run; otherwise each press of
        // the button would leave another one under the console.
        QVERIFY(!console.findChild<TfrmOption*>());
    }
};

QTEST_MAIN(LindelOptionTest)
#include "OptionTest.moc"
