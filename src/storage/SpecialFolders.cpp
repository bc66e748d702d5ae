#include "storage/Folder.h"

#include "core/DialogText.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "plugin/PluginInfo.h"

#include <shlobj.h>

namespace velk::System {
namespace {

Folder getInstallFolder() {
    constexpr auto kKey = "InstallPath";
    if (const auto path = Mission::getMachinePreferences().getString(kKey)) return Folder(*path);

    logError(LogLevel::Error, ErrorPrefsKeyNotFound(here(), kKey));
    fatalError(getErrorTexts().registryKeyMissing, NoError());
    return {};
}

Folder getResourcesFolder() {
    return getInstallFolder().join(Folder(Mission::getMachinePreferences().getStringOr("ResourcesDir", "")));
}

Folder getProductFolderIn(int shellFolder) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, shellFolder, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    const auto& info = Mission::getPluginInfo();
    return Folder(toUtf8(path) + '\\' + info.getVendor() + '\\' + info.getProductName());
}

}  // namespace

Folder getFolderLocation(SpecialFolder which) {
    switch (which) {
    case SpecialFolder::Install: return getInstallFolder();
    case SpecialFolder::Resources: return getResourcesFolder();
    case SpecialFolder::SharedData: return getProductFolderIn(CSIDL_COMMON_APPDATA);
    case SpecialFolder::Documents: return getProductFolderIn(CSIDL_PERSONAL);
    }
    return Folder("/");
}

}  // namespace velk::System
