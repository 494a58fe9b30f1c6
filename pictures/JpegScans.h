#pragma once
// A check of a sequential JPEG's coded data that needs no decoder: each scan's
// Huffman codes are followed through every block of its components, so a
// file whose data ends before its last row, or holds a code its tables do
// not, is found on every system alike (the Windows Imaging Component fills
// missing rows without a word). Coefficients are read past, never kept.
#include <cstddef>
#include <cstdint>

// Takes the segments of one file in order, as the marker walk finds them.
class BaselineScans {
public:
    BaselineScans();
    // The frame header (after its length), and whether the file is
    // progressive: those files' scans are not followed.
    void Frame(const std::uint8_t* segment, std::size_t length, bool progressive);
    void Tables(const std::uint8_t* segment, std::size_t length);          // DHT
    void RestartInterval(const std::uint8_t* segment, std::size_t length);  // DRI
    // A scan's header and its coded data, restart markers included.
    void Scan(const std::uint8_t* header, std::size_t length, const std::uint8_t* coded, std::size_t codedLength);
    // False once a table or a scan was found damaged.
    bool Whole() const { return whole_; }

private:
    struct Huffman {
        bool defined = false;
        // More codes than their lengths can hold: refused by the scan that
        // uses the table, as libjpeg-turbo refuses it, not where it stands.
        bool overfull = false;
        int maxCode[17] = {};  // the largest code of each length, −1 for none
        int first[17] = {};    // the index in values of each length's first code
        int minCode[17] = {};
        std::uint8_t values[256] = {};
    };
    struct Component {
        int id = 0, h = 1, v = 1;
    };

    bool progressive_ = false;
    bool whole_ = true;
    int width_ = 0, height_ = 0, components_ = 0, maxH_ = 1, maxV_ = 1;
    Component component_[4];
    Huffman dc_[4], ac_[4];
    unsigned restartInterval_ = 0;
};
