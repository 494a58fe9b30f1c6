#pragma once
// An animated PNG taken apart: each frame's image data made into a PNG of its
// own, which the PNG reader under test can decode. The chunks' checksums,
// their sequence numbers and the frames' controls are checked on the way: a
// file that breaks them gives no frames.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/PictureFiles.h"

struct ApngFrame {
    std::string png;  // a still PNG of the frame alone
    int delayNumerator = 0, delayDenominator = 0;
};

struct ApngFile {
    std::uint32_t declaredFrames = 0, plays = 0;
    std::vector<ApngFrame> frames;
};

inline std::uint32_t ApngBe32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

inline std::optional<ApngFile> SplitApng(const std::string& file) {
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    ApngFile apng;
    std::string header;           // the IHDR chunk as it stands
    std::string data;             // the current frame's image data
    std::uint32_t sequence = 0;   // the next chunk number
    bool inFrame = false, ended = false;
    auto endFrame = [&] {
        if (inFrame) apng.frames.back().png = "\x89PNG\r\n\x1a\n" + header + PngChunk("IDAT", data) + PngChunk("IEND", "");
        data.clear();
        inFrame = false;
    };
    for (std::size_t at = 8; at < file.size() && !ended;) {
        if (at + 12 > file.size()) return std::nullopt;
        const std::uint32_t length = ApngBe32(file, at);
        if (at + 12 + length > file.size()) return std::nullopt;
        const std::string type = file.substr(at + 4, 4), body = file.substr(at + 8, length);
        const auto* typeAndBody = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        if (crc32(0, typeAndBody, 4 + length) != ApngBe32(file, at + 8 + length)) return std::nullopt;
        if (type == "IHDR") {
            header = file.substr(at, 12 + length);
        } else if (type == "acTL") {
            apng.declaredFrames = ApngBe32(body, 0);
            apng.plays = ApngBe32(body, 4);
        } else if (type == "fcTL") {
            if (ApngBe32(body, 0) != sequence++) return std::nullopt;
            // Every frame covers the whole canvas from its corner.
            if (body.compare(4, 8, header.substr(8, 8)) != 0 || ApngBe32(body, 12) != 0 || ApngBe32(body, 16) != 0)
                return std::nullopt;
            endFrame();
            ApngFrame frame;
            frame.delayNumerator = static_cast<std::uint8_t>(body[20]) << 8 | static_cast<std::uint8_t>(body[21]);
            frame.delayDenominator = static_cast<std::uint8_t>(body[22]) << 8 | static_cast<std::uint8_t>(body[23]);
            apng.frames.push_back(frame);
            inFrame = true;
        } else if (type == "IDAT") {
            // The first frame's data; a frame without its control before it is not animated.
            if (!inFrame || apng.frames.size() != 1) return std::nullopt;
            data += body;
        } else if (type == "fdAT") {
            if (!inFrame || apng.frames.size() < 2 || ApngBe32(body, 0) != sequence++) return std::nullopt;
            data += body.substr(4);
        } else if (type == "IEND") {
            endFrame();
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) return std::nullopt;
    return apng;
}
