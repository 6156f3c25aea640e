/*
 * Shows the subtitle tracks in a flat, single-selection list. Show keeps a copy of the tracks
 * beside the rows it builds, and SelectedText goes back from the current row to that copy, so rows
 * and tracks_ must stay in the same order.
 */
#include "filmimport/FilmTrackList.h"

#include <QHeaderView>

namespace tavora {
namespace {

constexpr int VisibleRows = 3;

} // namespace

FilmTrackList::FilmTrackList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderLabels({"軌道", "語言 — 名稱", "格式", "說明"});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // One and a half font heights per row: with a font 16 pixels high, three rows add 72 to the
    // header.
    setMaximumHeight(header()->sizeHint().height() + VisibleRows * fontMetrics().height() * 3 / 2);
}

void FilmTrackList::Show(const QList<SubtitleTrack>& tracks) {
    tracks_ = tracks;
    clear();
    for (const SubtitleTrack& track : tracks) {
        auto* row = new QTreeWidgetItem(
            this, {QStringLiteral("#%1").arg(track.stream), track.Caption(), track.codec,
                   track.text ? QString() : QStringLiteral("圖像字幕, 無法讀成文字")});
        if (!track.text)
            row->setForeground(3, palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

std::optional<SubtitleTrack> FilmTrackList::SelectedText() const {
    const int row = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    // Without a current item the row is -1, which gives no track.
    if (row < 0 || !tracks_.value(row).text)
        return std::nullopt;
    return tracks_[row];
}

} // namespace tavora
