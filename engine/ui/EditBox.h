#pragma once
// A text field: a nine-slice background, the text (or, while empty, the
// placeholder) and a delegate that hears the editing. There is no on-screen
// keyboard here: a tap, or openKeyboard(), starts editing; insertText() is
// what a keyboard would type (filtered by the input mode, cut to the maximum
// length); closeKeyboard() ends editing. setText() replaces the text
// without telling the delegate. Text fields are not cloned (clone() gives
// null).
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

class EditBox;

class EditBoxDelegate {
public:
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    // Null without a background.
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    // Null, with a log line, when the picture is missing.
    static EditBox* create(const Size& size, const std::string& normalBackground,
                           TextureResType type = TextureResType::LOCAL);
    EditBox();
    ~EditBox() override;
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                   Scale9Sprite* disabled);

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    // In characters; 0 or less: no limit. A longer text is cut.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    // PASSWORD shows one '*' per character.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Color4B& color);
    void setPlaceholderFontColor(const Color4B& color);
    void setPlaceholderFontSize(float size);

    // Not owned; clear it before the delegate goes.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    void openKeyboard();
    // Ends editing as the keyboard's return key does.
    void closeKeyboard();
    bool isEditing() const { return _editing; }
    // Typed input while editing: characters the mode refuses are dropped.
    void insertText(const std::string& text);

    // The text as shown (the placeholder while empty).
    std::string getShownText() const;

protected:
    Widget* createCloneInstance() const override;
    void releaseUpEvent() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    void refreshLabels();
    void showBackground(Node* shown);
    std::string cut(const std::string& text) const;

    RefPtr<Scale9Sprite> _normal, _pressed, _disabled;
    RefPtr<Label> _label, _placeHolderLabel;
    std::string _text, _placeHolder, _fontName;
    float _fontSize = 20, _placeholderFontSize = 20;
    Color4B _fontColor = Color4B::WHITE, _placeholderColor = Color4B::GRAY;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    bool _editing = false;
};

}  // namespace ui
}  // namespace engine
