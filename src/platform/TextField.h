#pragma once

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TextAlign { Left, Center, Right };
// None: the field keeps its size. Otherwise the height follows the text, and without word wrap the
// width does too, the field growing from its left edge, its centre or its right edge.
enum class TextFieldAutoSize { None, Left, Center, Right };
// Input fields take typed text while they have the keyboard focus.
enum class TextFieldType { Dynamic, Input };
enum class TextEditKey { Backspace, Delete, Left, Right, Home, End };

struct TextFormat {
    std::string font = "Fredoka One";
    double size = 12;          // pixels
    uint32_t color = 0x000000; // 0xRRGGBB
    TextAlign align = TextAlign::Left;
    bool operator==(const TextFormat&) const = default;
};

// A box of text in one format. "\n" (or "\r") breaks a line; with wordWrap long lines also break at
// spaces (or inside a word longer than the box). The text sits 2 px inside the box and is clipped by it.
class TextField : public DisplayObject {
public:
    static constexpr double GUTTER = 2;

    TextField() = default;

    std::string text; // UTF-8
    TextFormat format;
    bool wordWrap = false;
    bool multiline = false; // whether Enter may add a line break to an input field
    TextFieldAutoSize autoSize = TextFieldAutoSize::None;
    TextFieldType type = TextFieldType::Dynamic;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
    bool border = false;
    uint32_t borderColor = 0x000000;
    // Characters that typing into an input field leaves out (UTF-8).
    std::string refusedCharacters;

    // The box, before scaling (auto size applied).
    double fieldWidth() const;
    double fieldHeight() const;
    void setWidth(double value) override;
    void setHeight(double value) override;
    // Size of the laid-out text, without the gutters.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    bool hasFocus() const;
    // Editing at the caret (a byte offset into text, kept on character boundaries).
    size_t caretIndex() const;
    void setCaretIndex(size_t index);
    void insertText(const std::string& typed);
    void editKey(TextEditKey key);

    std::optional<Rectangle> _contentBounds() const override;
    bool _hitContent(Point local) const override;
    bool _interactive() const override { return true; }
    void _drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const override;
    void _appendContentState(DisplayState& out) const override;

private:
    struct Line {
        std::string text;
        size_t start; // byte offset in text
        double width;
    };
    struct Layout {
        std::string text;
        TextFormat format;
        bool wordWrap;
        TextFieldAutoSize autoSize;
        double width, height;
        bool operator==(const Layout&) const = default;
    };
    const Layout& _layout() const;
    void _wrap(const std::string& paragraph, size_t start, double available) const;
    const std::shared_ptr<BitmapData>& _image() const;
    double _left() const; // where the box starts: auto size may grow it leftwards

    double _width = 100, _height = 100;
    size_t _caret = std::string::npos; // npos: the end of the text

    mutable std::optional<Layout> _laidOut;
    mutable uint64_t _layoutGeneration = 0;
    mutable std::vector<Line> _lines;
    mutable double _textWidth = 0, _lineHeight = 0, _boxWidth = 0, _boxHeight = 0;
    mutable std::shared_ptr<BitmapData> _rendered;
    mutable std::vector<uint64_t> _renderedFor;
};

} // namespace platform
