/*
 * Null-terminated constants that can go straight to MpvClient's name parameters, so a property's
 * spelling is kept in one place.
 */
#pragma once

// Names of the libmpv properties the control reads, writes and observes.
namespace tavora::mpv_property {

inline constexpr char TimePos[] = "time-pos";
inline constexpr char EofReached[] = "eof-reached";
// Size after aspect correction: 720x576 decoded, shown at 16:9, gives 1024x576 here, so it can
// differ from width and height.
inline constexpr char DisplayWidth[] = "dwidth";
inline constexpr char DisplayHeight[] = "dheight";
inline constexpr char DecodedWidth[] = "width";
inline constexpr char DecodedHeight[] = "height";
inline constexpr char VideoTrack[] = "vid";
inline constexpr char Duration[] = "duration";
inline constexpr char Pause[] = "pause";
inline constexpr char Speed[] = "speed";
inline constexpr char Volume[] = "volume";
inline constexpr char ContainerFps[] = "container-fps";
inline constexpr char EstimatedFps[] = "estimated-vf-fps";
inline constexpr char FrameNumber[] = "estimated-frame-number";
// Frames dropped at output, counted apart from those the decoder drops.
inline constexpr char OutputDrops[] = "frame-drop-count";
inline constexpr char DecoderDrops[] = "decoder-frame-drop-count";

} // namespace tavora::mpv_property
