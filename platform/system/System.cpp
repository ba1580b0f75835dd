#include "platform/system/System.h"

namespace plat {

std::u16string executablePath() { return {}; }
std::u16string appDataFolder() { return {}; }
std::uint32_t timeGetTime() { return 0; }

void Lock::lock() { mutex_.lock(); }
void Lock::unlock() { mutex_.unlock(); }
bool Lock::try_lock() { return mutex_.try_lock(); }

void messageBox(const std::u16string&, const std::u16string&) {}
MessageBoxHook setMessageBoxHook(MessageBoxHook) { return nullptr; }

std::u16string systemErrorText(int) { return {}; }
std::u16string fileVersionText() { return u"V0.0.0.0"; }
std::u16string productVersionText() { return u"V0.0.0.0"; }

}  // namespace plat
