#pragma once
// Samples of more than 8 bits brought to the 8 bits that a bitmap holds.
#include <cstdint>

// A 16-bit sample to 8 bits, to nearest: v × 255 / 65535. 65535 is odd, so no
// value lies half way.
constexpr std::uint8_t RoundTo8Bits(std::uint16_t v) { return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u); }
