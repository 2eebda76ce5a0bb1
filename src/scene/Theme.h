// The game's colours and sizes, in one place.
#pragma once

#include "engine/math/Vector.h"

namespace scene::theme {

inline constexpr engine::Color cBackground = engine::Color::FromBytes(0xF5, 0xF1, 0xE8);
inline constexpr engine::Color cPanel = engine::Color::FromBytes(0xEA, 0xE4, 0xD7);
inline constexpr engine::Color cCell = engine::Color::FromBytes(0xE0, 0xD9, 0xCA);
inline constexpr engine::Color cCellHover = engine::Color::FromBytes(0xC9, 0xEE, 0xE4);
inline constexpr engine::Color cInk = engine::Color::FromBytes(0x1F, 0x31, 0x40);
inline constexpr engine::Color cInkSoft = engine::Color::FromBytes(0x6B, 0x76, 0x80);
inline constexpr engine::Color cShadow = engine::Color::FromBytes(0x1F, 0x31, 0x40, 0x40);
inline constexpr engine::Color cAccent = engine::Color::FromBytes(0x1B, 0xD9, 0xB2);
inline constexpr engine::Color cWarning = engine::Color::FromBytes(0xE4, 0x57, 0x4B);

inline constexpr float cCellPitch = 272;  // distance between cell centres
inline constexpr float cCellSize = 256;
inline constexpr float cBlockSize = 232;
inline constexpr float cCellRadius = 32;
inline constexpr float cBlockRadius = 38;
inline constexpr float cBlockFontSize = 108;
inline constexpr float cSlotSize = 244;  // keep and stock slots

// The preview row above the stock slot: evenly spaced (the slide moves each
// preview one place along, and ends when one is within a few units of its
// target, so no gap may be small), each smaller and fainter than the last.
inline constexpr float cPreviewFirstX = 74;  // right of the slot's centre
inline constexpr float cPreviewPitch = 60;
inline constexpr float cPreviewRowY = 205;  // above the slot's centre
inline constexpr float cPreviewWidth = 68;
inline constexpr float cPreviewShrink = 0.94f;
inline constexpr float cPreviewLastAlpha = 0.3f;

}  // namespace scene::theme
