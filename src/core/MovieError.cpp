/*
 * Builds the texts shown when a film fails to open and sorts out paths that cannot be opened at
 * all. CheckFilmFile supplies the problem that FailedOpenMessage explains, and FailedOpenMessage
 * reuses MovieErrorMessage for the closing list of causes.
 */
#include "core/MovieError.h"

#include "platform/DiscImage.h"
#include "platform/Drives.h"

#include <QFileInfo>

namespace tavora {

QString MovieErrorMessage(int code, const QString& description) {
    QString message = QString::number(code) + ", " + description;
    if (code == OpenErrorCode) {
        const QString indent(14, ' ');
        message += "\n\n此問題可能是: \n" + indent + "1.此檔案的檔案格式並不正確\n" + indent +
                   "2.你的光碟機並不支援 Video CD 格式\n" + indent +
                   "3.你的光碟機驅動程式太舊, 請更換新版的驅動程式";
    }
    return message;
}

FilmFileProblem CheckFilmFile(const QString& path) {
    // Paths that ImagePath recognises are settled here, before QFileInfo is asked, and so are
    // never reported as Folder.
    if (ImagePath::Of(path))
        return Drives::IsFile(path) ? FilmFileProblem::None : FilmFileProblem::Missing;
    const QFileInfo file(path);
    if (!file.exists())
        return FilmFileProblem::Missing;
    if (file.isDir())
        return FilmFileProblem::Folder;
    return FilmFileProblem::None;
}

QString FailedOpenMessage(const QString& path, FilmFileProblem problem, int code,
                          const QString& description) {
    // The caller's description is kept only for a file that was there to be read; the first two
    // cases replace it with their own wording.
    QString said = description;
    QString reason;
    switch (problem) {
    case FilmFileProblem::Missing:
        said = "找不到檔案";
        reason = "這個檔案不存在";
        break;
    case FilmFileProblem::Folder:
        said = "無法開啟資料夾";
        reason = "這是資料夾, 不是影片檔";
        break;
    case FilmFileProblem::NotAFilm:
    case FilmFileProblem::None:
        reason =
            QFileInfo(path).size() == 0 ? "檔案是空的, 不是影片檔" : "此檔案不是影片檔或已損壞";
        break;
    }
    // The file and the reason follow the first line; the likely causes stay at the end.
    const QString first = QString::number(code) + ", " + said;
    // MovieErrorMessage begins with the same text as `first`, so skipping that length leaves just
    // the causes, or nothing when the code is not OpenErrorCode. Both must keep building that line
    // alike.
    return first + "\n檔案: " + path + "\n原因: " + reason +
           MovieErrorMessage(code, said).mid(first.size());
}

} // namespace tavora
