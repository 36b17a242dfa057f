#include "cJniClasses.h"

#include "cKivVibrate.h"
#include "cKivadsAndroidAdmob.h"

const char* const cJniClasses::kServiceClasses[] = {cKivadsAndroidAdmob::kAdsClass, "KivFireBase",
                                                    cKivVibrate::kConsentClass, cKivVibrate::kMainActivityClass};
const int cJniClasses::kServiceClassCount = sizeof kServiceClasses / sizeof kServiceClasses[0];
