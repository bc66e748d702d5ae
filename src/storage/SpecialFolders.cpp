/*
 * Turns a special folder into a path: the install and resources folders come from the machine
 * preferences, the shared data and documents folders from the Windows shell. The resources folder
 * is built on the install folder, so both need the InstallPath entry. Nothing is cached, so each
 * call looks its path up anew.
 */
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
    constexpr auto kLocation = "class velk::Folder __cdecl System::getFolderLocation(enum System::SpecialFolder)";
    if (const auto path = Mission::getMachinePreferences().getString(kKey)) return Folder(*path);

    logError(LogLevel::Error, ErrorPrefsKeyNotFound(kLocation, kKey));
    fatalError(getErrorTexts().registryKeyMissing, NoError());
    return {};
}

Folder getResourcesFolder() {
    return getInstallFolder().join(Folder(Mission::getMachinePreferences().getStringOr("ResourcesDir", "")));
}

Folder getProductFolderIn(int shellFolder) {
    wchar_t path[MAX_PATH] = {};
    // Returns before the names are appended, since without a shell path they would form a path
    // from the root of the current drive.
    if (FAILED(SHGetFolderPathW(nullptr, shellFolder, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    const auto& info = Mission::getPluginInfo();
    return Folder(toUtf8(path) + '\\' + info.getVendor() + '\\' + info.getProductName());
}

}  // namespace

Folder getFolderLocation(SpecialFolder which) {
    switch (which) {
    case InstallFolder: return getInstallFolder();
    case ResourcesFolder: return getResourcesFolder();
    case SharedDataFolder: return getProductFolderIn(CSIDL_COMMON_APPDATA);
    case DocumentsFolder: return getProductFolderIn(CSIDL_PERSONAL);
    }
    // Reached only by a value that is none of the enumerators above.
    return Folder("/");
}

}  // namespace velk::System
