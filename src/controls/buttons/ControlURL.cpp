#include "controls/buttons/ControlURL.h"

#include "core/System.h"
#include "storage/Dictionary.h"

namespace velk {

std::unique_ptr<Control> ControlURL::clone() const {
    return std::make_unique<ControlURL>(*this);
}

bool ControlURL::read(const Dictionary& entry) {
    entry.getString("url", url_);
    return ControlValueButton::read(entry);
}

bool ControlURL::receive(const Message& message) {
    if (message.is(WindowCode::LeftDoubleClick)) return true;  // Its first click has opened the link.
    if (!message.is(WindowCode::LeftDown)) return ControlValueButton::receive(message);
    System::openDocument(url_);
    return false;  // The release may well go to the browser, so the button must not wait for it.
}

}  // namespace velk
