#pragma once
#include <string>
#include <utility>

// One paid impression, for the ad-revenue event.
struct SDKAdInfo {
    std::string ad_format;
    double value = 0.0;  // revenue in currency units
    std::string location;
    std::string ad_network;

    SDKAdInfo(std::string ad_format, double value, std::string location, std::string ad_network)
        : ad_format(std::move(ad_format)), value(value), location(std::move(location)), ad_network(std::move(ad_network)) {}
};
