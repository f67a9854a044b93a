// Levels both page boundary finders (cots and bare fingers) read the dark
// desk mat by.
#pragma once

namespace desklevels {

// Level above which a pixel of a binary (0 / 255) mask counts as set.
constexpr int kSetLevel = 200;
// Grey above kLitGrey is page, below kUnlitGrey desk; in between only
// colourless pixels (channels within kNeutralSpread) are desk.
constexpr int kLitGrey = 55;
constexpr int kUnlitGrey = 15;
constexpr int kNeutralSpread = 22;
// The page mask is median-filtered over this aperture, then grown sideways
// so thin desk gaps between fingers close.
constexpr int kMedianAperture = 3;
constexpr int kSidewaysCols = 6, kSidewaysRows = 4;
constexpr int kSidewaysAnchorX = 3, kSidewaysAnchorY = 2;

} // namespace desklevels
