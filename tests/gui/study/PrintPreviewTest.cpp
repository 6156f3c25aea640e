/*
 * Compares the print preview with what is really printed: text is laid out in the preview, printed
 * to a PDF through the shared printer, and both are matched page by page. The remaining tests
 * check the window's layout, its fonts, its ownership, file names made from titles, and the
 * questions asked around printing. Modal windows are answered by timers, because they hold up the
 * caller. The printer and the current preview are globals, so initTestCase selects PDF output for
 * the whole run, and tests that create or replace a global clear it again.
 */
#include "TestSupport.h"
#include "WidgetLookup.h"
#include "study/PrnPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tavora;

class PrintPreviewTest : public QObject {
    Q_OBJECT

private:
    // Many short paragraphs: more than a page at any usual font size.
    static QByteArray LongText() {
        QByteArray text;
        for (int i = 1; i <= 120; ++i)
            text += "Line " + QByteArray::number(i) + " of the film.\r\n";
        return text;
    }

    // Sentences of many lengths, without ligatures that pdftotext would spell otherwise.
    static QByteArray SentenceText() {
        QByteArray text;
        for (int i = 1; i <= 40; ++i) {
            text += "Sentence " + QByteArray::number(i) + " is read aloud by the class";
            // Adds 0 to 6 phrases: sentence 6 gets six, sentence 7 none. The changing lengths make
            // sentences wrap differently, so that page breaks can also fall inside one.
            for (int word = 0; word < i % 7; ++word)
                text += " and then again more slowly";
            text += ".\r\n";
        }
        return text;
    }

    // The lines of a printed page between its header and its footer.
    static QStringList PrintedBodyLines(const QString& page) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            // Blank lines, the header and the footer are dropped after trimming. A body line
            // starting with "Page " would be lost too, so test texts must not contain one.
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && trimmed != QLatin1String("Quillon") &&
                !trimmed.startsWith(QLatin1String("Page ")))
                lines.append(trimmed);
        }
        return lines;
    }

    // Text lines in the page's text area: runs of rows with dark pixels. The margins are the
    // printer's, in its pixels.
    static int TextLines(const QImage& page) {
        int lines = 0;
        bool inLine = false;
        // Converts printer pixels to image pixels. With a printer page 8000 high and an image 800
        // high the scale is 0.1, and a margin of 400 ends at row 40.
        const double scale = double(page.height()) / SystemPrinter().height();
        const int top = int(SubtitlePrinter->TopMargin * scale);
        const int bottom = int((SubtitlePrinter->TopMargin + SubtitlePrinter->TextHeight) * scale);
        for (int y = top; y < bottom && y < page.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < page.width() && !ink; ++x)
                ink = qGray(page.pixel(x, y)) < 128;
            // Counts a row only when it has ink and the row above had none. Rows of blank, ink,
            // ink, blank, ink therefore give 2.
            lines += ink && !inLine;
            inLine = ink;
        }
        return lines;
    }

private slots:
    // Set once for all tests, so that printing needs no device and the output can be read back as
    // a file.
    void initTestCase() { SystemPrinter().setOutputFormat(QPrinter::PdfFormat); }

    void buttonsStandRightOfThePageInOrder() {
        TfrmPrnPreview preview;
        QCOMPARE(preview.btnOK->text(), QStringLiteral("確定/列印"));
        QCOMPARE(preview.btnSetup->text(), QStringLiteral("設定印表機"));
        QCOMPARE(preview.btnFont->text(), QStringLiteral("字型"));
        QCOMPARE(preview.btnCancel->text(), QStringLiteral("關閉"));
        const QSize page = preview.imgPrint->size();
        // The page keeps the printer page's proportions and fits on the screen.
        const QPrinter& printer = SystemPrinter();
        // The tolerance covers the rounding of the page to whole screen pixels.
        QVERIFY(qAbs(double(page.width()) / page.height() -
                     double(printer.width()) / printer.height()) < 0.01);
        QVERIFY(page.height() <= preview.screen()->geometry().height() - 90);
        QCOMPARE(preview.ScrollBox1->geometry(),
                 QRect(16, 10, page.width() + 2, page.height() + 2));
        QCOMPARE(preview.btnOK->pos(), QPoint(page.width() + 32, 10));
        QVERIFY(preview.btnSetup->y() > preview.btnOK->y());
        QVERIFY(preview.btnFont->y() > preview.btnSetup->y());
        QVERIFY(preview.btnCancel->y() > preview.btnFont->y());
        QVERIFY(preview.btnCancel->geometry().bottom() <= preview.height());
        // The buttons start 32 to the right of the page's width, so a total of 48 leaves 16 free
        // to the right of them.
        QCOMPARE(preview.width(), page.width() + TfrmPrnPreview::ButtonWidth + 48);
    }

    void largerFontShowsFewerLines() {
        TfrmPrnPreview preview;
        preview.SetText(LongText());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Counted before the font changes, since Page() gives the page as it is laid out at the
        // moment.
        const int normal = TextLines(preview.Page());
        QFont larger = SubtitlePrinter->BodyFont;
        larger.setPointSize(24);
        preview.ApplyFont(larger);
        const int fewer = TextLines(preview.Page());
        // More than 10 lines shows that the counting works at all; without this and the check for
        // more than 0 below, an empty page could pass as "fewer".
        QVERIFY2(normal > 10, qPrintable(QString::number(normal)));
        QVERIFY2(fewer > 0 && fewer < normal,
                 qPrintable(QStringLiteral("%1 then %2").arg(normal).arg(fewer)));
        // The label must show the same picture that Page() returns. Both sides need the same pixel
        // format, because images in different formats do not compare as equal.
        QCOMPARE(preview.imgPrint->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 preview.Page());
        const QString grab = qEnvironmentVariable("TAVORA_PREVIEW_GRAB");
        if (!grab.isEmpty()) {
            preview.ApplyFont(SubtitlePrinter->BodyFont = QFont(larger.family(), 12));
            preview.grab().save(grab);
        }
    }

    // The preview shows the pages the printer prints, each with the same texts,
    // and pages through them with the buttons and the keys.
    void previewShowsEveryPrintedPage_data() {
        QTest::addColumn<int>("points");
        for (const int points : {12, 24, 36})
            QTest::addRow("%d points", points) << points;
    }
    void previewShowsEveryPrintedPage() {
        QFETCH(int, points);
        TfrmPrnPreview preview;
        preview.SetText(SentenceText());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QFont font = SubtitlePrinter->BodyFont;
        font.setPointSize(points);
        preview.ApplyFont(font);

        QTemporaryDir dir;
        SystemPrinter().setOutputFileName(dir.filePath("out.pdf"));
        // No font is passed here, so the page counts can agree at each size only if ApplyFont has
        // also set the font of the shared printer.
        SubtitlePrinter->PrintDocument(SentenceText(), SystemPrinter());
        const QStringList printed = test::PdfPages(dir.filePath("out.pdf"));
        // With a single page, the paging below would have nothing to test.
        QVERIFY(printed.size() > 1);
        QCOMPARE(preview.PageCount(), printed.size());

        auto* label = test::Child<QLabel>(&preview, "lblPage");
        auto* next = test::Child<QPushButton>(&preview, "btnNextPage");
        auto* previous = test::Child<QPushButton>(&preview, "btnPrevPage");
        const QString grab = qEnvironmentVariable("TAVORA_PREVIEW_GRAB");
        for (int page = 0; page < printed.size(); ++page) {
            QCOMPARE(label->text(),
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(printed.size()));
            const QStringList lines = PrintedBodyLines(printed[page]);
            // A sentence split over two pages keeps its blank at the break.
            QCOMPARE(preview.imgPrint->accessibleDescription()
                         .split(QLatin1Char('\n'))
                         .join(' ')
                         .simplified(),
                     lines.join(' '));
            QCOMPARE(preview.imgPrint->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                     preview.Page());
            QCOMPARE(previous->isEnabled(), page > 0);
            QCOMPARE(next->isEnabled(), page + 1 < printed.size());
            if (page == 1 && points == 36 && !grab.isEmpty())
                preview.grab().save(grab);
            // Alternates between the button and the key to test both. On the last page this step
            // must do nothing, which the first check after the loop confirms.
            if (page % 2 == 0)
                next->click();
            else
                QTest::keyClick(&preview, Qt::Key_PageDown);
        }
        // Takes the second word of the label: "Page 2 of 5" gives 2.
        const auto shown = [&] { return label->text().section(' ', 1, 1).toInt(); };
        QCOMPARE(shown(), printed.size());
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(shown(), printed.size() - 1);
        QTest::keyClick(&preview, Qt::Key_Home);
        QCOMPARE(shown(), 1);
        // Already on the first page, where the button is off, so the click must not move.
        previous->click();
        QCOMPARE(shown(), 1);
        QTest::keyClick(&preview, Qt::Key_End);
        QCOMPARE(shown(), printed.size());
    }

    // The first preview is made when first asked for, as a child of the window named at start;
    // the ones after it belong to whoever asks.
    void firstPreviewIsMadeAtFirstUseForTheNamedParent() {
        QWidget console;
        QWidget playWindow;
        SetFirstPrnPreviewParent(&console);
        // Naming the parent must not make a window yet. This also requires that the tests before
        // have left no preview behind.
        QVERIFY(!frmPrnPreview);
        TfrmPrnPreview& first = PrnPreview(&playWindow);
        QCOMPARE(first.parentWidget(), &console);
        // While the first preview lives, asking again gives the same window, whoever asks.
        QCOMPARE(&PrnPreview(&playWindow), &first);
        // The global turns null when its window is deleted, so the next request makes a new
        // preview, now with the asker as its parent.
        delete frmPrnPreview.data();
        QCOMPARE(PrnPreview(&playWindow).parentWidget(), &playWindow);
        delete frmPrnPreview.data();
    }

    void titlesBecomeFileNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Demo"
                               << "Demo";
        QTest::newRow("slash") << "AC/DC live"
                               << "AC_DC live";
        // Each reserved character turns into one underscore: eight of them between nine letters.
        QTest::newRow("reserved") << "a\\b:c*d?e\"f<g>h|i"
                                  << "a_b_c_d_e_f_g_h_i";
        QTest::newRow("line break") << "Two\nlines"
                                    << "Two_lines";
        QTest::newRow("Chinese") << "咖啡館"
                                 << "咖啡館";
        QTest::newRow("empty") << ""
                               << "subtitles";
        QTest::newRow("blanks") << "   "
                                << "subtitles";
        // Two dots would name the parent folder, so they get the fallback name, just like an empty
        // or blank title.
        QTest::newRow("dots") << ".."
                              << "subtitles";
    }
    void titlesBecomeFileNames() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(SafeFileName(title), name);
    }

    // Without a printer the learner names the PDF file, the film's own title proposed each time,
    // and is told where it went; a cancelled question prints nothing.
    void withoutAPrinterTheLearnerNamesThePdf() {
        QTemporaryDir dir;
        QStandardPaths::setTestModeEnabled(true);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        SubtitlePrinter = std::make_unique<TmyPrinter>();
        struct Case {
            QString title;
            QString answer; // empty: cancelled
        };
        const Case cases[] = {{"AC/DC", dir.filePath("first.pdf")},
                              {"Second film", dir.filePath("second.pdf")},
                              {"Third film", QString()}};
        for (const Case& c : cases) {
            QString proposed;
            QString told;
            QTimer watch;
            // Reports and closes the message box that would otherwise hold up PrintSubtitles. If
            // no box appears, told stays empty, which is what the cancelled case expects.
            connect(&watch, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    told = box->text();
                    box->accept();
                }
            });
            watch.start(10);
            // The lambda takes the place of the file question: it notes the proposed path and
            // returns the prepared answer, where an empty one means cancelled.
            const bool printed =
                PrintSubtitles(LongText(), c.title, nullptr, [&](QWidget*, const QString& offered) {
                    proposed = offered;
                    return c.answer;
                });
            // For "AC/DC" the proposal is AC_DC.pdf in the documents folder. The second film gets
            // its own title proposed there too, not the folder or name answered before.
            QCOMPARE(proposed, QDir(documents).filePath(SafeFileName(c.title) + ".pdf"));
            QCOMPARE(printed, !c.answer.isEmpty());
            if (printed) {
                QVERIFY(QFileInfo(c.answer).size() > 0);
                QVERIFY2(told.contains(QDir::toNativeSeparators(c.answer)), qPrintable(told));
            } else {
                QVERIFY(told.isEmpty());
            }
        }
        // Exactly two files: the cancelled third case must not have written anything.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"first.pdf", "second.pdf"}));
        SubtitlePrinter.reset();
    }

    void showPrintPreviewAnswersAndForgetsTheWindow() {
        for (const bool print : {true, false}) {
            // Makes the preview beforehand and marks it with a title, by which the timer can tell
            // that ShowPrintPreview shows this window and not a new one.
            PrnPreview().setWindowTitle(QStringLiteral("預覽字幕"));
            // Answers the preview once it is shown modally.
            QTimer watch;
            // ShowPrintPreview returns only after an answer, so the click has to come from a
            // timer. Ticks before the preview is up do nothing and try again; once it is found,
            // the timer stops so that it answers only once.
            connect(&watch, &QTimer::timeout, [&watch, print] {
                auto* preview = qobject_cast<TfrmPrnPreview*>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                watch.stop();
                QCOMPARE(preview->windowTitle(), QStringLiteral("預覽字幕"));
                (print ? preview->btnOK : preview->btnCancel)->click();
            });
            watch.start(10);
            QCOMPARE(ShowPrintPreview(LongText()), print);
            // The window is gone after either answer, so the next round starts with a new one.
            QVERIFY(!frmPrnPreview);
        }
    }
};

// Supplies main with an application object for the widgets. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
