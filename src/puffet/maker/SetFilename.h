#pragma once

#include "platform/Shape.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "puffet/base/PuffetTextField20.h"
#include "ui/MenuButtonContainer.h"

#include <memory>
#include <string>

namespace puffet::maker {

// The editor's save-name dialog over the dimmed editor: a name field and "next". ENTER saves and
// ESCAPE cancels. A name that cannot be a file name is refused with a word on the dialog; a name of
// an existing level asks before that level is saved over; a save that fails says so and keeps the old
// file and the level's old name.
class SetFilename : public PuffetMenu {
public:
    SetFilename();

    std::shared_ptr<platform::Shape> dim = std::make_shared<platform::Shape>();
    std::shared_ptr<PuffetTextField> input = std::make_shared<PuffetTextField>();
    std::shared_ptr<PuffetTextField20> tf_message = std::make_shared<PuffetTextField20>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> nextButton;

    void addBG() override;
    void initBG() override;
    void update() override;
    void _click(platform::MouseEvent& event) override;
    void respondKeys(zarn::BroadcastEvent& event) override;

    // Saves under the typed name when it is accepted (and, for an existing level, confirmed).
    void save();
    void cancel();

private:
    std::string _confirmedOverwrite;
};

} // namespace puffet::maker
