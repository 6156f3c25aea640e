// The subtitle panel, the Chinese band, the tick and the word click on the real playback control
// (audio "null") playing a 3 s film, with subtitle files written by subtool.
#include "study/SubtitlePanel.h"

#include "TestSupport.h"
#include "WidgetLookup.h"
#include "media/ActiveMovie.h"
#include "study/ChineseBand.h"
#include "study/HiddenWords.h"
#include "study/MLField.h"
#include "study/MovieClock.h"
#include "study/ReptTime.h"
#include "study/SubTitle.h"
#include "study/SubtitleTicker.h"
#include "study/SubtitleWordClick.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cctype>
#include <memory>

using namespace tavora;

namespace {

constexpr int kWait = 20000; // generous: the machine is shared
const QByteArray Morning = "Good morning, I can't stop.";

// A window with the control over the subtitle panel and the band, ticking every 100 ms as the
// play window does.
struct Rig {
    QWidget window;
    TActiveMovie* movie = new TActiveMovie(&window);
    TSubtitlePanel* panel = new TSubtitlePanel(&window);
    TChineseBand* band = new TChineseBand(&window);
    TSubTitle subtitle;
    MovieClock clock{*movie};
    int shownIndex = -1;
    int playedTimes = 1;
    TSubtitleTicker ticker{subtitle, clock, shownIndex, playedTimes};
    TSubtitleWordClick wordClick{*test::Child<TMLField>(panel, "lblSubTitle"), *movie};
    QTimer timer;
    bool hideWords = false;

    explicit Rig(const char* subtitles) {
        window.resize(320, 240 + TSubtitlePanel::DesignHeight);
        movie->setGeometry(0, 0, 320, 240);
        panel->setGeometry(0, 240, 320, TSubtitlePanel::DesignHeight);
        band->setGeometry(30, 160, 260, 40);
        subtitle.Open(QStringLiteral(TAVORA_PLAYWINDOW_FIXTURES_DIR "/") + subtitles);
        subtitle.Load();
        Study.RepeatTimes = 2;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            try {
                if (const std::optional<ShownSentence> shown = ticker.Tick())
                    panel->ShowSentence(*shown, hideWords, *band);
            } catch (const std::exception&) {
                // The tick ends; the next one tries again.
            }
        });
        QObject::connect(test::Child<QAction>(panel, "mnuRepeatSent"), &QAction::toggled,
                         [this](bool on) { ticker.RepeatMode = on; });
        QObject::connect(panel, &TSubtitlePanel::RepeatCountChosen,
                         [this](int times) { ticker.ChooseRepeatCount(times); });
        QObject::connect(test::Child<TMLField>(panel, "lblSubTitle"), &TMLField::OnMouseDown,
                         [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                             wordClick.MouseDown(button, x, y);
                         });
        window.show();
    }

    void Open() {
        movie->SetFileName(QStringLiteral(TAVORA_MEDIA_FIXTURES_DIR "/film.mpg"));
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Running), kWait);
        timer.start();
    }

    void PauseAt(double seconds) {
        movie->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), int(TActiveMovie::Paused), kWait);
        movie->SetCurrentPosition(seconds);
    }

    // The English text the field shows: its runs, one line each.
    QByteArray Shown() const {
        QByteArrayList lines;
        for (const TextRun& run : test::Child<TMLField>(panel, "lblSubTitle")->Runs())
            lines << QByteArray(run.Text, run.Len);
        return lines.join('\n');
    }

    // Client point of the byte at offset in the first line of the English text.
    QPoint PointAt(int offset) const {
        const TextRun& run = test::Child<TMLField>(panel, "lblSubTitle")->Runs()[0];
        const auto measurer = test::Child<TMLField>(panel, "lblSubTitle")
                                  ->Measurer(test::Child<TMLField>(panel, "lblSubTitle")->font());
        int before = 0;
        int through = 0;
        measurer->Measure(run.Text, offset, &before);
        measurer->Measure(run.Text, offset + 1, &through);
        return QPoint(run.Left + (before + through) / 2, (run.Top + run.Bottom) / 2);
    }
};

// Whether text is the original with whole words replaced letter for letter by '_'.
int HiddenWordCount(const QByteArray& original, const QByteArray& shown) {
    if (shown.size() != original.size())
        return -1;
    int hidden = 0;
    for (qsizetype i = 0; i < original.size();) {
        const auto isWordByte = [&](qsizetype at) {
            const char c = original[at];
            return std::isalpha(static_cast<unsigned char>(c)) || c == '\'';
        };
        if (!isWordByte(i)) {
            if (shown[i] != original[i])
                return -1;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < original.size() && isWordByte(end))
            ++end;
        const QByteArray word = shown.mid(i, end - i);
        if (word == QByteArray(end - i, '_'))
            ++hidden;
        else if (word != original.mid(i, end - i))
            return -1;
        i = end;
    }
    return hidden;
}

} // namespace

class SubtitlePanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tavora::test::UseCLocale(); }

    void toolsHaveTheirHintsAndKinds() {
        TSubtitlePanel panel;
        const QStringList hints{"聽力練習",     "聽力測驗",     "生字表",   "播放(Ctrl+R)",
                                "暫停(Ctrl+P)", "停止(Ctrl+S)", "上一句",   "下一句",
                                "重覆句子",     "英文字幕",     "中文字幕", "影片本身的中文字幕",
                                "部份隱藏單字", "其它選項"};
        const QList<int> toggles{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0};
        const QList<int> down{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0};
        int left = -1;
        for (int i = 0; i < TSubtitlePanel::ToolCount; ++i) {
            QToolButton* button = panel.Tools()[i];
            QCOMPARE(button->toolTip(), hints[i]);
            QCOMPARE(int(button->isCheckable()), toggles[i]);
            QCOMPARE(int(button->isChecked()), down[i]);
            QCOMPARE(button->size(), QSize(25, 25));
            QVERIFY(button->x() > left);
            left = button->x();
        }
        panel.EnableTools(false);
        for (QToolButton* button : panel.Tools())
            QVERIFY(!button->isEnabled());
        QCOMPARE(panel.height(), 87);
        QCOMPARE(test::Child<QFrame>(&panel, "pnlTools")->height(), 31);
        QCOMPARE(test::Child<TMLField>(&panel, "lblSubTitle")->height(), 87 - 31);
        QCOMPARE(test::Child<TMLField>(&panel, "lblSubTitle")->Mode(), FD_mode(fdm_Wrap));
        QVERIFY(test::Child<TMLField>(&panel, "lblSubTitle")->font().bold());
        QCOMPARE(test::Child<TMLField>(&panel, "lblSubTitle")->font().pixelSize(), 16);
    }

    // However narrow the window, the options button stays in the row, and the tool buttons the
    // row has no room for head its menu, each doing what its button does.
    void everyToolStaysInReachInANarrowRow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("hidden");
        QTest::newRow("room for all") << 400 << 0;
        QTest::newRow("a 160-pixel film") << 160 << 8;
        QTest::newRow("room for two") << 60 << 12;
    }
    void everyToolStaysInReachInANarrowRow() {
        QFETCH(int, width);
        QFETCH(int, hidden);
        TSubtitlePanel panel;
        panel.resize(width, TSubtitlePanel::DesignHeight);
        panel.show();
        auto* options = test::Child<QToolButton>(&panel, "sbnConsole");
        QVERIFY(!options->isHidden());
        QVERIFY(options->geometry().right() < width);
        QStringList overflow;
        for (QToolButton* tool : panel.Tools()) {
            if (tool->isHidden())
                overflow << tool->objectName() + "Item";
            else
                QVERIFY(tool->geometry().right() < width);
        }
        QCOMPARE(overflow.size(), hidden);

        panel.PopupPoint = QPoint(1, 1);
        panel.sbnConsoleClick();
        auto* menu = test::Child<QMenu>(&panel, "PopupMenu2");
        QStringList heading;
        for (QAction* item : menu->actions().mid(0, hidden))
            heading << item->objectName();
        QCOMPARE(heading, overflow);
        if (hidden > 0) {
            QVERIFY(menu->actions().at(hidden)->isSeparator());
            auto* hideWord = test::Child<QToolButton>(&panel, "sbnHideWord");
            test::Child<QAction>(&panel, "sbnHideWordItem")->trigger();
            QVERIFY(hideWord->isChecked());
        }
        menu->close();
        panel.sbnConsoleClick(); // made afresh, not added twice
        QCOMPARE(menu->findChildren<QAction*>("sbnHideWordItem").size(), hidden > 0 ? 1 : 0);
        menu->close();
    }

    void repeatItemsCheckAndReport() {
        TSubtitlePanel panel;
        QCOMPARE(test::Child<QAction>(&panel, "mnuRep2")->statusTip(), QString("重覆句子兩次"));
        QCOMPARE(test::Child<QAction>(&panel, "mnuRepN")->statusTip(),
                 QString("自行設定句子重覆次數"));
        QVERIFY(test::Child<QAction>(&panel, "mnuRep2")->isChecked());
        QSignalSpy chosen(&panel, &TSubtitlePanel::RepeatCountChosen);
        test::Child<QAction>(&panel, "mnuRep5")->trigger();
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 5);
        QVERIFY(test::Child<QAction>(&panel, "mnuRep5")->isChecked());
        QVERIFY(!test::Child<QAction>(&panel, "mnuRep2")->isChecked());
        QVERIFY(!test::Child<QAction>(&panel, "mnuRepeatSent")->isChecked());
        test::Child<QToolButton>(&panel, "sbnOption")->click();
        QVERIFY(test::Child<QAction>(&panel, "mnuRepeatSent")->isChecked());
        test::Child<QToolButton>(&panel, "sbnOption")->click();
        QVERIFY(!test::Child<QAction>(&panel, "mnuRepeatSent")->isChecked());
    }

    void longSentenceWrapsInsideTheField() {
        TSubtitlePanel panel;
        panel.resize(200, TSubtitlePanel::DesignHeight);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "Supercalifragilistic words go on and on ";
        panel.ShowEnglish(text);
        QVERIFY(test::Child<TMLField>(&panel, "lblSubTitle")->RunCount() > 3);
        for (const TextRun& run : test::Child<TMLField>(&panel, "lblSubTitle")->Runs()) {
            QVERIFY(run.Left >= 0);
            QVERIFY2(run.Right < test::Child<TMLField>(&panel, "lblSubTitle")->width(),
                     QByteArray(run.Text, run.Len));
        }
        // The field never reaches into the tool row, whatever it holds.
        QVERIFY(test::Child<TMLField>(&panel, "lblSubTitle")->geometry().bottom() <
                test::Child<QFrame>(&panel, "pnlTools")->geometry().top());
    }

    // A sentence too long for a narrow window is printed smaller until it fits (to a floor);
    // the next short one is printed at the window's size again.
    void aLongSentenceIsFittedIntoANarrowField() {
        TSubtitlePanel panel;
        panel.resize(160, TSubtitlePanel::DesignHeight);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.SetFontSize(12);
        auto* field = test::Child<TMLField>(&panel, "lblSubTitle");
        panel.ShowEnglish("Good morning! What can I get for you today, my friend? A latte, a tea, "
                          "or a slice of our fresh banana bread?");
        QVERIFY(field->RunCount() >= 2);
        QVERIFY2(field->Runs().back().Bottom < field->height(),
                 qPrintable(QString::number(field->Runs().back().Bottom)));
        QVERIFY(field->font().pointSize() < 12);
        panel.ShowEnglish("Hi!");
        QCOMPARE(field->font().pointSize(), 12);
        // Beyond the floor, the end of the sentence is cut rather than unreadable.
        QByteArray endless;
        for (int i = 0; i < 40; ++i)
            endless += "Supercalifragilistic words go on and on ";
        panel.ShowEnglish(endless);
        QCOMPARE(field->font().pointSize(), 8);
    }

    void showsTheSentenceAtThePosition() {
        Rig rig("steps");
        rig.Open();
        const struct {
            double position;
            QByteArray english;
        } table[] = {{1.0, "Two coffees, please."},
                     {0.5, Morning},
                     {2.2, "Thank you."},
                     {1.6, ""},
                     {0.95, "Two coffees, please."}};
        for (const auto& row : table) {
            rig.PauseAt(row.position);
            QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), row.english, kWait);
        }
    }

    void chineseShowsInTheBandWhenAskedFor() {
        Rig rig("steps");
        rig.Open();
        rig.PauseAt(0.5);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), Morning, kWait);
        QCOMPARE(rig.band->lblChiText->text(), QString());
        test::Child<QToolButton>(rig.panel, "sbnChiText")->click();
        rig.shownIndex = -1;
        QTRY_COMPARE_WITH_TIMEOUT(rig.band->lblChiText->text(), QString("早安，我停不下來。"),
                                  kWait);
        test::Child<QToolButton>(rig.panel, "sbnEngText")->click();
        rig.shownIndex = -1;
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), QByteArray(), kWait);
    }

    void stepsSkipSentencesWithoutEnglish() {
        Rig rig("steps");
        rig.Open();
        rig.PauseAt(1.0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), QByteArray("Two coffees, please."), kWait);
        QVERIFY(rig.ticker.StepForward());
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), QByteArray("Thank you."), kWait);
        // A step shows the sentence's first frame: at 25 frames a second the one at or after 2.1 s.
        QCOMPARE(rig.movie->CurrentPosition(), 2.12);
        QVERIFY(!rig.ticker.StepForward()); // the last sentence
        QCOMPARE(rig.movie->CurrentPosition(), 2.12);
        QVERIFY(rig.ticker.StepBack());
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), QByteArray("Two coffees, please."), kWait);
        QVERIFY(rig.ticker.StepBack());
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), Morning, kWait);
        QVERIFY(!rig.ticker.StepBack()); // the first sentence, shown from its frame at 0.32 s
        QCOMPARE(rig.movie->CurrentPosition(), 0.32);
    }

    // Four sentences of 0.6 s played through in repeat mode, Study.RepeatTimes 2, right after
    // choosing "2 次": each sentence but the last is sent back to once.
    void repeatPlaysEachSentenceTwice() {
        Rig rig("four");
        rig.Open();
        rig.PauseAt(0.0);
        rig.shownIndex = -1;
        test::Child<QToolButton>(rig.panel, "sbnOption")->click();
        test::Child<QAction>(rig.panel, "mnuRep2")->trigger();
        QList<double> jumps;
        QObject::connect(rig.movie, &TActiveMovie::OnPositionChange, [&](double, double to) {
            if (to > 0.01 && to < 2.9)
                jumps << qRound(to * 10) / 10.0;
        });
        rig.movie->Run();
        QTRY_COMPARE_WITH_TIMEOUT(rig.movie->CurrentState(), int(TActiveMovie::Stopped), kWait);
        QCOMPARE(jumps, (QList<double>{0.2, 0.8, 1.4}));
        QCOMPARE(rig.Shown(), QByteArray("Four."));
    }

    void hiddenWordsReplaceWholeWords() {
        Rig rig("steps");
        Study.HidePercent = 75; // five words: four picks, some may repeat
        Study.HideUnit = HideWholeWords;
        Study.HideSymbol = "_";
        rig.Open();
        rig.PauseAt(0.5);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), Morning, kWait);
        rig.hideWords = true;
        rig.shownIndex = -1;
        QTRY_VERIFY_WITH_TIMEOUT(rig.Shown() != Morning, kWait);
        const int hidden = HiddenWordCount(Morning, rig.Shown());
        QVERIFY2(hidden >= 1 && hidden <= 4, rig.Shown());
        Study.HidePercent = 0;
        rig.shownIndex = -1;
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), Morning, kWait);
        Study.HidePercent = 30;
    }

    void wordClickPicksTheWordAndPausesTheFilm() {
        Rig rig("steps");
        rig.Open();
        rig.movie->SetRate(0.1); // the first sentence then lasts six seconds
        rig.movie->SetCurrentPosition(0.35);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Shown(), Morning, kWait);
        QCOMPARE(rig.movie->CurrentState(), int(TActiveMovie::Running));
        QSignalSpy picked(&rig.wordClick, &TSubtitleWordClick::WordPicked);
        TMLField* field = test::Child<TMLField>(rig.panel, "lblSubTitle");

        QTest::mouseClick(field, Qt::LeftButton, {}, rig.PointAt(Morning.indexOf("can't") + 3));
        QCOMPARE(rig.wordClick.LastPickedWord(), QByteArray("can't"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.movie->CurrentState(), int(TActiveMovie::Paused), kWait);
        QVERIFY(rig.wordClick.PausedForLookup);
        QCOMPARE(rig.wordClick.StateAtLookup, int(TActiveMovie::Running));

        QTest::mouseClick(field, Qt::LeftButton, {}, rig.PointAt(Morning.indexOf(',')));
        QCOMPARE(rig.wordClick.LastPickedWord(), QByteArray(","));
        QCOMPARE(picked.size(), 2);
        QTest::mouseClick(field, Qt::LeftButton, {}, rig.PointAt(Morning.indexOf(' ')));
        QTest::mouseClick(field, Qt::RightButton, {}, rig.PointAt(0));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(1, field->height() - 2));
        QCOMPARE(picked.size(), 2);

        // Reading done: the film was paused by a click while paused, so it stays paused.
        rig.wordClick.Reactivated();
        QVERIFY(!rig.wordClick.PausedForLookup);
        QCOMPARE(rig.movie->CurrentState(), int(TActiveMovie::Paused));
        rig.movie->Run();
        QTRY_COMPARE_WITH_TIMEOUT(rig.movie->CurrentState(), int(TActiveMovie::Running), kWait);
        QTest::mouseClick(field, Qt::LeftButton, {}, rig.PointAt(0));
        QCOMPARE(rig.wordClick.LastPickedWord(), QByteArray("Good"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.movie->CurrentState(), int(TActiveMovie::Paused), kWait);
        rig.wordClick.Reactivated();
        QTRY_COMPARE_WITH_TIMEOUT(rig.movie->CurrentState(), int(TActiveMovie::Running), kWait);
    }

    void chineseBandUsesATraditionalChineseFont() {
        TChineseBand band;
        const QFont font = band.lblChiText->font();
        QVERIFY(font.bold());
        QCOMPARE(band.lblChiText->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x00));
        QVERIFY(QFontMetrics(font).inFont(QChar(0x65E9))); // 早
        band.SetFontSize(18);
        QCOMPARE(band.lblChiText->font().pointSize(), 18);
    }
};

QTEST_MAIN(SubtitlePanelTest)
#include "SubtitlePanelTest.moc"
