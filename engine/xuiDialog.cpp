/*
 * Gives dialogs do-nothing defaults, empty hooks and null controls, so a derived dialog overrides
 * just the ones it uses.
 */
#include "engine/xuiDialog.h"

#include "engine/xuiNodeType.h"

namespace kel {

xuiDialog::xuiDialog() : xuiDialog(xuiNodeType::Dialog) {}

xuiDialog::xuiDialog(std::int32_t type) : xuiContainer(type) {}

xuiDialog::~xuiDialog() = default;

void xuiDialog::show() {}
void xuiDialog::hide() {}
xuiControl* xuiDialog::fadeControl() { return nullptr; }
xuiControl* xuiDialog::closedControl() { return nullptr; }

}  // namespace kel
