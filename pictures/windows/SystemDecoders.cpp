// The Windows Imaging Component, reading from memory. Each picture is copied
// out in its decoder's own pixel format, in bands of rows, and put into the
// form that SystemDecoders.h promises; a format that does not fit the file's
// layout refuses the file.
#include "SystemDecoders.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "PictureLayouts.h"

namespace {

template <typename T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_ != nullptr) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM for this thread while decoding, unless the thread has it already.
class ComScope {
public:
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComScope() {
        if (ok_) CoUninitialize();
    }

private:
    bool ok_;
};

// The first frame of the picture in memory, its size checked against the
// layout, and its pixel format.
struct Frame {
    ComScope com;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    WICPixelFormatGUID format{};

    bool Open(const std::uint8_t* data, std::size_t size, UINT width, UINT height) {
        if (size > 0xFFFFFFFFu) return false;
        UINT w = 0, h = 0;
        return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_PPV_ARGS(&factory))) &&
               SUCCEEDED(factory->CreateStream(&stream)) &&
               SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) &&
               SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                         &decoder)) &&
               SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&w, &h)) && w == width &&
               h == height && SUCCEEDED(frame->GetPixelFormat(&format));
    }

    // Every row in the decoder's format, in bands of about a megabyte,
    // each handed to take(y, row).
    template <typename Take>
    bool CopyRows(UINT width, UINT height, UINT bitsPerPixel, const Take& take) {
        const std::uint64_t stride64 = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
        if (stride64 > 0x7FFFFFFF) return false;
        const UINT stride = static_cast<UINT>(stride64);
        const UINT band = std::max<UINT>(1, std::min<UINT>(height, (1u << 20) / stride));
        std::vector<BYTE> rows(static_cast<std::size_t>(stride) * band);
        for (UINT first = 0; first < height; first += band) {
            const UINT count = std::min(band, height - first);
            const WICRect rect{0, static_cast<INT>(first), static_cast<INT>(width), static_cast<INT>(count)};
            if (FAILED(frame->CopyPixels(&rect, stride, stride * count, rows.data()))) return false;
            for (UINT i = 0; i < count; ++i)
                if (!take(static_cast<int>(first + i), rows.data() + static_cast<std::size_t>(stride) * i)) return false;
        }
        return true;
    }
};

bool Is(const WICPixelFormatGUID& a, const GUID& b) { return IsEqualGUID(a, b) != 0; }

void PutBe16(std::uint8_t* at, unsigned v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}

unsigned Le16(const BYTE* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }

// The decoder's formats for PNG and what one pixel of each holds.
struct PngFormat {
    const GUID* guid;
    UINT bits;
    int kind;  // 0 packed grey or indices as PNG stores them, 1 BGR, 2 BGRA, 3 RGB16, 4 RGBA16, 5 grey16
};

const PngFormat kPngFormats[] = {
    {&GUID_WICPixelFormatBlackWhite, 1, 0}, {&GUID_WICPixelFormat2bppGray, 2, 0},
    {&GUID_WICPixelFormat4bppGray, 4, 0},   {&GUID_WICPixelFormat8bppGray, 8, 0},
    {&GUID_WICPixelFormat1bppIndexed, 1, 0}, {&GUID_WICPixelFormat2bppIndexed, 2, 0},
    {&GUID_WICPixelFormat4bppIndexed, 4, 0}, {&GUID_WICPixelFormat8bppIndexed, 8, 0},
    {&GUID_WICPixelFormat24bppBGR, 24, 1},  {&GUID_WICPixelFormat32bppBGRA, 32, 2},
    {&GUID_WICPixelFormat48bppRGB, 48, 3},  {&GUID_WICPixelFormat64bppRGBA, 64, 4},
    {&GUID_WICPixelFormat16bppGray, 16, 5},
};

// The palette index of a colour, for a palette picture handed over as
// colours (as a decoder may do when the palette has transparency): any entry
// of that colour gives the same pixel.
int IndexOf(const PngLayout& layout, const BYTE* rgb) {
    for (std::size_t i = 0; i + 3 <= layout.palette.size(); i += 3)
        if (std::equal(rgb, rgb + 3, layout.palette.begin() + static_cast<std::ptrdiff_t>(i))) return static_cast<int>(i / 3);
    return -1;
}

}  // namespace

bool DecodePngRows(const std::uint8_t* data, std::size_t size, const PngLayout& layout, const RowReceiver& receive) {
    Frame frame;
    if (!frame.Open(data, size, layout.width, layout.height)) return false;
    const PngFormat* format = nullptr;
    for (const PngFormat& f : kPngFormats)
        if (Is(frame.format, *f.guid)) format = &f;
    if (format == nullptr) return false;
    const int depth = layout.bitDepth, channels = layout.Channels();
    // Packed forms as the file stores them; the others must carry the file's depth.
    if (format->kind == 0 ? static_cast<int>(format->bits) != depth * channels
                          : (format->kind >= 3) != (depth == 16))
        return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.RowBytes()));
    return frame.CopyRows(layout.width, layout.height, format->bits, [&](int y, const BYTE* from) {
        if (format->kind == 0) return receive(y, from);
        std::uint8_t* to = row.data();
        for (UINT x = 0; x < layout.width; ++x) {
            unsigned rgba[4];
            switch (format->kind) {
                case 1: rgba[0] = from[2], rgba[1] = from[1], rgba[2] = from[0], rgba[3] = 255, from += 3; break;
                case 2: rgba[0] = from[2], rgba[1] = from[1], rgba[2] = from[0], rgba[3] = from[3], from += 4; break;
                case 3:
                    for (int c = 0; c < 3; ++c) rgba[c] = Le16(from + 2 * c);
                    rgba[3] = 65535, from += 6;
                    break;
                case 4:
                    for (int c = 0; c < 4; ++c) rgba[c] = Le16(from + 2 * c);
                    from += 8;
                    break;
                default: rgba[0] = rgba[1] = rgba[2] = Le16(from), rgba[3] = 65535, from += 2; break;
            }
            if (layout.colourType == 3) {
                const BYTE rgb[3] = {static_cast<BYTE>(rgba[0]), static_cast<BYTE>(rgba[1]), static_cast<BYTE>(rgba[2])};
                const int index = IndexOf(layout, rgb);
                if (index < 0 || depth != 8) return false;
                *to++ = static_cast<std::uint8_t>(index);
                continue;
            }
            // Grey from the green sample: the decoder copies grey into all three.
            const unsigned grey[2] = {rgba[1], rgba[3]};
            const unsigned* samples = channels <= 2 ? grey : rgba;
            for (int c = 0; c < channels; ++c) {
                if (depth == 16) {
                    PutBe16(to, samples[c]);
                    to += 2;
                } else {
                    *to++ = static_cast<std::uint8_t>(samples[c]);
                }
            }
        }
        return receive(y, row.data());
    });
}

bool DecodeJpegRows(const std::uint8_t* data, std::size_t size, const JpegLayout& layout, const RowReceiver& receive) {
    Frame frame;
    if (!frame.Open(data, size, static_cast<UINT>(layout.width), static_cast<UINT>(layout.height))) return false;
    const int components = layout.components;
    const GUID& expected = components == 1   ? GUID_WICPixelFormat8bppGray
                           : components == 3 ? GUID_WICPixelFormat24bppBGR
                                             : GUID_WICPixelFormat32bppCMYK;
    if (!Is(frame.format, expected)) return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.width) * components);
    return frame.CopyRows(static_cast<UINT>(layout.width), static_cast<UINT>(layout.height),
                          static_cast<UINT>(8 * components), [&](int y, const BYTE* from) {
        if (!receive) return true;
        for (std::size_t i = 0; i < row.size(); i += components, from += components) {
            if (components == 3) {
                row[i] = from[2], row[i + 1] = from[1], row[i + 2] = from[0];
            } else {
                for (int c = 0; c < components; ++c)
                    // The decoder undoes the inversion of Adobe's files: put it back.
                    row[i + c] = components == 4 && layout.adobe ? static_cast<std::uint8_t>(255 - from[c]) : from[c];
            }
        }
        return receive(y, row.data());
    });
}

bool CheckJpegData(const std::uint8_t* data, std::size_t size, const JpegLayout& layout) {
    return DecodeJpegRows(data, size, layout, nullptr);
}
