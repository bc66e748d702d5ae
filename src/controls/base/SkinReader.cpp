/*
 * Reads the skin values that need more than a dictionary lookup: colours are parsed, and bitmaps
 * are fetched by name from the shared resources.
 */
#include "controls/base/SkinReader.h"

#include "core/Log.h"
#include "core/Mission.h"
#include "gui/Bitmap.h"
#include "gui/Color.h"
#include "storage/Resources.h"

namespace velk {

bool SkinReader::readColor(std::string_view key, Color& field) const {
    return field.parse(entry_.getString(key));
}

bool SkinReader::readBitmap(std::string_view key, SharedPtr<Bitmap>& field) const {
    const std::string name = entry_.getString(key);
    Resources* resources = Mission::getResources();
    if (name.empty() || !resources) return false;

    // The result stays in a local until it has passed the checks, so a failure leaves the field
    // with its former bitmap.
    auto bitmap = resources->getBitmap(name);
    if (!bitmap) return false;  // The resources have logged why.
    if (bitmap->getFrameCount() < 1) return reject(key);
    field = std::move(bitmap);
    return true;
}

bool SkinReader::reject(std::string_view key) const {
    logLine(LogLevel::Error, "ignoring %s \"%s\" of a %s control", std::string(key).c_str(),
            entry_.getString(key).c_str(), entry_.getString("class").c_str());
    // The constant result lets a reader log and fail in one return statement.
    return false;
}

}  // namespace velk
