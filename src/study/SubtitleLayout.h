#pragma once

namespace tavora {

// Where the black band that carries the Chinese sentence lies over the picture, in the play
// window's client coordinates.
struct BandGeometry {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const BandGeometry&) const = default;
};

// The band over the bottom of the picture: higher, and a little higher up, while it carries the
// program's Chinese sentence (chineseShown) than when it only masks the film's own subtitles.
BandGeometry ChineseBandGeometry(int controlHeight, int clientWidth, int clientHeight,
                                 int panelHeight, bool chineseShown);

// Point size of the English sentence for a window of the given outer width on a screen of the
// given width: larger windows get larger text.
int SubtitleFontSize(int windowWidth, int screenWidth);

// The Chinese sentence is drawn this many points larger than the English one.
inline constexpr int ChineseFontStep = 2;

} // namespace tavora
