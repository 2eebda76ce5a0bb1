// The game scene's colours and sizes: the board, the fields, the header, the panels and the
// dialogs. The particles keep their colours with their templates (src/effects/) and the demo
// scene its own.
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
// The dimmed backdrop behind a dialog.
inline constexpr engine::Color cScrim = engine::Color::FromBytes(0x1F, 0x31, 0x40, 0x8C);
// The light behind a new best score, and the tint of a time-limit game's background.
inline constexpr engine::Color cGlow = engine::Color::FromBytes(0x1B, 0xD9, 0xB2, 0x40);
inline constexpr engine::Color cTimeLimitTint = engine::Color::FromBytes(0xE6, 0xEE, 0xF2);

// The layout's size in canvas units (origin at the centre, y up): what a full-screen panel
// covers before it stretches to the window. The demo scene is laid out on it too.
inline constexpr engine::Vec2 cCanvasSize{1080, 1920};

// The part of that layout that every screen shows whole: the
// header, the board, the fields and the dustbin where it slides in.
inline constexpr float cContentWidth = 1040;
inline constexpr float cContentHeight = 1920;

// The lowest the header's texts reach (the score's glyphs), canvas y.
inline constexpr float cHeaderBottom = 795;

inline constexpr float cCellPitch = 272;  // distance between cell centres
inline constexpr float cCellSize = 256;
inline constexpr float cBlockSize = 232;
inline constexpr float cCellRadius = 32;
inline constexpr float cBlockRadius = 38;
inline constexpr float cBlockFontSize = 108;
inline constexpr float cSlotSize = 244;  // keep and stock slots

// The stock slot stands left of the centre, the keep slot as far right.
inline constexpr float cFieldsX = 300;

// The preview row under the board, centred on it, from the next number on the
// left, each a little smaller and fainter than the one before. The slide
// moves each preview one place along and ends when one is within a few units
// of its target, so the gaps between neighbours differ little and the first
// preview stands farther from the stock slot than any of them.
inline constexpr float cPreviewRowY = 205;  // above the stock slot's centre
inline constexpr float cPreviewFirstSize = 66;
inline constexpr float cPreviewLastSize = 46;
inline constexpr float cPreviewGap = 6;  // between neighbours' edges
inline constexpr float cPreviewLastAlpha = 0.5f;
// The previews' numbers, in the block's own units: larger than a block's, so
// the smallest preview stays readable on a phone.
inline constexpr float cPreviewFontSize = 124;

}  // namespace scene::theme
