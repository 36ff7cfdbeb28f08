// Makes a Windows icon file from a 24-bit bitmap: one image of the bitmap's size, the colour of
// its bottom-left pixel transparent.
//
//   makeicon BITMAP ICON

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads four bytes, lowest first; the caller must know that at + 3 is within b. The top byte is
// widened to unsigned first, as shifting it by 24 as an int could reach the sign bit.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Appends value lowest byte first, as icon files store numbers: 40 in four bytes becomes 28 00 00
// 00 in hexadecimal.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicon BITMAP ICON\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is tested first, so the header reads after it stay in range. A file that could
    // not be opened gives an empty vector and is also turned away here.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || bmp[28] != 24 || Read32(bmp, 30) != 0) {
        std::fprintf(stderr, "makeicon: %s is not an uncompressed 24-bit bitmap\n", argv[1]);
        return 1;
    }
    const std::uint32_t pixelsAt = Read32(bmp, 10), width = Read32(bmp, 18), height = Read32(bmp, 22);
    // Rows are padded to four bytes: 10 pixels take 30 bytes of colour, stored as 32. The mask has
    // one bit a pixel, so 32 pixels take 4 bytes and 33 take 8.
    const std::size_t stride = (width * 3 + 3) & ~3u, maskStride = ((width + 31) / 32) * 4;
    // A bitmap stored top row first has a negative height, which read as unsigned is far above
    // 256, so only bottom-first ones pass.
    if (width == 0 || width > 256 || height == 0 || height > 256 || bmp.size() < pixelsAt + stride * height) {
        std::fprintf(stderr, "makeicon: %s has no icon's size\n", argv[1]);
        return 1;
    }
    // Rows are stored bottom first, so the bottom-left pixel leads the pixel data.
    const std::uint8_t* key = &bmp[pixelsAt];

    std::vector<std::uint8_t> image;
    Put(image, 40, 4);
    Put(image, width, 4);
    Put(image, height * 2, 4);  // the colours, then the transparency mask
    Put(image, 1, 2);
    Put(image, 24, 2);
    Put(image, 0, 4);
    Put(image, static_cast<std::uint32_t>((stride + maskStride) * height), 4);
    Put(image, 0, 4 * 4);
    // An icon keeps its colour rows in the bitmap's own order and padding, so they are copied
    // whole.
    image.insert(image.end(), bmp.begin() + pixelsAt, bmp.begin() + static_cast<long>(pixelsAt + stride * height));
    for (std::uint32_t y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &bmp[pixelsAt + y * stride + x * 3];
            if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2])
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        image.insert(image.end(), row.begin(), row.end());
    }

    std::vector<std::uint8_t> icon;
    Put(icon, 0, 2);
    Put(icon, 1, 2);  // an icon
    Put(icon, 1, 2);  // of one image
    // One byte cannot hold 256, which becomes 0; icon files read 0 as 256.
    icon.push_back(static_cast<std::uint8_t>(width & 0xFF));
    icon.push_back(static_cast<std::uint8_t>(height & 0xFF));
    Put(icon, 0, 2);
    Put(icon, 1, 2);
    Put(icon, 24, 2);
    Put(icon, static_cast<std::uint32_t>(image.size()), 4);
    // The image starts after the 6-byte header and its single 16-byte entry.
    Put(icon, 6 + 16, 4);
    icon.insert(icon.end(), image.begin(), image.end());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    return out ? 0 : 1;
}
