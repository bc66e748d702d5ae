/*
 * Hands the framework the gain product's description to build on.
 */
#include "products/gain/GainInfo.h"

std::unique_ptr<velk::PluginInfo> velk::createPluginInfo() {
    return std::make_unique<test::GainInfo>();
}
