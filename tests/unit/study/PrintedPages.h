#pragma once

// Checks on the pages of a printed subtitle PDF (see test::PdfPages).

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace tavora {

// Every page has the header and its own number in order, and nothing else looks like a footer.
inline void ExpectFramedPages(const QStringList& pages) {
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Quillon")));
        const QRegularExpression footer(QStringLiteral("\\bPage (\\d+)\\b"));
        QStringList numbers;
        for (const auto& match : footer.globalMatch(pages[i]))
            numbers.append(match.captured(1));
        EXPECT_EQ(numbers, QStringList{QString::number(i + 1)});
    }
}

// The body of all pages as one line of words: header and footer lines out, breaks as blanks.
inline QString Body(const QStringList& pages) {
    QString body;
    for (const QString& page : pages)
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed == QLatin1String("Quillon") ||
                QRegularExpression(QStringLiteral("^Page \\d+$")).match(trimmed).hasMatch())
                continue;
            body += trimmed + QLatin1Char(' ');
        }
    return body.simplified();
}

// Each text appears in the body after the one before it.
inline void ExpectInOrder(const QString& body, const QStringList& texts) {
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = body.indexOf(text, from);
        ASSERT_GE(at, 0) << "missing or out of order: " << text.toStdString();
        from = at + text.size();
    }
}

} // namespace tavora
