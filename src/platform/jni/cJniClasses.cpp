/*
 * Defines the list of service classes and derives its count from the array, so the two agree when
 * an entry is added.
 */
#include "platform/jni/cJniClasses.h"

#include "services/cKivVibrate.h"
#include "services/cKivadsAndroidAdmob.h"

const char* const cJniClasses::kServiceClasses[] = {cKivadsAndroidAdmob::kAdsClass, "KivFireBase",
                                                    cKivVibrate::kConsentClass, cKivVibrate::kMainActivityClass};
const int cJniClasses::kServiceClassCount = sizeof kServiceClasses / sizeof kServiceClasses[0];
