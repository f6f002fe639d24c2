/*
 * Lays text out into lines, draws them into a bitmap and edits the text at a caret. _layout()
 * rebuilds the lines and box when an input has changed and raises _layoutGeneration; _image()
 * redraws when that number, the box, the background or border settings or the caret differ from
 * its last key. The public fields can therefore be set directly, since the derived sizes are read
 * after a call to _layout(). Editing changes only text and _caret, and shows at the next read or
 * draw.
 */
#include "platform/TextField.h"

#include "platform/DisplayState.h"
#include "platform/Fonts.h"
#include "platform/KeyboardFocus.h"
#include "platform/Renderer.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Steps over a character's first byte and its continuation bytes (10xxxxxx): in "é" (C3 A9) index
// 0 gives 2. At the end it stays put, so Delete and Right change nothing there.
size_t nextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && isContinuation(s[i]))
        ++i;
    return i;
}

size_t previousBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && isContinuation(s[i]))
        --i;
    return i;
}

// Fonts open at whole pixel sizes.
TTF_Font* fontFor(const TextFormat& format) {
    return Fonts::open(format.font, int(std::lround(format.size)));
}

double measure(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The line as an image in the text colour, straight alpha.
std::shared_ptr<BitmapData> renderLine(TTF_Font* font, const std::string& line, uint32_t rgb) {
    if (line.empty()) return nullptr;
    const SDL_Color colour{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), colour);
    if (!rendered) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    auto image = std::make_shared<BitmapData>(argb->w, argb->h);
    uint32_t* out = image->writablePixels();
    for (int row = 0; out && row < argb->h; ++row) {
        // Rows are copied one by one because SDL's pitch may exceed width * 4 bytes, while the
        // bitmap's rows are packed.
        const auto* in =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
        std::copy(in, in + argb->w, out + size_t(row) * size_t(argb->w));
    }
    SDL_FreeSurface(argb);
    return image;
}

} // namespace

const TextField::Layout& TextField::_layout() const {
    Layout wanted{text, format, wordWrap, autoSize, _width, _height};
    if (_laidOut && *_laidOut == wanted) return *_laidOut;
    // Stored before the lines are built, because textHeight() below calls _layout() again: that
    // inner call must find equal inputs and return at once, or it would recurse without end.
    _laidOut = std::move(wanted);
    ++_layoutGeneration;
    _lines.clear();
    TTF_Font* font = fontFor(format);
    _lineHeight = font ? TTF_FontLineSkip(font) : std::round(format.size);
    const double available = _width - 2 * GUTTER;
    size_t start = 0;
    // Runs once even for empty text, so _lines is never left empty and _image() can index the
    // caret's line. A trailing break adds an empty line: "a\n" gives "a" and "", the second
    // starting at 2.
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wordWrap)
            _wrap(paragraph, start, available);
        else
            _lines.push_back({paragraph, start, measure(font, paragraph)});
        if (end == std::string::npos) break;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    _textWidth = 0;
    for (const Line& line : _lines)
        _textWidth = std::max(_textWidth, line.width);
    _boxWidth = _width;
    _boxHeight = _height;
    if (autoSize != TextFieldAutoSize::None) {
        _boxHeight = textHeight() + 2 * GUTTER;
        if (!wordWrap) _boxWidth = _textWidth + 2 * GUTTER;
    }
    return *_laidOut;
}

// Greedy: a line ends at its last space before it would overflow, or before the overflowing character
// when it has no space; every line takes at least one character.
void TextField::_wrap(const std::string& paragraph, size_t start, double available) const {
    TTF_Font* font = fontFor(format);
    size_t lineStart = 0;
    while (true) {
        size_t lastSpace = std::string::npos, i = lineStart, breakAt = std::string::npos;
        while (i < paragraph.size()) {
            const size_t next = nextBoundary(paragraph, i);
            // Noted before the overflow test so that an overflowing space can itself be the break.
            // With 10 px characters and 30 px available, "abc def" overflows at the space and
            // gives "abc" and "def".
            if (paragraph[i] == ' ') lastSpace = i;
            // Without i > lineStart, a box narrower than the first character would break at
            // lineStart again and never advance.
            if (i > lineStart && measure(font, paragraph.substr(lineStart, next - lineStart)) > available) {
                breakAt = i;
                break;
            }
            i = next;
        }
        if (breakAt == std::string::npos) {
            const std::string rest = paragraph.substr(lineStart);
            _lines.push_back({rest, start + lineStart, measure(font, rest)});
            return;
        }
        // A space that opens the line doesn't count, as breaking there would give an empty line.
        // The space broken at belongs to neither line.
        const bool atSpace = lastSpace != std::string::npos && lastSpace > lineStart;
        const size_t lineEnd = atSpace ? lastSpace : breakAt;
        const std::string line = paragraph.substr(lineStart, lineEnd - lineStart);
        _lines.push_back({line, start + lineStart, measure(font, line)});
        lineStart = atSpace ? lastSpace + 1 : breakAt;
    }
}

double TextField::fieldWidth() const {
    _layout();
    return _boxWidth;
}

double TextField::fieldHeight() const {
    _layout();
    return _boxHeight;
}

void TextField::setWidth(double value) {
    // The value is the width after scaling, while _width is kept before it: 200 at scaleX 2 or -2
    // stores 100. At scale 0 the value is stored undivided, and a negative one becomes 0.
    _width = std::max(0.0, scaleX != 0 ? value / std::abs(scaleX) : value);
}
void TextField::setHeight(double value) {
    _height = std::max(0.0, scaleY != 0 ? value / std::abs(scaleY) : value);
}

double TextField::textWidth() const {
    _layout();
    return _textWidth;
}

double TextField::textHeight() const {
    _layout();
    return double(_lines.size()) * _lineHeight;
}

int TextField::numLines() const {
    _layout();
    return int(_lines.size());
}

double TextField::_left() const {
    _layout();
    if (wordWrap) return 0;
    // _width stays the anchor while the box grows around it: with _width 100 and a 160 px box,
    // Center starts at -30 and Right at -60.
    if (autoSize == TextFieldAutoSize::Center) return (_width - _boxWidth) / 2;
    if (autoSize == TextFieldAutoSize::Right) return _width - _boxWidth;
    return 0;
}

std::optional<Rectangle> TextField::_contentBounds() const {
    const double left = _left();
    return Rectangle{left, 0, _boxWidth, _boxHeight};
}

bool TextField::_hitContent(Point local) const {
    return _contentBounds()->contains(local.x, local.y);
}

bool TextField::hasFocus() const {
    return KeyboardFocus::has(*this);
}

size_t TextField::caretIndex() const {
    // Clamped at each read because text is public and may have got shorter since; the default npos
    // also comes out as the end.
    return std::min(_caret, text.size());
}

void TextField::setCaretIndex(size_t index) {
    index = std::min(index, text.size());
    // Moves forward off the middle of a character: 1 in "é" becomes 2.
    while (index < text.size() && isContinuation(text[index]))
        ++index;
    _caret = index;
}

void TextField::insertText(const std::string& typed) {
    if (type != TextFieldType::Input) return;
    std::string accepted;
    for (size_t i = 0; i < typed.size();) {
        const size_t next = nextBoundary(typed, i);
        const std::string character = typed.substr(i, next - i);
        const bool lineBreak = character == "\n" || character == "\r";
        const bool refused = refusedCharacters.find(character) != std::string::npos;
        if (!refused && (!lineBreak || multiline)) accepted += lineBreak ? "\n" : character;
        i = next;
    }
    const size_t at = caretIndex();
    text.insert(at, accepted);
    _caret = at + accepted.size();
}

void TextField::editKey(TextEditKey key) {
    if (type != TextFieldType::Input) return;
    const size_t at = caretIndex();
    // Home and End go to the ends of the whole text, not of the caret's line.
    switch (key) {
    case TextEditKey::Backspace: {
        const size_t from = previousBoundary(text, at);
        text.erase(from, at - from);
        _caret = from;
        break;
    }
    case TextEditKey::Delete:
        text.erase(at, nextBoundary(text, at) - at);
        _caret = at;
        break;
    case TextEditKey::Left:
        _caret = previousBoundary(text, at);
        break;
    case TextEditKey::Right:
        _caret = nextBoundary(text, at);
        break;
    case TextEditKey::Home:
        _caret = 0;
        break;
    case TextEditKey::End:
        _caret = text.size();
        break;
    }
}

const std::shared_ptr<BitmapData>& TextField::_image() const {
    _layout();
    const bool showCaret = type == TextFieldType::Input && hasFocus();
    // The layout generation stands for text, format, wrapping and set size. The caret index counts
    // only while the caret shows, so moving a hidden caret redraws nothing.
    std::vector<uint64_t> key{_layoutGeneration,
                              std::bit_cast<uint64_t>(_boxWidth),
                              std::bit_cast<uint64_t>(_boxHeight),
                              background,
                              backgroundColor,
                              border,
                              borderColor,
                              showCaret,
                              showCaret ? caretIndex() : 0};
    if (_rendered && key == _renderedFor) return _rendered;
    _renderedFor = std::move(key);
    const int width = std::max(1, int(std::ceil(_boxWidth))),
              height = std::max(1, int(std::ceil(_boxHeight)));
    _rendered = std::make_shared<BitmapData>(width, height);
    BitmapData& image = *_rendered;
    if (background) image.fillRect(image.rect(), 0xFF000000 | backgroundColor);
    TTF_Font* font = fontFor(format);
    const uint32_t ink = 0xFF000000 | format.color;
    // An input field too narrow for its line scrolls it so that the caret stays in view.
    double scroll = 0;
    size_t caretLine = 0;
    double caretX = 0;
    if (showCaret) {
        const size_t at = caretIndex();
        // Line starts ascend, so the last one not past the caret wins: with lines at 0 and 3,
        // offset 2 is on the first and 3 on the second.
        for (size_t i = 0; i < _lines.size(); ++i)
            if (_lines[i].start <= at) caretLine = i;
        const Line& line = _lines[caretLine];
        // The offset is cut to the line's length for a caret between "\r" and "\n": in "a\r\nb"
        // offset 2 measures as the end of "a".
        caretX = measure(font, line.text.substr(0, std::min(at - line.start, line.text.size())));
        // In a 100 px box 95 px are left before the caret: caretX 120 scrolls by 25, which puts
        // the caret at 2 - 25 + 120 = 97, just inside the right gutter. Center and right alignment
        // replace left below and ignore the scroll.
        scroll = std::max(0.0, caretX - (_boxWidth - 2 * GUTTER - 1));
    }
    for (size_t i = 0; i < _lines.size(); ++i) {
        const Line& line = _lines[i];
        const double top = GUTTER + double(i) * _lineHeight;
        if (top >= height) break;
        double left = GUTTER - scroll;
        if (format.align == TextAlign::Center) left = (_boxWidth - line.width) / 2;
        if (format.align == TextAlign::Right) left = _boxWidth - GUTTER - line.width;
        if (i == caretLine && showCaret) caretX += left;
        if (font)
            if (auto drawn = renderLine(font, line.text, format.color))
                image.copyPixels(*drawn, drawn->rect(), {std::round(left), top}, true);
    }
    if (showCaret) {
        if (_lines[caretLine].text.empty() && format.align != TextAlign::Left) caretX = _boxWidth / 2;
        image.fillRect({std::round(caretX), GUTTER + double(caretLine) * _lineHeight, 1, _lineHeight}, ink);
    }
    if (border) {
        image.fillRect({0, 0, double(width), 1}, 0xFF000000 | borderColor);
        image.fillRect({0, double(height - 1), double(width), 1}, 0xFF000000 | borderColor);
        image.fillRect({0, 0, 1, double(height)}, 0xFF000000 | borderColor);
        image.fillRect({double(width - 1), 0, 1, double(height)}, 0xFF000000 | borderColor);
    }
    return _rendered;
}

void TextField::_drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const {
    const std::shared_ptr<BitmapData>& image = _image();
    // Sized by the bitmap, not the box, so that its pixels aren't squeezed: a 57.2 px box has a 58
    // px bitmap.
    const Rectangle dest{_left(), 0, double(image->width()), double(image->height())};
    renderer.drawBitmap(image, image->rect(), dest, toTarget, color, true);
}

void TextField::_appendContentState(DisplayState& out) const {
    DisplayObject::_appendContentState(out);
    const std::shared_ptr<BitmapData>& image = _image();
    out.addPointer(image.get());
    out.addId(image->version());
    out.add(_left());
}

} // namespace platform
