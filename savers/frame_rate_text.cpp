#include "savers/frame_rate_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "host/gl_entry.h"

namespace {

constexpr int glyph_width = 5, glyph_height = 7;
constexpr int advance = glyph_width + 1;  // font pixels from one character to the next
constexpr int padding = 2;                // font pixels between the text and the box's edge

// Rows from the top; the highest of the five bits is the leftmost pixel.
struct Glyph {
    char character;
    uint8_t rows[glyph_height];
};

constexpr Glyph font[] = {
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'.', {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100}},
    {'f', {0b00110, 0b01001, 0b01000, 0b11100, 0b01000, 0b01000, 0b01000}},
    {'p', {0b00000, 0b00000, 0b11110, 0b10001, 0b11110, 0b10000, 0b10000}},
    {'s', {0b00000, 0b00000, 0b01111, 0b10000, 0b01110, 0b00001, 0b11110}},
};

// Any other character, the space among them, is left blank.
const Glyph* glyph_of(char character) {
    for (const Glyph& glyph : font)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

// Fills a rectangle given in pixels from the window's top left corner. The
// matrices are the identity, as for the effect's quad, so the viewport's
// normalised coordinates are the vertices'.
void fill(const RECT& size, int left, int top, int width, int height) {
    const float w = static_cast<float>(size.right), h = static_cast<float>(size.bottom);
    glRectf(2.0f * left / w - 1.0f, 1.0f - 2.0f * (top + height) / h,
            2.0f * (left + width) / w - 1.0f, 1.0f - 2.0f * top / h);
}

// Counts a frame and, once a whole second has passed or before the first
// whole second, writes the rate into the text.
void count_frame(FrameRateText& rate) {
    const auto now = std::chrono::steady_clock::now();
    if (rate.frames < 0) {
        rate.since = now;
        rate.frames = 0;
        return;
    }
    ++rate.frames;
    const double seconds = std::chrono::duration<double>(now - rate.since).count();
    if (seconds >= 1.0 || !rate.whole_second_seen)
        std::snprintf(rate.text, sizeof rate.text, "%.1f fps", rate.frames / seconds);
    if (seconds >= 1.0) {
        rate.frames = 0;
        rate.since = now;
        rate.whole_second_seen = true;
    }
}

// Draws the box and the text.
void draw_frame_rate(const FrameRateText& rate, const RECT& size, GLuint effect_program) {
    static const auto use_program = gl_entry<PFNGLUSEPROGRAMPROC>("glUseProgram");
    // One font pixel is 1 to 3 pixels square: 1 in the daemon's preview,
    // 3 on a full screen.
    const int scale = std::clamp(static_cast<int>(size.bottom) / 240, 1, 3);
    int characters = 0;
    while (rate.text[characters]) ++characters;

    use_program(0);
    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(0.0f, 0.0f, 0.0f);
    fill(size, 0, 0, (std::max(characters * advance - 1, 0) + 2 * padding) * scale,
         (glyph_height + 2 * padding) * scale);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int index = 0; index < characters; ++index) {
        const Glyph* glyph = glyph_of(rate.text[index]);
        if (!glyph) continue;
        for (int row = 0; row < glyph_height; ++row)
            for (int column = 0; column < glyph_width; ++column)
                if (glyph->rows[row] & (1 << (glyph_width - 1 - column)))
                    fill(size, (padding + index * advance + column) * scale,
                         (padding + row) * scale, scale, scale);
    }
    glPopAttrib();
    use_program(effect_program);
}

}  // namespace

void count_and_draw_frame_rate(FrameRateText& rate, const RECT& size, GLuint effect_program) {
    count_frame(rate);
    draw_frame_rate(rate, size, effect_program);
}
