/*
 * Works out the band rectangle and the sentence's print size from plain window measures, keeping
 * no state.
 */
#include "study/SubtitleLayout.h"

namespace tavora {

namespace {

constexpr int BandMargin = 30;

} // namespace

BandGeometry ChineseBandGeometry(int controlHeight, int clientWidth, int clientHeight,
                                 int panelHeight, bool chineseShown) {
    const double heightShare = chineseShown ? 0.17 : 0.12;
    const double liftShare = chineseShown ? 0.114 : 0.113;
    BandGeometry band;
    band.Height = static_cast<int>(controlHeight * heightShare);
    // Both shares are cut to whole pixels separately: controlHeight 610 with Chinese gives height
    // 103 and lift 69, so clientHeight 700 and panelHeight 87 put Top at 441.
    band.Top =
        clientHeight - panelHeight - band.Height - static_cast<int>(controlHeight * liftShare);
    band.Left = BandMargin;
    band.Width = clientWidth - 2 * BandMargin;
    return band;
}

int SubtitleFontSize(int windowWidth, int screenWidth) {
    if (windowWidth > 0.97 * screenWidth)
        return 18;
    if (windowWidth > 0.85 * screenWidth)
        return 16;
    if (windowWidth > 0.65 * screenWidth)
        return 14;
    return 12;
}

} // namespace tavora
