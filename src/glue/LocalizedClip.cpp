/*
 * Stops on the frame for iosAd's current answer; later language changes do not reach it.
 */
#include "glue/LocalizedClip.hpp"

#include "glue/iosAd.hpp"

LocalizedClip::LocalizedClip(std::shared_ptr<const rt::Timeline> timeline)
    : rt::MovieClip(std::move(timeline)) {
  gotoAndStop(iosAd::getLanguageModel() == "cn" ? 2 : 1);
}
