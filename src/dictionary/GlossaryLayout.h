#pragma once

#include <QRect>
#include <QSize>

namespace tavora::glossary {

// Where the glossary window's pictures and controls lie; the pictures drawn at build time and the
// window share these numbers, so the arrows and the close bar land on their buttons.
inline constexpr QSize ClientSize{341, 369};

inline constexpr QRect Column1{50, 50, 120, 164};
inline constexpr QRect Column2{168, 52, 119, 164};
inline constexpr QRect EntryPane{18, 230, 283, 130};
inline constexpr QRect EntryScroll{304, 230, 17, 130};

inline constexpr QRect PrevButton{18, 195, 25, 25};
inline constexpr QRect NextButton{294, 192, 24, 22};
inline constexpr QRect CloseButton{295, 73, 22, 113};

// The pressed (or, for the arrows, available) pictures and where they are painted.
inline constexpr QRect PrevPicture{17, 190, 27, 31};
inline constexpr QRect NextPicture{270, 191, 50, 25};
inline constexpr QRect ClosePicture{293, 73, 26, 113};

inline constexpr char BackgroundFile[] = "glossary.bmp";
inline constexpr char PrevFile[] = "gl_Left.bmp";
inline constexpr char NextFile[] = "gl_Right.bmp";
inline constexpr char CloseFile[] = "gl_Close.bmp";

} // namespace tavora::glossary
