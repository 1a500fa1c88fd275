// What the sample grabber calls on its own thread with each video sample: the frame goes into the
// store and a NewFrame event is queued.
#pragma once

#include <windows.h>
#include <mfidl.h>

#include <memory>

#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/MfFrameStore.h"
#include "mediafoundation/MfSampleDeliveries.h"

// Made with one reference, which the caller owns.
IMFSampleGrabberSinkCallback* CreateGrabberCallback(std::shared_ptr<MfFrameStore> frames,
                                                    std::shared_ptr<MfEventQueue> events,
                                                    std::shared_ptr<MfSampleDeliveries> deliveries,
                                                    unsigned generation);
