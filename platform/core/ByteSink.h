#pragma once
// Where an encoder puts the bytes of a file as it makes them.
#include <cstddef>
#include <cstdint>
#include <functional>

// Receives the bytes of an encoded file in order; raises to stop the writing.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;
