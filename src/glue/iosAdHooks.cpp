// Stand-ins for the advertising and statistics hooks until the platform glue wires them.
#include "glue/iosAd.hpp"

void iosAd::finishLevel(const std::string&) {}
void iosAd::failLevel(const std::string&) {}
void iosAd::showADFullAd(int) {}
void iosAd::goCom() {}
