// lookaround's camera walks: a forward move keeps the eye height. End ends the program.
#pragma once

#include "core/camera.h"

inline constexpr CameraSettings lookaroundCamera{
    false,  // forwardMovesY
    1.0f,   // forwardDivisor
    1.0f,   // eyeStrafeScale
    1.0f,   // viewStrafeScale
    false,  // homeAndEndRise
};
