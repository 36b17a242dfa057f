#pragma once
// One game shown on the more-games screen.
#include <cstdint>
#include <string>

class cPicture;

struct sAdsPage {
    int32_t id = 0;
    cPicture* picture = nullptr;  // a child node of the more-games screen
    std::string urlAndroid;
    std::string urlIos;
};
