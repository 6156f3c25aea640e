// Printing a film's subtitles to PDF through the tool, read back with pdftotext.
#include "PrintedPages.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

// A film's subtitles made from English and Chinese lines, one cue a second; an empty line
// leaves that language out of the cue.
class Film {
public:
    Film(const QStringList& english, const QStringList& chinese) {
        WriteSrt(Path("en.srt"), english);
        WriteSrt(Path("zh.srt"), chinese);
        const auto run = test::RunTool("subtool", {"import", "--english", Path("en.srt"),
                                                   "--chinese", Path("zh.srt"), "--out", Base()});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    }
    QString Base() const { return Path("film"); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private:
    static void WriteSrt(const QString& path, const QStringList& lines) {
        QByteArray srt;
        int number = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            srt += QStringLiteral("%1\n00:%2:%3,000 --> 00:%2:%3,900\n%4\n\n")
                       .arg(++number)
                       .arg(i / 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .arg(lines[i])
                       .toUtf8();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(srt);
    }

    QTemporaryDir dir_;
};

// The pages of the printed PDF.
QStringList Print(const Film& film, const QStringList& extra = {}) {
    const QString pdf = film.Path("out.pdf");
    const auto run = test::RunTool("subtool", QStringList{"print", film.Base(), pdf} + extra);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    return test::PdfPages(pdf);
}

TEST(SubtitlePrinting, ShortFilmIsOnePageWithEnglishAndChineseLines) {
    const Film film({"Good morning, I can't stop.", "Two coffees, please.", "", "", "Thank you."},
                    {"早安，我停不下來。", "兩杯咖啡，謝謝。", "（音樂）", "（掌聲）", ""});
    const QStringList pages = Print(film);
    ASSERT_EQ(pages.size(), 1);
    ExpectFramedPages(pages);
    const QString body = Body(pages);
    ExpectInOrder(body, {"Good morning, I can't stop.", "早安，我停不下來。",
                         "Two coffees, please.", "兩杯咖啡，謝謝。", "Thank you."});
    // Chinese without English is not printed.
    EXPECT_FALSE(body.contains(QStringLiteral("音樂")));
    EXPECT_FALSE(body.contains(QStringLiteral("掌聲")));
}

TEST(SubtitlePrinting, LongFilmFlowsOverNumberedPagesAndSplitsAParagraphLongerThanAPage) {
    QStringList english, chinese, words;
    for (int i = 1; i <= 60; ++i) {
        english.append(QStringLiteral("Sentence %1 goes to the printer in its turn.").arg(i));
        chinese.append(QStringLiteral("第%1句。").arg(i));
    }
    for (int i = 1; i <= 700; ++i)
        words.append(QStringLiteral("w%1").arg(i));
    english.insert(30, words.join(QLatin1Char(' ')));
    chinese.insert(30, QString());

    const Film film(english, chinese);
    const QStringList pages = Print(film);
    EXPECT_GE(pages.size(), 3);
    ExpectFramedPages(pages);
    const QString body = Body(pages);
    QStringList expected;
    for (int i = 0; i < english.size(); ++i)
        expected += i == 30 ? words : QStringList{english[i], chinese[i]};
    ExpectInOrder(body, expected);
}

TEST(SubtitlePrinting, TokensTallerThanThePageStillAdvance) {
    const Film film({"Hi there.", "Bye."}, {"", ""});
    const QStringList pages = Print(film, {"--font", "Liberation Serif", "720"});
    // Each word gets a page of its own rather than the first page repeating without end.
    EXPECT_GE(pages.size(), 3);
    EXPECT_LE(pages.size(), 8);
    ExpectFramedPages(pages);
    // Each word is wider than the paper: only its start is on the page.
    ExpectInOrder(Body(pages), {"Hi", "th", "By"});
}

TEST(SubtitlePrinting, BadCommandLinesFail) {
    const Film film({"One."}, {"一。"});
    for (const QStringList& args :
         {QStringList{"print", film.Base()}, QStringList{"print", film.Base(), "x.pdf", "--font"},
          QStringList{"print", film.Base(), "x.pdf", "--font", "Serif", "big"},
          QStringList{"print", film.Path("missing"), film.Path("x.pdf")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(test::RunTool("subtool", args).exitCode, 1);
    }
}

} // namespace
} // namespace tavora
