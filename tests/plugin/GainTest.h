/*
 * Puts the gain product's resource files into a test installation and runs the plug-in with them,
 * for this product or for variants given as a template argument.
 */
#pragma once

#include "products/gain/GainInfo.h"
#include "storage/Dictionary.h"
#include "support/Files.h"
#include "support/PluginTest.h"

namespace velk::test {

inline void installGainProduct(const Installation& installation) {
    installation.copyResources(getSourceFolder() + R"(\tests\products\gain\Resources)");
}

/// The gain product, or a variant of it, running in this program.
template <class Info> class GainTestOf : public PluginTestOf<Info> {
protected:
    GainTestOf() {
        installGainProduct(this->installation);
        // The plug-in has to start again once the files are in place.
        this->restartPlugin();
    }

    // The index must exist: past the last parameter getHostParameter returns null, which is
    // dereferenced here.
    Parameter& at(int hostIndex) const { return *this->plugin().getHostParameter(hostIndex); }

    std::string saveBank() const {
        Dictionary document;
        this->plugin().write(document);
        return document.print();
    }
};

using GainTest = GainTestOf<GainInfo>;

}  // namespace velk::test
