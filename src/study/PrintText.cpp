/*
 * Reads the sentences by index into fresh buffers and appends each pair with English to one
 * growing text; no sentences give empty text.
 */
#include "study/PrintText.h"

#include "study/SubTitle.h"

namespace tavora {

QByteArray SubtitlePrintText(TSubTitle& subtitle) {
    QByteArray text;
    for (int i = 0; i < subtitle.Count(); ++i) {
        double start = 0;
        QByteArray english, chinese;
        subtitle.GetSentence(i, start, english, chinese);
        if (english.isEmpty())
            continue;
        text += english + "\r\n" + chinese + "\r\n";
    }
    return text;
}

} // namespace tavora
