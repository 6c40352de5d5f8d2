#pragma once

#include <cstdint>
#include <vector>

// One decoded picture. Created once by a decoding backend and never changed
// afterwards, so it may be read from any thread.
struct ZRImagePixels
{
    std::vector<uint8_t> data; // rows top to bottom, bytesPerLine bytes each, no further padding
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0; // format 1: width * 4
    // 1: RGBA, 8 bits a channel, not premultiplied (bytes R, G, B, A);
    // 2: 32-bit ARGB word (bytes B, G, R, A in memory); 3: RGB, 3 bytes a pixel.
    // The image manager's backend produces 1 only; consumers accept all three.
    uint8_t format = 1;
    float devicePixelRatio = 1.0f; // greater than 0
};
